/*
 * Moves the owl's window across three screens and compares the geometry and pixel sizes that
 * result with what each QScreen reports. A test places the window with placeOn or a plain move,
 * calls the controller (snap, ring menu, show again) or changes the screen list, then reads the
 * window back. Animations are jumped to their end before a snapped position is compared, so the
 * results do not hang on timing. Each data row builds its own controller and window, but the
 * platform's screen list belongs to the whole process, so the test that removes a screen puts it
 * back for the rows after it.
 */
#include "ui/art/imagecache.h"
#include "ui/owl/petimageview.h"
#include "ui/ringmenu/ringmenuwindow.h"
#include "support/petfixture.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QScreen>
#include <QTest>
#include <QVariantAnimation>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

// Placement on several screens of different sizes and pixel ratios, on the offscreen
// platform with the screen list of support/threescreens.json: "primary" 1280 × 800 at the origin,
// "hidpi" 1920 × 1200 at ratio 2 to its right (reaching 400 below it), and "above"
// 1600 × 900 at ratio 1.5 over it. The platform does not keep the list's order, so which
// one is primary varies; the tests do not depend on it.

namespace {

// Gives null for a name that is not in the list. The callers use the result straight away, so a
// data row has to name one of the configured screens exactly.
QScreen *screenNamed(const QString &name)
{
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    return nullptr;
}

// Sets a running animation's clock to its full duration, which applies the end value at once
// instead of waiting in real time. An animation that is not running is left alone.
void finish(PetWindow &window)
{
    if (window.frameAnimation()->state() == QAbstractAnimation::Running)
        window.frameAnimation()->setCurrentTime(window.frameAnimation()->duration());
}

// Puts the owl's window at `offset` from the top-left of `screen` and lets the platform
// tell the window which screen it is on now.
void placeOn(PetWindow &window, QScreen *screen, QPoint offset)
{
    // An animation still running would write its own position over the move below on its next
    // tick.
    finish(window);
    // Offsets count from the screen's full geometry in the shared desktop coordinates: (600, 520)
    // on "above", whose top-left is (0, -900), puts the window at (600, -380).
    window.move(screen->geometry().topLeft() + offset);
    // The window's screen is updated by the platform, possibly after move() has returned, so this
    // keeps turning the event loop until it matches.
    QTRY_COMPARE(window.windowHandle()->screen(), screen);
}

using SetConfiguration = void (*)(const QJsonObject &, QPlatformNativeInterface *);
using Configuration = QJsonObject (*)(QPlatformNativeInterface *);

// The platform plugin hands out its functions by name as untyped pointers, so the alias cast to
// here must match the plugin's signature exactly. A platform without the function yields an empty
// object, which screenGoesAway catches by looking for "screens".
QJsonObject platformConfiguration()
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    auto get = reinterpret_cast<Configuration>(native->nativeResourceForIntegration("configuration"));
    return get ? get(native) : QJsonObject();
}

// True means that the function was found and called, not that the screens have changed yet;
// callers wait for the screen count afterwards.
bool setPlatformConfiguration(const QJsonObject &configuration)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    auto set = reinterpret_cast<SetConfiguration>(native->nativeResourceForIntegration("setConfiguration"));
    if (!set)
        return false;
    set(configuration, native);
    return true;
}

} // namespace

class TestScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before the other slots and skips them all if it fails. The offsets and
    // pixel edges in the tables below are worked out from these screens, so a wrong configuration
    // stops here instead of showing up as many placement failures.
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::screens().size(), 3);
        QCOMPARE(screenNamed(QStringLiteral("hidpi"))->devicePixelRatio(), 2.0);
        QCOMPARE(screenNamed(QStringLiteral("above"))->geometry(), QRect(0, -900, 1600, 900));
    }

    void bottomSnap_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QPoint>("dropAt"); // window's top-left, from the screen's top-left
        QTest::addColumn<bool>("settles");
        // The window is 280 × 300: a top at height - 300 - 60 leaves its bottom 60 above the edge.
        QTest::newRow("primary, 60 above the bottom") << "primary" << QPoint(400, 800 - 360) << true;
        // 840 + 300 = 1140, which is 60 above this screen's bottom at 1200 but 340 below the
        // primary's bottom at 800.
        QTest::newRow("hidpi, 60 above its lower bottom") << "hidpi" << QPoint(900, 1200 - 360) << true;
        // The window's bottom meets the primary's bottom line at 800, yet its own screen goes on
        // for another 400. A snap measured against the wrong screen would fire here.
        QTest::newRow("hidpi, at the primary's bottom line") << "hidpi" << QPoint(900, 800 - 300) << false;
        // Half of the 280 width hangs over the right edge and the bottom is 30 above the lower
        // one, so the snap has to pull the window in sideways as well as down.
        QTest::newRow("hidpi, half past its right edge") << "hidpi" << QPoint(1920 - 140, 1200 - 330) << true;
        QTest::newRow("above, 80 above its bottom") << "above" << QPoint(600, 900 - 380) << true;
        // 400 + 300 = 700 leaves a gap of 200. With the row before it, this puts the snapping
        // distance somewhere from 80 up to, but not including, 200.
        QTest::newRow("above, 200 above its bottom") << "above" << QPoint(600, 900 - 500) << false;
    }
    void bottomSnap()
    {
        QFETCH(QString, screen);
        QFETCH(QPoint, dropAt);
        QFETCH(bool, settles);
        PetFixture pet;
        PetWindow &window = *pet.controller.petWindow();
        QScreen *target = screenNamed(screen);
        placeOn(window, target, dropAt);
        // Taken before the snap, so a row that must not settle can show that neither position nor
        // size changed.
        const QRect dropped = window.geometry();
        pet.controller.snapPetToDockIfNear();
        finish(window);
        const QRect area = target->availableGeometry();
        if (!settles) {
            QCOMPARE(window.geometry(), dropped);
            return;
        }
        // QRect::bottom() is top + height - 1 for both rectangles, so equal values mean that the
        // two lower edges meet exactly.
        QCOMPARE(window.geometry().bottom(), area.bottom());
        QVERIFY2(area.contains(window.geometry()), qPrintable(QStringLiteral("%1,%2").arg(window.x()).arg(window.y())));
        QCOMPARE(window.windowHandle()->screen(), target);
    }

    // Each row puts the owl flush against an edge or corner, where a menu centred on it and larger
    // than the owl would spill over, in several rows onto a neighbouring screen.
    void ringMenuClamp_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QPoint>("owlAt"); // window's top-left, from the screen's top-left
        QTest::newRow("hidpi, bottom-right corner") << "hidpi" << QPoint(1920 - 280, 1200 - 300);
        QTest::newRow("hidpi, left edge by the primary") << "hidpi" << QPoint(0, 1200 - 300);
        QTest::newRow("hidpi, top edge") << "hidpi" << QPoint(800, 0);
        QTest::newRow("above, top-left corner") << "above" << QPoint(0, 0);
        QTest::newRow("above, bottom edge over the primary") << "above" << QPoint(700, 900 - 300);
        QTest::newRow("primary, right edge by hidpi") << "primary" << QPoint(1280 - 280, 300);
    }
    void ringMenuClamp()
    {
        QFETCH(QString, screen);
        QFETCH(QPoint, owlAt);
        PetFixture pet;
        PetWindow &window = *pet.controller.petWindow();
        QScreen *target = screenNamed(screen);
        placeOn(window, target, owlAt);
        pet.controller.toggleRingMenu();
        RingMenuWindow *menu = pet.controller.ringMenuWindow();
        QVERIFY(menu);
        const QRect area = target->availableGeometry();
        const QRect ring = menu->geometry();
        QVERIFY2(area.contains(ring), qPrintable(QStringLiteral("ring %1,%2 %3x%4 not inside the screen")
                                                     .arg(ring.x()).arg(ring.y()).arg(ring.width()).arg(ring.height())));
        // As close to centred on the owl as the screen allows, on each axis.
        const QPoint owl = window.geometry().center();
        // The last left position that fits is right() + 1 - width, because right() is the last
        // column inside. With an area from 0 to 1279, a ring 400 wide and the owl's centre at
        // 1139, the wish is 939 and the limit 880, so 880 is wanted. std::clamp needs its lower
        // bound not above its upper one, which the containment check before it ensures.
        const int wantX = std::clamp(owl.x() - ring.width() / 2, area.left(), area.right() + 1 - ring.width());
        const int wantY = std::clamp(owl.y() - ring.height() / 2, area.top(), area.bottom() + 1 - ring.height());
        // A rectangle of even width has no middle column, so the centre is rounded and one unit of
        // difference is accepted.
        QVERIFY(std::abs(ring.x() - wantX) <= 1);
        QVERIFY(std::abs(ring.y() - wantY) <= 1);
        pet.controller.dismissRingMenu();
    }

    // The expected edge is the pet size times the screen's ratio: 280 × 1.5 = 420 and 400 × 2 =
    // 800.
    void crispAtEachRatio_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("petSize");
        QTest::addColumn<int>("pixelEdge");
        QTest::newRow("primary, ratio 1") << "primary" << 280 << 280;
        QTest::newRow("hidpi, ratio 2") << "hidpi" << 280 << 560;
        QTest::newRow("hidpi, ratio 2, size 400") << "hidpi" << 400 << 800;
        QTest::newRow("above, ratio 1.5") << "above" << 280 << 420;
    }
    void crispAtEachRatio()
    {
        QFETCH(QString, screen);
        QFETCH(int, petSize);
        QFETCH(int, pixelEdge);
        // Art larger than any of these edges, as the real art is: the first frame shown.
        TestServices env;
        env.addImages(PetFixture::allArt());
        QVERIFY(env.addImage(PetBehaviour::fallbackFrames().constFirst(), 1000));
        // QFile does not create missing folders, so the folder comes first. The file is written
        // and closed before the controller is built, so the size is on disk whenever the
        // controller loads it.
        QDir().mkpath(QDir(env.dataFolder()).filePath(QStringLiteral("Tovik")));
        QFile settings(QDir(env.dataFolder()).filePath(QStringLiteral("Tovik/settings.json")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(QStringLiteral("{\"petSize\":%1}").arg(petSize).toUtf8());
        settings.close();
        PetController controller(env);
        controller.applicationDidFinishLaunching();
        // The checks below turn the event loop; a timer tick in that time could move on to another
        // frame.
        controller.timer()->stop();
        PetWindow &window = *controller.petWindow();
        placeOn(window, screenNamed(screen), QPoint(300, 200));

        // Frames are decoded for, and shown at, the screen's own pixels: no scaling blur.
        QTRY_COMPARE(window.imagePixelEdge(), pixelEdge);
        QCOMPARE(controller.imageCache().decodeEdge(), pixelEdge);
        QCOMPARE(controller.shownFrame(), PetBehaviour::fallbackFrames().constFirst());
        QCOMPARE(window.imageView()->image().size(), QSize(pixelEdge, pixelEdge)); // decoded at that size
        const QImage shown = window.imageView()->preparedImage();
        QCOMPARE(shown.size(), QSize(pixelEdge, pixelEdge)); // and drawn without scaling
        // QImage::size() counts device pixels and the ratio maps them to layout units: 420 pixels
        // at 1.5 cover 280.
        QCOMPARE(shown.devicePixelRatio(), screenNamed(screen)->devicePixelRatio());
    }

    void showAgainBringsTheOwlBackOntoItsScreen_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QPoint>("owlAt");
        QTest::newRow("half past hidpi's right edge") << "hidpi" << QPoint(1920 - 140, 400);
        QTest::newRow("half below hidpi's bottom") << "hidpi" << QPoint(600, 1200 - 150);
        QTest::newRow("half over above's top") << "above" << QPoint(600, -150);
    }
    void showAgainBringsTheOwlBackOntoItsScreen()
    {
        QFETCH(QString, screen);
        QFETCH(QPoint, owlAt);
        PetFixture pet;
        pet.controller.showSleep();
        PetWindow &window = *pet.controller.petWindow();
        QScreen *target = screenNamed(screen);
        finish(window);
        // Moved directly, without placeOn's wait for the platform, so showAgain has to cope with a
        // window that was displaced a moment ago.
        window.move(target->geometry().topLeft() + owlAt);
        pet.controller.showAgain();
        // No finish() comes before this check: the window has to be inside the screen as soon as
        // showAgain returns.
        QVERIFY(target->availableGeometry().contains(window.geometry()));
        QCOMPARE(poseKey(pet.controller.behaviour().pose()), Moves::rawValue(Move::Happy));
        QCOMPARE(pet.controller.shownFrame(), Moves::frames(Move::Happy).constFirst());
        QVERIFY(window.isVisible());
    }

    void screenGoesAway_data()
    {
        QTest::addColumn<QString>("owlOn"); // "going", "primary" or "staying"
        QTest::newRow("owl on the screen that goes") << "going";
        QTest::newRow("owl on the primary") << "primary";
        QTest::newRow("owl on another screen that stays") << "staying";
    }
    void screenGoesAway()
    {
        QFETCH(QString, owlOn);
        const QJsonObject original = platformConfiguration();
        QVERIFY(original.contains(QLatin1String("screens")));
        QScreen *primary = QGuiApplication::primaryScreen();
        QList<QScreen *> others = QGuiApplication::screens();
        // With the primary taken out, the screen to be removed is one of the other two, and the
        // primary is still there to receive the owl.
        others.removeOne(primary);
        QScreen *going = others.at(0);
        QScreen *staying = others.at(1);
        // Copied now because the QScreen object is destroyed along with its screen; neither
        // `going` nor an owlScreen equal to it may be used after the removal.
        const QString goingName = going->name();
        QScreen *owlScreen = owlOn == QLatin1String("going") ? going : owlOn == QLatin1String("primary") ? primary : staying;

        PetFixture pet;
        PetWindow &window = *pet.controller.petWindow();
        placeOn(window, owlScreen, QPoint(500, 300));
        const QRect before = window.geometry();

        // Starts from a copy, so keys other than "screens" are passed on unchanged and `original`
        // stays as it was for restoring.
        QJsonObject without = original;
        QJsonArray screens;
        for (const QJsonValue &screen : original.value(QLatin1String("screens")).toArray()) {
            if (screen.toObject().value(QLatin1String("name")).toString() != goingName)
                screens.append(screen);
        }
        without.insert(QStringLiteral("screens"), screens);
        QVERIFY(setPlatformConfiguration(without));
        QTRY_COMPARE(QGuiApplication::screens().size(), 2);
        QCOMPARE(QGuiApplication::primaryScreen(), primary);
        QTest::qWait(0); // the window reacts on the next turn of the event loop

        if (owlOn == QLatin1String("going")) {
            // Back to its starting corner on the primary screen, keeping its size.
            const QRect area = primary->availableGeometry();
            QTRY_VERIFY(area.contains(window.geometry()));
            QCOMPARE(window.geometry().bottom(), area.bottom());
            QCOMPARE(window.geometry().size(), before.size());
        } else {
            // Losing a screen the owl is not on must leave its window exactly where it was.
            QCOMPARE(window.geometry(), before);
        }
        // Later rows pick their screens from a list of three, so the row ends only once the
        // platform has brought the third one back.
        QVERIFY(setPlatformConfiguration(original));
        QTRY_COMPARE(QGuiApplication::screens().size(), 3);
    }
};

QTEST_MAIN(TestScreens)
#include "tst_screens.moc"
