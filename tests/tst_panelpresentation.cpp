#include "ui/app/petcontroller.h"
#include "ui/panels/controlswindow.h"
#include "ui/owl/petwindow.h"
#include "support/petfixture.h"
#include "support/recordingwindowplatform.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

// How a panel comes up, with the window manager played by a recording window platform that
// makes up the frame it puts around windows. Runs on the six offscreen screens of
// support/smallscreens.json: 1440 × 900, 1024 × 600, 800 × 600, 1024 × 516 and 800 × 516
// usable, and 300 × 300.

namespace {

enum class Panel { Settings, Journal, Showcase };

const QScreen *screenNamed(const QString &name)
{
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    return nullptr;
}

QString rectText(QRect r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

ControlsWindow *open(PetController &controller, Panel panel)
{
    switch (panel) {
    case Panel::Settings:
        controller.openControls();
        return controller.controlsWindow();
    case Panel::Journal:
        controller.openNotesTodo();
        return controller.notesTodoWindow();
    case Panel::Showcase:
        controller.openShowcase();
        return controller.showcaseWindow();
    }
    return nullptr;
}

} // namespace

class TestPanelPresentation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::screens().size() != 6)
            QSKIP("needs the six-screen offscreen configuration");
    }

    // The whole framed window lands in the screen's usable area, and the platform is asked to
    // keep it above, to put its client area where it was placed, and then to activate it.
    void presentOnFitsTheFramedWindow_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QSize>("size");

        QTest::newRow("large screen, title bar 28") << "large" << QMargins(4, 28, 4, 4) << QSize(590, 700);
        QTest::newRow("800 × 516, title bar 28: shrunk") << "svga-usable" << QMargins(4, 28, 4, 4) << QSize(590, 700);
        QTest::newRow("1024 × 516, thick frame: shrunk") << "netbook-usable" << QMargins(12, 40, 12, 12)
                                                           << QSize(600, 660);
        QTest::newRow("800 × 600, no frame") << "svga" << QMargins() << QSize(650, 440);
    }
    void presentOnFitsTheFramedWindow()
    {
        QFETCH(QString, screen);
        QFETCH(QMargins, frame);
        QFETCH(QSize, size);
        const QScreen *target = screenNamed(screen);
        QVERIFY(target);
        RecordingWindowPlatform platform;
        platform.frame = frame;
        ControlsWindow window(new QLabel(QStringLiteral("content")), QStringLiteral("Tovik"), size, platform);
        QCOMPARE(platform.callsFor(&window), QStringList{QStringLiteral("preparePanel")});
        platform.calls.clear();

        window.presentOn(target);

        const QRect framed = window.geometry().marginsAdded(frame);
        QVERIFY2(target->availableGeometry().contains(framed),
                 qPrintable(rectText(framed) + QStringLiteral(" outside ") + rectText(target->availableGeometry())));
        QVERIFY(window.isVisible());
        QCOMPARE(platform.callsFor(&window),
                 (QStringList{QStringLiteral("frameExtents"), QStringLiteral("keptAbove"),
                              QStringLiteral("placeClientArea ") + rectText(window.geometry()),
                              QStringLiteral("activate")}));
    }

    // A panel minimised and then opened again from the ring menu comes back: the same window,
    // no longer minimised, shown on the platform the services hand out.
    void reopeningAMinimisedPanelRestoresIt_data()
    {
        QTest::addColumn<Panel>("panel");
        QTest::newRow("settings") << Panel::Settings;
        QTest::newRow("journal") << Panel::Journal;
        QTest::newRow("showcase") << Panel::Showcase;
    }
    void reopeningAMinimisedPanelRestoresIt()
    {
        QFETCH(Panel, panel);
        RecordingWindowPlatform platform; // outlives the panels
        PetFixture pet;
        pet.env.platform = &platform;
        ControlsWindow *window = open(pet.controller, panel);
        QVERIFY(window);
        QVERIFY(platform.callsFor(window).contains(QStringLiteral("preparePanel")));
        window->showMinimized();
        QVERIFY(window->windowState().testFlag(Qt::WindowMinimized));
        platform.calls.clear();

        QCOMPARE(open(pet.controller, panel), window);
        QVERIFY(!window->windowState().testFlag(Qt::WindowMinimized));
        QVERIFY(window->isVisible());
        QCOMPARE(platform.callsFor(window).constLast(), QStringLiteral("activate"));
    }

    // To a screen reader each panel is a window named by its title (not a "filler"), and the
    // title on its page is a heading.
    void panelsReadAsWindowsWithAHeading_data()
    {
        QTest::addColumn<Panel>("panel");
        QTest::addColumn<QString>("heading");
        QTest::newRow("settings") << Panel::Settings << QStringLiteral("Tovik’s little control room");
        QTest::newRow("journal") << Panel::Journal << QStringLiteral("Tovik’s field journal");
        QTest::newRow("showcase") << Panel::Showcase << QStringLiteral("Tovik’s storybook");
    }
    void panelsReadAsWindowsWithAHeading()
    {
        QFETCH(Panel, panel);
        QFETCH(QString, heading);
        RecordingWindowPlatform platform;
        PetFixture pet;
        pet.env.platform = &platform;
        ControlsWindow *window = open(pet.controller, panel);
        QVERIFY(window);
        QAccessibleInterface *frame = QAccessible::queryAccessibleInterface(window);
        QVERIFY(frame);
        QCOMPARE(frame->role(), QAccessible::Window);
        QCOMPARE(frame->text(QAccessible::Name), window->windowTitle());
        QStringList headings;
        QList<QAccessibleInterface *> todo{frame};
        while (!todo.isEmpty()) {
            QAccessibleInterface *node = todo.takeFirst();
            if (node->role() == QAccessible::Heading)
                headings.append(node->text(QAccessible::Name));
            for (int i = 0; i < node->childCount(); ++i)
                todo.append(node->child(i));
        }
        QCOMPARE(headings, QStringList{heading});
    }
};

QTEST_MAIN(TestPanelPresentation)
#include "tst_panelpresentation.moc"
