#pragma once

#include "notestododata.h"
#include "notestodostore.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class NoteEditor;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The journal panel: a "Notes" tab with one free-text note and a "To-Dos" tab with a task
// list. Owns the live journal and writes it to its file after every change, showing how the
// last save went in a status line at the foot of both tabs.
class NotesTodoController : public QObject {
    Q_OBJECT
public:
    /// A controller for the journal file at `dataPath`; `beep` sounds when a save fails and the
    /// header icon comes from `resourceFolder`. Nothing is read until `makeView()`.
    NotesTodoController(QString dataPath, std::function<void()> beep, QString resourceFolder,
                        QObject *parent = nullptr);
    ~NotesTodoController() override;

    /// Where the journal file lives.
    const QString &dataURL() const { return m_store.path(); }
    /// Replaces the journal with the file's when the file reads cleanly; otherwise keeps it.
    void load();
    /// Writes the whole journal and shows the outcome; a failure beeps once.
    void save();

    /// Loads the file, then builds the panel's root view; call once. The caller takes ownership.
    QWidget *makeView();
    /// Replaces every task row with fresh rows for the current tasks.
    void rebuildTodos();

    /// Adds the entry field's text, trimmed, as a new open task at the end; blank text does nothing.
    void addTodo();
    /// Ticks or unticks the task of the checkbox's row.
    void toggleTodo(QCheckBox *sender);
    /// Commits the row field's text, trimmed (even when nothing is left), to its task.
    void editTodo(QLineEdit *sender);
    /// Deletes the task of the button's row.
    void removeTodo(QPushButton *sender);
    /// The note editor changed: the whole note, untrimmed, is saved.
    void noteTextDidChange();
    /// Editing of a text field ended: a row field commits its text; the entry field is ignored.
    void controlTextDidEndEditing(QLineEdit *field);

    /// The live journal.
    const NotesTodoData &data() const { return m_data; }
    /// The status line's text.
    const QString &saveStatus() const { return m_saveStatus; }
    /// Where an unreadable journal file was moved before the first save; empty when none was.
    const QString &keptAsidePath() const { return m_store.keptAsidePath(); }

    /// The status shown until the first save.
    static QString initialStatus();
    /// The row position a control stands for (its tag); -1 when it carries none.
    static int tagOf(const QObject *control);

private:
    QWidget *makeNotesView();
    QWidget *makeTodoView();
    QLabel *makeStatusLabel();
    void setStatus(const QString &text);
    void commitPendingRowEdits();

    NotesTodoData m_data;
    NotesTodoStore m_store;
    std::function<void()> m_beep;
    QString m_resourceFolder;
    QString m_saveStatus;
    QPointer<QWidget> m_todoRows;
    QVBoxLayout *m_todoRowsLayout = nullptr;
    QList<QPointer<QWidget>> m_rows;
    QPointer<NoteEditor> m_noteEditor;
    QPointer<QLineEdit> m_newTodoField;
    QList<QPointer<QLabel>> m_statusLabels;
};
