/*
 * Builds the journal panel's widget tree from the root down and hands back pointers to the parts
 * the panel needs. One Widgets value is passed by reference through the page builders, and each
 * fills in its own fields as it goes. Widgets are made without a parent and get one when a layout
 * or the tab widget takes them in, so deleting the root deletes the whole tree and leaves those
 * pointers dangling.
 */
#include "ui/journal/journalpages.h"

#include "ui/art/artfolder.h"
#include "ui/journal/noteeditor.h"
#include "ui/journal/tasklist.h"
#include "ui/panels/statusline.h"
#include "ui/panels/storybookcanvasview.h"
#include "ui/panels/storybookheader.h"
#include "ui/panels/storybookpalette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// The least height of the note editor, which scrolls: a few lines (as the task list).
constexpr int kLeastListHeight = 96;

QColor calibrated(double r, double g, double b)
{
    // Channels run from 0 to 1: 0.99, 0.97, 0.92 comes out near 252, 247, 235 in bytes.
    return QColor::fromRgbF(float(r), float(g), float(b), 1.0f);
}

QLabel *sectionTitle(const QString &text)
{
    const QFont font = Storybook::sectionFont(17, 16);
    return Storybook::inkLabel(text, Storybook::sectionInk(), &font);
}

} // namespace

JournalPages::Widgets JournalPages::build(const ArtFolder &art, const QList<TodoItem> &tasks)
{
    Widgets widgets;
    auto *root = new StorybookCanvasView;
    widgets.root = root;
    auto *column = new QVBoxLayout(root);
    column->setContentsMargins(24, 20, 24, 22);
    column->setSpacing(14);

    auto *headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(2, 0, 2, 0); // 26 from the page's edges
    headerRow->addWidget(storybookHeader(art, QStringLiteral("ring-notes"), tr("Tovik\u2019s field journal"),
                                         tr("Keep small thoughts and next steps close by.")));
    column->addLayout(headerRow);

    auto *tabs = new QTabWidget;
    // The notes page is built before the to-do page, and each appends its status line, so
    // statusLines holds the notes line at 0 and the to-do line at 1.
    QWidget *notes = makeNotesPage(widgets);
    // An untranslated name, so the page can be found whatever language its tab title is in.
    notes->setObjectName(QStringLiteral("notes"));
    tabs->addTab(notes, tr("Notes", "the tab with the free-form note"));
    QWidget *todos = makeTodoPage(widgets, tasks);
    todos->setObjectName(QStringLiteral("todos"));
    tabs->addTab(todos, tr("To-Dos"));
    column->addWidget(tabs, 1);
    return widgets;
}

StatusLine *JournalPages::makeStatusLine(Widgets &widgets)
{
    auto *line = new StatusLine;
    widgets.statusLines.append(line);
    return line;
}

QWidget *JournalPages::makeNotesPage(Widgets &widgets)
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(10, 12, 10, 12);
    column->setSpacing(10);
    column->addWidget(sectionTitle(tr("Quick notes")), 0, Qt::AlignLeft);
    column->addWidget(new QLabel(tr("Your notes are saved locally as you type.")), 0, Qt::AlignLeft);

    auto *editor = new NoteEditor;
    widgets.noteEditor = editor;
    editor->setAccessibleName(tr("Note", "the journal's free-form text"));
    editor->setFrameStyle(QFrame::Box | QFrame::Plain);
    editor->setLineWidth(1);
    // A bar that is always there keeps the text width constant: lines do not wrap anew when the
    // note outgrows the view.
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // At the panel's own size the editor takes all the height the page leaves; on a small
    // screen it gives up height before anything else does (it scrolls by itself).
    editor->setMinimumHeight(kLeastListHeight);
    // Changed on a copy of the editor's own palette, so every role but these two keeps its colour.
    QPalette pal = editor->palette();
    pal.setColor(QPalette::Base, calibrated(0.99, 0.97, 0.92));
    pal.setColor(QPalette::Text, calibrated(0.20, 0.22, 0.30));
    editor->setPalette(pal);
    editor->setFont(Storybook::systemFont(14));
    editor->document()->setDocumentMargin(10);
    column->addWidget(editor, 1);

    column->addWidget(makeStatusLine(widgets), 0, Qt::AlignLeft);
    return page;
}

QWidget *JournalPages::makeTodoPage(Widgets &widgets, const QList<TodoItem> &tasks)
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(10, 12, 10, 12);
    column->setSpacing(12);
    column->addWidget(sectionTitle(tr("Little quests", "the to-do list's heading")), 0, Qt::AlignLeft);

    auto *inputRow = new QHBoxLayout;
    inputRow->setSpacing(8);
    auto *field = new QLineEdit;
    widgets.newTaskField = field;
    field->setAccessibleName(tr("New task"));
    field->setPlaceholderText(tr("Add a task\u2026"));
    field->setMinimumWidth(300);
    inputRow->addWidget(field, 1);
    auto *add = new QPushButton(tr("Add", "adds the typed task"));
    widgets.addButton = add;
    // Fixed in width only, so the spare width of the row goes to the field.
    add->setSizePolicy(QSizePolicy::Fixed, add->sizePolicy().verticalPolicy());
    inputRow->addWidget(add);
    column->addLayout(inputRow);

    widgets.taskList = new TaskList(tasks);
    // The list takes the page's spare height, which keeps the status line at the foot.
    column->addWidget(widgets.taskList, 1);

    column->addWidget(makeStatusLine(widgets), 0, Qt::AlignLeft);
    return page;
}
