/*
 * Checks how an owl window's place is turned into a stored spot, written out as bytes, read back
 * and turned into a frame again for a given set of screens. The first tests call the OwlPlace
 * functions directly on plain frames and screens; the last two go through OwlPlaceStore and a
 * temporary folder. A spot carries the arrangement of screens it was made on, and a place is given
 * back when that arrangement is present and enough of the owl would show there.
 */
#include "core/behaviour/owlplacestore.h"
#include "core/geometry/owlplace.h"
#include "support/framestring.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using OwlPlace::Screen;
using OwlPlace::Spot;
using TestFrames::show;

namespace {

// A 1280 × 1024 primary screen with a 60-point panel along its bottom, and a 1920 × 1080
// screen to its right whose bottom lines up with it.
const Screen kLeft{QStringLiteral("DP-1"), Frame{0, 0, 1280, 1024}, Frame{0, 60, 1280, 964}};
// Heights count upwards from the bottom edge, so both screens start at y 0. It begins at x 1280,
// exactly where kLeft ends, so a window can lie across the two.
const Screen kRight{QStringLiteral("HDMI-1"), Frame{1280, 0, 1920, 1080}, Frame{1280, 0, 1920, 1080}};
// Has the same name as kLeft, so a row using it shows that a matching name alone is not enough.
const Screen kLeftSmaller{QStringLiteral("DP-1"), Frame{0, 0, 800, 600}, Frame{0, 60, 800, 540}};

constexpr double kW = 280;
constexpr double kH = 300;

} // namespace

class TestOwlPlace : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startFrame_data()
    {
        QTest::addColumn<QList<Screen>>("leftOn");
        QTest::addColumn<Frame>("left");
        QTest::addColumn<QList<Screen>>("startOn");
        QTest::addColumn<QString>("expected"); // empty: no remembered place applies

        const QList<Screen> one{kLeft};
        const QList<Screen> two{kLeft, kRight};
        QTest::newRow("same screen") << one << Frame{500, 400, kW, kH} << one << show(Frame{500, 400, kW, kH});
        // The arrangement must not depend on the order in which the screens are listed, or a place
        // would be lost whenever that order changed.
        QTest::newRow("same screens listed in another order")
            << two << Frame{2000, 300, kW, kH} << QList<Screen>{kRight, kLeft} << show(Frame{2000, 300, kW, kH});
        QTest::newRow("on the second screen") << two << Frame{2900, 0, kW, kH} << two << show(Frame{2900, 0, kW, kH});
        QTest::newRow("its screen unplugged") << two << Frame{2000, 300, kW, kH} << one << QString();
        // The owl's own screen is unchanged here, yet the place is dropped, because it belongs to
        // the one-screen arrangement.
        QTest::newRow("a screen added") << one << Frame{500, 400, kW, kH} << two << QString();
        QTest::newRow("its screen made smaller") << one << Frame{900, 400, kW, kH} << QList<Screen>{kLeftSmaller}
                                                 << QString();
        // Hung over the right edge on purpose, with a quarter of the owl still on screen.
        QTest::newRow("hanging over an edge") << one << Frame{1100, 400, kW, kH} << one << show(Frame{1100, 400, kW, kH});
    }
    void startFrame()
    {
        QFETCH(QList<Screen>, leftOn);
        QFETCH(Frame, left);
        QFETCH(QList<Screen>, startOn);
        QFETCH(QString, expected);
        const std::optional<Spot> spot = OwlPlace::spotOf(left, leftOn);
        QVERIFY(spot);
        // Through the file, as from one run to the next.
        const QList<Spot> kept = OwlPlace::read(OwlPlace::write({*spot}));
        const std::optional<Frame> start = OwlPlace::frameAt(kept, startOn, kW, kH);
        // An absent frame is turned into an empty string, so one comparison covers both the rows
        // that expect a place and those that expect none.
        QCOMPARE(start ? show(*start) : QString(), expected);
    }

    void placeChecks_data()
    {
        // Each spot carries the arrangement that is later passed to frameAt, so it is refused for
        // its position or its screen name and not for a different arrangement.
        QTest::addColumn<Spot>("spot");
        const QString arrangement = OwlPlace::arrangementOf({kLeft});
        // The usable area shrank under it since (a panel moved to the top): less than a
        // quarter of the owl would be on it.
        QTest::newRow("below the usable area") << Spot{arrangement, kLeft.name, 640, -250};
        QTest::newRow("far off the screen") << Spot{arrangement, kLeft.name, 1e9, 1e9};
        QTest::newRow("a screen this arrangement does not have") << Spot{arrangement, QStringLiteral("VGA-1"), 640, 60};
    }
    void placeChecks()
    {
        QFETCH(Spot, spot);
        QVERIFY(!OwlPlace::frameAt({spot}, {kLeft}, kW, kH));
    }

    void spotOf_data()
    {
        QTest::addColumn<Frame>("window");
        QTest::addColumn<QString>("screen");
        // The centre is at x 1100 + 140 = 1240, left of the border at 1280, although 100 points of
        // the window reach onto the right screen.
        QTest::newRow("the picture's centre decides") << Frame{1100, 400, kW, kH} << kLeft.name;
        // Moved 100 points on, the centre is at x 1340 and the right screen takes the window.
        QTest::newRow("past the edge, on the right") << Frame{1200, 400, kW, kH} << kRight.name;
        // The centre is at (1320, -50), below both screens. The window spans x 1180 to 1460 and y
        // -200 to 100, so it covers 100 × 100 of the left screen and 180 × 100 of the right one,
        // which wins.
        QTest::newRow("centre off every screen: most overlap") << Frame{1180, -200, kW, kH} << kRight.name;
        QTest::newRow("on no screen") << Frame{-5000, 400, kW, kH} << QString();
    }
    void spotOf()
    {
        QFETCH(Frame, window);
        QFETCH(QString, screen);
        const std::optional<Spot> spot = OwlPlace::spotOf(window, {kLeft, kRight});
        QCOMPARE(spot ? spot->screen : QString(), screen);
    }

    void keepsOnePlacePerArrangement()
    {
        QList<Spot> spots;
        // Adds three arrangements more than are kept, named "0" upwards, so the oldest three, "0"
        // to "2", fall out.
        for (int i = 0; i < OwlPlace::kMaxSpots + 3; ++i)
            spots = OwlPlace::withSpot(spots, Spot{QString::number(i), kLeft.name, double(i), 0});
        // Arrangement "5" is still in the list, so this replaces its spot and moves it to the
        // front instead of adding another.
        spots = OwlPlace::withSpot(spots, Spot{QStringLiteral("5"), kLeft.name, 99, 0});
        QCOMPARE(spots.size(), OwlPlace::kMaxSpots);
        // The extra parentheses are needed because the macro would otherwise split its arguments
        // at the commas inside the braces.
        QCOMPARE(spots.first(), (Spot{QStringLiteral("5"), kLeft.name, 99, 0}));
        QCOMPARE(spots.count(Spot{QStringLiteral("5"), kLeft.name, 5, 0}), 0);
        // The newest spot before "5" came back now stands second. Its name is kMaxSpots + 2, so
        // this line holds for a limit of 8 and must change along with it.
        QCOMPARE(spots.at(1).arrangement, QStringLiteral("10"));
    }

    void readsWhatItCan_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("places");
        // Unusable input gives an empty list rather than an error, in this row and the three after
        // it. A bad entry in a good list costs just that entry.
        QTest::newRow("not JSON") << QByteArray("{\"places\":[") << 0;
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("not an object") << QByteArray("[1,2]") << 0;
        QTest::newRow("places not a list") << QByteArray(R"({"places":7})") << 0;
        QTest::newRow("one good, one without x, one with a text for y")
            << QByteArray(R"({"places":[{"screens":"a","screen":"b","x":1,"y":2},)"
                          R"({"screens":"a","screen":"b","y":2},{"screens":"c","screen":"b","x":1,"y":"2"}]})")
            << 1;
    }
    void readsWhatItCan()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, places);
        QCOMPARE(OwlPlace::read(bytes).size(), places);
    }

    void storeRemembersAcrossRuns()
    {
        QTemporaryDir state;
        const QString path = OwlPlaceStore::pathIn(state.path());
        {
            OwlPlaceStore store(path);
            store.load();
            store.remember(Frame{500, 400, kW, kH}, {kLeft});
            // Waits for the file before the scope ends, so that the next store finds a finished
            // one.
            QVERIFY(store.waitForWritten(5000));
        }
        QVERIFY(QFile::exists(path));
        // The file must not be readable by the group or by others; masking those two bits has to
        // leave no permission set.
        QCOMPARE(QFile(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        OwlPlaceStore next(path);
        // Constructing a store reads nothing: until load() is called it has no place to offer.
        QVERIFY(!next.startFrame({kLeft}, kW, kH));
        next.load();
        const std::optional<Frame> start = next.startFrame({kLeft}, kW, kH);
        QVERIFY(start);
        QCOMPARE(show(*start), show(Frame{500, 400, kW, kH}));
        // A click that moves nothing writes nothing.
        QFile::remove(path);
        // The move is 0.2 points, too small to count as a new place. With the file removed
        // beforehand, its absence afterwards proves that no write took place.
        next.remember(Frame{500.2, 400, kW, kH}, {kLeft});
        QVERIFY(next.waitForWritten(5000));
        QVERIFY(!QFile::exists(path));
    }

    void storeWithoutFolderRemembersNothing()
    {
        OwlPlaceStore store(OwlPlaceStore::pathIn(QString()));
        store.load();
        store.remember(Frame{500, 400, kW, kH}, {kLeft});
        // The place is not even held in memory, so the store behaves the same within a run as
        // after a restart.
        QVERIFY(store.spots().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestOwlPlace)
#include "tst_owlplace.moc"
