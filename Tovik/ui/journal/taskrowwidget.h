#pragma once

#include <QWidget>

// A task's row in the journal's list, which its controls belong to. Its place in the list is
// its "tag" property, kept as a plain member: renumbering the rows after a deletion then sets
// an int per row instead of a dynamic property (a lookup and an event each).
class TaskRowWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int tag READ tag)
public:
    /// A row standing for no task yet (tag -1).
    explicit TaskRowWidget(QWidget *parent = nullptr);

    /// The row's place in the list; -1 once it stands for no task.
    int tag() const { return m_tag; }
    /// Sets the row's place in the list.
    void setTag(int tag) { m_tag = tag; }
    /// The row position a control stands for (its tag, or its row's); -1 when it carries none.
    static int tagOf(const QObject *control);

private:
    int m_tag = -1;
};
