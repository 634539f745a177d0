/*
 * Sends mouse clicks and key presses to the showcase panel and checks which addresses reach the
 * browser opener and what the status line then says. The earlier tests build a ShowcaseFixture,
 * whose opener records an address in `opened`, answers with `accept` and keeps the callback in
 * `outcomes`, so that a test decides when and how an open ends. The last two go through
 * PetFixture, where the pet controller makes the window and the addresses land in `pet.env`.
 * Fixture clicks go to the widget under the point, so they also show that a press on a title or
 * picture ends at its card.
 */
#include "ui/app/petcontroller.h"
#include "ui/panels/controlswindow.h"
#include "ui/panels/statusline.h"
#include "ui/owl/petwindow.h"
#include "ui/showcase/showcasecardview.h"
#include "ui/showcase/showcasecontroller.h"
#include "support/petfixture.h"
#include "support/recordingwindowplatform.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Both have a scheme and no path. ShowcaseFixture hands them to the controller in this order, and
// cards() expects the first on the left card.
const QString kHub = QStringLiteral("https://quendra.example");
const QString kYosk = QStringLiteral("https://yosk.example");

// A showcase in its own window, with the browser replaced by a recorder.
struct ShowcaseFixture {
    // Another `resources` folder tests missing pictures, another `hub` tests bad addresses; the
    // second card's address stays kYosk.
    explicit ShowcaseFixture(QString resources = QStringLiteral(TOVIK_SOURCE_RESOURCES), QString hub = kHub)
        : controller(std::move(hub), kYosk, ArtFolder(std::move(resources)),
                     [this](const QUrl &url, std::function<void(bool)> finished) {
                         // Recorded before `accept` is looked at, so a refused open counts here as
                         // well.
                         opened.append(url);
                         // A refused open drops its callback. `outcomes` therefore lines up with
                         // the clicks only while `accept` stays true.
                         if (accept)
                             outcomes.append(std::move(finished));
                         return accept;
                     })
        , window(controller.makeView(), QStringLiteral("Tovik · Showcase"), QSize(650, 440), platform)
    {
        // The cards get their places from the layout, so the window is shown and exposed before
        // they are sorted by position.
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the showcase window was not exposed");
        // findChildren() follows the object tree, not the screen. After sorting by x, at(0) is the
        // left card and at(1) the right one.
        cards = window.findChildren<ShowcaseCardView *>();
        std::sort(cards.begin(), cards.end(), [](auto *a, auto *b) { return a->x() < b->x(); });
    }

    /// A press and release at `point` of `widget`, delivered to whatever takes presses there.
    void click(QWidget *widget, QPoint point)
    {
        // childAt() below takes window coordinates, while callers give the point in the widget's
        // own.
        const QPoint inWindow = widget->mapTo(&window, point);
        // Gives the deepest visible child there, passing over children that are transparent for
        // the mouse, and null where only the window itself lies.
        QWidget *target = window.childAt(inWindow);
        if (!target)
            target = &window;
        // QTest delivers to the widget it is given without looking for a better one, hence the
        // search above; the point is mapped back into that widget's coordinates.
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&window, inWindow));
    }

    QList<QUrl> opened;
    bool accept = true; // whether the opener starts
    QList<std::function<void(bool)>> outcomes; // of the started opens, to report later
    // Stands after the three members its opener touches and before the window that takes its view.
    // Members are built in this order and destroyed in reverse, so the window goes first, then the
    // platform it was given, then the controller.
    ShowcaseController controller;
    RecordingWindowPlatform platform;
    ControlsWindow window;
    QList<ShowcaseCardView *> cards;
};

// Finds the picture by elimination: the first direct child of the card that is not a label, or
// null. Being a direct child, its geometry is in card coordinates, which the click test uses.
QWidget *previewOf(ShowcaseCardView *card)
{
    for (QWidget *child : card->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!qobject_cast<QLabel *>(child))
            return child;
    }
    return nullptr;
}

// Texts come in the order of the object tree; cards() relies on the title's label standing before
// the detail's.
QStringList labelTexts(QWidget *widget)
{
    QStringList texts;
    for (QLabel *label : widget->findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

} // namespace

// Qt Test runs the private slots as tests, and one with a `_data` partner once per row. Each test
// builds its own fixture, so no status text or recorded address carries over.
class TestShowcase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cards()
    {
        ShowcaseFixture f;
        QCOMPARE(f.cards.size(), 2);
        const QStringList titles{QStringLiteral("QUENDRA App Hub"), QStringLiteral("YOSK PRODUCTION")};
        const QStringList details{QStringLiteral("Your creative app hub"), QStringLiteral("AI film studio")};
        const QStringList urls{kHub, kYosk};
        for (int i = 0; i < 2; ++i) {
            ShowcaseCardView *card = f.cards.at(i);
            QCOMPARE(card->size(), QSize(280, 282));
            QCOMPARE(card->url(), urls.at(i));
            QCOMPARE(card->accessibleName(), titles.at(i));
            QCOMPARE(card->toolTip(), QStringLiteral("Visit ") + titles.at(i));
            QCOMPARE(card->cursor().shape(), Qt::PointingHandCursor);
            QCOMPARE(labelTexts(card), (QStringList{titles.at(i), details.at(i)}));
            QCOMPARE(previewOf(card)->size(), QSize(250, 144));
        }
        // Side by side, tops aligned, the pair centred in the row.
        QCOMPARE(f.cards.at(0)->y(), f.cards.at(1)->y());
        // right() is the last column inside the card, hence the extra 1: a card at x 0 ends at
        // 279, and with the next at 294 the gap is 294 - 279 - 1 = 14.
        QCOMPARE(f.cards.at(1)->x() - f.cards.at(0)->geometry().right() - 1, 14);
        const int left = f.cards.at(0)->mapTo(&f.window, QPoint()).x();
        const int right = f.window.width() - f.cards.at(1)->mapTo(&f.window, QPoint(280, 0)).x();
        // The row adds up to the window's width: 38 + 280 + 14 + 280 + 38 = 650.
        QCOMPARE(left, 38);
        QCOMPARE(right, 38);
        QVERIFY(f.controller.status()->text().isEmpty());
        QVERIFY(f.controller.status()->y() > f.cards.at(0)->mapTo(&f.window, QPoint(0, 282)).y());
        QVERIFY(labelTexts(&f.window).contains(QStringLiteral("Tovik’s storybook")));
    }

    void clickAnywhereOpensTheCard_data()
    {
        QTest::addColumn<int>("card");
        QTest::addColumn<QString>("where");
        QTest::newRow("second card's picture") << 1 << QStringLiteral("preview");
        QTest::newRow("second card's title") << 1 << QStringLiteral("title");
        QTest::newRow("first card's edge") << 0 << QStringLiteral("edge");
    }
    void clickAnywhereOpensTheCard()
    {
        QFETCH(int, card);
        QFETCH(QString, where);
        ShowcaseFixture f;
        ShowcaseCardView *view = f.cards.at(card);
        // Used as it is by the "edge" row: 4 pixels in from the left, at half the card's height of
        // 282.
        QPoint point(4, 141);
        if (where == QLatin1String("preview"))
            point = previewOf(view)->geometry().center();
        else if (where == QLatin1String("title"))
            point = view->findChildren<QLabel *>().at(0)->geometry().center();
        f.click(view, point);
        // Compares the whole list, so a click that opened twice, once for the label and once for
        // the card, would fail too.
        QCOMPARE(f.opened, QList<QUrl>{QUrl(view->url())});
        QVERIFY(f.controller.status()->text().isEmpty());
    }

    void pressThenReleaseElsewhereOpensNothing()
    {
        ShowcaseFixture f;
        ShowcaseCardView *card = f.cards.at(0);
        // The events below are sent straight to the card. This makes sure that a user's press at
        // that point would reach it as well and not a child on top.
        QVERIFY(f.window.childAt(card->mapTo(&f.window, QPoint(140, 140))) == card);
        QTest::mousePress(card, Qt::LeftButton, {}, QPoint(140, 140));
        // The card still gets the move and the release, as a widget does while the button is held,
        // though y 400 lies below its 282 rows.
        QTest::mouseMove(card, QPoint(140, 400));
        QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(140, 400));
        QVERIFY(f.opened.isEmpty());
    }

    void failedOpenStays()
    {
        ShowcaseFixture f;
        f.accept = false;
        f.click(f.cards.at(0), {140, 140});
        QCOMPARE(f.controller.status()->text(), QStringLiteral("Could not open item"));
        // The second open starts but has not reported yet; starting it must not wipe the message
        // of the first.
        f.accept = true;
        f.click(f.cards.at(1), {140, 140});
        QCOMPARE(f.opened.size(), 2);
        QCOMPARE(f.controller.status()->text(), QStringLiteral("Could not open item"));
    }

    // The browser's opener runs on its own and tells how it went later, maybe much later.
    void outcomeReportedLater_data()
    {
        QTest::addColumn<QList<bool>>("outcomes");
        QTest::addColumn<QString>("status");
        QTest::newRow("fails") << QList<bool>{false} << QStringLiteral("Could not open item");
        QTest::newRow("succeeds") << QList<bool>{true} << QString();
        QTest::newRow("fails, then one succeeds") << QList<bool>{false, true} << QStringLiteral("Could not open item");
        QTest::newRow("succeeds, then one fails") << QList<bool>{true, false} << QStringLiteral("Could not open item");
    }
    void outcomeReportedLater()
    {
        QFETCH(QList<bool>, outcomes);
        QFETCH(QString, status);
        ShowcaseFixture f;
        QSignalSpy started(&f.controller, &ShowcaseController::opening);
        // Clicks alternate between the cards, and no outcome is given until all the opens have
        // started, so with two rows of outcomes they overlap.
        for (qsizetype i = 0; i < outcomes.size(); ++i)
            f.click(f.cards.at(i % 2), {140, 140});
        QCOMPARE(started.size(), outcomes.size());
        QCOMPARE(f.outcomes.size(), outcomes.size());
        QVERIFY(f.controller.status()->text().isEmpty());
        // Reported in click order. For {false, true} the first call sets the message and the
        // second must leave it; for {true, false} the text stays empty until the second.
        for (qsizetype i = 0; i < outcomes.size(); ++i)
            f.outcomes.at(i)(outcomes.at(i));
        QCOMPARE(f.controller.status()->text(), status);
    }

    void outcomeAfterTheShowcaseIsGoneIsDropped()
    {
        // Holds a copy of the callback, because the fixture's own list is destroyed at the end of
        // the inner scope along with the controller and the window.
        std::function<void(bool)> late;
        {
            ShowcaseFixture f;
            f.click(f.cards.at(0), {140, 140});
            QCOMPARE(f.outcomes.size(), 1);
            late = f.outcomes.at(0);
        }
        late(false); // nothing left to show it: no crash
    }

    void unusableAddressFails_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("empty") << QString();
        // Without a scheme QUrl takes this for a relative path, not for a host.
        QTest::newRow("relative") << QStringLiteral("quendra.example");
        QTest::newRow("not an address") << QStringLiteral("https://bad host/");
    }
    void unusableAddressFails()
    {
        QFETCH(QString, address);
        ShowcaseFixture f(QStringLiteral(TOVIK_SOURCE_RESOURCES), address);
        f.click(f.cards.at(0), {140, 140});
        // The opener would have accepted and recorded the address, so an empty list shows that the
        // controller turned it down before calling it.
        QVERIFY(f.opened.isEmpty());
        QCOMPARE(f.controller.status()->text(), QStringLiteral("Could not open item"));
    }

    void missingPreviewKeepsItsRoom()
    {
        QTemporaryDir art;
        // Only the first card's picture is put in the folder. The path is joined from adjacent
        // literals, so TOVIK_SOURCE_RESOURCES has to expand to a string literal.
        QVERIFY(QFile::copy(QStringLiteral(TOVIK_SOURCE_RESOURCES "/showcase-hub.png"), art.filePath(QStringLiteral("showcase-hub.png"))));
        ShowcaseFixture f(art.path());
        ShowcaseCardView *card = f.cards.at(1);
        QWidget *preview = previewOf(card);
        QCOMPARE(preview->size(), QSize(250, 144));
        // Widget positions in the window are used directly as pixels of this image, which holds at
        // a device pixel ratio of 1.
        const QImage shot = f.window.grab().toImage();
        // The picture area shows only the card's own background; title and detail sit below it.
        const QRect area(preview->mapTo(&f.window, QPoint()), preview->size());
        // Three samples have to agree: the centre and a point 20 pixels inside two opposite
        // corners, (20, 20) and (229, 123) in an area of 250 by 144.
        const QColor background = shot.pixelColor(area.center());
        QCOMPARE(shot.pixelColor(area.topLeft() + QPoint(20, 20)), background);
        QCOMPARE(shot.pixelColor(area.bottomRight() - QPoint(20, 20)), background);
        for (QLabel *label : card->findChildren<QLabel *>()) {
            QVERIFY(label->isVisible());
            QVERIFY(label->y() > preview->geometry().bottom());
        }
        // The first card, whose picture is there, draws it.
        QWidget *firstPreview = previewOf(f.cards.at(0));
        const QRect firstArea(firstPreview->mapTo(&f.window, QPoint()), firstPreview->size());
        QVERIFY(shot.pixelColor(firstArea.center()) != background);
    }

    void keyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void keyboard()
    {
        QFETCH(int, key);
        ShowcaseFixture f;
        // Tests one bit, so a policy that also takes focus by click passes.
        for (ShowcaseCardView *card : f.cards)
            QVERIFY(card->focusPolicy() & Qt::TabFocus);
        f.cards.at(1)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.cards.at(1), Qt::Key(key));
        QCOMPARE(f.opened, QList<QUrl>{QUrl(kYosk)});
    }

    void openedFromTheRingMenuOnce()
    {
        PetFixture pet;
        pet.controller.toggleRingMenu();
        QVERIFY(pet.controller.ringMenuWindow());
        pet.controller.openShowcase();
        QVERIFY(!pet.controller.ringMenuWindow());
        ControlsWindow *window = pet.controller.showcaseWindow();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Tovik · Showcase"));
        QCOMPARE(window->size(), QSize(650, 440));
        QVERIFY(window->isVisible());
        // Closing must only hide the window: the next openShowcase() has to bring back the same
        // object, not a second one.
        window->close();
        pet.controller.openShowcase();
        QCOMPARE(pet.controller.showcaseWindow(), window);
        QVERIFY(window->isVisible());
        // A click goes to the browser through the desktop seam.
        auto cards = window->findChildren<ShowcaseCardView *>();
        QCOMPARE(cards.size(), 2);
        cards.at(0)->click();
        QCOMPARE(pet.env.openedUrls.size(), 1);
        // These addresses come from the pet controller, not from the constants above, so only
        // their form is checked.
        QCOMPARE(pet.env.openedUrls.at(0).scheme(), QStringLiteral("https"));
        QVERIFY(pet.env.openedUrls.at(0).path().isEmpty());
    }

    // Once an address goes to the browser, the panel stops floating so that the browser's
    // window comes up over it; presented again, it floats again.
    void panelMakesWayForTheBrowser()
    {
        PetFixture pet;
        pet.controller.openShowcase();
        ControlsWindow *window = pet.controller.showcaseWindow();
        QVERIFY(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Lowered before the opener runs, so that nothing it shows can come up under the panel.
        bool floatingWhenOpened = true;
        // Samples the flag while the open is under way. The variable starts as true, so the check
        // below also fails if this is not called.
        pet.env.onOpen = [&] { floatingWhenOpened = window->windowFlags().testFlag(Qt::WindowStaysOnTopHint); };
        window->findChildren<ShowcaseCardView *>().at(0)->click();
        QCOMPARE(pet.env.openedUrls.size(), 1);
        QVERIFY(!floatingWhenOpened);
        // setWindowFlags() hides a widget until it is shown again, so staying visible through the
        // change has to be checked.
        QVERIFY(window->isVisible());
        pet.env.openFinished.at(0)(true);
        // A successful outcome does not raise the panel again; only presenting it does.
        QVERIFY(!window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        pet.controller.openShowcase(); // still on screen
        QVERIFY(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(window->isVisible());
        window->findChildren<ShowcaseCardView *>().at(1)->click();
        QVERIFY(!window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        window->close();
        pet.controller.openShowcase(); // closed first
        QVERIFY(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
};

// Showing widgets takes the full application this macro creates. The moc file is included because
// the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestShowcase)
#include "tst_showcase.moc"
