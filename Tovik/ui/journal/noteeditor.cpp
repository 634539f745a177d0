#include "ui/journal/noteeditor.h"

#include "core/journal/journalsize.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// A soft break is a block separator whose character format carries this property. The mark
// lives on the separator itself, so deleting, undoing and redoing carry it exactly as they
// carry the character.
constexpr int kSoftBreak = QTextFormat::UserProperty + 1;

bool isBreak(QChar c)
{
    // The characters a plain text editor turns into a block break when it is given text.
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xfdd0) || c == QChar(0xfdd1);
}

QTextCharFormat plainFormat(QTextCharFormat format)
{
    format.clearProperty(kSoftBreak);
    return format;
}

QTextCharFormat softBreakFormat(QTextCharFormat format)
{
    format.setProperty(kSoftBreak, true);
    return format;
}

// The last boundary of `type` at or before `at` in `text`, or -1.
qsizetype lastBoundary(QTextBoundaryFinder::BoundaryType type, QStringView text, qsizetype at)
{
    QTextBoundaryFinder finder(type, text);
    finder.setPosition(at);
    return finder.isAtBoundary() ? at : finder.toPreviousBoundary();
}

bool isCharacterMove(QKeyEvent *event)
{
    for (const QKeySequence::StandardKey key :
         {QKeySequence::MoveToNextChar, QKeySequence::MoveToPreviousChar, QKeySequence::SelectNextChar,
          QKeySequence::SelectPreviousChar, QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord,
          QKeySequence::SelectNextWord, QKeySequence::SelectPreviousWord}) {
        if (event->matches(key))
            return true;
    }
    return false;
}

} // namespace

NoteEditor::NoteEditor(QWidget *parent)
    : QPlainTextEdit(parent)
{
    connect(document(), &QTextDocument::contentsChange, this, &NoteEditor::noteChanged);
}

bool NoteEditor::startsAfterSoftBreak(const QTextBlock &block)
{
    return block.isValid() && block.position() > 0 && block.charFormat().boolProperty(kSoftBreak);
}

QList<qsizetype> NoteEditor::pieceStarts(QStringView paragraph)
{
    // A cut goes at a line-break opportunity in the second half of a piece's length, else
    // between two characters as the eye sees them; the finders look only at the text near it,
    // and one character past it, so as to see what follows.
    constexpr qsizetype kLineReach = kPieceLength / 2;
    constexpr qsizetype kClusterReach = 32;
    QList<qsizetype> starts;
    qsizetype start = 0;
    while (paragraph.size() - start > kPieceLimit) {
        const qsizetype end = start + kPieceLength;
        const qsizetype lineBreak =
            lastBoundary(QTextBoundaryFinder::Line, paragraph.sliced(end - kLineReach, kLineReach + 1), kLineReach);
        const qsizetype cluster = lineBreak > 0 ? 0
                                                : lastBoundary(QTextBoundaryFinder::Grapheme,
                                                               paragraph.sliced(end - kClusterReach, kClusterReach + 1),
                                                               kClusterReach);
        if (lineBreak > 0)
            start = end - kLineReach + lineBreak;
        else if (cluster > 0)
            start = end - kClusterReach + cluster;
        else // one cluster longer than that: at least not inside a surrogate pair
            start = paragraph.at(end - 1).isHighSurrogate() ? end - 1 : end;
        starts.append(start);
    }
    return starts;
}

QList<qsizetype> NoteEditor::cutsIn(QStringView text)
{
    QList<qsizetype> cuts;
    qsizetype paragraphStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isBreak(text.at(i)))
            continue;
        for (const qsizetype start : pieceStarts(text.sliced(paragraphStart, i - paragraphStart)))
            cuts.append(paragraphStart + start);
        paragraphStart = i + 1;
    }
    return cuts;
}

void NoteEditor::setNoteText(const QString &text)
{
    const QList<qsizetype> cuts = cutsIn(text);
    if (cuts.isEmpty()) {
        setPlainText(text);
        return;
    }
    // The text goes in whole, with a line break at every cut, and those breaks are then marked
    // soft: one change over many blocks, which the layout lays out only as they are shown.
    QString shown;
    shown.reserve(text.size() + cuts.size());
    QList<int> softBlocks; // where the blocks after the cuts start in the document
    qsizetype copied = 0;
    int position = 0;
    for (const qsizetype cut : cuts) {
        const QStringView part = QStringView(text).sliced(copied, cut - copied);
        shown += part;
        shown += QLatin1Char('\n');
        // A carriage return and line feed make one break in the document.
        position += int(part.size() - part.count(u"\r\n")) + 1;
        softBlocks.append(position);
        copied = cut;
    }
    shown += QStringView(text).sliced(copied);
    setPlainText(shown);

    QTextDocument *doc = document();
    const bool undoRedo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    QTextCharFormat soft;
    soft.setProperty(kSoftBreak, true);
    QTextCursor mark(doc);
    mark.beginEditBlock();
    for (const int start : softBlocks) {
        mark.setPosition(start);
        mark.mergeBlockCharFormat(soft);
    }
    mark.endEditBlock();
    doc->setUndoRedoEnabled(undoRedo);
}

QString NoteEditor::noteText() const
{
    return noteTextBetween(0, document()->characterCount() - 1);
}

QString NoteEditor::noteTextBetween(int start, int end) const
{
    const QTextDocument *doc = document();
    const QString raw = doc->toRawText(); // block breaks are paragraph separators here
    QString text;
    text.reserve(end - start);
    int from = start;
    for (QTextBlock block = doc->findBlock(start).next(); block.isValid() && block.position() - 1 < end;
         block = block.next()) {
        const int separator = block.position() - 1;
        text += QStringView(raw).sliced(from, separator - from);
        if (!startsAfterSoftBreak(block))
            text += QLatin1Char('\n');
        from = separator + 1;
    }
    text += QStringView(raw).sliced(from, end - from);
    return text;
}

void NoteEditor::insertPieces(QTextCursor &cursor, const QString &text) const
{
    const QTextCharFormat plain = plainFormat(cursor.charFormat());
    const QTextCharFormat soft = softBreakFormat(plain);
    qsizetype inserted = 0;
    for (const qsizetype cut : cutsIn(text)) {
        // Between the cuts the text goes in as a plain text editor takes it, breaks and all.
        cursor.insertText(text.sliced(inserted, cut - inserted), plain);
        cursor.insertBlock(cursor.blockFormat(), soft);
        inserted = cut;
    }
    cursor.insertText(text.sliced(inserted), plain);
}

void NoteEditor::noteChanged(int position, int charsRemoved, int charsAdded)
{
    Q_UNUSED(charsRemoved);
    m_changedFrom = m_changedFrom < 0 ? position : std::min(m_changedFrom, position);
    m_changedTo = std::max(m_changedTo, position + charsAdded);
    countBytes(position, charsAdded);
}

qint64 NoteEditor::bytesOfBlock(const QTextBlock &block) const
{
    const bool lineBreak = block.position() > 0 && !startsAfterSoftBreak(block);
    return JournalSize::ofText(block.text()) + (lineBreak ? JournalSize::ofText(u"\n") : 0);
}

void NoteEditor::countBytes(int position, int charsAdded)
{
    // The blocks before the change are as they were, and so are those after it, shifted by the
    // blocks it added or took away: only the blocks in between are counted again, with one more
    // on either side (a soft break's mark lives on the break before a block).
    const QTextDocument *doc = document();
    const int blocks = doc->blockCount();
    const int grown = blocks - int(m_blockBytes.size());
    const int end = doc->characterCount() - 1;
    const int first = std::max(0, doc->findBlock(std::clamp(position, 0, end)).blockNumber() - 1);
    const int last = std::min(blocks - 1, doc->findBlock(std::clamp(position + charsAdded, 0, end)).blockNumber() + 1);
    const int oldLast = last - grown;
    if (first > last || oldLast < first - 1 || oldLast >= m_blockBytes.size()) {
        // Not a change of one span (never seen): count everything.
        m_blockBytes.clear();
        m_noteBytes = 0;
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            m_blockBytes.append(bytesOfBlock(block));
            m_noteBytes += m_blockBytes.constLast();
        }
        return;
    }
    for (int i = first; i <= oldLast; ++i)
        m_noteBytes -= m_blockBytes.at(i);
    if (grown > 0)
        m_blockBytes.insert(first, grown, 0);
    else if (grown < 0)
        m_blockBytes.remove(first, -grown);
    QTextBlock block = doc->findBlockByNumber(first);
    for (int i = first; i <= last; ++i, block = block.next()) {
        m_blockBytes[i] = bytesOfBlock(block);
        m_noteBytes += m_blockBytes.at(i);
    }
}

qint64 NoteEditor::bytesBetween(int start, int end) const
{
    qint64 bytes = 0;
    for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() <= end;
         block = block.next()) {
        if (block.position() > start && !startsAfterSoftBreak(block))
            bytes += JournalSize::ofText(u"\n");
        const int from = std::max(start, block.position());
        const int to = std::min(end, block.position() + block.length() - 1);
        if (to > from)
            bytes += JournalSize::ofText(QStringView(block.text()).sliced(from - block.position(), to - from));
    }
    return bytes;
}

bool NoteEditor::refuses(qint64 inserted)
{
    // What replaces the selection may take its room; a note above its limit may shrink.
    const QTextCursor cursor = textCursor();
    const qint64 removed = cursor.hasSelection() ? bytesBetween(cursor.selectionStart(), cursor.selectionEnd()) : 0;
    if (inserted <= removed || m_noteBytes - removed + inserted <= m_noteByteLimit)
        return false;
    Q_EMIT inputRefused();
    return true;
}

void NoteEditor::undoOrRedo(bool undoing)
{
    // Undoing may bring back text the note no longer has room for (the tasks took it). The
    // step is taken quietly and taken back when it does not fit, so that nothing outside
    // the editor ever sees a note it could not save.
    const qint64 before = m_noteBytes;
    m_changedFrom = m_changedTo = -1;
    const bool wasBlocked = blockSignals(true);
    undoing ? undo() : redo();
    const bool refused = m_noteBytes > before && m_noteBytes > m_noteByteLimit;
    if (refused)
        undoing ? redo() : undo();
    blockSignals(wasBlocked);
    if (refused)
        Q_EMIT inputRefused();
    else if (m_changedFrom >= 0)
        Q_EMIT textChanged(); // held back above
    m_changedFrom = m_changedTo = -1; // an undone or redone state was settled when it was made
}

void NoteEditor::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu(event->pos());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Undo and Redo take the same check as their keys do.
    for (QAction *action : menu->actions()) {
        const bool undoing = action->objectName() == QLatin1String("edit-undo");
        if (undoing || action->objectName() == QLatin1String("edit-redo")) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, [this, undoing] { undoOrRedo(undoing); });
        }
    }
    menu->popup(event->globalPos());
}

void NoteEditor::keyPressEvent(QKeyEvent *event)
{
    if (isReadOnly()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    m_changedFrom = m_changedTo = -1;
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        undoOrRedo(event->matches(QKeySequence::Undo));
        event->accept();
        return;
    }
    // The text the key would put in: a line break, or what it types (as a plain text editor
    // takes it: printable text or a tab). A paste goes through insertFromMimeData.
    qint64 inserted = 0;
    if (event->matches(QKeySequence::InsertParagraphSeparator) || event->matches(QKeySequence::InsertLineSeparator)) {
        inserted = JournalSize::ofText(u"\n");
    } else if (const QString text = event->text();
               !text.isEmpty() && (text.at(0).isPrint() || text.at(0) == QLatin1Char('\t'))) {
        inserted = JournalSize::ofText(text);
    }
    if (refuses(inserted)) {
        event->accept();
        return;
    }
    stepOverSoftBreakBeforeDeleting(event);
    // Shift+Return makes a line break like Return: a plain text editor would put in a line
    // separator, which the note would keep as a character of its own rather than "\n".
    // Typing into an emptied piece took up the soft break's format; a new line is a real one.
    if (event->matches(QKeySequence::InsertLineSeparator)
        || (event->matches(QKeySequence::InsertParagraphSeparator)
            && textCursor().charFormat().boolProperty(kSoftBreak))) {
        QTextCursor cursor = textCursor();
        cursor.insertBlock(cursor.blockFormat(), plainFormat(cursor.charFormat()));
        setTextCursor(cursor);
        ensureCursorVisible();
        event->accept();
        settle();
        return;
    }
    const int before = textCursor().position();
    QPlainTextEdit::keyPressEvent(event);
    if (m_changedFrom < 0) {
        // A step from the end of one piece to the start of the next moves nowhere in the
        // note: take the step the user asked for.
        if (isCharacterMove(event) && crossedSoftBreak(before, textCursor().position()))
            QPlainTextEdit::keyPressEvent(event);
        return;
    }
    settle();
}

void NoteEditor::stepOverSoftBreakBeforeDeleting(QKeyEvent *event)
{
    // Deleting backwards from the start of a piece, or forwards from the end of one, would
    // take away only the soft break: the cursor goes first to the same place in the note on
    // the side of the characters the key deletes.
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        return;
    const bool backwards = (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier))
                           || event->matches(QKeySequence::DeleteStartOfWord);
    const bool forwards = event->matches(QKeySequence::Delete) || event->matches(QKeySequence::DeleteEndOfWord);
    if (backwards && cursor.atBlockStart() && startsAfterSoftBreak(cursor.block()))
        cursor.movePosition(QTextCursor::PreviousCharacter);
    else if (forwards && cursor.atBlockEnd() && startsAfterSoftBreak(cursor.block().next()))
        cursor.movePosition(QTextCursor::NextCharacter);
    else
        return;
    setTextCursor(cursor);
}

bool NoteEditor::crossedSoftBreak(int from, int to) const
{
    if (std::abs(to - from) != 1)
        return false;
    const int later = std::max(from, to);
    const QTextBlock block = document()->findBlock(later);
    return block.position() == later && startsAfterSoftBreak(block);
}

void NoteEditor::inputMethodEvent(QInputMethodEvent *event)
{
    m_changedFrom = m_changedTo = -1;
    if (!isReadOnly() && refuses(JournalSize::ofText(event->commitString()))) {
        // The composition ends with nothing put in.
        QInputMethodEvent ended;
        QPlainTextEdit::inputMethodEvent(&ended);
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
    settle();
}

void NoteEditor::insertFromMimeData(const QMimeData *source)
{
    m_changedFrom = m_changedTo = -1;
    const QString text = source && source->hasText() ? source->text() : QString();
    if (!isReadOnly() && refuses(JournalSize::ofText(text)))
        return;
    if (isReadOnly() || cutsIn(text).isEmpty()) {
        QPlainTextEdit::insertFromMimeData(source);
        settle();
        return;
    }
    // A long paragraph goes in already cut: laid out whole it would cost what it costs to open.
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    insertPieces(cursor, text);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
    settle();
}

QMimeData *NoteEditor::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    bool soft = false;
    for (QTextBlock block = document()->findBlock(start).next(); !soft && block.isValid() && block.position() - 1 < end;
         block = block.next())
        soft = startsAfterSoftBreak(block);
    if (!soft)
        return QPlainTextEdit::createMimeDataFromSelection();
    // The copy holds the note's text as a plain text editor would give it.
    QString text = noteTextBetween(start, end);
    for (QChar &c : text) {
        if (c == QChar::LineSeparator || c == QChar(0xfdd0) || c == QChar(0xfdd1))
            c = QLatin1Char('\n');
        else if (c == QChar::Nbsp)
            c = QLatin1Char(' ');
    }
    auto *mime = new QMimeData;
    mime->setText(text);
    return mime;
}

void NoteEditor::settle()
{
    if (m_changedFrom < 0)
        return;
    QTextDocument *doc = document();
    const int last = doc->characterCount() - 1;
    QTextBlock first = doc->findBlock(std::clamp(m_changedFrom, 0, last));
    QTextBlock lastBlock = doc->findBlock(std::clamp(m_changedTo, 0, last));
    m_changedFrom = m_changedTo = -1;
    // One block more on each side: a piece emptied by the change may be next to it.
    if (first.previous().isValid())
        first = first.previous();
    if (lastBlock.next().isValid())
        lastBlock = lastBlock.next();
    const int firstNumber = first.blockNumber();
    bool needed = false;
    for (QTextBlock block = first; block.isValid() && block.blockNumber() <= lastBlock.blockNumber() && !needed;
         block = block.next()) {
        needed = block.length() - 1 > kPieceLimit
                 || (block.length() == 1 && (startsAfterSoftBreak(block) || startsAfterSoftBreak(block.next())));
    }
    if (!needed)
        return;
    // Part of the user's edit for undo; from the last block back, so the numbers before stay.
    QTextCursor edit(doc);
    edit.joinPreviousEditBlock();
    for (int number = lastBlock.blockNumber(); number >= firstNumber; --number) {
        const QTextBlock block = doc->findBlockByNumber(number);
        if (!joinEmptyPiece(block))
            cutLongBlock(block);
    }
    edit.endEditBlock();
}

bool NoteEditor::joinEmptyPiece(const QTextBlock &block)
{
    // An empty piece would show as an empty line that the note does not have.
    if (!block.isValid() || block.length() != 1)
        return false;
    int separator = -1;
    if (startsAfterSoftBreak(block))
        separator = block.position() - 1;
    else if (startsAfterSoftBreak(block.next()))
        separator = block.position();
    if (separator < 0)
        return false;
    QTextCursor cursor(document());
    cursor.setPosition(separator);
    cursor.deleteChar();
    return true;
}

bool NoteEditor::cutLongBlock(const QTextBlock &block)
{
    if (!block.isValid() || block.length() - 1 <= kPieceLimit)
        return false;
    const int position = block.position();
    const QList<qsizetype> starts = pieceStarts(block.text());
    QTextCursor cursor(document());
    for (auto it = starts.crbegin(); it != starts.crend(); ++it) {
        cursor.setPosition(position + int(*it));
        cursor.insertBlock(cursor.blockFormat(), softBreakFormat(plainFormat(cursor.charFormat())));
    }
    return true;
}
