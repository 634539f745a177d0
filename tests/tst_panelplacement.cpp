/*
 * Checks the arithmetic that places a panel's frame on a screen, using plain frames and no
 * windows. present() gives the place for a panel being opened: centred, with a margin of 12.
 * keptInside() corrects a panel that is already open, moving it no further than needed and without
 * a margin. Heights count upwards, so a frame's y is its bottom edge.
 */
#include "core/geometry/panelplacement.h"
#include "support/framestring.h"

#include <QTest>

namespace {

using TestFrames::show;

} // namespace

class TestPanelPlacement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void present_data()
    {
        QTest::addColumn<Frame>("panel");
        QTest::addColumn<Frame>("visible");
        QTest::addColumn<Frame>("want");
        // The settings panel: 590 × 700 of content under a 28-point title bar.
        const Frame settings{0, 0, 590, 728};
        // Half of what is left over on each axis: (1440 - 590) / 2 = 425 and (875 - 728) / 2 =
        // 73.5. Half points are kept, not rounded.
        QTest::newRow("fits: centred") << settings << Frame{0, 0, 1440, 875} << Frame{425, 73.5, 590, 728};
        QTest::newRow("too high: capped, 12 from the bottom")
            << settings << Frame{0, 0, 800, 600} << Frame{105, 12, 590, 576};
        // Less the margins 276 points remain, but a panel is not made smaller than 320. Its right
        // and top edges stay 12 inside, at 288, so x and y become 288 - 320 = -32 and the excess
        // hangs out at the left and bottom.
        QTest::newRow("tiny screen: 320 square, top-right edges win")
            << settings << Frame{0, 0, 300, 300} << Frame{-32, -32, 320, 320};
        QTest::newRow("second screen to the right")
            << settings << Frame{1440, 0, 1920, 1055} << Frame{2105, 163.5, 590, 728};
        // The visible area's own origin counts: 900 + (1000 - 728) / 2 = 1036.
        QTest::newRow("screen above the primary, with a dock")
            << settings << Frame{0, 900, 1920, 1000} << Frame{665, 1036, 590, 728};
        QTest::newRow("never enlarged") << Frame{50, 60, 400, 300} << Frame{0, 0, 1440, 875}
                                        << Frame{520, 287.5, 400, 300};
        QTest::newRow("where it was plays no part") << Frame{-900, 4000, 590, 728} << Frame{0, 0, 1440, 875}
                                                    << Frame{425, 73.5, 590, 728};
        QTest::newRow("just fits: 12 on each side") << Frame{0, 0, 600, 600} << Frame{0, 0, 624, 624}
                                                    << Frame{12, 12, 600, 600};
        // Width and height are capped separately: 500 - 24 = 476 across, while the height of 468
        // stays as it was.
        QTest::newRow("narrow: width capped") << Frame{0, 0, 650, 468} << Frame{0, 0, 500, 900}
                                              << Frame{12, 216, 476, 468};
    }
    void present()
    {
        QFETCH(Frame, panel);
        QFETCH(Frame, visible);
        QFETCH(Frame, want);
        QCOMPARE(show(PanelPlacement::present(panel, visible)), show(want));
    }

    // An open panel when the screens change under it. The journal: 600 × 660 of content in a
    // frame with a 28-point title bar and 4-point borders.
    void keptInside_data()
    {
        QTest::addColumn<Frame>("panel");
        QTest::addColumn<Frame>("visible");
        QTest::addColumn<Frame>("want");
        const Frame journal{336, 196, 608, 692};
        // This panel would be centred here anyway; what matters is that a frame already inside
        // comes back unchanged.
        QTest::newRow("inside: stays") << journal << Frame{0, 60, 1280, 964} << journal;
        QTest::newRow("screen now 800 × 600: moved in, shrunk to its height")
            << journal << Frame{0, 0, 800, 600} << Frame{192, 0, 608, 600};
        QTest::newRow("off the left edge") << Frame{-100, 100, 400, 300} << Frame{0, 0, 1280, 1024}
                                           << Frame{0, 100, 400, 300};
        // The top edge would be at 900 + 300 = 1200, so the panel comes down to 1024 - 300 = 724
        // and keeps its x.
        QTest::newRow("above the top") << Frame{100, 900, 400, 300} << Frame{0, 0, 1280, 1024}
                                       << Frame{100, 724, 400, 300};
        QTest::newRow("past the right of a second screen")
            << Frame{2800, 100, 600, 700} << Frame{1280, 0, 1920, 1080} << Frame{2600, 100, 600, 700};
        // Unlike present(), the left edge wins here, so x is 0. The top edge stays at 300, which
        // puts the bottom at 300 - 320 = -20.
        QTest::newRow("tiny screen: 320 square, top and left edges win")
            << Frame{0, 0, 600, 600} << Frame{0, 0, 300, 300} << Frame{0, -20, 320, 320};
    }
    void keptInside()
    {
        QFETCH(Frame, panel);
        QFETCH(Frame, visible);
        QFETCH(Frame, want);
        QCOMPARE(show(PanelPlacement::keptInside(panel, visible)), show(want));
    }
};

// The frames are plain values, so no GUI application or screen is needed.
QTEST_GUILESS_MAIN(TestPanelPlacement)
#include "tst_panelplacement.moc"
