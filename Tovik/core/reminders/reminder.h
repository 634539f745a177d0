#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

// An open task's reminder: which task, when, and its text as it stood.
struct Reminder {
    QUuid taskId;
    QDateTime at; ///< an instant, with the UTC offset it was set with
    QString text;

    friend bool operator==(const Reminder &, const Reminder &) = default;
};
