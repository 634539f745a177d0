/*
 * Checks the placement rules for the owl's window, and the start-up decisions about the display
 * platform, as plain functions of their arguments. Rectangles come in two conventions: QRect with
 * y growing downwards, and Frame with y growing upwards from the bottom of the primary screen.
 * Most frame results are turned into text with show() before they are compared. The platform tests
 * take their environment from a lookup built out of NAME=value strings, so the real environment of
 * the process plays no part. Each table feeds the test function of the same name, one row at a
 * time.
 */
#include "core/geometry/fullscreenrule.h"
#include "core/geometry/petgeometry.h"
#include "core/session/displayplatform.h"
#include "core/geometry/screenspace.h"
#include "support/framestring.h"

#include <QTest>

#include <functional>
#include <map>

namespace {

using TestFrames::show;

// An environment of NAME=value pairs, looked up as the start-up code does.
std::function<std::string(const char *)> fakeEnv(const QStringList &pairs)
{
    std::map<std::string, std::string> vars;
    // Only the first '=' separates name from value, so a value may contain further ones. If a name
    // is given twice, the last pair wins.
    for (const QString &pair : pairs)
        vars[pair.section(QLatin1Char('='), 0, 0).toStdString()] = pair.section(QLatin1Char('='), 1).toStdString();
    // The map is captured by value because the returned function outlives this call.
    return [vars](const char *name) {
        const auto it = vars.find(name);
        // A name that is not set yields an empty string, so code under test cannot tell it from a
        // name set to nothing.
        return it == vars.end() ? std::string() : it->second;
    };
}

// Keeps the order of the items, which matters because the lists are command lines with the program
// name first.
std::vector<std::string> toStd(const QStringList &list)
{
    std::vector<std::string> out;
    for (const QString &item : list)
        out.push_back(item.toStdString());
    return out;
}

} // namespace

class TestGeometry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fullscreenStepsAside_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("owlScreen");
        QTest::addColumn<bool>("aside");
        // Two screens side by side: 1280 × 1024 on the left, 1920 × 1080 on the right.
        const QRect left(0, 0, 1280, 1024);
        const QRect right(1280, 0, 1920, 1080);
        // A null QRect stands for there being no fullscreen window.
        QTest::newRow("no fullscreen window") << QRect() << left << false;
        QTest::newRow("fullscreen on the owl's screen") << left << left << true;
        QTest::newRow("fullscreen on the other screen") << right << left << false;
        QTest::newRow("owl on the right, fullscreen on the right") << right << right << true;
        QTest::newRow("owl on the right, fullscreen on the left") << left << right << false;
        // The union is 3200 × 1080 and contains the whole of the right screen, so one window can
        // push the owl aside on either screen.
        QTest::newRow("spread over both screens") << left.united(right) << right << true;
        // A fullscreen window that overlaps the owl's screen by a strip leaves it there.
        QTest::newRow("other screen's window a little over the edge") << QRect(1200, 0, 1920, 1080) << left << false;
        // Rows 0 to 599 include the centre row 511 and are also more than half of the 1024 rows,
        // so both grounds for stepping aside hold.
        QTest::newRow("covering most of the screen off its centre") << QRect(0, 0, 1280, 600) << left << true;
        // Rows 0 to 499 stop short of the centre row 511, and 500 of 1024 rows is under half.
        QTest::newRow("covering less than half away from the centre") << QRect(0, 0, 1280, 500) << left << false;
        // The bottom half misses the centre (639, 511): the area alone decides, at its boundary.
        QTest::newRow("covering exactly half away from the centre") << QRect(0, 512, 1280, 512) << left << true;
        // Rows 513 to 1023 are 511 of 1024, just under the half that the row above reaches with
        // 512.
        QTest::newRow("one row short of half away from the centre") << QRect(0, 513, 1280, 511) << left << false;
    }
    void fullscreenStepsAside()
    {
        QFETCH(QRect, area);
        QFETCH(QRect, owlScreen);
        QFETCH(bool, aside);
        QCOMPARE(FullscreenRule::stepsAside(area, owlScreen), aside);
    }

    void screenSpace_data()
    {
        QTest::addColumn<QRect>("toolkit");
        QTest::addColumn<int>("primaryBottom");
        QTest::addColumn<Frame>("frame");
        // A 1440 × 900 primary screen: a window touching its bottom has y = 0.
        QTest::newRow("bottom-left corner") << QRect(0, 600, 280, 300) << 900 << Frame{0, 0, 280, 300};
        // The Frame's y is the distance from the primary screen's bottom to the window's bottom
        // edge: 900 - (520 + 300) = 80. x and the size carry over unchanged.
        QTest::newRow("above a dock 80 high") << QRect(1124, 520, 280, 300) << 900 << Frame{1124, 80, 280, 300};
        QTest::newRow("top of the screen") << QRect(0, 0, 1440, 900) << 900 << Frame{0, 0, 1440, 900};
        // A second screen above the primary one lies at y ≥ 900 in the y-up convention.
        QTest::newRow("screen above the primary") << QRect(0, -1080, 1920, 1080) << 900 << Frame{0, 900, 1920, 1080};
        // This screen reaches lower than the primary one, so its y is negative: 900 - (0 + 1024) =
        // -124.
        QTest::newRow("screen left of the primary") << QRect(-1280, 0, 1280, 1024) << 900
                                                    << Frame{-1280, -124, 1280, 1024};
        // What counts is the y of the primary screen's bottom edge, not its height: 1200 - (200 +
        // 60) = 940.
        QTest::newRow("primary not at the origin") << QRect(100, 200, 50, 60) << 1200 << Frame{100, 940, 50, 60};
    }
    void screenSpace()
    {
        QFETCH(QRect, toolkit);
        QFETCH(int, primaryBottom);
        QFETCH(Frame, frame);
        QCOMPARE(show(ScreenSpace::fromToolkit(toolkit, primaryBottom)), show(frame));
        // The same row is run backwards, so the two conversions must be exact inverses for
        // whole-number frames.
        QCOMPARE(ScreenSpace::toToolkit(frame, primaryBottom), toolkit);
    }

    void fractionalFrameKeepsItsBottomEdge()
    {
        // 428.57… high: the height is rounded, the bottom edge is not moved by it.
        const QRect rect = ScreenSpace::toToolkit(Frame{1000, 80, 400, 400.0 * 300 / 280}, 900);
        // The bottom edge belongs at 900 - 80 = 820. With the height rounded to 429 the top has to
        // be 391; rounding the top on its own could shift the feet by a pixel.
        QCOMPARE(rect.y() + rect.height(), 820);
        QCOMPARE(rect.height(), 429);
        QCOMPARE(rect.width(), 400);
    }

    void initialFrame_data()
    {
        QTest::addColumn<bool>("hasScreen");
        QTest::addColumn<Frame>("visible");
        QTest::addColumn<Frame>("want");
        // The window stands on the bottom of the usable area, 36 in from its right edge: 1440 -
        // 280 - 36 = 1124.
        QTest::newRow("dock at the bottom") << true << Frame{0, 80, 1440, 795} << Frame{1124, 80, 280, 300};
        QTest::newRow("panel on top only") << true << Frame{0, 0, 1920, 1050} << Frame{1604, 0, 280, 300};
        // Without a screen the window still gets its default size, placed at the origin.
        QTest::newRow("no screen") << false << Frame{} << Frame{0, 0, 280, 300};
    }
    void initialFrame()
    {
        QFETCH(bool, hasScreen);
        QFETCH(Frame, visible);
        QFETCH(Frame, want);
        const std::optional<Frame> area = hasScreen ? std::optional<Frame>(visible) : std::nullopt;
        QCOMPARE(show(PetGeometry::initialFrame(area)), show(want));
    }

    void resizedFrame_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<double>("wantWidth");
        QTest::addColumn<double>("wantHeight");
        // Sizes are clamped to 150 to 520, and the height follows the width in the ratio 300 to
        // 280. The ll suffix makes the literal match the qint64 column, since QTest checks the
        // type of each value against its column.
        QTest::newRow("below the range") << 100ll << 150.0 << 150.0 * 300 / 280;
        QTest::newRow("above the range") << 1000ll << 520.0 << 520.0 * 300 / 280;
        QTest::newRow("default") << 280ll << 280.0 << 300.0;
        QTest::newRow("400") << 400ll << 400.0 << 400.0 * 300 / 280;
        QTest::newRow("lower bound") << 150ll << 150.0 << 150.0 * 300 / 280;
        QTest::newRow("upper bound") << 520ll << 520.0 << 520.0 * 300 / 280;
        QTest::newRow("negative") << -5ll << 150.0 << 150.0 * 300 / 280;
    }
    void resizedFrame()
    {
        QFETCH(qint64, size);
        QFETCH(double, wantWidth);
        QFETCH(double, wantHeight);
        const Frame before{1124, 80, 280, 300};
        const Frame after = PetGeometry::resizedFrame(before, size);
        QCOMPARE(after.width, wantWidth);
        QCOMPARE(after.height, wantHeight);
        // Resizing keeps the feet and the middle in place. At width 400 the middle stays at 1124 +
        // 140 = 1264, so the left edge moves to 1064.
        QCOMPARE(after.minY(), before.minY());
        QCOMPARE(after.midX(), before.midX());
    }

    void keptOnScreen_data()
    {
        QTest::addColumn<Frame>("window");
        QTest::addColumn<QString>("want");
        // Primary 1440 wide with a dock of 80; a second screen to its right.
        QTest::newRow("on the primary") << Frame{600, 80, 280, 300} << "(600, 80, 280, 300)";
        QTest::newRow("on the second screen") << Frame{2000, 0, 280, 300} << "(2000, 0, 280, 300)";
        // Showing 140 of 280 is enough for the window to be left exactly where it is; this
        // function does not straighten a window that hangs over an edge.
        QTest::newRow("half off an edge") << Frame{-140, 80, 280, 300} << "(-140, 80, 280, 300)";
        QTest::newRow("on a screen that is gone") << Frame{4000, 0, 280, 300} << "(1124, 80, 280, 300)";
        // Only 30 of 280 show here, so the window goes to the starting place rather than to the
        // nearest spot on the screen.
        QTest::newRow("barely showing") << Frame{-250, 80, 280, 300} << "(1124, 80, 280, 300)";
        // The starting place is adapted to the window's own size around the same middle: 1124 +
        // 140 = 1264, less half of 400, gives 1064.
        QTest::newRow("keeps its size") << Frame{-2000, 80, 400, 428} << "(1064, 80, 400, 428)";
    }
    void keptOnScreen()
    {
        QFETCH(Frame, window);
        // The areas meet at x = 1440 and end at x = 3360, so a window at 4000 touches neither. The
        // last argument of the call below is the area used for the fallback.
        const QList<Frame> areas{Frame{0, 80, 1440, 795}, Frame{1440, 0, 1920, 1080}};
        QTEST(show(PetGeometry::keptOnScreen(window, areas, Frame{0, 80, 1440, 795})), "want");
    }

    // A 1280 × 1024 screen with a panel 60 high at the bottom; an owl window of 280 × 300
    // whose picture is the 280 × 280 square at its bottom.
    void pulledBackOnScreen_data()
    {
        // The rule behind these numbers is that a quarter of the picture's area must show, here
        // 280 × 280 / 4 = 19600. Along one edge that is a strip 280 × 70; in a corner it can be a
        // square of 140 × 140.
        QTest::addColumn<Frame>("visible");
        QTest::addColumn<Frame>("window");
        QTest::addColumn<QString>("want");
        const Frame screen{0, 60, 1280, 964};
        QTest::newRow("inside") << screen << Frame{400, 300, 280, 300} << "(400, 300, 280, 300)";
        // The usable top is 60 + 964 = 1024, and 1024 - 954 = 70, exactly a quarter of the
        // picture, so nothing moves.
        QTest::newRow("a quarter shows at the top") << screen << Frame{400, 954, 280, 300} << "(400, 954, 280, 300)";
        // Grabbed by the feet and dropped at the top edge: 30 of 280 show.
        QTest::newRow("feet at the top edge") << screen << Frame{400, 994, 280, 300} << "(400, 954, 280, 300)";
        // At 964 only 60 of the picture show, so it comes down by 10. A quarter taken from the
        // window's height of 300 would be 75 and give 949 instead of 954.
        QTest::newRow("the empty strip does not count") << screen << Frame{400, 964, 280, 300}
                                                        << "(400, 954, 280, 300)";
        QTest::newRow("far above") << screen << Frame{400, 2000, 280, 300} << "(400, 954, 280, 300)";
        // Moving to -210 leaves 280 - 210 = 70 on the screen, and y is left alone because only the
        // x axis is at fault.
        QTest::newRow("off the left edge") << screen << Frame{-220, 300, 280, 300} << "(-210, 300, 280, 300)";
        QTest::newRow("a quarter off the left edge") << screen << Frame{-210, 300, 280, 300}
                                                     << "(-210, 300, 280, 300)";
        QTest::newRow("off the right edge") << screen << Frame{1230, 300, 280, 300} << "(1210, 300, 280, 300)";
        // The picture's top is at -190 + 280 = 90, only 30 above the usable bottom of 60. Moving
        // to -150 puts it at 130, so 70 show; the 20 of empty window above it are not counted.
        QTest::newRow("below the usable bottom") << screen << Frame{400, -190, 280, 300} << "(400, -150, 280, 300)";
        // In a corner the shortest move shares the way between both axes ...
        QTest::newRow("top-left corner") << screen << Frame{-200, 924, 280, 300} << "(-140, 884, 280, 300)";
        // However far off the window was, it stops at the same corner position: 140 wide (280 -
        // 140) by 140 high (1024 - 884). In the row after this one 196 of the width already show,
        // so a height of 100 is enough (196 × 100 = 19600) and y becomes 1024 - 100 = 924.
        QTest::newRow("far off a corner") << screen << Frame{-1000, 2000, 280, 300} << "(-140, 884, 280, 300)";
        // ... unless half the width already shows: then only the other axis moves.
        QTest::newRow("corner, most of the width shows") << screen << Frame{-84, 964, 280, 300}
                                                         << "(-84, 924, 280, 300)";
        // The quarter grows with the owl: 520 / 4 = 130, and 1024 - 130 = 894.
        QTest::newRow("large owl at the top") << screen << Frame{400, 1000, 520, 557.142857}
                                              << "(400, 894, 520, 557.143)";
        // A usable area lower than a quarter of the owl: as much as fits.
        const Frame strip{0, 0, 1280, 50};
        // The area is 50 high and the usual strip of 70 cannot fit, so showing 50 has to count as
        // enough. Otherwise the window would be moved although no better place exists.
        QTest::newRow("low area, on it") << strip << Frame{400, 0, 280, 300} << "(400, 0, 280, 300)";
        QTest::newRow("low area, above it") << strip << Frame{400, 100, 280, 300} << "(400, 0, 280, 300)";
    }
    void pulledBackOnScreen()
    {
        QFETCH(Frame, visible);
        QFETCH(Frame, window);
        QTEST(show(PetGeometry::pulledBackOnScreen(window, visible)), "want");
    }

    void followedUsableArea_data()
    {
        QTest::addColumn<Frame>("before");
        QTest::addColumn<Frame>("after");
        QTest::addColumn<Frame>("window");
        QTest::addColumn<QString>("want");
        const Frame full{0, 0, 1280, 1024};
        const Frame bottomPanel{0, 60, 1280, 964};
        // A window standing on the old bottom edge goes along with it, from 0 to 60.
        QTest::newRow("panel added, on the bottom") << full << bottomPanel << Frame{964, 0, 280, 300}
                                                    << "(964, 60, 280, 300)";
        // The window did not touch the old edge, but at 30 it would lie partly under the new
        // panel, so it is lifted to 60.
        QTest::newRow("panel added, over it") << full << bottomPanel << Frame{400, 30, 280, 300}
                                              << "(400, 60, 280, 300)";
        QTest::newRow("panel added, above it") << full << bottomPanel << Frame{400, 200, 280, 300}
                                               << "(400, 200, 280, 300)";
        // Only the bottom edge changed, so the part hanging off the left is kept: x stays at -100
        // while y follows the panel.
        QTest::newRow("panel added, hung off the left") << full << bottomPanel << Frame{-100, 0, 280, 300}
                                                        << "(-100, 60, 280, 300)";
        // Following works in both directions: when the panel goes, the window drops with the edge
        // instead of floating at 60.
        QTest::newRow("panel removed, on the bottom") << bottomPanel << full << Frame{964, 60, 280, 300}
                                                      << "(964, 0, 280, 300)";
        QTest::newRow("panel removed, above it") << bottomPanel << full << Frame{400, 200, 280, 300}
                                                 << "(400, 200, 280, 300)";
        QTest::newRow("a pixel off the bottom counts as on it") << full << bottomPanel << Frame{400, 0.4, 280, 300}
                                                                << "(400, 60, 280, 300)";
        const Frame topPanel{0, 0, 1280, 994};
        // The window's top, 724 + 300 = 1024, sat on the old upper edge, so it follows to the new
        // one: 994 - 300 = 694.
        QTest::newRow("top panel added, at the top") << full << topPanel << Frame{400, 724, 280, 300}
                                                     << "(400, 694, 280, 300)";
        // The window already reached past the old edge, to 1200, so it was hung there deliberately
        // and is left alone.
        QTest::newRow("top panel added, hung over the top") << full << topPanel << Frame{400, 900, 280, 300}
                                                            << "(400, 900, 280, 300)";
        const Frame rightDock{0, 0, 1200, 1024};
        // The right side works like the top: 1000 + 280 = 1280 was the old edge, and 1200 - 280 =
        // 920 is flush with the new one.
        QTest::newRow("right dock added, at the right") << full << rightDock << Frame{1000, 0, 280, 300}
                                                        << "(920, 0, 280, 300)";
        QTest::newRow("right dock added, hung over the right") << full << rightDock << Frame{1100, 0, 280, 300}
                                                               << "(1100, 0, 280, 300)";
        // The right side at 1244 did not touch the old edge, but the window was wholly inside
        // before and must be so afterwards: 1024 - 280 = 744.
        QTest::newRow("screen made smaller") << full << Frame{0, 0, 1024, 768} << Frame{964, 0, 280, 300}
                                             << "(744, 0, 280, 300)";
        QTest::newRow("nothing changed") << full << full << Frame{300, 200, 280, 300} << "(300, 200, 280, 300)";
    }
    void followedUsableArea()
    {
        QFETCH(Frame, before);
        QFETCH(Frame, after);
        QFETCH(Frame, window);
        QTEST(show(PetGeometry::followedUsableArea(window, before, after)), "want");
    }

    void broughtIntoView_data()
    {
        QTest::addColumn<Frame>("window");
        QTest::addColumn<QString>("want");
        // Primary 1440 wide with a dock of 80; a taller second screen to its right.
        QTest::newRow("wholly on the primary") << Frame{600, 80, 280, 300} << "(600, 80, 280, 300)";
        QTest::newRow("wholly on the second") << Frame{2000, -200, 280, 300} << "(2000, -200, 280, 300)";
        // Unlike keptOnScreen, which accepts a window half off the edge, this function wants all
        // of it inside an area and moves it by the least that achieves that.
        QTest::newRow("half off the left edge") << Frame{-140, 200, 280, 300} << "(0, 200, 280, 300)";
        QTest::newRow("sunk into the dock") << Frame{600, 20, 280, 300} << "(600, 80, 280, 300)";
        // The primary area ends at 80 + 795 = 875, so the highest place for the window is 875 -
        // 300 = 575.
        QTest::newRow("above the primary's top") << Frame{600, 700, 280, 300} << "(600, 575, 280, 300)";
        // The second area holds 240 of the 280 width, so it is the one to fit into. Its bottom is
        // -200, which is why y may stay at -100, below the primary area.
        QTest::newRow("mostly on the second, below the primary") << Frame{1400, -100, 280, 300}
                                                                 << "(1440, -100, 280, 300)";
        QTest::newRow("off the second's bottom") << Frame{2500, -250, 280, 300} << "(2500, -200, 280, 300)";
        // With no overlap to choose by, the fallback area is used and the window goes to its
        // nearest corner: x = 1440 - 280 = 1160, y = 575. That is not the starting place, which is
        // at x = 1124.
        QTest::newRow("on no screen at all") << Frame{5000, 3000, 280, 300} << "(1160, 575, 280, 300)";
    }
    void broughtIntoView()
    {
        QFETCH(Frame, window);
        const QList<Frame> areas{Frame{0, 80, 1440, 795}, Frame{1440, -200, 1920, 1080}};
        QTEST(show(PetGeometry::broughtIntoView(window, areas, Frame{0, 80, 1440, 795})), "want");
    }

    void startupArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("env"); // NAME=value pairs
        QTest::addColumn<QStringList>("want");
        const QStringList plain{"tovik"};
        const QStringList forced{"tovik", "-platform", "xcb"};
        // The xcb platform is forced when two things hold: the session is a Wayland one, and
        // DISPLAY names an X server to connect to.
        QTest::newRow("wayland session with XWayland") << plain << QStringList{"XDG_SESSION_TYPE=wayland", "DISPLAY=:0"}
                                                       << forced;
        // WAYLAND_DISPLAY alone is enough to recognise the session; XDG_SESSION_TYPE need not be
        // set.
        QTest::newRow("wayland display only") << plain << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:1"}
                                              << forced;
        // A QT_QPA_PLATFORM of wayland is taken as the session's general default and overruled.
        // Any other choice, such as offscreen below, is respected.
        QTest::newRow("session asks every program for wayland")
            << plain << QStringList{"XDG_SESSION_TYPE=wayland", "DISPLAY=:0", "QT_QPA_PLATFORM=wayland"} << forced;
        QTest::newRow("session asks for wayland, then xcb")
            << plain << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0", "QT_QPA_PLATFORM=wayland;xcb"} << forced;
        // Forcing xcb here would leave the toolkit without an X server, so the arguments stay as
        // they are.
        QTest::newRow("session asks for wayland without XWayland")
            << plain << QStringList{"XDG_SESSION_TYPE=wayland", "QT_QPA_PLATFORM=wayland"} << plain;
        QTest::newRow("user chose another platform")
            << plain << QStringList{"XDG_SESSION_TYPE=wayland", "DISPLAY=:0", "QT_QPA_PLATFORM=offscreen"} << plain;
        // A -platform argument is the user's own choice for this run, so nothing is inserted, even
        // where the environment value alone would have been overruled.
        QTest::newRow("platform on the command line beats the session's wayland")
            << QStringList{"tovik", "-platform", "wayland"}
            << QStringList{"XDG_SESSION_TYPE=wayland", "DISPLAY=:0", "QT_QPA_PLATFORM=wayland"}
            << QStringList{"tovik", "-platform", "wayland"};
        QTest::newRow("platform on the command line")
            << QStringList{"tovik", "-platform", "wayland"} << QStringList{"XDG_SESSION_TYPE=wayland", "DISPLAY=:0"}
            << QStringList{"tovik", "-platform", "wayland"};
        QTest::newRow("no XWayland") << plain << QStringList{"XDG_SESSION_TYPE=wayland"} << plain;
        QTest::newRow("X11 session") << plain << QStringList{"XDG_SESSION_TYPE=x11", "DISPLAY=:0"} << plain;
        // The pair goes directly behind the program name, ahead of the user's arguments, which
        // keep their order.
        QTest::newRow("other arguments stay after")
            << QStringList{"tovik", "-style", "fusion"} << QStringList{"XDG_SESSION_TYPE=wayland", "DISPLAY=:0"}
            << QStringList{"tovik", "-platform", "xcb", "-style", "fusion"};
    }
    void startupArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, env);
        const auto out = DisplayPlatform::startupArguments(toStd(args), fakeEnv(env));
        QStringList got;
        for (const std::string &arg : out)
            got.append(QString::fromStdString(arg));
        QTEST(got, "want");
    }

    // Which X display the toolkit will open, so that Tovik can say it cannot before the
    // toolkit aborts; "-" when it will use another platform and checks that itself.
    void xDisplayName_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("env"); // NAME=value pairs
        QTest::addColumn<QString>("want");
        const QStringList plain{"tovik"};
        QTest::newRow("X11 session") << plain << QStringList{"DISPLAY=:0"} << ":0";
        QTest::newRow("no display at all") << plain << QStringList{} << "";
        // An argument on the command line takes precedence over the variable, and the next row
        // shows that it may be written with two dashes as well.
        QTest::newRow("-display beats DISPLAY") << QStringList{"tovik", "-display", ":3"} << QStringList{"DISPLAY=:0"}
                                                << ":3";
        QTest::newRow("--display") << QStringList{"tovik", "--display", "host:1.0"} << QStringList{} << "host:1.0";
        QTest::newRow("xcb asked for") << plain << QStringList{"QT_QPA_PLATFORM=xcb"} << "";
        // Whatever follows the colon is options for the platform; only the part before it decides
        // that this is xcb.
        QTest::newRow("xcb with options") << plain << QStringList{"QT_QPA_PLATFORM=xcb:foo", "DISPLAY=:1"} << ":1";
        QTest::newRow("offscreen") << plain << QStringList{"QT_QPA_PLATFORM=offscreen"} << "-";
        // With several platforms to try, a failing X display need not be the end, so no display is
        // named even though xcb comes first.
        QTest::newRow("a list to try") << plain << QStringList{"QT_QPA_PLATFORM=xcb;offscreen"} << "-";
        QTest::newRow("-platform beats the environment")
            << QStringList{"tovik", "-platform", "offscreen"} << QStringList{"QT_QPA_PLATFORM=xcb"} << "-";
        // The override works both ways: the argument also turns an offscreen environment back to
        // xcb, and DISPLAY is then consulted.
        QTest::newRow("-platform xcb beats the environment")
            << QStringList{"tovik", "-platform", "xcb"} << QStringList{"QT_QPA_PLATFORM=offscreen", "DISPLAY=:2"}
            << ":2";
        // The Wayland variable is what makes the difference to a session with no display at all:
        // the toolkit has another platform to use, so there is no X display to check.
        QTest::newRow("Wayland without XWayland") << plain << QStringList{"WAYLAND_DISPLAY=wayland-0"} << "-";
        QTest::newRow("Wayland session without XWayland") << plain << QStringList{"XDG_SESSION_TYPE=wayland"} << "-";
    }
    void xDisplayName()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, env);
        const auto name = DisplayPlatform::xDisplayName(toStd(args), fakeEnv(env));
        // The result is optional, and "-" stands for no value. This keeps "not using X" apart from
        // a returned name.
        QTEST(name ? QString::fromStdString(*name) : QStringLiteral("-"), "want");
    }
};

// These tests need no application object, since they work on plain values and open no window.
QTEST_APPLESS_MAIN(TestGeometry)
#include "tst_geometry.moc"
