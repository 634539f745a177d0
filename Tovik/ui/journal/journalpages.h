#pragma once

#include "core/journal/todoitem.h"

#include <QCoreApplication>
#include <QList>

class ArtFolder;
class NoteEditor;
class QLineEdit;
class QPushButton;
class QWidget;
class StatusLine;
class TaskList;

// The journal panel's widgets: a header over a "Notes" tab (a note editor) and a "To-Dos"
// tab (an entry field, "Add" and the task list), each with a status line at its foot. Built
// empty and unconnected; what they show and do is the panel's (see NotesTodoController).
class JournalPages {
    Q_DECLARE_TR_FUNCTIONS(JournalPages)
public:
    // The widgets the panel fills in and listens to; all of them belong to `root`.
    struct Widgets {
        QWidget *root = nullptr;
        NoteEditor *noteEditor = nullptr;
        QLineEdit *newTaskField = nullptr;
        QPushButton *addButton = nullptr;
        TaskList *taskList = nullptr;
        QList<StatusLine *> statusLines;
    };

    /// Builds the panel's root view, its header icon from `art`, its list showing `tasks`
    /// (which outlive it; no row is made yet). The caller takes ownership of the root.
    static Widgets build(const ArtFolder &art, const QList<TodoItem> &tasks);

private:
    static QWidget *makeNotesPage(Widgets &widgets);
    static QWidget *makeTodoPage(Widgets &widgets, const QList<TodoItem> &tasks);
    static StatusLine *makeStatusLine(Widgets &widgets);
};
