/*
 * Opens each panel on each offscreen screen with long content and checks where the window and its
 * controls end up. The data function crosses four panels with six screens. Each row then builds a
 * pet with its own settings and journal, moves the pet window to the chosen screen, opens the
 * panel through the controller and waits for its layout to settle before measuring.
 */
#include "ui/app/petcontroller.h"
#include "core/settings/settingsdocument.h"
#include "core/journal/notestododata.h"
#include "core/journal/notestododocument.h"
#include "ui/panels/controlswindow.h"
#include "ui/owl/petwindow.h"
#include "support/layoutcheck.h"
#include "support/petfixture.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

// Runs on six offscreen screens side by side (support/smallscreens.json): 1440 × 900,
// 1024 × 600 and 800 × 600; the last two again as a desktop leaves them usable, less a 60-point
// panel and a 24-point title bar (offscreen windows have no title bar): 516 high; and 300 × 300,
// where a panel is shrunk to its 320 × 320 least.

namespace {

enum class Panel { Settings, Notes, ToDos, Showcase };

// Long enough that both lists and the note scroll.
QByteArray fullSettings()
{
    Settings settings;
    // The default steps go first, so the list holds exactly the 12 added below, alternating Idle
    // and Think with values from 5 to 16.
    settings.steps.clear();
    for (int i = 0; i < 12; ++i)
        settings.steps.append(Step{i % 2 ? Move::Think : Move::Idle, 5 + i});
    return SettingsDocument::write(settings);
}

QByteArray fullJournal()
{
    NotesTodoData data;
    for (int i = 1; i <= 40; ++i)
        data.note += QStringLiteral("Line %1 of a long note.\n").arg(i);
    for (int i = 1; i <= 14; ++i)
        data.todos.append(TodoItem(QStringLiteral("Task number %1").arg(i)));
    // A reminder a long way off shows its longest label, the day and date, beside the bell.
    data.todos[0].remindAt = QDateTime(QDate(2030, 12, 21), QTime(9, 0));
    // Index 2 is "Task number 3", since the texts count from 1. The task between the two reminders
    // has none, so rows with and without the long label sit next to each other.
    data.todos[2].remindAt = QDateTime(QDate(2031, 9, 30), QTime(17, 45));
    return NotesTodoDocument::write(data);
}

} // namespace

class TestPanelFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Skipping here skips every test in the class, so a run on an ordinary desktop does not
        // fail for want of the named screens.
        if (QGuiApplication::screens().size() != 6)
            QSKIP("needs the six-screen offscreen configuration");
    }

    void controlsNeitherOverlapNorLeaveThePanel_data()
    {
        QTest::addColumn<Panel>("panel");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("fits"); // the content fits without scrolling the whole panel
        const struct {
            const char *name;
            Panel panel;
        } panels[] = {{"settings", Panel::Settings}, {"notes", Panel::Notes}, {"to-dos", Panel::ToDos},
                      {"showcase", Panel::Showcase}};
        const struct {
            const char *name;
            const char *screen;
            bool fits;
        } screens[] = {{"1440x900", "large", true},
                       {"1024x600", "netbook", true},
                       {"800x600", "svga", true},
                       {"1024x600 under a panel", "netbook-usable", true},
                       {"800x600 under a panel", "svga-usable", true},
                       {"320 least", "tiny", false}};
        // Gives 24 rows, named for example "notes at 800x600". The second string of a screen entry
        // has to match QScreen::name(), as the test finds its screen by it.
        for (const auto &p : panels) {
            for (const auto &s : screens)
                QTest::addRow("%s at %s", p.name, s.name) << p.panel << QString::fromUtf8(s.screen) << s.fits;
        }
    }
    void controlsNeitherOverlapNorLeaveThePanel()
    {
        QFETCH(Panel, panel);
        QFETCH(QString, screen);
        QFETCH(bool, fits);
        PetFixture pet(fullSettings());
        const QString journal = QDir(pet.env.dataFolder()).filePath(QStringLiteral("Tovik/notes-todo.json"));
        QFile file(journal);
        // QFile does not create missing folders, so this also fails if the fixture has not made
        // the journal's folder.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fullJournal());
        // Closing flushes the buffered text, so the journal is complete on disk before a panel is
        // opened.
        file.close();

        const auto all = QGuiApplication::screens();
        const auto found = std::find_if(all.cbegin(), all.cend(), [&](const QScreen *s) { return s->name() == screen; });
        QVERIFY(found != all.cend());
        const QRect area = (*found)->availableGeometry();
        // Centres a 100 × 100 pet window on the chosen screen, 50 being half its side. The checks
        // below expect the panel on this same screen.
        pet.controller.petWindow()->setGeometry(QRect(area.center() - QPoint(50, 50), QSize(100, 100)));
        ControlsWindow *window = nullptr;
        switch (panel) {
        case Panel::Settings:
            pet.controller.openControls();
            window = pet.controller.controlsWindow();
            break;
        case Panel::Notes:
        case Panel::ToDos:
            pet.controller.openNotesTodo();
            window = pet.controller.notesTodoWindow();
            // Tab 0 holds the notes and tab 1 the to-dos; a change in the tab order has to be
            // followed here.
            window->findChild<QTabWidget *>()->setCurrentIndex(panel == Panel::Notes ? 0 : 1);
            break;
        case Panel::Showcase:
            pet.controller.openShowcase();
            window = pet.controller.showcaseWindow();
            break;
        }
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Carries out layout passes still waiting in the event queue, for all receivers. Without
        // this the sizes below could be those from before the last layout.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

        if (fits) {
            QVERIFY2(area.contains(window->geometry()), qPrintable(LayoutCheck::rectText(window->geometry())));
            // Only the lists and the note scroll: the panel as a whole needs no scrolling.
            const QRect content(window->content()->mapTo(window, QPoint()), window->content()->size());
            // The content's rectangle is mapped into window coordinates. Content larger than the
            // window, or scrolled partly out of it, would reach past the window's edges and fail
            // here.
            QVERIFY2(window->rect().contains(content), qPrintable(LayoutCheck::rectText(content)));
        }

        // Guards the next check: if the search found no controls, there would be no faults to
        // report and the test would pass without having looked at anything. Both checks also apply
        // on the tiny screen, where the panel may scroll but its controls still must not collide.
        QVERIFY(LayoutCheck::controls(window).size() > 5);
        const QStringList faults = LayoutCheck::placementFaults(window);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestPanelFit)
#include "tst_panelfit.moc"
