/*
 * Checks the ring menu from its arithmetic up to the finished window: frames, cords and owl poses
 * from RingLayout, then a real menu opened through PetController, then single parts painted into
 * images and read back pixel by pixel. Tests that need a menu build a RingFixture, toggle the menu
 * open and drive it with simulated clicks, ticks and motion times. The controller owns the state
 * behind them, an open window, a kept hidden one and the decoded art, and ticks decide when the
 * kept ones go. Where a result is hard to state as numbers, a reused menu is compared with one
 * built afresh in the same state.
 */
#include "ui/app/petcontroller.h"
#include "ui/panels/controlswindow.h"
#include "ui/owl/petwindow.h"
#include "ui/desktop/screens.h"
#include "core/geometry/screenspace.h"
#include "ui/ringmenu/branchbackdropview.h"
#include "ui/ringmenu/outsidepresswatcher.h"
#include "ui/ringmenu/ringbutton.h"
#include "core/geometry/ringlayout.h"
#include "ui/ringmenu/ringmenuart.h"
#include "ui/ringmenu/ringmenulabel.h"
#include "ui/ringmenu/ringmenuwindow.h"
#include "ui/ringmenu/storyowlbutton.h"
#include "support/contrast.h"
#include "support/framestring.h"
#include "support/petfixture.h"
#include "support/recordingwindowplatform.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QAccessible>
#include <QTest>
#include <QToolTip>
#include <QVariantAnimation>
#include <qpa/qplatformnativeinterface.h>

#include <cmath>
#include <optional>

namespace {

using TestFrames::show;

// Overloads the show() brought in by the using line above, so one name formats both frames and
// points and the nested calls pick by type. The text must match the data rows exactly: 98.75 stays
// "98.75" and 170.0 becomes "170".
QString show(QPointF p)
{
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}

// File names the fixture registers as test pictures. A menu opened without them has no story owl,
// no badge and no branch, as worksWithoutRingArt checks, so a test that touches one of those parts
// needs the default fixture.
const QStringList kRingArt{"ring-sit-transparent.png",  "ring-settings-transparent.png", "ring-sleep-transparent.png",
                           "ring-notes-transparent.png", "ring-quit-transparent.png",     "ring-showcase-transparent.png",
                           "night-owl.png",              "menu-branch.png"};

// An owl whose resources include the ring menu's pictures.
struct RingFixture : PetFixture {
    // The settings text goes to the base fixture, and ringArt = false leaves the pictures out.
    // Both have to be settled here, since the art is read when the menu opens.
    explicit RingFixture(const QByteArray &settings = {}, bool ringArt = true)
        : PetFixture(settings)
    {
        if (ringArt)
            env.addImages(kRingArt);
    }
    // This toggles, so call it only while the menu is closed. With a menu already open it would
    // close it and return null.
    RingMenuWindow *open()
    {
        controller.toggleRingMenu();
        return controller.ringMenuWindow();
    }
    // deleteLater() takes effect only when control returns to an event loop, which a test body
    // does not do by itself. Delivering the pending deletions here, for every receiver, lets a
    // QPointer show at once whether a window was deleted or merely hidden.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// The offscreen display's one screen at another pixel ratio while this lives; windows made
// meanwhile take it (the platform tells no window of the change).
class ScreenRatio {
public:
    // The whole configuration is read, one value in it is replaced and the whole is written back,
    // because the platform takes a complete configuration. The untouched one stays in m_before for
    // the destructor.
    explicit ScreenRatio(double ratio)
        : m_native(QGuiApplication::platformNativeInterface())
    {
        using Get = QJsonObject (*)(QPlatformNativeInterface *);
        // The platform plugin hands out its functions by name as untyped pointers, so the
        // signature written here has to match the plugin's own. A null result means that the
        // platform offers no such function, and leaves the configuration empty.
        auto get = reinterpret_cast<Get>(m_native->nativeResourceForIntegration("configuration"));
        m_before = get ? get(m_native) : QJsonObject();
        QJsonArray screens = m_before.value(QLatin1String("screens")).toArray();
        QJsonObject screen = screens.at(0).toObject();
        screen.insert(QLatin1String("dpr"), ratio);
        screens.replace(0, screen);
        // A copy is changed, not m_before itself: the destructor needs the old values as they
        // were.
        QJsonObject changed = m_before;
        changed.insert(QLatin1String("screens"), screens);
        m_applied = !screens.isEmpty() && apply(changed);
    }
    // Puts the old ratio back for the tests that follow, but only if it was changed. Windows that
    // should have the changed ratio must be made before this runs.
    ~ScreenRatio()
    {
        if (m_applied)
            apply(m_before);
    }
    // True once the changed configuration was handed over. It does not show that a window took the
    // ratio, so the tests also compare devicePixelRatioF() of the windows they open.
    bool applied() const { return m_applied; }

private:
    // Used for both the change and the way back. Returns false, having touched nothing, where the
    // platform has no "setConfiguration".
    bool apply(const QJsonObject &configuration)
    {
        using Set = void (*)(const QJsonObject &, QPlatformNativeInterface *);
        auto set = reinterpret_cast<Set>(m_native->nativeResourceForIntegration("setConfiguration"));
        if (!set)
            return false;
        // Announces the warning that the call below provokes, to keep it out of the log. Qt Test
        // fails a test whose announced message never comes, so this must stay after the early
        // return and directly before the call.
        QTest::ignoreMessage(QtWarningMsg, "DPR change notifications is not implemented - Qt may not react to the change");
        set(configuration, m_native);
        return true;
    }

    QPlatformNativeInterface *m_native;
    QJsonObject m_before;
    bool m_applied = false;
};

// Every top-level widget of type T the application has.
template <typename T>
QList<T *> findChildrenOfApp()
{
    // Hidden windows are in topLevelWidgets() too, so a closed but undeleted menu is found even
    // when no controller points at it any more.
    QList<T *> found;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *wanted = qobject_cast<T *>(window))
            found.append(wanted);
    }
    return found;
}

// The menu as drawn on a 2x screen.
QImage drawnAtTwice(RingMenuWindow *menu)
{
    // Twice the pixels at a device pixel ratio of 2 keep the logical size: the 520 × 470 menu
    // fills 1040 × 940 pixels and is painted at full detail, not scaled up afterwards.
    QImage image(menu->size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2.0);
    // A new QImage holds undefined pixels. Without the fill, two pictures of equal menus could
    // differ wherever nothing is drawn.
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, so unpainted places stay transparent.
    menu->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

// Each private slot is a test of its own, and a slot named like it with _data supplies its rows;
// the test then runs once per row and fetches the columns by name. A failed QVERIFY or QCOMPARE
// returns from the test function at once, so clean-up that must happen belongs in destructors, as
// in ScreenRatio, while the dismiss calls at the end of some tests run only on success.
class TestRingMenu : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // --- layout ---

    void placement_data()
    {
        // QTest columns cannot be left out of a row, so hasArea says whether area counts. The test
        // turns false into an empty optional.
        QTest::addColumn<Frame>("pet");
        QTest::addColumn<bool>("hasArea");
        QTest::addColumn<Frame>("area");
        QTest::addColumn<QString>("frame");
        // Frames here have y growing upwards, so 80 is the bottom edge of the usable area and 80 +
        // 795 = 875 its top.
        const Frame dock{0, 80, 1440, 795};
        // The pet's centre is (1124 + 140, 80 + 150) = (1264, 230). Half a menu is 260 by 235, so
        // the centre may be at most 1440 - 260 = 1180 across and at least 80 + 235 = 315 up. The
        // frame around (1180, 315) starts at (920, 80).
        QTest::newRow("clamped to the right and bottom") << Frame{1124, 80, 280, 300} << true << dock
                                                         << "(920, 80, 520, 470)";
        // The pet's centre (700, 500) is within the limits and is used unchanged: 700 - 260 = 440
        // and 500 - 235 = 265.
        QTest::newRow("room all round") << Frame{560, 350, 280, 300} << true << dock << "(440, 265, 520, 470)";
        // The centre (40, 950) breaks the other two limits: x is raised to 260 and y lowered to
        // 875 - 235 = 640, which gives the corner (0, 405).
        QTest::newRow("clamped to the left and top") << Frame{-100, 800, 280, 300} << true << dock
                                                     << "(0, 405, 520, 470)";
        // An area narrower than the menu makes the limits cross: the left edge asks for at least
        // 260, the right one for at most 400 - 260 = 140. The upper limit has the last word, so
        // the corner is 140 - 260 = -120. Swapping the order of the two clamps would give 0 here
        // and pass the rows above.
        QTest::newRow("area too small: right and top edges win") << Frame{0, 0, 280, 300} << true
                                                                 << Frame{0, 0, 400, 300} << "(-120, -170, 520, 470)";
        // With no area the pet's frame takes its place. It ends at 380 and 400, so the same rule
        // for too small areas gives the centre (120, 165), not the pet's own centre (240, 250).
        QTest::newRow("no screen: the pet window's own frame") << Frame{100, 100, 280, 300} << false << Frame{}
                                                               << "(-140, -70, 520, 470)";
    }
    void placement()
    {
        QFETCH(Frame, pet);
        QFETCH(bool, hasArea);
        QFETCH(Frame, area);
        const std::optional<Frame> visible = hasArea ? std::optional<Frame>(area) : std::nullopt;
        // Centre and frame are tested as a pair, since the opened window is placed by this same
        // chain; opensCentredOnTheOwl repeats it on a live pet.
        QTEST(show(RingLayout::menuFrame(RingLayout::clampedCentre(pet, visible))), "frame");
    }

    void frameAroundACentre()
    {
        // The bare step without clamping: 300 - 260 = 40 and 200 - 235 = -35. A negative corner is
        // allowed here, as keeping the menu on the screen is the work of clampedCentre().
        QCOMPARE(show(RingLayout::menuFrame(QPointF(300, 200))), QStringLiteral("(40, -35, 520, 470)"));
    }

    void elements_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        // In panel coordinates with y up. The Sit button is centred on (178, 322) and reaches from
        // 290 to 354; its caption shares the centre line and ends at 264 + 18 = 282, 8 points
        // below the button. The index is the position in RingLayout::entries(), which other tests
        // also use to pick buttons and captions.
        QTest::newRow("sit") << 0 << "Sit" << "(146, 290, 64, 64)" << "(126, 264, 104, 18)";
        QTest::newRow("settings") << 1 << "Settings" << "(365, 268, 64, 64)" << "(345, 242, 104, 18)";
        QTest::newRow("sleep") << 2 << "Sleep" << "(30, 218, 64, 64)" << "(10, 192, 104, 18)";
        QTest::newRow("notes") << 3 << "Notes" << "(413, 156, 64, 64)" << "(393, 130, 104, 18)";
        QTest::newRow("quit") << 4 << "Quit" << "(62, 87, 64, 64)" << "(42, 61, 104, 18)";
        QTest::newRow("showcase") << 5 << "Showcase" << "(163, 83, 64, 64)" << "(143, 57, 104, 18)";
    }
    void elements()
    {
        QFETCH(int, index);
        const RingLayout::Entry &entry = RingLayout::entries().at(std::size_t(index));
        QTEST(QString::fromLatin1(entry.title), "title");
        QTEST(show(RingLayout::buttonFrame(entry.centre)), "button");
        QTEST(show(RingLayout::captionFrame(entry.centre)), "caption");
    }

    void cords_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("curve");
        // Four points of a cubic curve: anchor, two controls, end. The end lies 1 point above the
        // button, 354 + 1 = 355. The first control is 18 below the anchor and a quarter of the way
        // across, 170 + 8 / 4 = 172; the second is 52 straight above the end, 355 + 52 = 407, so
        // the cord arrives vertically.
        QTest::newRow("sit") << 0 << "(170, 378) (172, 360) (178, 407) (178, 355)";
        QTest::newRow("settings") << 1 << "(393, 370) (394, 352) (397, 385) (397, 333)";
        QTest::newRow("sleep") << 2 << "(111, 337) (98.75, 319) (62, 335) (62, 283)";
        QTest::newRow("notes") << 3 << "(450, 300) (448.75, 282) (445, 273) (445, 221)";
        QTest::newRow("quit") << 4 << "(88, 276) (89.5, 258) (94, 204) (94, 152)";
        QTest::newRow("showcase") << 5 << "(205, 285) (202.5, 267) (195, 200) (195, 148)";
    }
    void cords()
    {
        QFETCH(int, index);
        const RingLayout::Cord cord = RingLayout::cords().at(index);
        // The order of the points matters, as a curve given backwards would look the same but
        // break tail(), which cuts from the anchor's end.
        QTEST(show(cord.from) + u' ' + show(cord.control1) + u' ' + show(cord.control2) + u' ' + show(cord.to), "curve");
    }

    void cordTail_data()
    {
        QTest::addColumn<double>("t");
        // At t = 0 the tail is the whole cord, the case where the cutting must change nothing.
        QTest::newRow("from the anchor") << 0.0;
        QTest::newRow("a quarter down") << 0.25;
        QTest::newRow("half way") << 0.5;
        QTest::newRow("near the button") << 0.9;
    }
    void cordTail()
    {
        QFETCH(double, t);
        for (const RingLayout::Cord &cord : RingLayout::cords()) {
            // Cutting a curve changes its control points but not its path, so the control points
            // cannot be compared directly. Points along both are compared instead.
            const RingLayout::Cord rest = RingLayout::tail(cord, t);
            // The tail runs over the same points as the rest of the whole cord.
            for (int i = 0; i <= 10; ++i) {
                const QPointF a = RingLayout::pointAt(rest, i / 10.0);
                // Parameter i / 10 on the tail corresponds to t plus that share of what is left.
                // With t = 0.25 and i = 5 this is 0.25 + 0.75 × 0.5 = 0.625 on the whole cord.
                const QPointF b = RingLayout::pointAt(cord, t + (1 - t) * i / 10.0);
                QVERIFY2(QLineF(a, b).length() < 1e-9, qPrintable(show(a) + u' ' + show(b)));
            }
        }
    }

    void storyOwlPose_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("centreY");
        QTest::addColumn<double>("rotation");
        // One cycle lasts 4.2 seconds around a rest height of 235. With y up, the first quarter
        // lifts the owl by 5 points while it tilts by -0.052, the third quarter is the mirror
        // image, and 5.25 = 4.2 + 1.05 must give the same pose as 1.05.
        QTest::newRow("start") << 0.0 << 235.0 << 0.0;
        QTest::newRow("a quarter") << 1.05 << 240.0 << -0.052;
        QTest::newRow("half") << 2.1 << 235.0 << 0.0;
        QTest::newRow("three quarters") << 3.15 << 230.0 << 0.052;
        QTest::newRow("a whole cycle") << 4.2 << 235.0 << 0.0;
        QTest::newRow("second cycle, a quarter") << 5.25 << 240.0 << -0.052;
    }
    void storyOwlPose()
    {
        QFETCH(double, seconds);
        QFETCH(double, centreY);
        QFETCH(double, rotation);
        const RingLayout::OwlPose pose = RingLayout::storyOwlPose(seconds);
        // An absolute tolerance is needed: QCOMPARE compares doubles relative to their size, so
        // next to an expected rotation of 0 it would reject even the smallest rounding error.
        QVERIFY2(std::abs(pose.centreY - centreY) < 1e-9, qPrintable(QString::number(pose.centreY)));
        QVERIFY2(std::abs(pose.rotation - rotation) < 1e-9, qPrintable(QString::number(pose.rotation)));
    }

    void storyOwlMovesSmoothly()
    {
        // Rising during the first quarter, within the keyframes' range, without jumps.
        double previous = RingLayout::storyOwlPose(0).centreY;
        // Steps of 10 ms through one cycle. The first quarter climbs 5 points in 105 steps, about
        // 0.05 each, so the limit of 0.2 leaves room for easing but catches a jump between
        // keyframes.
        for (int ms = 10; ms <= 4200; ms += 10) {
            const RingLayout::OwlPose pose = RingLayout::storyOwlPose(ms / 1000.0);
            QVERIFY(std::abs(pose.centreY - previous) < 0.2);
            // Half a point beyond the keyframes at 230 and 240 is tolerated, and 0.004 beyond the
            // tilt of 0.052, so a smooth curve may overshoot a little.
            QVERIFY(pose.centreY <= 240.5 && pose.centreY >= 229.5);
            QVERIFY(std::abs(pose.rotation) <= 0.056);
            // Strictly rising, so a curve that pauses on its way to the first keyframe fails. The
            // peak itself at 1050 ms is left out, since the motion turns there.
            if (ms < 1050)
                QVERIFY(pose.centreY > previous);
            previous = pose.centreY;
        }
    }

    // --- the panel ---

    void opensCentredOnTheOwl()
    {
        RingFixture pet;
        RingMenuWindow *menu = pet.open();
        QVERIFY(menu && menu->isVisible());
        QCOMPARE(menu->size(), QSize(520, 470));
        // The expected place is worked out from the live pet window, whose position depends on the
        // screen the test runs on. toToolkit() then turns the frame with y up into Qt's rectangle
        // with y down, measured from the primary screen's bottom.
        const Frame expected = RingLayout::menuFrame(RingLayout::clampedCentre(
            pet.controller.petWindow()->frame(), pet.controller.petWindow()->visibleFrameOfScreen()));
        QCOMPARE(menu->geometry(), ScreenSpace::toToolkit(expected, Screens::primaryBottom()));
        // The flags belong together: the menu may neither take the keyboard focus nor activate
        // itself on showing, yet stays above other windows. tooltipsShowInTheMenuThatIsNeverActive
        // covers what follows from that.
        QVERIFY(menu->windowFlags() & Qt::WindowDoesNotAcceptFocus);
        QVERIFY(menu->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(menu->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(menu->testAttribute(Qt::WA_TranslucentBackground));
    }

    void buildsSixButtonsWithCaptionsAndTheOwl()
    {
        RingFixture pet;
        RingMenuWindow *menu = pet.open();
        QCOMPARE(menu->buttons().size(), 6);
        QCOMPARE(menu->captions().size(), 6);
        // The texts themselves, not the table the code reads them from.
        const QStringList titles{"Sit", "Settings", "Sleep", "Notes", "Quit", "Showcase"};
        const QStringList tooltips{"Make Tovik sit",        "Adjust Tovik", "Make Tovik sleep",
                                   "Open notes and to-dos", "Quit Tovik",   "Open showcase"};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(menu->buttons().at(i)->toolTip(), tooltips.at(i));
            QCOMPARE(menu->captions().at(i)->toolTip(), tooltips.at(i));
            QCOMPARE(menu->buttons().at(i)->accessibleName(), titles.at(i));
            QCOMPARE(menu->captions().at(i)->text(), titles.at(i));
        }
        // Now against the layout table, so that a button or caption built at another entry's place
        // or with another entry's text is found as well. toWidget() turns y over inside the 470
        // high panel: the Sit button, 290 to 354 up, starts at row 470 - 354 = 116.
        for (int i = 0; i < 6; ++i) {
            const RingLayout::Entry &entry = RingLayout::entries().at(std::size_t(i));
            RingButton *button = menu->buttons().at(i);
            RingMenuLabel *caption = menu->captions().at(i);
            QCOMPARE(button->geometry(), RingLayout::toWidget(RingLayout::buttonFrame(entry.centre)).toRect());
            QCOMPARE(caption->geometry(), RingLayout::toWidget(RingLayout::captionFrame(entry.centre)).toRect());
            QCOMPARE(button->toolTip(), QString::fromLatin1(entry.tooltip));
            QCOMPARE(caption->toolTip(), QString::fromLatin1(entry.tooltip));
            QCOMPARE(button->accessibleName(), QString::fromLatin1(entry.title));
            QCOMPARE(caption->text(), QString::fromLatin1(entry.title));
            QVERIFY(!button->picture().isNull());
            // A button that took the focus on a click would work against a window that refuses it.
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        }
        QVERIFY(menu->storyOwl());
        QVERIFY(menu->badge());
        QCOMPARE(menu->badge()->toolTip(), QStringLiteral("Visit ") + PetController::storyUrl().host());
        QCOMPARE(menu->storyOwl()->toolTip(), QStringLiteral("Open Quillory"));
        // Back to front: backdrop, buttons, captions, owl, badge.
        QList<QWidget *> order;
        // children() lists widgets in stacking order, the lowest first, and raise() or lower()
        // changes that order. Children that are not widgets are skipped, so they cannot shift the
        // positions.
        for (QObject *child : menu->children()) {
            if (auto *w = qobject_cast<QWidget *>(child))
                order.append(w);
        }
        QCOMPARE(order.first(), menu->backdrop());
        QCOMPARE(order.at(order.size() - 2), menu->storyOwl());
        QCOMPARE(order.last(), menu->badge());
        QVERIFY(order.indexOf(menu->buttons().last()) < order.indexOf(menu->captions().first()));
    }

    void worksWithoutRingArt()
    {
        // Same settings as the default fixture, but none of the ring's pictures.
        RingFixture pet({}, false);
        RingMenuWindow *menu = pet.open();
        QCOMPARE(menu->buttons().size(), 6);
        for (RingButton *button : menu->buttons()) {
            QVERIFY(button->picture().isNull());
            QCOMPARE(button->size(), QSize(64, 64));
        }
        // Missing pictures give null pointers for the owl and the badge, not empty widgets, so
        // callers have to check both. The buttons and captions are still there at full size.
        QVERIFY(!menu->storyOwl());
        QVERIFY(!menu->badge());
        QVERIFY(!menu->backdrop()->hasBranch());
        QTest::mouseClick(menu->buttons().at(2), Qt::LeftButton); // Sleep still works
        QCOMPARE(poseKey(pet.controller.behaviour().pose()), QStringLiteral("sleep"));
        QVERIFY(!pet.controller.ringMenuWindow());
    }

    // To a screen reader the menu is a window named "Tovik menu", not a "filler".
    void readsAsAWindow()
    {
        RingFixture pet;
        RingMenuWindow *menu = pet.open();
        QVERIFY(menu);
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(menu);
        QVERIFY(window);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Tovik menu"));
    }

    void restActions_data()
    {
        // The pose column holds poseKey() values, with the empty text standing for awake. Only the
        // action that matches the present pose is switched off.
        QTest::addColumn<QString>("pose");
        QTest::addColumn<bool>("sitEnabled");
        QTest::addColumn<bool>("sleepEnabled");
        QTest::newRow("awake") << "" << true << true;
        QTest::newRow("sitting") << "sit" << false << true;
        QTest::newRow("sleeping") << "sleep" << true << false;
    }
    void restActions()
    {
        QFETCH(QString, pose);
        QFETCH(bool, sitEnabled);
        QFETCH(bool, sleepEnabled);
        RingFixture pet;
        // The pose is set before the menu opens, so this covers the state read at opening. Changes
        // while it is open are the subject of the next test.
        if (pose == QLatin1String("sit"))
            pet.controller.showSit();
        else if (pose == QLatin1String("sleep"))
            pet.controller.showSleep();
        RingMenuWindow *menu = pet.open();
        QCOMPARE(menu->restState().sitting, !sitEnabled);
        QCOMPARE(menu->restState().sleeping, !sleepEnabled);
        for (int i = 0; i < 6; ++i) {
            const QString title = QString::fromLatin1(RingLayout::entries().at(std::size_t(i)).title);
            // Only Sit and Sleep can be dimmed, and the four other entries must stay enabled in
            // each row. Button and caption are checked as a pair, because either one can be
            // clicked.
            const bool enabled = title == QLatin1String("Sit")     ? sitEnabled
                                 : title == QLatin1String("Sleep") ? sleepEnabled
                                                                   : true;
            QCOMPARE(menu->buttons().at(i)->isEnabled(), enabled);
            QCOMPARE(menu->captions().at(i)->isEnabled(), enabled);
            QCOMPARE(menu->buttons().at(i)->opacity(), enabled ? 1.0 : 0.42);
            QCOMPARE(menu->captions().at(i)->opacity(), enabled ? 1.0 : 0.42);
        }
    }

    void restActionsFollowThePoseWhileOpen()
    {
        // The short delays make the pose change by ticks alone: after 2 ticks the owl sits and
        // after 4 in all it sleeps. The menu stays open throughout and has to follow.
        RingFixture pet(R"({"sitAfter":2,"sleepAfter":4})");
        RingMenuWindow *menu = pet.open();
        QCOMPARE(menu->sitActionButton()->opacity(), 1.0);
        pet.tick(2); // sits down by itself
        QVERIFY(!menu->sitActionButton()->isEnabled());
        QVERIFY(!menu->sitActionCaption()->isEnabled());
        QCOMPARE(menu->sitActionCaption()->opacity(), 0.42);
        QVERIFY(menu->sleepActionButton()->isEnabled());
        // Pressing the dimmed pair does nothing.
        QTest::mouseClick(menu->sitActionButton(), Qt::LeftButton);
        QTest::mouseClick(menu->sitActionCaption(), Qt::LeftButton);
        // A click on a disabled pair must do neither of its two jobs: the menu is still open and
        // the pose is still "sit".
        QCOMPARE(pet.controller.ringMenuWindow(), menu);
        QCOMPARE(poseKey(pet.controller.behaviour().pose()), QStringLiteral("sit"));
        pet.tick(2); // falls asleep
        QVERIFY(menu->sitActionButton()->isEnabled());
        QVERIFY(!menu->sleepActionButton()->isEnabled());
        QCOMPARE(menu->sleepActionCaption()->opacity(), 0.42);
        // Waking changes both pairs at once: Sleep becomes available again and Sit stays so.
        QVERIFY(pet.controller.wakeIfResting());
        QVERIFY(menu->sitActionButton()->isEnabled() && menu->sleepActionButton()->isEnabled());
        QCOMPARE(menu->sleepActionButton()->opacity(), 1.0);
    }

    void actionsCloseTheMenu_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("viaCaption");
        QTest::addColumn<QString>("mode");
        // Each action is tried through its button and through its caption. The indices are
        // positions in the layout table, where 4 is Quit, which has no row here. An empty mode
        // means that the pose must still be awake afterwards.
        for (bool caption : {false, true}) {
            const char *what = caption ? "caption" : "button";
            QTest::addRow("Sit %s", what) << 0 << caption << "sit";
            QTest::addRow("Settings %s", what) << 1 << caption << "";
            QTest::addRow("Sleep %s", what) << 2 << caption << "sleep";
            QTest::addRow("Notes %s", what) << 3 << caption << "";
            QTest::addRow("Showcase %s", what) << 5 << caption << "";
        }
    }
    void actionsCloseTheMenu()
    {
        QFETCH(int, index);
        QFETCH(bool, viaCaption);
        RingFixture pet;
        RingMenuWindow *menu = pet.open();
        // Guards the raw pointer used at the end. QVERIFY(watch) returns from the test if the
        // window was deleted, before menu is dereferenced.
        QPointer<RingMenuWindow> watch(menu);
        // The cast gives both branches of the conditional a common type, as a caption and a button
        // are different widget classes.
        QWidget *target = viaCaption ? static_cast<QWidget *>(menu->captions().at(index)) : menu->buttons().at(index);
        QTest::mouseClick(target, Qt::LeftButton);
        if (index == 1) {
            // Settings: the menu stays until the panel is on screen, then goes on the next turn.
            QVERIFY(pet.controller.controlsWindow() && pet.controller.controlsWindow()->isVisible());
            QCOMPARE(pet.controller.ringMenuWindow(), menu);
            // Needs a running event loop, because the menu closes on a later turn. The other
            // actions have closed it by the time the click returns.
            QTRY_VERIFY(!pet.controller.ringMenuWindow());
        }
        QVERIFY(!pet.controller.ringMenuWindow());
        QTEST(poseKey(pet.controller.behaviour().pose()), "mode");
        RingFixture::flushDeletes();
        // The closed panel is hidden and kept for the next opening, its button not left down.
        QVERIFY(watch);
        QVERIFY(!menu->isVisible());
        QCOMPARE(pet.controller.keptRingMenuWindow(), menu);
        QVERIFY(!menu->buttons().at(index)->isDown());
    }

    void secondToggleCloses()
    {
        RingFixture pet;
        PetWindow *owl = pet.controller.petWindow();
        const QPoint onOwl = owl->pressableShape().boundingRect().center();
        // The centre of a bounding rectangle need not belong to the shape inside it. Checked
        // first, so that a click beside the owl is not mistaken for a toggle that failed.
        QVERIFY(owl->pressableShape().contains(onOwl));
        QTest::mouseClick(owl, Qt::RightButton, {}, onOwl);
        // QPointers, since the two objects fare differently on closing: the window must outlive it
        // and the watcher must not. A raw pointer could not tell.
        QPointer<RingMenuWindow> menu(pet.controller.ringMenuWindow());
        QPointer<OutsidePressWatcher> watcher(pet.controller.ringMenuMonitor());
        QVERIFY(menu);
        QVERIFY(menu.data()->isVisible());
        QVERIFY(watcher);
        QTest::mouseClick(owl, Qt::RightButton, {}, onOwl);
        QVERIFY(!pet.controller.ringMenuWindow());
        QVERIFY(!pet.controller.ringMenuMonitor());
        // The watcher goes by a deferred deletion, so it is checked only after this.
        RingFixture::flushDeletes();
        QVERIFY(menu); // kept, hidden, for the next opening
        RingMenuWindow *kept = pet.controller.keptRingMenuWindow();
        QCOMPARE(kept, menu.data());
        QVERIFY(!kept->isVisible());
        QVERIFY(!watcher); // removed, not left behind watching every press
        pet.controller.dismissRingMenu(); // nothing open: no effect
        QVERIFY(!kept->isVisible());
        // Opening once more must bring back the same window object, and the dismissal in between,
        // with nothing open, must not have disturbed it.
        QCOMPARE(pet.open(), kept);
        QVERIFY(kept->isVisible());
    }

    void rightPressOnTheMenuCloses_data()
    {
        QTest::addColumn<QString>("part");
        QTest::newRow("Sleep button") << "button";
        QTest::newRow("Sit caption") << "caption";
        QTest::newRow("story owl") << "owl";
        QTest::newRow("badge") << "badge";
        QTest::newRow("branch") << "branch";
    }
    void rightPressOnTheMenuCloses()
    {
        // Where the menu lies above the owl, a right press on the owl's face reaches the menu.
        QFETCH(QString, part);
        RingFixture pet;
        // Compared at the end to show that the right press only closed the menu and did not run
        // the action of the part it hit.
        const QString modeBefore = poseKey(pet.controller.behaviour().pose());
        RingMenuWindow *menu = pet.open();
        QPointer<RingMenuWindow> watch(menu);
        QWidget *target = menu;
        QPoint at = menu->rect().center();
        if (part == QLatin1String("button"))
            target = menu->buttons().at(2);
        else if (part == QLatin1String("caption"))
            target = menu->captions().at(0);
        else if (part == QLatin1String("owl"))
            target = menu->storyOwl();
        else if (part == QLatin1String("badge"))
            target = menu->badge();
        else
            at = QPoint(menu->width() / 2, 60); // the branch, above every button
        QVERIFY(target);
        if (target != menu)
            at = target->rect().center();
        // QTest delivers a click straight to the widget it is given, whatever lies on top. This
        // asks the menu which child is really at that point, so the click stands for one a user
        // could make. A child inside the target counts as well.
        QVERIFY(target == menu || menu->childAt(target->mapTo(menu, at)) == target
                || target->isAncestorOf(menu->childAt(target->mapTo(menu, at))));
        QTest::mouseClick(target, Qt::RightButton, {}, at);
        QVERIFY(!pet.controller.ringMenuWindow());
        QVERIFY(!pet.controller.ringMenuMonitor());
        // The Sleep button and the Sit caption are among the rows, and either would change the
        // pose if a right press counted as a click.
        QCOMPARE(poseKey(pet.controller.behaviour().pose()), modeBefore); // neither Sleep nor Sit ran
        RingFixture::flushDeletes();
        QVERIFY(watch); // hidden, and kept for the next opening
        QVERIFY(!menu->isVisible());
        QCOMPARE(pet.open(), menu);
    }

    void storyOwlAndBadgeOpenTheWebsite_data()
    {
        QTest::addColumn<bool>("badge");
        QTest::newRow("owl") << false;
        QTest::newRow("badge") << true;
    }
    void storyOwlAndBadgeOpenTheWebsite()
    {
        QFETCH(bool, badge);
        RingFixture pet;
        RingMenuWindow *menu = pet.open();
        // One click on either part has two effects, checked below: exactly one address is opened,
        // and the menu closes without being asked.
        QWidget *target = badge ? static_cast<QWidget *>(menu->badge()) : menu->storyOwl();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        QCOMPARE(pet.env.openedUrls, QList<QUrl>{PetController::storyUrl()});
        QVERIFY(!pet.controller.ringMenuWindow());
        QVERIFY(PetController::storyUrl().path().endsWith(u'/'));
        QCOMPARE(PetController::storyUrl().scheme(), QStringLiteral("https"));
    }

    // Only the owl's 84 × 72 frame takes presses; the room around it for the motion does not,
    // so a press just beside the owl reaches the pet owl below the panel.
    void storyOwlTakesPressesOnlyInItsFrame_data()
    {
        QTest::addColumn<QPoint>("offset"); // from the frame's left edge at half its height
        QTest::addColumn<bool>("opens");
        // The frame is 84 points wide and 72 high. Offsets start at its left edge and at half its
        // height, so 42 across is the middle, 84 + 5 lies beyond the right edge and 36 + 5 lies
        // under the lower one.
        QTest::newRow("5 points left of the frame") << QPoint(-5, 0) << false;
        QTest::newRow("1 point left of the frame") << QPoint(-1, 0) << false;
        QTest::newRow("just inside the frame") << QPoint(2, 0) << true;
        QTest::newRow("middle of the owl") << QPoint(42, 0) << true;
        QTest::newRow("5 points right of the frame") << QPoint(84 + 5, 0) << false;
        QTest::newRow("5 points below the frame") << QPoint(42, 36 + 5) << false;
    }
    void storyOwlTakesPressesOnlyInItsFrame()
    {
        QFETCH(QPoint, offset);
        QFETCH(bool, opens);
        RingFixture pet;
        RingMenuWindow *menu = pet.open();
        StoryOwlButton *owl = menu->storyOwl();
        const QRect frame = RingLayout::toWidget(RingLayout::kStoryOwlFrame).toRect();
        // owlRect() is in the widget's own coordinates, and the widget is larger than the frame,
        // so it is moved by the widget's position before it is compared with the layout.
        QCOMPARE(owl->owlRect().translated(owl->pos()), frame);
        const QPoint at = QPoint(frame.left(), frame.center().y()) + offset;
        QVERIFY(owl->geometry().contains(at) || !opens); // the room holds the points beside it
        // The shape that takes presses and the shape that is drawn differ here on purpose of the
        // test: a point beside the owl must be missing from the first, while the second covers all
        // the room in which the owl moves.
        QCOMPARE(menu->pressableShape().contains(at), opens);
        QVERIFY(menu->drawnShape().contains(owl->geometry())); // yet the whole room is drawn
        // A point outside the widget would never reach it, so no click is sent there and the
        // counts below must still be zero. A point in the room but outside the frame is sent, and
        // the owl itself has to ignore it.
        if (owl->geometry().contains(at))
            QTest::mouseClick(owl, Qt::LeftButton, {}, owl->mapFrom(menu, at));
        QCOMPARE(pet.env.openedUrls.size(), opens ? 1 : 0);
        QCOMPARE(!pet.controller.ringMenuWindow(), opens);
    }

    void tooltipsShowInTheMenuThatIsNeverActive_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("Sit button") << "sit button" << "Make Tovik sit";
        QTest::newRow("Sleep caption") << "sleep caption" << "Make Tovik sleep";
        QTest::newRow("story owl") << "owl" << "Open Quillory";
    }
    void tooltipsShowInTheMenuThatIsNeverActive()
    {
        QFETCH(QString, part);
        RingFixture pet;
        RingMenuWindow *menu = pet.open();
        // Qt shows tooltips only in the active window unless this attribute is set, and the menu
        // never becomes active. Without it the wait below would run out.
        QVERIFY(menu->testAttribute(Qt::WA_AlwaysShowToolTips));
        QWidget *target = part == QLatin1String("sit button")      ? static_cast<QWidget *>(menu->sitActionButton())
                          : part == QLatin1String("sleep caption") ? static_cast<QWidget *>(menu->sleepActionCaption())
                                                                   : static_cast<QWidget *>(menu->storyOwl());
        QVERIFY(!menu->isActiveWindow());
        QTest::mouseMove(target, target->rect().center());
        // The tooltip appears after the toolkit's own delay, so the event loop has to run for a
        // while.
        QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 5000);
        QTEST(QToolTip::text(), "tooltip");
        // There is one tooltip for the whole application. Left showing, it would satisfy the wait
        // in the next row before that row's own tooltip appeared.
        QToolTip::hideText();
    }

    void storyOwlRedrawsOnlyWhenItMovesAPixel()
    {
        RingFixture pet;
        RingMenuWindow *menu = pet.open();
        StoryOwlButton *owl = menu->storyOwl();
        // One cycle sampled as often as a 60 Hz animation would (every 16 ms).
        const quint64 before = owl->redrawCount();
        // 0 to 4192 in steps of 16 makes 263 calls. The owl travels 5 up, 10 down and 5 up again,
        // 20 points in a cycle, so most calls must find it on the same pixels and ask for no
        // redraw.
        for (int ms = 0; ms <= 4200; ms += 16)
            owl->setMotionTime(ms);
        const quint64 redraws = owl->redrawCount() - before;
        // ±5 points of lift and a slight tilt: some tens of new poses per cycle, not 263.
        QVERIFY2(redraws >= 10 && redraws <= 60, qPrintable(QString::number(redraws)));
        // Sampling the same moment again asks for nothing.
        const quint64 settled = owl->redrawCount();
        // 4200 is 8 ms after the last sample, at the end of the cycle where the owl is back at its
        // start. The step is too small to need a new picture.
        owl->setMotionTime(4200);
        QCOMPARE(owl->redrawCount(), settled);
    }

    void storyOwlWakesOnlyWhenItWillHaveMoved()
    {
        RingFixture pet;
        StoryOwlButton *owl = pet.open()->storyOwl();
        QVERIFY(owl->isMoving());
        // Following the wake-ups through a whole cycle: each one shows a new pose, and there
        // are about as many as there are poses a device pixel apart.
        int wakes = 0;
        for (int ms = 0; ms < 4200; ++wakes) {
            // The result is a delay counted from ms, not a moment. It must be above 0, or this
            // loop and the owl's timer would stand still, and at most 1000 ms.
            const int next = owl->nextRedrawAfter(ms);
            QVERIFY(next > 0 && next <= 1000);
            const quint64 before = owl->redrawCount();
            owl->setMotionTime(ms + next);
            // Exactly one redraw for each wake-up: none would mean that the owl woke too early.
            // Nothing in this loop lets the owl's own timer run, so the difference comes from the
            // call above alone.
            QCOMPARE(owl->redrawCount(), before + 1);
            ms += next;
        }
        QVERIFY2(wakes >= 10 && wakes <= 60, qPrintable(QString::number(wakes)));
    }

    void backdropIsPreparedOncePerOpening()
    {
        RingFixture pet;
        RingMenuWindow *menu = pet.open();
        menu->repaint();
        const QImage first = menu->backdrop()->preparedImage();
        QVERIFY(!first.isNull());
        // Moves the owl to its highest pose, 5 points up. It lies over the backdrop, so repainting
        // it also asks for the part of the backdrop behind it.
        menu->storyOwl()->setMotionTime(1050);
        menu->storyOwl()->repaint();
        menu->repaint();
        // Copies of a QImage share their cache key, while an image painted anew gets another one.
        // Equal keys therefore mean that the prepared picture was used again, not that an equal
        // one was made.
        QCOMPARE(menu->backdrop()->preparedImage().cacheKey(), first.cacheKey());
    }

    // The menu's pictures are decoded for the first opening only, and let go once the menu
    // has been closed for a while; an open menu keeps them however long it stays.
    void artIsKeptBetweenOpeningsThenLetGo()
    {
        // With such long delays the owl does not sit or fall asleep during the many ticks below,
        // so the menu's state stays the same.
        RingFixture pet(R"({"sitAfter":100000,"sleepAfter":200000})");
        const int kept = RingMenuHost::kArtKeptTicks;
        RingMenuWindow *menu = pet.open();
        // Drawing makes the menu prepare its backdrop, whose key is noted below.
        drawnAtTwice(menu);
        const RingMenuArt *art = pet.controller.ringMenuArt();
        QVERIFY(art);
        const qint64 branch = art->picture(QStringLiteral("menu-branch.png")).cacheKey();
        const qint64 backdrop = menu->backdrop()->preparedImage().cacheKey();
        // Three times the keeping time with the menu open: these ticks must not count, or the art
        // would vanish under an open menu.
        for (int i = 0; i < 3 * kept; ++i)
            pet.controller.tick();
        QCOMPARE(pet.controller.ringMenuArt(), art);
        pet.controller.toggleRingMenu();
        pet.flushDeletes();
        // One tick short of the limit, so everything must still be there and both keys unchanged
        // after reopening.
        for (int i = 0; i < kept - 1; ++i)
            pet.controller.tick();
        menu = pet.open();
        drawnAtTwice(menu);
        QCOMPARE(pet.controller.ringMenuArt(), art);
        QCOMPARE(art->picture(QStringLiteral("menu-branch.png")).cacheKey(), branch);
        QCOMPARE(menu->backdrop()->preparedImage().cacheKey(), backdrop);
        pet.controller.toggleRingMenu();
        pet.flushDeletes();
        // The full time since the last closing. The ticks spent before the reopening do not
        // shorten it, and at its end the art is gone, so the art pointer must not be used after
        // this.
        for (int i = 0; i < kept; ++i)
            pet.controller.tick();
        QVERIFY(!pet.controller.ringMenuArt());
        menu = pet.open();
        QVERIFY(pet.controller.ringMenuArt());
        // A cache key is not given out twice, so a different one shows that the picture was
        // decoded again.
        QVERIFY(pet.controller.ringMenuArt()->picture(QStringLiteral("menu-branch.png")).cacheKey() != branch);
        QCOMPARE(menu->buttons().size(), 6);
    }

    // Without a compositor the parts are drawn whole at the screen's pixel ratio, so the cut
    // depends on it: a menu on a screen of another ratio is cut anew, never given the shape
    // kept from a menu at the last ratio.
    void cutIsKeptPerPixelRatio()
    {
        // Declared before the fixtures, which only point to it, so that it outlives them. The
        // compositor is switched off before the first opening, since only then does the cut depend
        // on how the parts are drawn.
        RecordingWindowPlatform platform;
        platform.composited = false;
        RingFixture warm;
        warm.env.platform = &platform;
        RingMenuWindow *atOne = warm.open();
        QCOMPARE(atOne->devicePixelRatioF(), 1.0);
        const QRegion drawnAtOne = atOne->drawnShape();
        warm.controller.toggleRingMenu();
        warm.flushDeletes();

        // Comes after the first menu was opened and closed: the fixture holds a shape cut at ratio
        // 1 when the screen changes to 2.
        ScreenRatio twice(2.0);
        QVERIFY(twice.applied());
        RingMenuWindow *again = warm.open();
        QCOMPARE(again->devicePixelRatioF(), 2.0);
        // The reference: an owl whose menu is opened at ratio 2 only and so has nothing kept from
        // before.
        RingFixture fresh;
        fresh.env.platform = &platform;
        RingMenuWindow *first = fresh.open();
        QCOMPARE(first->devicePixelRatioF(), 2.0);
        // First that the two ratios give different cuts at all. If they did not, the comparison
        // below would hold even with the wrong shape in use.
        QVERIFY2(first->drawnShape() != drawnAtOne, "the cut does not depend on the ratio here: no fault is found");
        QVERIFY2(again->drawnShape() == first->drawnShape(), "the shape kept at ratio 1 was used at ratio 2");
        QVERIFY(again->pressableShape() == first->pressableShape());
        warm.controller.dismissRingMenu();
        fresh.controller.dismissRingMenu();
        RingFixture::flushDeletes();
    }

    // The menu is a companion window put directly above the owl's, so that the owl does not
    // cover its middle.
    void menuOpensAboveTheOwl()
    {
        RecordingWindowPlatform platform;
        // The recording platform is set on the fixture before the menu opens, so the calls for it
        // are noted from the first one on.
        RingFixture pet;
        pet.env.platform = &platform;
        RingMenuWindow *menu = pet.open();
        const QStringList calls = platform.callsFor(menu);
        // indexOf() gives -1 if no such call was made, and the message then lists the calls that
        // were.
        const qsizetype stacked = calls.indexOf(QStringLiteral("stackAbove ") + pet.controller.petWindow()->windowTitle());
        QVERIFY2(stacked >= 0, qPrintable(calls.join(QStringLiteral(", "))));
        QVERIFY(menu->isVisible());
        QCOMPARE(calls.indexOf(QStringLiteral("prepareCompanion")), 0); // before anything else about it
    }

    // A menu built from kept art looks and cuts exactly like the first one, in each pose.
    void menuFromKeptArtMatchesTheFirst_data()
    {
        QTest::addColumn<QString>("pose");
        QTest::newRow("awake") << "";
        QTest::newRow("sitting") << "sit";
        QTest::newRow("sleeping") << "sleep";
    }
    void menuFromKeptArtMatchesTheFirst()
    {
        QFETCH(QString, pose);
        // Sets the pose of the row. The fresh owl takes it before its first opening, the warm one
        // only between two openings, so the warm menu holds a cut made for an awake owl and must
        // notice the change.
        auto settle = [&](RingFixture &pet) {
            if (pose == QLatin1String("sit"))
                pet.controller.showSit();
            else if (pose == QLatin1String("sleep"))
                pet.controller.showSleep();
        };
        RingFixture fresh;
        settle(fresh);
        RingMenuWindow *first = fresh.open();
        RingFixture warm;
        warm.open(); // awake: the kept cut is of another state
        warm.controller.toggleRingMenu();
        warm.flushDeletes();
        settle(warm);
        RingMenuWindow *again = warm.open();
        QCOMPARE(again->drawnShape(), first->drawnShape());
        QCOMPARE(again->pressableShape(), first->pressableShape());
        // Both owls are set to the same moment of their cycle. They started moving at different
        // times, and the pictures would differ for that reason alone.
        again->storyOwl()->setMotionTime(0);
        first->storyOwl()->setMotionTime(0);
        QCOMPARE(drawnAtTwice(again), drawnAtTwice(first));
    }

    // Without a compositor only the window's shape decides what shows, over black: a soft
    // edge would show darkened and a dimmed picture would be cut away. Every pixel each part
    // draws is whole, in its own colour, and a dimmed button keeps all of its pixels.
    void withoutCompositorEveryPixelIsWhole_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<qreal>("ratio");
        for (const char *part : {"button", "dimmed button", "pressed button", "story owl", "badge", "backdrop"}) {
            QTest::addRow("%s, 1x", part) << QString::fromLatin1(part) << 1.0;
            QTest::addRow("%s, 2x", part) << QString::fromLatin1(part) << 2.0;
        }
    }
    void withoutCompositorEveryPixelIsWhole()
    {
        QFETCH(QString, part);
        QFETCH(qreal, ratio);
        RingFixture pet;
        RingMenuWindow *menu = pet.open();
        QWidget *widget = nullptr;
        RingButton *button = menu->buttons().first();
        // Matches all three button rows, which use the same widget; draw() below gives it the
        // state named in the row.
        if (part.endsWith(QLatin1String("button")))
            widget = button;
        else if (part == QLatin1String("story owl"))
            widget = menu->storyOwl();
        else if (part == QLatin1String("badge"))
            widget = menu->badge();
        else
            widget = menu->backdrop();
        // Sets the parts to one way of drawing and paints the chosen one into an empty image.
        // Every call sets opacity and pressed state again, so the soft and the whole picture
        // differ only in the compositor setting.
        auto draw = [&](bool composited) {
            button->setComposited(composited, RingMenuLabel::inkColor());
            button->setOpacity(part == QLatin1String("dimmed button") ? RingLayout::kDisabledOpacity : 1.0);
            button->setDown(part == QLatin1String("pressed button"));
            menu->storyOwl()->setComposited(composited);
            menu->badge()->setComposited(composited);
            menu->backdrop()->setComposited(composited);
            // The image is ratio times as large in pixels but has the widget's logical size, which
            // lets a 2x screen be tried without having one.
            QImage image((QSizeF(widget->size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            return image;
        };
        // Counts the pixels whose alpha passes the test given. Bare counts are enough here, and
        // the colours are compared one by one further down.
        auto count = [](const QImage &image, auto &&keep) {
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    n += keep(qAlpha(image.pixel(x, y))) ? 1 : 0;
            return n;
        };
        const QImage soft = draw(true);
        const QImage whole = draw(false);
        const int softEdge = count(soft, [](int a) { return a > 0 && a < 255; });
        // Makes sure that there is something to lose. A part without soft edges would pass the
        // next check whatever the code did.
        QVERIFY2(softEdge > 0, "drawn over a compositor the part has soft edges");
        QCOMPARE(count(whole, [](int a) { return a > 0 && a < 255; }), 0);
        // Nothing a compositor would show is lost.
        const int shown = count(soft, [](int a) { return a > 0; });
        QVERIFY2(part != QLatin1String("dimmed button") || count(whole, [](int a) { return a == 255; }) >= shown / 2,
                 "the dimmed button was cut away");
        // At the screen's own ratio each part shows exactly the pixels a compositor would
        // (the backdrop's cords are drawn differently for each).
        const bool plain = part == QLatin1String("button") || part == QLatin1String("story owl")
                           || part == QLatin1String("badge");
        // The exact comparison holds only for parts drawn at their widget's own ratio. The other
        // rows end here, having shown that no half-transparent pixel is left.
        if (!plain || !qFuzzyCompare(ratio, widget->devicePixelRatioF()))
            return;
        QCOMPARE(count(whole, [](int a) { return a == 255; }), shown);
        // An edge pixel keeps its own colour, not darkened as it would be over black.
        for (int y = 0; y < soft.height(); ++y) {
            for (int x = 0; x < soft.width(); ++x) {
                // pixel() returns the stored value, which in this format is already multiplied by
                // alpha. Dividing it out again gives the part's own colour: a stored red of 40 at
                // alpha 128 is 40 × 255 / 128 = 79.
                const QRgb s = soft.pixel(x, y);
                const int a = qAlpha(s);
                // Faint pixels are skipped because rounding spoils their colour: at alpha 64 one
                // stored step is already worth about 4 levels, and at alpha 10 about 25. Opaque
                // ones are not edges.
                if (a < 64 || a == 255)
                    continue;
                const QRgb w = whole.pixel(x, y);
                const int own = qRed(s) * 255 / a + qGreen(s) * 255 / a + qBlue(s) * 255 / a;
                // The three channels are compared by their sum, and 9 levels in all are allowed
                // for the rounding of the division.
                QVERIFY2(std::abs(qRed(w) + qGreen(w) + qBlue(w) - own) <= 9,
                         qPrintable(QStringLiteral("pixel (%1, %2)").arg(x).arg(y)));
            }
        }
    }

    // The cords are clean lines in every mode: soft over a compositor, solid pixels without
    // one (where only mostly opaque pixels are shown), at 1x and at 2x.
    void captionsSurviveTheCutWhole_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<bool>("dimmed");
        for (const char *title : {"Sit", "Settings", "Sleep", "Notes", "Quit", "Showcase"}) {
            for (qreal ratio : {1.0, 2.0}) {
                QTest::addRow("%s at %gx", title, ratio) << QString::fromLatin1(title) << ratio << false;
                QTest::addRow("%s at %gx, dimmed", title, ratio) << QString::fromLatin1(title) << ratio << true;
            }
        }
    }
    void captionsSurviveTheCutWhole()
    {
        // Without a compositor only pixels at least half opaque are shown, drawn as if opaque:
        // a caption must then have no pixel in between, and every pixel that a glyph's light
        // ink touches when drawn softly (in its dark halo) must be one of the shown ones.
        QFETCH(QString, title);
        QFETCH(qreal, ratio);
        QFETCH(bool, dimmed);
        // Builds a caption of its own, without a menu around it. It is dimmed only when drawn
        // without a compositor, so the soft picture is always the undimmed one and shows every
        // pixel a letter touches, in the dimmed rows too.
        auto paint = [&](bool composited) {
            RingMenuLabel caption(title);
            caption.setFont(RingMenuLabel::captionFont(12));
            caption.setTextColor(QColor::fromRgbF(0.93f, 0.87f, 0.76f, 0.98f));
            caption.resize(104, 18);
            caption.setComposited(composited);
            caption.setOpacity(dimmed && !composited ? RingLayout::kDisabledOpacity : 1.0);
            QImage image((QSizeF(caption.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            caption.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            return image;
        };
        const QImage soft = paint(true);
        const QImage cut = paint(false);
        int softInked = 0, light = 0;
        for (int y = 0; y < cut.height(); ++y) {
            for (int x = 0; x < cut.width(); ++x) {
                const QRgb p = cut.pixel(x, y);
                QVERIFY2(qAlpha(p) == 0 || qAlpha(p) == 255,
                         qPrintable(QStringLiteral("alpha %1 at %2,%3").arg(qAlpha(p)).arg(x).arg(y)));
                // The halo alone is the walnut ink (red 43); a touch of a letter adds to that.
                const QRgb s = soft.pixel(x, y);
                // Stored colours are multiplied by alpha, so a pixel of halo alone has a red of
                // alpha × 43 / 255, for example 21 at alpha 128. Red 60 at alpha 200 is 27 above
                // the 33 of the halo, so a letter touches that pixel. A surplus of up to 6 passes
                // as rounding.
                if (qRed(s) - qAlpha(s) * 43 / 255 > 6) {
                    ++softInked;
                    QVERIFY2(qAlpha(p) == 255, qPrintable(QStringLiteral("glyph edge lost at %1,%2").arg(x).arg(y)));
                }
                // Counts the pixels that are plainly letter, and not border, in the cut picture.
                if (qAlpha(p) == 255 && qRed(p) > 150)
                    ++light;
            }
        }
        // The limits grow with the square of the ratio, as the number of pixels does: more than 20
        // at 1x and more than 80 at 2x. They keep an empty caption from passing.
        QVERIFY(softInked > 20 * ratio * ratio);
        // The letters stay light on their dark border; dimmed, they are darker but still there.
        if (dimmed)
            QVERIFY(light == 0);
        else
            QVERIFY(light > 5 * ratio * ratio);
        // Dimmed letters have to lie in between: no opaque pixel has a red above 150, yet enough
        // of them are above 80 to be told from the border.
        if (dimmed) {
            int shown = 0;
            for (int y = 0; y < cut.height(); ++y) {
                for (int x = 0; x < cut.width(); ++x)
                    shown += qAlpha(cut.pixel(x, y)) == 255 && qRed(cut.pixel(x, y)) > 80 ? 1 : 0;
            }
            QVERIFY(shown > 5 * ratio * ratio);
        }
    }

    void cordsAreCleanLines_data()
    {
        QTest::addColumn<bool>("composited");
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("compositor, 1x") << true << 1.0;
        QTest::newRow("compositor, 2x") << true << 2.0;
        QTest::newRow("no compositor, 1x") << false << 1.0;
        QTest::newRow("no compositor, 2x") << false << 2.0;
    }
    void cordsAreCleanLines()
    {
        QFETCH(bool, composited);
        QFETCH(qreal, ratio);
        // A branch whose wood is a band from 360 to 372 (panel coordinates, y up), with
        // nothing above it: the Sit anchor (378) lies over empty picture, and the Settings
        // cord (from 370) rises above the wood before it drops.
        const int woodTop = 470 - 372, woodBottom = 470 - 360; // widget rows
        QImage branch(522, 175, QImage::Format_ARGB32_Premultiplied);
        branch.fill(Qt::transparent);
        // The branch picture begins 45 rows down in the panel, as its strip ends at 425 of 470, so
        // row 98 of the panel is row 53 of the picture. The painter is a temporary that ends with
        // this statement, and the image can be used right after it.
        QPainter(&branch).fillRect(QRect(0, woodTop - 45, 522, woodBottom - woodTop), QColor(90, 60, 30));
        BranchBackdropView backdrop(branch);
        backdrop.resize(520, 470);
        backdrop.setComposited(composited);
        QImage painted((QSizeF(backdrop.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        painted.setDevicePixelRatio(ratio);
        painted.fill(Qt::transparent);
        // Painted directly into the image, so the ratio of the row decides and not that of a
        // screen.
        backdrop.paintBackdrop(painted);

        // Nothing above the wood: no loose ends or hooks of cord over the branch.
        for (int y = 0; y < int((woodTop - 1) * ratio); ++y) {
            for (int x = 0; x < painted.width(); ++x)
                QVERIFY2(qAlpha(painted.pixel(x, y)) == 0, qPrintable(QStringLiteral("cord at %1,%2").arg(x).arg(y)));
        }
        // Below it, every step of every cord has a pixel that is shown: without a compositor
        // only mostly opaque ones are.
        int strongest = 0;
        for (const RingLayout::Cord &cord : RingLayout::cords()) {
            // The longest drop, the Showcase cord's, is 285 - 148 = 137 points or 274 pixels at
            // 2x. 400 steps are therefore less than a pixel apart on average, and a gap cannot
            // slip between two of them.
            for (int i = 0; i <= 400; ++i) {
                const QPointF p = RingLayout::toWidget(RingLayout::pointAt(cord, i / 400.0), 470);
                // The part in front of or above the wood may be hidden or cut off, so only points
                // at least one row below the band are looked at.
                if (p.y() < woodBottom + 1)
                    continue;
                const QPoint px = (p * ratio).toPoint();
                int best = 0;
                // The strongest of the 3 × 3 pixels around the point counts, since rounding can
                // put the point one pixel beside the line.
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        if (painted.rect().contains(px + QPoint(dx, dy)))
                            best = std::max(best, qAlpha(painted.pixel(px + QPoint(dx, dy))));
                    }
                }
                // Over a compositor a faint cord is still seen, so alpha 60 is enough. Without
                // one, a pixel needs at least 128 to be shown.
                QVERIFY2(best >= (composited ? 60 : 128), qPrintable(QStringLiteral("gap at %1,%2").arg(p.x()).arg(p.y())));
                strongest = std::max(strongest, best);
            }
        }
        // Over a compositor the cords stay half-transparent hemp; without one, solid.
        QCOMPARE(strongest == 255, !composited);
    }

    // --- the window kept between openings ---

    // A reopened menu is the same window, placed and set up for what changed while it was
    // closed, and shows exactly what a menu built afresh in that state shows.
    void reopeningMatchesAFreshMenu_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("sameWindow");
        QTest::newRow("nothing") << "" << true;
        QTest::newRow("owl moved") << "move" << true;
        QTest::newRow("owl made smaller, at the screen's edge") << "resize" << true;
        QTest::newRow("owl sat down") << "sit" << true;
        QTest::newRow("owl fell asleep") << "sleep" << true;
        QTest::newRow("compositor went away") << "no compositor" << true;
        QTest::newRow("compositor came back") << "compositor back" << true;
        QTest::newRow("screen of twice the pixel ratio") << "ratio" << false;
    }
    void reopeningMatchesAFreshMenu()
    {
        QFETCH(QString, change);
        QFETCH(bool, sameWindow);
        RecordingWindowPlatform platform;
        // The row "compositor back" starts without one and every other row with one, so that the
        // switch further down goes the right way in both compositor rows.
        platform.composited = change != QLatin1String("compositor back");
        RingFixture warm;
        warm.env.platform = &platform;
        RingMenuWindow *firstWindow = warm.open();
        QVERIFY(firstWindow);
        QPointer<RingMenuWindow> first(firstWindow);
        warm.controller.toggleRingMenu();
        // Carries out whatever deletion the closing asked for, so that the next check really shows
        // that the window was kept.
        RingFixture::flushDeletes();
        QVERIFY(first);
        QVERIFY(!firstWindow->isVisible());

        // Empty except in the ratio row. Declared after the warm fixture and before the fresh one,
        // it ends between them, so the fresh menu never sees the old ratio come back.
        std::optional<ScreenRatio> ratio;
        // Used on both owls: on the warm one between two openings, on the fresh one before its
        // only opening. Both then open in the same state by different ways. The compositor and
        // ratio rows change nothing on the owl and do nothing here.
        auto apply = [&](RingFixture &pet) {
            PetWindow *owl = pet.controller.petWindow();
            const Frame at = owl->frame();
            if (change == QLatin1String("move"))
                owl->setFrame(Frame{at.x - 300, at.y + 200, at.width, at.height}, false);
            else if (change == QLatin1String("resize"))
                owl->setFrame(Frame{0, at.y, at.width / 2, at.height / 2}, false);
            else if (change == QLatin1String("sit"))
                pet.controller.showSit();
            else if (change == QLatin1String("sleep"))
                pet.controller.showSleep();
        };
        apply(warm);
        if (change == QLatin1String("no compositor") || change == QLatin1String("compositor back")) {
            platform.composited = !platform.composited;
            Q_EMIT platform.compositorChanged(); // told while the menu is closed
            QVERIFY(!firstWindow->storyOwl()->isMoving()); // and no wakeups while it is
        } else if (change == QLatin1String("ratio")) {
            ratio.emplace(2.0);
            QVERIFY(ratio->applied());
        }
        // Remembers where the reopening begins in the record, as the first opening already made
        // the same kinds of calls for this window.
        const qsizetype callsBefore = platform.calls.size();
        RingMenuWindow *again = warm.open();
        QVERIFY(again && again->isVisible());
        // The address alone does not prove that it is the same window, because a new one may be
        // given the memory of a deleted one. The QPointer is null in that case.
        QCOMPARE(again == firstWindow && first, sameWindow);
        // Its states asked for again (a window manager drops them on unmapping), before it
        // is stacked above the owl.
        QStringList reopenCalls;
        for (qsizetype i = callsBefore; i < platform.calls.size(); ++i) {
            if (platform.calls.at(i).window == again)
                reopenCalls.append(platform.calls.at(i).what);
        }
        const qsizetype prepared = reopenCalls.indexOf(QStringLiteral("prepareCompanion"));
        QVERIFY2(prepared >= 0, qPrintable(reopenCalls.join(QStringLiteral(", "))));
        // A missing stackAbove call also fails here: indexOf() then gives -1, which no valid
        // position is below.
        QVERIFY(prepared < reopenCalls.indexOf(QRegularExpression(QStringLiteral("stackAbove .*"))));

        RingFixture fresh;
        fresh.env.platform = &platform;
        apply(fresh);
        RingMenuWindow *built = fresh.open();
        QCOMPARE(again->geometry(), built->geometry());
        QCOMPARE(show(again->frame()), show(built->frame()));
        QCOMPARE(again->devicePixelRatioF(), built->devicePixelRatioF());
        QCOMPARE(again->restState().sitting, built->restState().sitting);
        QCOMPARE(again->restState().sleeping, built->restState().sleeping);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(again->buttons().at(i)->isEnabled(), built->buttons().at(i)->isEnabled());
            QCOMPARE(again->captions().at(i)->opacity(), built->captions().at(i)->opacity());
            QCOMPARE(again->buttons().at(i)->composited(), platform.composited);
        }
        // The owl moves only over a compositor. A reopened menu must therefore start the motion or
        // leave it off by the present state, not by that of its first opening.
        QCOMPARE(again->storyOwl()->isMoving(), platform.composited);
        QVERIFY(again->drawnShape() == built->drawnShape());
        QVERIFY(again->pressableShape() == built->pressableShape());
        // Stops the two owls at the same moment, so that the pictures can be compared pixel by
        // pixel.
        again->storyOwl()->setMotionTime(0);
        built->storyOwl()->setMotionTime(0);
        QVERIFY(drawnAtTwice(again) == drawnAtTwice(built));
        warm.controller.dismissRingMenu();
        fresh.controller.dismissRingMenu();
        RingFixture::flushDeletes();
    }

    // What the pointer did to the last opening is gone in the next: nothing held down, nothing
    // under the pointer, no tooltip left or shown late, and the story owl moves again.
    void reopenedMenuStartsUntouched_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("button held down as the menu closed") << "held button";
        QTest::newRow("story owl held down as the menu closed") << "held owl";
        QTest::newRow("Sit pressed, closing the menu") << "clicked";
        QTest::newRow("pointer over a button") << "hover";
        QTest::newRow("tooltip showing") << "tooltip";
        QTest::newRow("tooltip due after the menu closed") << "late tooltip";
    }
    void reopenedMenuStartsUntouched()
    {
        QFETCH(QString, what);
        // The long delays keep the owl awake while the test waits for the pointer or a tooltip, so
        // that the Sit button is not dimmed in between.
        RingFixture pet(R"({"sitAfter":100000,"sleepAfter":200000})");
        RingMenuWindow *menu = pet.open();
        RingButton *settings = menu->buttons().at(1);
        QAbstractButton *held = what == QLatin1String("held owl") ? static_cast<QAbstractButton *>(menu->storyOwl())
                                                                  : settings;
        // The story owl's widget is larger than the part that takes presses, so the middle of
        // owlRect() is used and not that of the widget.
        const QPoint middle = what == QLatin1String("held owl") ? menu->storyOwl()->owlRect().center()
                                                                : held->rect().center();
        QVERIFY(held && menu->storyOwl());
        if (what.startsWith(QLatin1String("held"))) {
            // Only the press, without a release. The menu closes with the button still down, and
            // no release will come to raise it.
            QTest::mousePress(held, Qt::LeftButton, {}, middle);
            QVERIFY(held->isDown());
            pet.controller.dismissRingMenu();
        } else if (what == QLatin1String("clicked")) {
            held = menu->sitActionButton();
            QVERIFY(held);
            QTest::mouseClick(held, Qt::LeftButton);
            QVERIFY(!pet.controller.ringMenuWindow());
            // The click made the owl sit. Waking it has the menu open again in the state it was in
            // before.
            pet.controller.wakeIfResting();
        } else if (what == QLatin1String("hover")) {
            // A move to where the pointer already is would cause no enter event, so the pointer
            // first goes to a corner of the menu.
            QTest::mouseMove(menu, QPoint(1, 1)); // from elsewhere, whatever the last test left
            QTest::mouseMove(held, middle);
            QTRY_VERIFY(held->underMouse());
            pet.controller.dismissRingMenu();
        } else if (what == QLatin1String("tooltip")) {
            QTest::mouseMove(menu, QPoint(1, 1));
            QTest::mouseMove(held, middle);
            QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 5000);
            pet.controller.dismissRingMenu();
            QVERIFY(!QToolTip::isVisible());
        } else {
            // Nothing was hovered before closing. The event is sent by hand to the hidden button,
            // and the menu has to swallow it, as the toolkit would otherwise show a tooltip for a
            // window that is not there.
            pet.controller.dismissRingMenu();
            // The toolkit's tooltip timer, when it fires after the menu closed.
            QHelpEvent due(QEvent::ToolTip, middle, held->mapToGlobal(middle));
            QCoreApplication::sendEvent(held, &due);
            QVERIFY(!QToolTip::isVisible());
        }
        QVERIFY(!menu->isVisible());
        QVERIFY(!menu->storyOwl()->isMoving()); // no wakeups from a closed menu
        // The checks after this hold only because it is the same window: a new one would be
        // untouched in any case.
        QCOMPARE(pet.open(), menu);
        QVERIFY(!held->isDown());
        QVERIFY(!held->underMouse());
        QVERIFY(menu->storyOwl()->isMoving());
        QToolTip::hideText();
        pet.controller.dismissRingMenu();
    }

    // The kept window goes with the art, kArtKeptTicks after the menu closed; an owl whose
    // menu never opened holds neither.
    void keptWindowIsLetGo_data()
    {
        QTest::addColumn<QString>("history");
        QTest::newRow("never opened") << "";
        QTest::newRow("opened and closed") << "open close";
        QTest::newRow("left open a long time, then closed") << "open wait close";
        QTest::newRow("opened twice") << "open close open close";
        QTest::newRow("owl put away just after") << "open close away";
        QTest::newRow("owl put away with the menu open") << "open away";
    }
    void keptWindowIsLetGo()
    {
        QFETCH(QString, history);
        RingFixture pet(R"({"sitAfter":100000,"sleepAfter":200000})");
        const int kept = RingMenuHost::kArtKeptTicks;
        QPointer<RingMenuWindow> menu;
        // Plays the words of the row in turn; anything but open, close and away is a wait. The
        // empty history has no steps and leaves menu null.
        for (const QString &step : history.split(u' ', Qt::SkipEmptyParts)) {
            if (step == QLatin1String("open")) {
                RingMenuWindow *opened = pet.open();
                // Within one history a second opening must give back the kept window. After "away"
                // the pointer was cleared, so a new window would be accepted.
                QVERIFY(!menu || opened == menu.data());
                menu = opened;
            } else if (step == QLatin1String("close")) {
                pet.controller.toggleRingMenu();
                RingFixture::flushDeletes();
            } else if (step == QLatin1String("away")) {
                // No ticks while the owl is away: the kept menu goes with it at once.
                pet.controller.hideTovik();
                QVERIFY(!pet.controller.ringMenuWindow());
                QVERIFY(!pet.controller.ringMenuMonitor());
                // The pointer is handed over, so that menu is null after the loop. The checks
                // below then take the branch for an owl that has nothing kept.
                const QPointer<RingMenuWindow> leaving = menu;
                menu.clear();
                RingFixture::flushDeletes();
                QVERIFY(!leaving);
                QVERIFY(!pet.controller.keptRingMenuWindow());
                QVERIFY(!pet.controller.ringMenuArt());
                pet.controller.showTovik();
            } else {
                // Three times the keeping time with the menu open. It must not shorten the time
                // that begins when the menu is closed.
                for (int i = 0; i < 3 * kept; ++i)
                    pet.controller.tick();
                QCOMPARE(pet.controller.ringMenuWindow(), menu.data());
            }
        }
        // Still set only when the history ended with a closing. One tick before the limit window
        // and art are both there, and the next tick takes both.
        if (menu) {
            for (int i = 0; i < kept - 1; ++i)
                pet.controller.tick();
            RingFixture::flushDeletes();
            QVERIFY(menu);
            QCOMPARE(pet.controller.keptRingMenuWindow(), menu.data());
            QVERIFY(pet.controller.ringMenuArt());
            pet.controller.tick();
        } else {
            // Twice the limit with nothing kept: the countdown must neither do harm nor create
            // anything.
            for (int i = 0; i < 2 * kept; ++i)
                pet.controller.tick();
        }
        // The last tick only asks for the deletion; the window is gone once this has run.
        RingFixture::flushDeletes();
        QVERIFY(!menu);
        QVERIFY(!pet.controller.keptRingMenuWindow());
        QVERIFY(!pet.controller.ringMenuArt());
        // Looks through the whole application, because a window that the controller has forgotten
        // but not deleted would not show in its getters.
        const QList<RingMenuWindow *> left = findChildrenOfApp<RingMenuWindow>();
        QVERIFY2(left.isEmpty(), "a menu window is left");
        // And it opens again as new.
        QVERIFY(pet.open());
        QVERIFY(pet.controller.ringMenuArt());
        pet.controller.dismissRingMenu();
    }

    // A caption is drawn once and copied on each repaint, and drawn anew, as a caption made
    // afresh would be, whenever what it shows changes.
    void captionRedrawsOnlyWhenItChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("redrawn");
        QTest::newRow("nothing") << "" << false;
        QTest::newRow("dimmed") << "opacity" << true;
        QTest::newRow("no compositor") << "composited" << true;
        QTest::newRow("another colour") << "color" << true;
        QTest::newRow("a smaller font") << "font" << true;
        QTest::newRow("another text") << "text" << true;
        QTest::newRow("wider") << "size" << true;
    }
    void captionRedrawsOnlyWhenItChanges()
    {
        QFETCH(QString, change);
        QFETCH(bool, redrawn);
        // The common starting state. It has to be identical for both captions, or the comparison
        // at the end would show a difference that no change caused.
        auto make = [](RingMenuLabel &caption) {
            caption.resize(104, 18);
            caption.setFont(RingMenuLabel::captionFont(12));
            caption.setTextColor(QColor(240, 220, 190));
        };
        auto apply = [&](RingMenuLabel &caption) {
            if (change == QLatin1String("opacity"))
                caption.setOpacity(0.42);
            else if (change == QLatin1String("composited"))
                caption.setComposited(false);
            else if (change == QLatin1String("color"))
                caption.setTextColor(QColor(200, 90, 60));
            else if (change == QLatin1String("font"))
                caption.setFont(RingMenuLabel::captionFont(9));
            else if (change == QLatin1String("text"))
                caption.setText(QStringLiteral("Schlafen"));
            else if (change == QLatin1String("size"))
                caption.resize(120, 18);
        };
        auto drawn = [](RingMenuLabel &caption) {
            QImage image(caption.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            caption.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            return image;
        };
        RingMenuLabel caption(QStringLiteral("Sleep"));
        make(caption);
        // The picture is made on the first drawing, so the caption has to be drawn once before
        // there is anything to compare with.
        drawn(caption);
        const QImage first = caption.drawnImage();
        QVERIFY(!first.isNull());
        apply(caption);
        const QImage shown = drawn(caption);
        // A different cache key means that the caption was drawn anew. This catches both faults of
        // a cache, drawing again for nothing and keeping a picture that no longer fits.
        QCOMPARE(caption.drawnImage().cacheKey() != first.cacheKey(), redrawn);
        // Built with the final text from the start, so that it has never shown the old one.
        // Setting the same text again in apply() changes nothing.
        RingMenuLabel fresh(change == QLatin1String("text") ? QStringLiteral("Schlafen") : QStringLiteral("Sleep"));
        make(fresh);
        apply(fresh);
        QVERIFY(shown == drawn(fresh));
    }

    void storyOwlAnimates()
    {
        RingFixture pet;
        StoryOwlButton *owl = pet.open()->storyOwl();
        QVERIFY(owl->isMoving());
        // A quarter of the 4200 ms cycle. The lift is measured from the rest height, so the pose
        // with its centre at 240 is a lift of 5, with the tilt to the negative side.
        owl->setMotionTime(1050);
        QVERIFY(std::abs(owl->lift() - 5.0) < 1e-6);
        QVERIFY(std::abs(owl->rotation() + 0.052) < 1e-6);
        owl->setMotionTime(3150);
        QVERIFY(std::abs(owl->lift() + 5.0) < 1e-6);
        QVERIFY(std::abs(owl->rotation() - 0.052) < 1e-6);
        // 5250 ms is 1050 ms into the second cycle and must give the first quarter's pose again.
        owl->setMotionTime(4200 + 1050); // the cycle repeats
        QVERIFY(std::abs(owl->lift() - 5.0) < 1e-6);
        owl->rest();
        QVERIFY(!owl->isMoving());
        // QCOMPARE leaves no tolerance around zero, so rest() has to put the owl exactly at its
        // rest height and not merely stop it near there.
        QCOMPARE(owl->lift(), 0.0);
    }

    void outsidePressClosesAndStillArrives()
    {
        RingFixture pet;
        RingMenuWindow *menu = pet.open();
        // Another window of the program, away from the ring (a storybook panel, later).
        QWidget other;
        // Shifted left by the menu's 520 points and 50 more, so the two windows cannot overlap and
        // the presses below are clearly outside the ring.
        other.setGeometry(menu->geometry().translated(-menu->width() - 50, 0));
        other.show();
        int pressesSeen = 0;
        // Counts the presses that arrive at the other window. It returns false to let each event
        // go on, and it is a plain QObject without Q_OBJECT, which a class local to a function
        // cannot have.
        struct Counter : QObject {
            int *count;
            explicit Counter(int *c) : count(c) {}
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::MouseButtonPress)
                    ++*count;
                return false;
            }
        } counter(&pressesSeen);
        other.installEventFilter(&counter);

        // A press inside the ring's frame (on the owl's window) keeps it open.
        QTest::mousePress(pet.controller.petWindow(), Qt::LeftButton, {}, QPoint(140, 200));
        QTest::mouseRelease(pet.controller.petWindow(), Qt::LeftButton, {}, QPoint(140, 200));
        QCOMPARE(pet.controller.ringMenuWindow(), menu);
        // A right press elsewhere does not close it either.
        QTest::mousePress(&other, Qt::RightButton, {}, QPoint(10, 10));
        QCOMPARE(pet.controller.ringMenuWindow(), menu);
        QTest::mousePress(&other, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!pet.controller.ringMenuWindow());
        QCOMPARE(pressesSeen, 2); // both presses reached the other window
        RingFixture::flushDeletes();
        // With the menu closed and the watcher deleted, a further press must arrive exactly once,
        // as before.
        QTest::mousePress(&other, Qt::LeftButton, {}, QPoint(12, 12)); // the watcher is gone
        QCOMPARE(pressesSeen, 3);
    }

    void backdropDrawsTheBranchAndCords()
    {
        RingFixture pet;
        BranchBackdropView *backdrop = pet.open()->backdrop();
        QVERIFY(backdrop->hasBranch());
        QImage painted(backdrop->size(), QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::transparent);
        backdrop->render(&painted);
        // The test branch is a disc in the middle of the branch strip (y 250 to 425, up).
        QVERIFY(qAlpha(painted.pixel(260, 470 - 337)) > 200);
        // A cord crosses the Quit button's centre line just above the button.
        const int y = int(470 - 160.0);
        int cordAlpha = 0;
        for (int x = 90; x <= 98; ++x)
            cordAlpha = std::max(cordAlpha, qAlpha(painted.pixel(x, y)));
        QVERIFY(cordAlpha > 60);
        // Below the cords, nothing.
        QCOMPARE(qAlpha(painted.pixel(260, 460)), 0);
    }

    // A caption reads over any background: right around its letters lies something dark
    // enough for the light letters to stand out, whatever is behind the menu.
    void captionsReadOnAnyBackground_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("composited");
        const QList<QPair<const char *, QColor>> backgrounds{{"white window", QColor(Qt::white)},
                                                             {"parchment panel", QColor::fromRgbF(0.95f, 0.92f, 0.85f)},
                                                             {"cream", QColor::fromRgbF(0.90f, 0.80f, 0.60f)}};
        for (const auto &[name, colour] : backgrounds) {
            // Both ways of drawing are tried on each background, since the halo around the letters
            // is drawn softly in one and solid in the other.
            QTest::addRow("%s, composited", name) << colour << true;
            QTest::addRow("%s, no compositor", name) << colour << false;
        }
    }
    void captionsReadOnAnyBackground()
    {
        QFETCH(QColor, background);
        QFETCH(bool, composited);
        RingFixture pet;
        RingMenuWindow *menu = pet.open();
        for (RingMenuLabel *caption : menu->captions()) {
            caption->setComposited(composited);
            QImage image(caption->size(), QImage::Format_ARGB32_Premultiplied);
            // Stands in for whatever is behind the menu: the caption is painted straight onto the
            // colour, as a compositor would blend it.
            image.fill(background);
            caption->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            // The text colour may be slightly transparent, so the colour looked for in the picture
            // is the one it takes on over this background.
            const QColor glyph = Contrast::over(caption->textColor(), background);
            // Within 12 levels in each channel a pixel counts as letter. Places outside the image
            // do not, so a letter pixel at the image's border is treated as an edge and not
            // skipped.
            const auto isGlyph = [&](int x, int y) {
                if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
                    return false;
                const QColor c = image.pixelColor(x, y);
                return qAbs(c.red() - glyph.red()) <= 12 && qAbs(c.green() - glyph.green()) <= 12
                    && qAbs(c.blue() - glyph.blue()) <= 12;
            };
            // Each letter's edge pixel has a dark enough pixel within two pixels of it.
            int edges = 0, unreadable = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    // Skips what is not letter and what has letter on all four sides. The pixels
                    // left over are the letters' outlines, where the contrast decides.
                    if (!isGlyph(x, y)
                        || (isGlyph(x - 1, y) && isGlyph(x + 1, y) && isGlyph(x, y - 1) && isGlyph(x, y + 1)))
                        continue;
                    ++edges;
                    // 1.0 is the contrast of a colour with itself, the lowest there is. An edge
                    // with nothing darker or lighter within two pixels stays there and counts as
                    // unreadable, as does any edge that stays below 3.0.
                    double best = 1.0;
                    for (int dy = -2; dy <= 2; ++dy)
                        for (int dx = -2; dx <= 2; ++dx)
                            if (image.rect().contains(x + dx, y + dy))
                                best = std::max(best, Contrast::ratio(glyph, image.pixelColor(x + dx, y + dy)));
                    unreadable += best < 3.0 ? 1 : 0;
                }
            }
            // At least 10 edge pixels must have been found. A caption without recognisable letters
            // would otherwise have no unreadable ones and pass.
            QVERIFY2(edges >= 10, qPrintable(caption->text()));
            QVERIFY2(unreadable == 0, qPrintable(QStringLiteral("%1: %2 of %3 letter edges without a dark surround")
                                                     .arg(caption->text())
                                                     .arg(unreadable)
                                                     .arg(edges)));
        }
    }
};

// Supplies main() with a QApplication, which the widgets need, and runs the slots. As the test
// class is defined in a .cpp file, its meta-object code has to be included after it, on the next
// line.
QTEST_MAIN(TestRingMenu)
#include "tst_ringmenu.moc"
