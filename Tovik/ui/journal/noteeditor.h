#pragma once

#include <QList>
#include <QPlainTextEdit>
#include <QString>
#include <QStringView>

#include <limits>

class QTextBlock;
class QTextCursor;

// The journal's note editor. Qt lays out a paragraph as one piece, every time it changes, in
// time that grows with its length (with its square when it has no spaces), so one long
// paragraph froze the panel. Here a paragraph longer than kPieceLimit is shown as pieces of
// about kPieceLength characters, joined by soft breaks: block breaks that stand for no
// character of the note. The note as set and as read never holds them; typing, deleting,
// moving by characters, copying and pasting step over them. Notes without such paragraphs
// are shown exactly as a plain text editor shows them.
//
// It also keeps count of the bytes the note takes in the journal's file, a block at a time as
// the text changes, and refuses typing, pasting, dropping and input-method text, and undoing or
// redoing, that would take the note past a given limit, so that what it shows can be saved.
class NoteEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    /// The length a long paragraph's pieces are cut to, at a line-break opportunity.
    static constexpr qsizetype kPieceLength = 2000;
    /// The longest block shown in one piece; a longer one is cut.
    static constexpr qsizetype kPieceLimit = 4000;

    /// An empty editor.
    explicit NoteEditor(QWidget *parent = nullptr);

    /// Shows `text` as the note, read as a plain text editor reads it, cursor at the start and
    /// no undo history.
    void setNoteText(const QString &text);
    /// The note as typed: paragraph breaks as line breaks, soft breaks left out, every other
    /// character (a no-break space, a line separator) as it is.
    QString noteText() const;

    /// Bytes the note's text takes in the journal's file (see JournalSize::ofText).
    qint64 noteBytes() const { return m_noteBytes; }
    /// The most bytes the note's text may take: input beyond it is refused with inputRefused().
    /// A note already longer may shrink, not grow.
    void setNoteByteLimit(qint64 bytes) { m_noteByteLimit = bytes; }

    /// Whether the block break before `block` is a soft one.
    static bool startsAfterSoftBreak(const QTextBlock &block);
    /// Where a paragraph of plain text (no breaks in it) is cut into pieces: the offsets that
    /// start a new piece, ascending; none when it is at most kPieceLimit long.
    static QList<qsizetype> pieceStarts(QStringView paragraph);
    /// The cuts of every long paragraph of `text` (any text, breaks and all), ascending.
    static QList<qsizetype> cutsIn(QStringView text);

Q_SIGNALS:
    /// Input was refused: it would have taken the note past its byte limit.
    void inputRefused();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void noteChanged(int position, int charsRemoved, int charsAdded);
    void countBytes(int position, int charsAdded);
    qint64 bytesOfBlock(const QTextBlock &block) const;
    qint64 bytesBetween(int start, int end) const;
    bool refuses(qint64 inserted);
    void undoOrRedo(bool undo);
    void stepOverSoftBreakBeforeDeleting(QKeyEvent *event);
    bool crossedSoftBreak(int from, int to) const;
    void insertPieces(QTextCursor &cursor, const QString &text) const;
    void settle();
    bool cutLongBlock(const QTextBlock &block);
    bool joinEmptyPiece(const QTextBlock &block);
    QString noteTextBetween(int start, int end) const;

    // The span of the document changed by the current user action, as settle() examines it.
    int m_changedFrom = -1;
    int m_changedTo = -1;
    // The bytes of each block's text in the file, with the line break before it (none before
    // the first block or a piece), and their sum.
    QList<qint64> m_blockBytes{0};
    qint64 m_noteBytes = 0;
    qint64 m_noteByteLimit = std::numeric_limits<qint64>::max();
};
