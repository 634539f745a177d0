/*
 * Drives a TrayIcon from outside and checks what a user would meet: menu entries, the signals they
 * raise, colours, pixmaps and tooltip. The helpers turn a tray into comparable values: entries()
 * drops the separators, texts() builds on it so an index in one fits the other, and SignalSpies
 * records firings. The QSystemTrayIcon is a child object found only after show(), so tests that
 * need it call show() first. QtTest runs initTestCase() before the rest and runs a slot once per
 * row of its _data() partner; each run builds its own tray, so no menu or icon state passes
 * between rows.
 */
#include "ui/panels/storybookpalette.h"
#include "ui/desktop/trayicon.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QTest>

#include <map>
#include <memory>

namespace {

// Bare names without parentheses: SignalSpies adds what QSignalSpy needs, and the same bare names
// come back from fired() for comparison with the expected ones.
const QByteArrayList kSignals = {"settingsRequested", "notesRequested", "showcaseRequested",
                                 "hideRequested",     "showRequested",  "quitRequested"};

// An entry's text as the menu shows it and a screen reader reads it: "&&" is one ampersand,
// a single "&" only marks the entry's key.
QString shownText(const QAction *action)
{
    QString text = action->text();
    // Removing a character moves the next one to i, and ++i then steps over it unexamined. So in
    // "A && B" the first "&" goes and the second stays, giving "A & B", while "&Quit" becomes
    // "Quit".
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i) == u'&')
            text.remove(i, 1);
    return text;
}

// A spy on each of the icon's signals, to tell which fired and which did not.
struct SignalSpies {
    explicit SignalSpies(TrayIcon &tray)
    {
        // The leading "2" is the code that Qt's SIGNAL() macro puts before a signature, so
        // "quitRequested" becomes "2quitRequested()". Building it by hand lets the names come from
        // a list at run time.
        for (const QByteArray &name : kSignals)
            spies[name] = std::make_unique<QSignalSpy>(&tray, QByteArray("2" + name + "()").constData());
    }
    /// The names of the signals that fired, each once per firing.
    QByteArrayList fired() const
    {
        // Names come out in the map's sorted order, not in the order of firing. That is enough
        // here, as no test expects more than one signal.
        QByteArrayList names;
        for (const auto &[name, spy] : spies)
            for (qsizetype i = 0; i < spy->count(); ++i)
                names.append(name);
        return names;
    }
    // Held by pointer because a QSignalSpy is a QObject and can't be copied.
    std::map<QByteArray, std::unique_ptr<QSignalSpy>> spies;
};

QList<QAction *> entries(const TrayIcon &tray)
{
    QList<QAction *> found;
    for (QAction *action : tray.menu()->actions())
        if (!action->isSeparator())
            found.append(action);
    return found;
}

QStringList texts(const TrayIcon &tray)
{
    QStringList found;
    for (QAction *action : entries(tray))
        found.append(shownText(action));
    return found;
}

// Null until the tray has made its icon, which is how noIconBeforeShow() tells the two states
// apart.
QSystemTrayIcon *systemIcon(TrayIcon &tray) { return tray.findChild<QSystemTrayIcon *>(); }

} // namespace

class TrayIconTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void noIconBeforeShow();
    void entriesInOrder_data();
    void entriesInOrder();
    void eachEntrySignals_data();
    void eachEntrySignals();
    void clickOnTheIcon_data();
    void clickOnTheIcon();
    void menuWearsThePanelsLook();
    void iconHasTheTraySizes();
    void tooltipNamesTheNextReminder_data();
    void tooltipNamesTheNextReminder();
};

void TrayIconTest::initTestCase()
{
    // No session bus: nothing to wait for, the icon is made as soon as it is shown. (With a
    // bus, the wait for the tray service is tested in a real X server: tray_login_test.sh.)
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tovik-test-bus");
}

void TrayIconTest::noIconBeforeShow()
{
    // Making the icon makes the toolkit choose the kind of tray for good: not before asked to.
    TrayIcon tray(Storybook::palette());
    QVERIFY(!systemIcon(tray));
    QVERIFY(!tray.isMade());
    tray.show();
    QVERIFY(systemIcon(tray));
    // Checked with no turn of the event loop in between, so the icon must be made inside show()
    // itself; this relies on the bus address set in initTestCase().
    QVERIFY(systemIcon(tray)->isVisible());
}

void TrayIconTest::entriesInOrder_data()
{
    // The arguments of successive setOwlHidden() calls. An empty list means no call at all, which
    // tests the state a new tray starts in.
    QTest::addColumn<QList<bool>>("hiddenSteps");
    QTest::addColumn<QStringList>("expected");
    const QStringList shown{"Settings", "Notes & To-Dos", "Showcase", "Hide Tovik", "Quit"};
    const QStringList hidden{"Settings", "Notes & To-Dos", "Showcase", "Show Tovik", "Quit"};
    QTest::newRow("at start") << QList<bool>{} << shown;
    QTest::newRow("owl hidden") << QList<bool>{true} << hidden;
    // Guards against an entry that merely flips on each call: after two calls with true, flipping
    // would be back at "Hide Tovik".
    QTest::newRow("hidden twice") << QList<bool>{true, true} << hidden;
    QTest::newRow("hidden, then shown again") << QList<bool>{true, false} << shown;
}

void TrayIconTest::entriesInOrder()
{
    QFETCH(QList<bool>, hiddenSteps);
    QFETCH(QStringList, expected);
    TrayIcon tray(Storybook::palette());
    for (bool hidden : hiddenSteps)
        tray.setOwlHidden(hidden);
    // The tray is never shown in this test, so the menu has to be complete and up to date without
    // an icon.
    QCOMPARE(texts(tray), expected);
    for (QAction *action : entries(tray))
        QVERIFY2(action->isEnabled() && action->isVisible(), qPrintable(action->text()));
}

void TrayIconTest::eachEntrySignals_data()
{
    QTest::addColumn<bool>("owlHidden");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("Settings") << false << "Settings" << QByteArray("settingsRequested");
    QTest::newRow("Notes") << false << "Notes & To-Dos" << QByteArray("notesRequested");
    QTest::newRow("Showcase") << false << "Showcase" << QByteArray("showcaseRequested");
    QTest::newRow("Hide") << false << "Hide Tovik" << QByteArray("hideRequested");
    QTest::newRow("Show") << true << "Show Tovik" << QByteArray("showRequested");
    QTest::newRow("Quit") << false << "Quit" << QByteArray("quitRequested");
    // The entries that don't concern the owl must signal the same thing in either state.
    QTest::newRow("Settings while hidden") << true << "Settings" << QByteArray("settingsRequested");
    QTest::newRow("Quit while hidden") << true << "Quit" << QByteArray("quitRequested");
}

void TrayIconTest::eachEntrySignals()
{
    QFETCH(bool, owlHidden);
    QFETCH(QString, entry);
    QFETCH(QByteArray, expected);
    TrayIcon tray(Storybook::palette());
    tray.setOwlHidden(owlHidden);
    // Made after setOwlHidden(), so only what the triggered entry causes is counted.
    const SignalSpies spies(tray);
    const QStringList shown = texts(tray);
    QVERIFY2(shown.contains(entry), qPrintable(shown.join(", ")));
    // The position in the texts picks the action, which works because both lists leave out the
    // separators in the same way.
    entries(tray).at(shown.indexOf(entry))->trigger();
    // Comparing the whole list also proves that no other signal fired and that the expected one
    // fired just once.
    QCOMPARE(spies.fired(), QByteArrayList{expected});
}

void TrayIconTest::clickOnTheIcon_data()
{
    QTest::addColumn<bool>("owlHidden");
    QTest::addColumn<int>("reason");
    QTest::addColumn<QByteArrayList>("expected");
    // The one combination that signals: a plain click while the owl is hidden brings it back. The
    // other rows expect an empty list.
    QTest::newRow("click, owl hidden") << true << int(QSystemTrayIcon::Trigger) << QByteArrayList{"showRequested"};
    QTest::newRow("click, owl shown") << false << int(QSystemTrayIcon::Trigger) << QByteArrayList{};
    QTest::newRow("menu asked for, owl hidden") << true << int(QSystemTrayIcon::Context) << QByteArrayList{};
    QTest::newRow("double click, owl shown") << false << int(QSystemTrayIcon::DoubleClick) << QByteArrayList{};
}

void TrayIconTest::clickOnTheIcon()
{
    QFETCH(bool, owlHidden);
    QFETCH(int, reason);
    QFETCH(QByteArrayList, expected);
    TrayIcon tray(Storybook::palette());
    tray.show();
    tray.setOwlHidden(owlHidden);
    const SignalSpies spies(tray);
    QSystemTrayIcon *icon = systemIcon(tray);
    QVERIFY(icon);
    // Emitting the system icon's own signal stands in for the desktop reporting a click. The
    // reason travels through the table as an int and is cast back here.
    Q_EMIT icon->activated(QSystemTrayIcon::ActivationReason(reason));
    QCOMPARE(spies.fired(), expected);
}

void TrayIconTest::menuWearsThePanelsLook()
{
    // A dark palette as a dark desktop theme gives every window.
    QPalette dark(QColor(Qt::white), QColor(40, 40, 40));
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, Qt::white);
    const QPalette previous = QApplication::palette();
    // Set before the tray is built, so a menu that simply took the application's palette would
    // come out dark and fail the comparisons below.
    QApplication::setPalette(dark);
    // Declared before the tray and so destroyed after it: the menu uses this very object, as the
    // pointer comparison below shows, and a widget doesn't own its style.
    QProxyStyle style;
    TrayIcon tray(Storybook::palette(), &style);
    QCOMPARE(tray.menu()->palette().color(QPalette::Window), Storybook::palette().color(QPalette::Window));
    QCOMPARE(tray.menu()->palette().color(QPalette::WindowText), Storybook::palette().color(QPalette::WindowText));
    QCOMPARE(tray.menu()->style(), &style);
    QApplication::setPalette(previous);
}

void TrayIconTest::iconHasTheTraySizes()
{
    const QIcon icon = TrayIcon::owlIcon();
    for (int size : {16, 22, 24, 32, 48}) {
        // QIcon can answer with a smaller pixmap when it has no image as large as asked, so the
        // size is compared as well as checked for null.
        const QPixmap pixmap = icon.pixmap(QSize(size, size));
        QVERIFY2(!pixmap.isNull(), qPrintable(QString::number(size)));
        QCOMPARE(pixmap.size(), QSize(size, size));
    }
    TrayIcon tray(Storybook::palette());
    tray.show();
    QSystemTrayIcon *trayIcon = systemIcon(tray);
    QVERIFY(trayIcon && !trayIcon->icon().isNull());
}

void TrayIconTest::tooltipNamesTheNextReminder_data()
{
    QTest::addColumn<QString>("when");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << "" << "" << "Tovik";
    QTest::newRow("tomorrow") << "Tomorrow 09:00" << "Buy milk"
                              << "Tovik \u00b7 Next reminder: Tomorrow 09:00 \u2014 Buy milk";
    // A line break in the reminder's text becomes a space: "Buy milk\nand bread" ends up as "Buy
    // milk and bread" on one line.
    QTest::newRow("lines joined") << "15:00" << "Buy milk\nand bread"
                                  << "Tovik \u00b7 Next reminder: 15:00 \u2014 Buy milk and bread";
}

void TrayIconTest::tooltipNamesTheNextReminder()
{
    QFETCH(QString, when);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Named before the icon is made, and changed after.
    TrayIcon tray(Storybook::palette());
    tray.setNextReminder(when, text);
    // The text is kept by the tray itself while there is no system icon to carry it; show() must
    // then hand it over, as the next comparison checks.
    QCOMPARE(tray.toolTip(), expected);
    tray.show();
    QCOMPARE(systemIcon(tray)->toolTip(), expected);
    tray.setNextReminder(QStringLiteral("Tomorrow 10:00"), QStringLiteral("Call"));
    QCOMPARE(systemIcon(tray)->toolTip(), QStringLiteral("Tovik \u00b7 Next reminder: Tomorrow 10:00 \u2014 Call"));
    // Two empty strings mean no reminder, so the tooltip must drop back to the bare name instead
    // of keeping the last one.
    tray.setNextReminder(QString(), QString());
    QCOMPARE(systemIcon(tray)->toolTip(), QStringLiteral("Tovik"));
}

// Creates a full QApplication, which the menu and its widget palette need.
QTEST_MAIN(TrayIconTest)
#include "tst_trayicon.moc"
