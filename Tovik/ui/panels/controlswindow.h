#pragma once

#include <QPointer>
#include <QScreen>
#include <QSize>
#include <QWidget>

class QStyle;
class WindowPlatform;

// The window of a storybook panel: a titled window with close and minimise buttons and a
// content area of fixed size, above ordinary windows and on every workspace, always in the
// light parchment look. Closing only hides it; its owner keeps it for the whole run.
class ControlsWindow : public QWidget {
    Q_OBJECT
public:
    /// A hidden panel window titled `title` whose content area is `size`; it takes `content`.
    /// `platform` prepares, places and activates it, and must outlive it.
    ControlsWindow(QWidget *content, const QString &title, QSize size, WindowPlatform &platform);
    ~ControlsWindow() override;

    /// The panel's content, as handed to the constructor.
    QWidget *content() const { return m_content; }

    /// Brings the panel up on `screen`: the whole window, window manager's frame included, fitted
    /// into and centred in the screen's usable area (PanelPlacement::present), restored when
    /// minimised, kept above ordinary windows, in front and with the keyboard focus. Without a
    /// screen it only shows where it is.
    void presentOn(const QScreen *screen);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchScreen();
    /// Brings a shown panel back inside its screen's usable area after the screens changed.
    void keepInsideScreen();
    void adopt(QWidget *widget);
    /// Gives a pop-up window of a panel widget (menu, pop-up list, tooltip) the panel's look.
    void dressPopup(QWidget *popup);

    WindowPlatform &m_platform;
    QPointer<QScreen> m_watchedScreen; // whose changes may leave the panel partly outside
    QWidget *m_content;
    QStyle *m_style;
};
