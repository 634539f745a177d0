#pragma once

#include <QAccessible>
#include <QList>
#include <QObject>
#include <QString>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

// Listens to accessibility events for its lifetime, as an active assistive technology does:
// what a screen reader's bridge is told, each name change with the name read at that moment.
// Needs Qt6::GuiPrivate.
class AccessibilityRecorder {
public:
    AccessibilityRecorder()
        : m_previous(QAccessible::installUpdateHandler(&AccessibilityRecorder::record))
    {
        setActive(true);
        changes().clear();
    }
    ~AccessibilityRecorder()
    {
        QAccessible::installUpdateHandler(m_previous);
        setActive(false);
    }
    AccessibilityRecorder(const AccessibilityRecorder &) = delete;
    AccessibilityRecorder &operator=(const AccessibilityRecorder &) = delete;

    /// The names announced for `object` so far, oldest first.
    QList<QString> namesAnnouncedFor(QObject *object) const
    {
        QList<QString> names;
        for (const NameChange &change : std::as_const(changes()))
            if (change.object == object)
                names.append(change.name);
        return names;
    }

private:
    struct NameChange {
        QObject *object;
        QString name;
    };
    static QList<NameChange> &changes()
    {
        static QList<NameChange> list;
        return list;
    }
    static void record(QAccessibleEvent *event)
    {
        if (event->type() != QAccessible::NameChanged)
            return;
        QAccessibleInterface *iface = event->accessibleInterface();
        changes().append({event->object(), iface ? iface->text(QAccessible::Name) : QString()});
    }
    // Events reach the handler only while the platform's accessibility is on.
    static void setActive(bool active)
    {
        if (QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility())
            platform->setActive(active);
        else
            qFatal("the platform offers no accessibility");
    }

    QAccessible::UpdateHandler m_previous;
};
