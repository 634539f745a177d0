#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// Watches the application's left presses while the ring menu is open and reports those
// that land outside it. It only watches: every press goes on to where it was aimed.
class OutsidePressWatcher : public QObject {
    Q_OBJECT
public:
    /// Starts watching presses outside `panel`; `onOutside` runs for each.
    OutsidePressWatcher(QWidget *panel, std::function<void()> onOutside);
    ~OutsidePressWatcher() override;

    /// Stops watching at once (the object itself may go later).
    void disarm();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_panel;
    std::function<void()> m_onOutside;
    bool m_armed = true;
};
