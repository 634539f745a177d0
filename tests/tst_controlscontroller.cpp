/*
 * Drives the settings panel through its real widgets, with simulated keys, clicks, wheel turns and
 * accessibility calls, and compares what the panel shows with what its controller stores and
 * saves. Most tests build a Panel, whose save callback collects the saved records and answers at
 * once, so a save can be checked without a disk. PanelWindow puts the same panel into an active
 * ControlsWindow for the tests on wheel and Tab focus. Tests that need the owl, the settings file
 * or the background write go through a PetFixture, where a save has to be awaited before the file
 * is read. shownRows() and storedSteps() write the visible rows and the stored steps in one
 * format, so both can be held against the same string.
 */
#include "ui/app/petcontroller.h"
#include "core/settings/settingsdocument.h"
#include "ui/panels/controlswindow.h"
#include "ui/owl/petwindow.h"
#include "ui/ringmenu/ringmenuwindow.h"
#include "ui/settings/controlscontroller.h"
#include "support/accessibilityrecorder.h"
#include "support/petfixture.h"
#include "support/recordingwindowplatform.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QHash>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <memory>

namespace {

// Ample time for a background write of the settings; only a fault comes near it.
constexpr int kWriteWaitMs = 10000;

// The controls of one step row, in their order.
struct Row {
    // The pointers are borrowed from the row widget's layout, never owned here. A member stays
    // null when its place in the layout holds a widget of another type.
    QComboBox *move = nullptr;
    QLineEdit *seconds = nullptr;
    QLabel *unit = nullptr;
    QPushButton *up = nullptr;
    QPushButton *down = nullptr;
    QPushButton *remove = nullptr;
};

// Finds the controls purely by their position in the row's layout, so the order of the indices
// must match the order in which the controller builds a row. A row without a layout, or with other
// than six items, gives back a Row of null pointers.
Row rowControls(QWidget *row)
{
    QLayout *layout = row->layout();
    Row r;
    if (!layout || layout->count() != 6)
        return r;
    // A layout item that is a spacer or a nested layout has a null widget(), and qobject_cast
    // turns null or a wrong type into null, so a changed row shows up as a null member.
    r.move = qobject_cast<QComboBox *>(layout->itemAt(0)->widget());
    r.seconds = qobject_cast<QLineEdit *>(layout->itemAt(1)->widget());
    r.unit = qobject_cast<QLabel *>(layout->itemAt(2)->widget());
    r.up = qobject_cast<QPushButton *>(layout->itemAt(3)->widget());
    r.down = qobject_cast<QPushButton *>(layout->itemAt(4)->widget());
    r.remove = qobject_cast<QPushButton *>(layout->itemAt(5)->widget());
    return r;
}

// Asks the accessible interface instead of QWidget::accessibleName(), because the interface also
// reports names that no property holds, such as a button's own text: the Save button reads "Save"
// here. Without an interface the result is an empty string, which matches no expected name.
QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// What a screen reader hears for a step row's controls, in the row's order.
QStringList heardNames(const Row &r)
{
    // The unit label is left out: only the five controls that take input carry a step number. The
    // order is the one stepNames() uses, so the two lists can be compared directly.
    return {accessibleName(r.move), accessibleName(r.seconds), accessibleName(r.up), accessibleName(r.down),
            accessibleName(r.remove)};
}

// The names of the controls of step `n` (from 1).
QStringList stepNames(qsizetype n)
{
    // Rows are counted from 0 and steps from 1, so callers pass the row index plus one: row 1 is
    // checked against stepNames(2), which begins with "Step 2 move".
    const QString number = QString::number(n);
    return {QStringLiteral("Step %1 move").arg(number), QStringLiteral("Step %1 seconds").arg(number),
            QStringLiteral("Move step %1 up").arg(number), QStringLiteral("Move step %1 down").arg(number),
            QStringLiteral("Remove step %1").arg(number)};
}

// One notch of the mouse wheel over the middle of `target`, downwards, as the window system
// delivers it (such an event goes on to the parents when the widget leaves it).
void wheelDown(QWidget *target)
{
    // The event needs the same point in widget and in global coordinates; the middle keeps it
    // inside the target whatever its size.
    const QPointF local(target->width() / 2.0, target->height() / 2.0);
    // Qt measures wheel angles in eighths of a degree, so 120 is the usual 15 degree notch, and
    // the negative sign turns the wheel towards the user, which scrolls down.
    QWheelEvent event(local, target->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // For a spontaneous wheel event QApplication also applies the focus policy, which can hand the
    // focus to a widget that accepts it by wheel. Without this mark, the check that an unfocused
    // control gains no focus would prove nothing.
    QSpontaneKeyEvent::setSpontaneous(&event);
    // notify() is called directly because sendEvent() would clear the spontaneous mark set on the
    // line above.
    QApplication::instance()->notify(target, &event);
}

// A settings panel of `steps` idle steps in its own window, active.
struct PanelWindow {
    // Passes an empty save callback, so this panel suits tests of focus and input, not tests of
    // what is saved; those use Panel.
    explicit PanelWindow(int steps = 4)
        : controller(withSteps(steps), Moves::allCases(), {}, ArtFolder())
        , window(controller.makeView(), QStringLiteral("Tovik \u00b7 Settings"), QSize(590, 700), platform)
    {
        // Widgets report hasFocus() only in the active window, so activation is awaited here
        // before a test sets any focus.
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    // Only the steps differ from the default settings. The equal Idle steps of 10 seconds make the
    // list as long as a test needs: 12 of them overflow the scroll area in the wheel test.
    static Settings withSteps(int steps)
    {
        Settings settings;
        settings.steps = QList<Step>(steps, Step{Move::Idle, 10});
        return settings;
    }

    // The order of these members matters: they are constructed from top to bottom, and the
    // window's initialiser uses both the controller's view and the platform.
    ControlsController controller;
    RecordingWindowPlatform platform;
    ControlsWindow window;
};

// "Idle 12, Think 6" as the rows show them.
QString shownRows(const ControlsController &c)
{
    // Reads the pop-up and the text field themselves, not the controller's settings, so a row that
    // was not updated after a change is noticed.
    QStringList parts;
    for (QWidget *row : c.rows()) {
        const Row r = rowControls(row);
        parts.append(r.move->currentText() + u' ' + r.seconds->text());
    }
    return parts.join(QStringLiteral(", "));
}

// Writes the stored numbers in the format of shownRows(). The two can differ on purpose: a field
// in which "+8" was typed still shows "+8", while the stored step reads 8.
QString storedSteps(const Settings &settings)
{
    QStringList parts;
    for (const Step &step : settings.steps)
        parts.append(Moves::title(step.move) + u' ' + QString::number(step.seconds));
    return parts.join(QStringLiteral(", "));
}

// A settings panel on screen with every move available; the saved records are collected, and
// each is reported written at once.
struct Panel {
    // The callback runs inside the controller's save and reports success before it returns, so the
    // status already reads "Saved" when save() or a click on the button comes back. Tests of the
    // "Saving…" state therefore need a PetFixture instead.
    explicit Panel(const Settings &settings = Settings())
        : controller(settings, Moves::allCases(),
                     [this](const Settings &s) {
                         // Appending on each call lets a test count the saves as well as read
                         // them: two entries after one press would mean that the press saved
                         // twice.
                         saved.append(s);
                         controller.saveFinished(true, {});
                     },
                     ArtFolder())
        , view(controller.makeView())
    {
        // The same size as the window's content when the panel is opened from the owl. The
        // geometry checks, such as the list's width of 590 - 56, are worked out from it.
        view->resize(590, 700);
        view->show();
        // Waits for the panel to be on screen, not to be active. Tests that depend on the keyboard
        // focus activate the view themselves.
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }

    // Looks the row up anew on each call, so after a move or a removal row(1) gives the controls
    // now in second place. A Row taken earlier keeps pointing at its old widgets.
    Row row(int i) const { return rowControls(controller.rows().at(i)); }

    /// Types `text` into a field that had other text, then commits it by leaving it with Tab
    /// (Return would save the panel).
    static void type(QLineEdit *field, const QString &text)
    {
        // The whole text is selected first, so that the typed text replaces the old one and is not
        // added to it.
        field->setFocus();
        field->selectAll();
        // Typing an empty string sends no key at all and would leave the old text in place, so the
        // selection is deleted with Backspace.
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
    }

    // Declared before the controller, so the list exists before the controller that holds the
    // callback and outlives it.
    QList<Settings> saved;
    ControlsController controller;
    // Declared last: it is made by the controller's makeView(), and being destroyed first it is
    // gone before the controller is.
    std::unique_ptr<QWidget> view;
};

} // namespace

// Qt Test runs each private slot as a test of its own. A slot whose name ends in _data fills the
// table for the slot of the same name, which then runs once per row. The slots share no state:
// each builds its own panel or fixture, so their order does not matter.
class TestControlsController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Pins down how the default settings look: the values in the controls, their sizes and
    // alignment, the texts, and the places of the main controls inside a 590 by 700 view.
    void defaultPanel()
    {
        Panel p;
        ControlsController &c = p.controller;
        QCOMPARE(c.sitField()->text(), QStringLiteral("45"));
        QCOMPARE(c.sleepField()->text(), QStringLiteral("180"));
        QCOMPARE(c.idleIntervalSlider()->value(), 6);
        QCOMPARE(c.idleIntervalLabel()->text(), QStringLiteral("6 sec"));
        // The slider counts in fractions of a pixel, so its raw value is the size times
        // kSizeSliderScale: with a scale of 100, 280 px is held as 28000.
        QCOMPARE(c.sizeSlider()->value() / ControlsController::kSizeSliderScale, 280);
        QCOMPARE(c.sizeLabel()->text(), QStringLiteral("280 px"));
        QCOMPARE(c.status()->text(), QString());
        // These are the default steps. Many later tests name their expected order and durations
        // relative to this line.
        QCOMPARE(shownRows(c), QStringLiteral("Idle 12, Think 6, Happy 6, Idle 12"));

        // Sizes and alignment of the fields, sliders and the list.
        QCOMPARE(c.sitField()->width(), 65);
        QCOMPARE(c.sleepField()->width(), 65);
        QVERIFY(c.sitField()->alignment() & Qt::AlignRight);
        QCOMPARE(c.idleIntervalSlider()->width(), 285);
        QCOMPARE(c.sizeSlider()->width(), 285);
        QCOMPARE(c.sequenceScroll()->height(), 225);
        QCOMPARE(c.idleIntervalSlider()->tickPosition(), QSlider::TicksBelow);
        QCOMPARE(c.sizeSlider()->tickPosition(), QSlider::NoTicks);
        for (int i = 0; i < 4; ++i) {
            const Row r = p.row(i);
            QCOMPARE(r.move->width(), 150);
            QCOMPARE(r.seconds->width(), 58);
            QVERIFY(r.seconds->alignment() & Qt::AlignRight);
            // One entry for each move passed to the constructor; Panel passes Moves::allCases(),
            // while a shorter list gives a shorter pop-up, as onlyAvailableMovesAreOffered()
            // shows.
            QCOMPARE(r.move->count(), 7);
            QCOMPARE(r.unit->text(), QStringLiteral("sec"));
            QCOMPARE(r.up->text(), QStringLiteral("\u2191"));
            QCOMPARE(r.down->text(), QStringLiteral("\u2193"));
            // The sign is U+2212, the true minus, not the hyphen of the keyboard; a hyphen here
            // would fail the comparison.
            QCOMPARE(r.remove->text(), QStringLiteral("\u2212"));
            QCOMPARE(r.up->toolTip(), QStringLiteral("Move up"));
            QCOMPARE(r.down->toolTip(), QStringLiteral("Move down"));
            QCOMPARE(r.remove->toolTip(), QStringLiteral("Remove step"));
        }
        QCOMPARE(c.addStepButton()->text(), QStringLiteral("+ Add step"));
        QCOMPARE(c.addStepButton()->toolTip(),
                 QStringLiteral("Adds a 10-second idle step. Choose a move from its pop-up menu."));
        QCOMPARE(c.saveButton()->text(), QStringLiteral("Save"));

        // The texts of the panel, top to bottom.
        QStringList texts;
        // Labels within the step list are skipped, so the "sec" of each row is not collected, and
        // the status line drops out because its text is still empty.
        for (QLabel *label : p.view->findChildren<QLabel *>()) {
            if (label->isVisible() && !label->text().isEmpty() && !c.sequence()->isAncestorOf(label))
                texts.append(label->text());
        }
        for (const QString &text :
             {QStringLiteral("Tovik\u2019s little control room"),
              QStringLiteral("Shape how your explorer moves, rests, and dreams."), QStringLiteral("Sit after"),
              QStringLiteral("Sleep after"), QStringLiteral("sec idle"), QStringLiteral("Idle pose interval"),
              QStringLiteral("Pet size"), QStringLiteral("Movement sequence"),
              QStringLiteral("Steps loop in order. Choose a move and duration for each step.")})
            QVERIFY2(texts.contains(text), qPrintable(text));
        // One "sec idle" belongs to the Sit after field and one to Sleep after. The loop above
        // would be content with a single one.
        QCOMPARE(texts.count(QStringLiteral("sec idle")), 2);

        // The column, top to bottom, inside the margins.
        const QList<QWidget *> order{c.sitField(), c.sleepField(), c.idleIntervalSlider(), c.sizeSlider(),
                                     c.sequenceScroll(), c.addStepButton(), c.saveButton()};
        for (qsizetype i = 1; i < order.size(); ++i)
            QVERIFY(order.at(i)->mapTo(p.view.get(), QPoint()).y() > order.at(i - 1)->mapTo(p.view.get(), QPoint()).y());
        QCOMPARE(c.sequenceScroll()->mapTo(p.view.get(), QPoint()).x(), 28);
        // The list fills the width between two margins of 28, which leaves 534 of 590. Together
        // with its left edge at 28 this fixes its right edge too.
        QCOMPARE(c.sequenceScroll()->width(), 590 - 56);
        // The button's lower edge is what is mapped here, and it must be at 678 or above, so that
        // 22 pixels stay free at the bottom of a 700 pixel view.
        QVERIFY(c.saveButton()->mapTo(p.view.get(), QPoint(0, c.saveButton()->height())).y() <= 700 - 22);
        QVERIFY(p.view->findChild<QFrame *>() != nullptr);
    }

    void startsFromTheGivenSettings()
    {
        // Each value given differs from the default, so a panel that ignored its argument and
        // showed the defaults would fail on each of these checks.
        Settings settings;
        settings.idleFrameInterval = 12;
        settings.petSize = 400;
        settings.sitAfter = 30;
        settings.sleepAfter = 90;
        settings.steps = {{Move::Walk, 3}};
        Panel p(settings);
        QCOMPARE(p.controller.idleIntervalSlider()->value(), 12);
        QCOMPARE(p.controller.idleIntervalLabel()->text(), QStringLiteral("12 sec"));
        // The raw slider value, in hundredths: 400 * 100. The label beside it shows the same size
        // in whole pixels.
        QCOMPARE(p.controller.sizeSlider()->value(), 40000);
        QCOMPARE(p.controller.sizeLabel()->text(), QStringLiteral("400 px"));
        QCOMPARE(p.controller.sitField()->text(), QStringLiteral("30"));
        QCOMPARE(p.controller.sleepField()->text(), QStringLiteral("90"));
        QCOMPARE(shownRows(p.controller), QStringLiteral("Walk 3"));
    }

    void onlyAvailableMovesAreOffered()
    {
        Settings settings;
        settings.steps = {{Move::Think, 4}};
        // The pop-up lists just these three moves in the order given, so "Sad" sits at index 2 and
        // the stored step Think must be found in the shortened list.
        ControlsController c(settings, {Move::Idle, Move::Think, Move::Sad}, {}, ArtFolder());
        // makeView() hands the view over to its caller, which is why it goes into a unique_ptr
        // here.
        std::unique_ptr<QWidget> view(c.makeView());
        const Row r = rowControls(c.rows().at(0));
        QCOMPARE(r.move->count(), 3);
        QCOMPARE(r.move->itemText(2), QStringLiteral("Sad"));
        QCOMPARE(r.move->currentText(), QStringLiteral("Think"));
    }

    void accessibleNames()
    {
        // Covers what assistive technology is told about each control: names first, then the value
        // and role of the size slider and of a row's pop-up, and last the status line.
        Panel p;
        ControlsController &c = p.controller;
        QCOMPARE(accessibleName(c.sitField()), QStringLiteral("Sit after"));
        QCOMPARE(accessibleName(c.sleepField()), QStringLiteral("Sleep after"));
        QCOMPARE(accessibleName(c.idleIntervalSlider()), QStringLiteral("Idle pose interval"));
        QCOMPARE(accessibleName(c.sizeSlider()), QStringLiteral("Pet size"));
        QCOMPARE(accessibleName(c.addStepButton()), QStringLiteral("+ Add step"));
        QCOMPARE(accessibleName(c.saveButton()), QStringLiteral("Save"));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(heardNames(p.row(i)), stepNames(i + 1));
        // The size slider reads and is set in whole points, with its read-out as its value.
        QAccessibleInterface *size = QAccessible::queryAccessibleInterface(c.sizeSlider());
        QVERIFY(size && size->valueInterface());
        // A plain slider would report its raw value of 28000 here. The listener is to hear the
        // size itself, so value, minimum and maximum are all in pixels.
        QCOMPARE(size->valueInterface()->currentValue().toDouble(), 280.0);
        QCOMPARE(size->valueInterface()->minimumValue().toDouble(), 150.0);
        QCOMPARE(size->valueInterface()->maximumValue().toDouble(), 520.0);
        QCOMPARE(size->text(QAccessible::Value), QStringLiteral("280 px"));
        // Setting the value through the accessible interface must take the same route as moving
        // the slider, with the label following. 400.6 has to come out as 401; cutting off the
        // fraction would give 400.
        size->valueInterface()->setCurrentValue(400.6);
        QCOMPARE(c.sizeLabel()->text(), QStringLiteral("401 px"));
        QCOMPARE(size->role(), QAccessible::Slider);
        // A row's pop-up still says which move it holds.
        QAccessibleInterface *popUp = QAccessible::queryAccessibleInterface(p.row(1).move);
        // The step name must not replace what the pop-up tells about itself: it keeps the role of
        // a combo box and gives its current move as its value.
        QCOMPARE(popUp->role(), QAccessible::ComboBox);
        QCOMPARE(popUp->text(QAccessible::Value), QStringLiteral("Think"));
        // The status line reads as its text.
        c.save();
        QCOMPARE(accessibleName(c.status()), QStringLiteral("Saved"));
    }

    void tabFollowsThePanelDownwards()
    {
        Panel p;
        ControlsController &c = p.controller;
        c.addStep(); // rows built after the buttons below them still come before them
        // Builds the whole expected chain: 4 controls above the list, 5 rows of 5 controls and 2
        // buttons below, which makes 31 widgets and 30 presses of Tab.
        QList<QWidget *> want{c.sitField(), c.sleepField(), c.idleIntervalSlider(), c.sizeSlider()};
        for (int i = 0; i < 5; ++i) {
            const Row r = p.row(i);
            want << r.move << r.seconds << r.up << r.down << r.remove;
        }
        want << c.addStepButton() << c.saveButton();
        p.view->activateWindow();
        c.sitField()->setFocus();
        // The window system may grant activation and focus a little later, so the focus is waited
        // for; starting too early would send the first Tab from the wrong widget.
        QTRY_VERIFY(c.sitField()->hasFocus());
        for (qsizetype i = 1; i < want.size(); ++i) {
            // The key goes to whichever widget has the focus now, so the walk follows the real
            // chain, and the message names the first place where it leaves the expected one.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY2(want.at(i)->hasFocus(), qPrintable(QStringLiteral("step %1 of the Tab order").arg(i)));
        }
    }

    void addStep()
    {
        // Checks that a new step is appended as Idle with 10 seconds, in the rows and in the
        // settings alike, and then that a growing list keeps its newest row in view.
        Panel p;
        ControlsController &c = p.controller;
        QTest::mouseClick(c.addStepButton(), Qt::LeftButton);
        QCOMPARE(shownRows(c), QStringLiteral("Idle 12, Think 6, Happy 6, Idle 12, Idle 10"));
        QCOMPARE(storedSteps(c.settings()), QStringLiteral("Idle 12, Think 6, Happy 6, Idle 12, Idle 10"));
        QCOMPARE(c.status()->text(), QStringLiteral("Step added \u00b7 choose a move"));
        // More rows than the list can show: every new row is scrolled into view at once.
        for (int added = 6; added <= 10; ++added) {
            // The first click above made five rows, so this loop makes rows 6 to 10. No events are
            // processed by the test between the click and the checks, so the scrolling has to be
            // complete when the click returns.
            QTest::mouseClick(c.addStepButton(), Qt::LeftButton);
            QCOMPARE(c.rows().size(), added);
            QScrollBar *bar = c.sequenceScroll()->verticalScrollBar();
            QWidget *last = c.rows().last();
            // The last row's rectangle in the coordinates of the visible part of the list. It must
            // lie inside completely; a row cut off at the lower edge fails.
            const QRect inViewport(last->mapTo(c.sequenceScroll()->viewport(), QPoint()), last->size());
            QVERIFY2(c.sequenceScroll()->viewport()->rect().contains(inViewport),
                     qPrintable(QStringLiteral("row %1 at %2..%3, viewport height %4")
                                    .arg(added)
                                    .arg(inViewport.top())
                                    .arg(inViewport.bottom())
                                    .arg(c.sequenceScroll()->viewport()->height())));
            QCOMPARE(bar->value(), bar->maximum());
        }
        // Gives the comparison in the loop its meaning: in a list too short to scroll, value and
        // maximum would both be 0 and would match without any scrolling.
        QVERIFY(c.sequenceScroll()->verticalScrollBar()->maximum() > 0);
        QCOMPARE(c.sequenceScroll()->height(), 225);
        // Tags and names follow the positions of the new rows too.
        QCOMPARE(accessibleName(p.row(9).remove), QStringLiteral("Remove step 10"));
    }

    void chooseAMove()
    {
        Panel p;
        ControlsController &c = p.controller;
        // Saving first puts "Saved" into the status line, so the check further down can show that
        // choosing a move leaves the status alone.
        c.save();
        // Kept to compare the pointer afterwards: the choice has to change the step within the
        // existing row widget.
        QWidget *rowBefore = c.rows().at(1);
        const Row r = p.row(1);
        r.move->setFocus();
        // Through the pop-up's list, as a user would.
        r.move->showPopup();
        QAbstractItemView *list = r.move->view();
        QTRY_VERIFY(list->isVisible());
        // The entry is looked up by its title, so the test does not depend on where the move
        // stands in the list. The title "Coach" belongs to Move::Coaching.
        const QModelIndex coach = list->model()->index(r.move->findText(QStringLiteral("Coach")), 0);
        list->setCurrentIndex(coach);
        // Making the entry current only highlights it; Return is what accepts it, closes the list
        // and lets the controller store the move.
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(c.settings().steps.at(1).move, Move::Coaching);
        QCOMPARE(c.rows().at(1), rowBefore); // not rebuilt
        QCOMPARE(c.status()->text(), QStringLiteral("Saved"));
        QCOMPARE(storedSteps(c.settings()), QStringLiteral("Idle 12, Coach 6, Happy 6, Idle 12"));
    }

    void duration_data()
    {
        // Three facts per row: the text typed, the number of seconds stored for it, and whether it
        // is committed by leaving the field or by Return.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<bool>("byLeaving");

        // A duration is at least 1. Numbers below that become 1, and so does text that is not read
        // as a number, including the empty text and " 7" with its leading space, while "+8" is
        // accepted as 8. The ll suffix matters, because Qt Test requires a value's type to match
        // its column, here qint64.
        QTest::newRow("0") << QStringLiteral("0") << 1ll << false;
        QTest::newRow("-5") << QStringLiteral("-5") << 1ll << false;
        QTest::newRow("abc") << QStringLiteral("abc") << 1ll << false;
        QTest::newRow("empty") << QString() << 1ll << false;
        QTest::newRow("7 after a space") << QStringLiteral(" 7") << 1ll << false;
        QTest::newRow("+8") << QStringLiteral("+8") << 8ll << false;
        QTest::newRow("30") << QStringLiteral("30") << 30ll << false;
        // The greatest qint64 is stored unchanged. One more no longer fits, counts as unreadable
        // and so becomes 1 in the next row, not a wrapped or capped number.
        QTest::newRow("64-bit maximum") << QStringLiteral("9223372036854775807") << 9223372036854775807ll << false;
        QTest::newRow("one past it") << QStringLiteral("9223372036854775808") << 1ll << false;
        QTest::newRow("committed by leaving the field") << QStringLiteral("25") << 25ll << true;
    }
    void duration()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, stored);
        QFETCH(bool, byLeaving);
        Panel p;
        ControlsController &c = p.controller;
        // The third step, Happy with 6 seconds. None of the typed values stores 6, so a commit
        // that did not happen cannot pass unnoticed.
        const Row r = p.row(2);
        p.view->activateWindow();
        r.seconds->setFocus();
        QTRY_VERIFY(r.seconds->hasFocus());
        r.seconds->selectAll();
        if (typed.isEmpty())
            QTest::keyClick(r.seconds, Qt::Key_Backspace);
        else
            QTest::keyClicks(r.seconds, typed);
        // Typing alone changes only the field. The step keeps its 6 seconds until the editing is
        // finished.
        QCOMPARE(c.settings().steps.at(2).seconds, 6ll); // not committed yet
        if (byLeaving)
            c.sitField()->setFocus();
        else
            QTest::keyClick(r.seconds, Qt::Key_Return);
        QCOMPARE(c.settings().steps.at(2).seconds, stored);
        // The stored number is not written back: after "abc" the field still reads "abc" although
        // the step has 1 second.
        QCOMPARE(r.seconds->text(), typed); // the field keeps what was typed
        // Leaving the field stores the duration in the panel's own settings and stops there:
        // nothing is handed to the callback and the status stays empty.
        if (byLeaving) {
            QCOMPARE(c.status()->text(), QString());
            QVERIFY(p.saved.isEmpty());
        } else {
            // Return is the panel's Save.
            QCOMPARE(c.status()->text(), QStringLiteral("Saved"));
            // Exactly one save: Return both commits the field and triggers Save, and the record
            // handed over must already contain the new duration.
            QCOMPARE(p.saved.size(), 1);
            QCOMPARE(p.saved.constLast().steps.at(2).seconds, stored);
        }
        // Neither way of committing may press another button on the way, such as "+ Add step" or a
        // row's remove button.
        QCOMPARE(c.rows().size(), 4);
    }

    void buttonsThatDoNothing_data()
    {
        // Each row names a button at a place where its action has no room: nothing above the first
        // row, nothing below the last, and a sequence that must keep at least one step.
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("button");

        QTest::newRow("up on the first row") << 4 << 0 << "up";
        QTest::newRow("down on the last row") << 4 << 3 << "down";
        QTest::newRow("remove the only row") << 1 << 0 << "remove";
    }
    void buttonsThatDoNothing()
    {
        QFETCH(int, steps);
        QFETCH(int, row);
        QFETCH(QString, button);
        Settings settings;
        // The default settings have four steps, so a size of 4 leaves them as they are and a size
        // of 1 keeps only the first.
        settings.steps.resize(steps);
        Panel p(settings);
        ControlsController &c = p.controller;
        // Puts a known text into the status line; if the press without effect touched the status,
        // "Saved" would be gone at the end.
        c.save();
        const QString before = storedSteps(c.settings());
        // The comparison below is by pointer, so even rebuilding the rows with the same contents
        // would count as a change.
        const QList<QWidget *> rowsBefore = c.rows();
        const Row r = p.row(row);
        QPushButton *pressed = button == QLatin1String("up") ? r.up : button == QLatin1String("down") ? r.down : r.remove;
        // The button stays enabled although it has nothing to do, so the click really reaches the
        // controller, which has to turn it down itself.
        QVERIFY(pressed->isEnabled());
        QTest::mouseClick(pressed, Qt::LeftButton);
        QCOMPARE(storedSteps(c.settings()), before);
        QCOMPARE(c.rows(), rowsBefore);
        QCOMPARE(c.status()->text(), QStringLiteral("Saved"));
    }

    void downOnRowOne()
    {
        // Runs several changes in a row on one panel, each starting from the order the last one
        // left, to show that a button acts on its row's present place and not on the place it was
        // built for.
        Panel p;
        ControlsController &c = p.controller;
        c.save();
        const QList<QWidget *> rowsBefore = c.rows();
        QTest::mouseClick(p.row(1).down, Qt::LeftButton);
        QCOMPARE(storedSteps(c.settings()), QStringLiteral("Idle 12, Happy 6, Think 6, Idle 12"));
        QCOMPARE(shownRows(c), QStringLiteral("Idle 12, Happy 6, Think 6, Idle 12"));
        // The two rows change places; the others stay as they were.
        QCOMPARE(c.rows(), (QList<QWidget *>{rowsBefore.at(0), rowsBefore.at(2), rowsBefore.at(1), rowsBefore.at(3)}));
        QCOMPARE(c.status()->text(), QStringLiteral("Saved"));
        // Tags equal positions again: the new row 2's buttons act on step 2.
        QTest::mouseClick(p.row(2).up, Qt::LeftButton);
        // Pressing up on the third row, which is Think since the first move, undoes that move.
        // Acting on the old number instead would have moved Happy or nothing.
        QCOMPARE(storedSteps(c.settings()), QStringLiteral("Idle 12, Think 6, Happy 6, Idle 12"));
        QTest::mouseClick(p.row(3).remove, Qt::LeftButton);
        QCOMPARE(storedSteps(c.settings()), QStringLiteral("Idle 12, Think 6, Happy 6"));
        Panel::type(p.row(2).seconds, QStringLiteral("9"));
        QCOMPARE(storedSteps(c.settings()), QStringLiteral("Idle 12, Think 6, Happy 9"));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(accessibleName(p.row(i).move), QStringLiteral("Step %1 move").arg(i + 1));
    }

    // A change of order or count touches only the rows it changes: the others stay the same
    // widgets (with whatever is typed in them), and every row is named for its position.
    void rowChangesKeepTheOtherRows_data()
    {
        QTest::addColumn<QString>("button");
        // The index of the row whose button is pressed, counted from 0; "add" has no row and gives
        // -1.
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<int>>("kept"); // the old rows now shown, top to bottom; -1 a new one
        QTest::addColumn<QString>("shown");

        QTest::newRow("add") << "add" << -1 << QList<int>{0, 1, 2, 3, 4, -1}
                             << "Idle 1, Walk 2, Think 3, Happy 4, Sad 5, Idle 10";
        // Reads as: after old row 1 is gone, the rows now shown are the old rows 0, 2, 3 and 4,
        // still the same widgets.
        QTest::newRow("remove row 1") << "remove" << 1 << QList<int>{0, 2, 3, 4} << "Idle 1, Think 3, Happy 4, Sad 5";
        QTest::newRow("remove the last row") << "remove" << 4 << QList<int>{0, 1, 2, 3}
                                             << "Idle 1, Walk 2, Think 3, Happy 4";
        QTest::newRow("up on row 3") << "up" << 3 << QList<int>{0, 1, 3, 2, 4} << "Idle 1, Walk 2, Happy 4, Think 3, Sad 5";
        QTest::newRow("down on row 0") << "down" << 0 << QList<int>{1, 0, 2, 3, 4}
                                       << "Walk 2, Idle 1, Think 3, Happy 4, Sad 5";
    }
    void rowChangesKeepTheOtherRows()
    {
        QFETCH(QString, button);
        QFETCH(int, row);
        QFETCH(QList<int>, kept);
        QFETCH(QString, shown);
        Settings settings;
        // Moves and durations are all different, so the strings show any exchange, and 77, typed
        // later, cannot be confused with a duration already there.
        settings.steps = {{Move::Idle, 1}, {Move::Walk, 2}, {Move::Think, 3}, {Move::Happy, 4}, {Move::Sad, 5}};
        Panel p(settings);
        ControlsController &c = p.controller;
        // The widgets before the change; the numbers in "kept" are indices into this list.
        const QList<QWidget *> before = c.rows();
        // Only the chosen branch is evaluated, so the row of -1 that goes with "add" is never
        // looked up.
        QPushButton *pressed = button == QLatin1String("add")    ? c.addStepButton()
                               : button == QLatin1String("up")   ? p.row(row).up
                               : button == QLatin1String("down") ? p.row(row).down
                                                                 : p.row(row).remove;
        QTest::mouseClick(pressed, Qt::LeftButton);
        QCOMPARE(shownRows(c), shown);
        QCOMPARE(storedSteps(c.settings()), shown);
        const QList<QWidget *> after = c.rows();
        QCOMPARE(after.size(), kept.size());
        for (qsizetype i = 0; i < kept.size(); ++i) {
            if (kept.at(i) >= 0)
                QCOMPARE(after.at(i), before.at(kept.at(i)));
            else
                QVERIFY(!before.contains(after.at(i)));
            // Names follow the position, not the widget: after row 1 is removed, the old third row
            // must answer as "Step 2".
            QCOMPARE(heardNames(p.row(int(i))), stepNames(i + 1));
        }
        // The controls act on the step of their new position.
        Panel::type(p.row(int(after.size()) - 1).seconds, QStringLiteral("77"));
        // The last row shown must write into the last step stored. After a removal, a row still
        // using its old index would miss it.
        QCOMPARE(c.settings().steps.last().seconds, 77ll);
        QTest::mouseClick(p.row(0).down, Qt::LeftButton);
        // After pressing "↓" on the first row, what was first must be second. For the removal of
        // row 1, "Idle 1" from the front of the expected string is now the second entry.
        QCOMPARE(shownRows(c).section(QStringLiteral(", "), 1, 1), shown.section(QStringLiteral(", "), 0, 0));
        // Tab still runs down the rows in order.
        p.view->activateWindow();
        // The size slider is the last control before the list, so the next Tab has to land on the
        // first row's pop-up.
        c.sizeSlider()->setFocus();
        QTRY_VERIFY(c.sizeSlider()->hasFocus());
        for (qsizetype i = 0; i < after.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY2(p.row(int(i)).move->hasFocus(), qPrintable(QStringLiteral("row %1").arg(i)));
            // From the pop-up four more presses pass the seconds, "↑" and "↓" and reach the remove
            // button, the last control of the row.
            for (int k = 0; k < 4; ++k)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(p.row(int(i)).remove->hasFocus());
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(c.addStepButton()->hasFocus());
    }

    // Pressed from the keyboard, a row's button leaves the focus where the user goes on from.
    void focusAfterARowButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("row");
        // The row whose button of the same kind should hold the focus afterwards, counted in the
        // new order. Removing row 3 of 0 to 3 leaves no row 3, hence 2.
        QTest::addColumn<int>("focusRow");

        QTest::newRow("down on row 1: its row moved down") << "down" << 1 << 2;
        QTest::newRow("up on row 2: its row moved up") << "up" << 2 << 1;
        QTest::newRow("remove row 1: the next row's") << "remove" << 1 << 1;
        QTest::newRow("remove the last row: the new last row's") << "remove" << 3 << 2;
    }
    void focusAfterARowButton()
    {
        QFETCH(QString, button);
        QFETCH(int, row);
        QFETCH(int, focusRow);
        Panel p;
        // Picks the same kind of button from any row, so that the pressed button and the one
        // expected to have the focus are chosen in one way.
        const auto pick = [&](const Row &r) {
            return button == QLatin1String("up") ? r.up : button == QLatin1String("down") ? r.down : r.remove;
        };
        p.view->activateWindow();
        QPushButton *pressed = pick(p.row(row));
        pressed->setFocus();
        QTRY_VERIFY(pressed->hasFocus());
        // Space is the key that presses a focused button, so the action starts with the focus on
        // the button itself, as it does for someone working without a mouse.
        QTest::keyClick(pressed, Qt::Key_Space);
        // Lets work queued by the press finish before the focus is read, such as posted events of
        // a removed row.
        QCoreApplication::processEvents();
        QVERIFY(pick(p.row(focusRow))->hasFocus());
    }

    // Where the keyboard focus is after "↑", "↓" and "−", pressed from the keyboard (the
    // pressed button has the focus and the next press goes to it) or by a screen reader (the
    // button is pressed through its accessible action, wherever the focus is). Focus is told by
    // the focused control's accessible name, which carries its row's number.
    void focusAfterRowButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("row");
        // How often the action is repeated. Two presses show that the first one left the focus
        // where the second can go on.
        QTest::addColumn<int>("presses");
        QTest::addColumn<QString>("focusBefore"); // "pressed", "sit", or "seconds" of the row
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("focusAfter");

        // Traced from Idle, Walk, Think, Happy: the first press gives Walk, Idle, Think, Happy,
        // the second Walk, Think, Idle, Happy. Idle is then step 3 and its button still has the
        // focus.
        QTest::newRow("↓ twice from the keyboard: the button rides down with its row")
            << "down" << 0 << 2 << "pressed" << "Walk 2, Think 3, Idle 1, Happy 4" << "Move step 3 down";
        QTest::newRow("↑ twice from the keyboard: the button rides up with its row")
            << "up" << 3 << 2 << "pressed" << "Idle 1, Happy 4, Walk 2, Think 3" << "Move step 2 up";
        QTest::newRow("↑ on the first row: nothing moves, the focus stays")
            << "up" << 0 << 1 << "pressed" << "Idle 1, Walk 2, Think 3, Happy 4" << "Move step 1 up";
        QTest::newRow("↓ on the last row: nothing moves, the focus stays")
            << "down" << 3 << 1 << "pressed" << "Idle 1, Walk 2, Think 3, Happy 4" << "Move step 4 down";
        // The first press removes Walk and the focus goes to Think's remove button, now in second
        // place; the second press removes Think, which leaves the focus on Happy's button, "Remove
        // step 2".
        QTest::newRow("− twice from the keyboard: on to the − now in its place")
            << "remove" << 1 << 2 << "pressed" << "Idle 1, Happy 4" << "Remove step 2";
        QTest::newRow("↑ by a screen reader: the focus stays in Sit after")
            << "up" << 2 << 1 << "sit" << "Idle 1, Think 3, Walk 2, Happy 4" << "Sit after";
        QTest::newRow("− by a screen reader: the focus stays in Sit after")
            << "remove" << 1 << 1 << "sit" << "Idle 1, Think 3, Happy 4" << "Sit after";
        // The focused field disappears with its row. The focus must not be lost, and it goes to
        // the pop-up of the row that takes the place, not to that row's seconds.
        QTest::newRow("− by a screen reader while its row's seconds have the focus: the next row's move")
            << "remove" << 1 << 1 << "seconds" << "Idle 1, Think 3, Happy 4" << "Step 2 move";
    }
    void focusAfterRowButtons()
    {
        QFETCH(QString, button);
        QFETCH(int, row);
        QFETCH(int, presses);
        QFETCH(QString, focusBefore);
        QFETCH(QString, shown);
        QFETCH(QString, focusAfter);
        Settings settings;
        settings.steps = {{Move::Idle, 1}, {Move::Walk, 2}, {Move::Think, 3}, {Move::Happy, 4}};
        Panel p(settings);
        ControlsController &c = p.controller;
        const auto pick = [&](const Row &r) {
            return button == QLatin1String("up") ? r.up : button == QLatin1String("down") ? r.down : r.remove;
        };
        QPushButton *pressed = pick(p.row(row));
        // The casts give the branches of the conditional one common type, since a button and a
        // line edit have no conversion between them.
        QWidget *focused = focusBefore == QLatin1String("pressed") ? static_cast<QWidget *>(pressed)
                           : focusBefore == QLatin1String("sit")   ? static_cast<QWidget *>(c.sitField())
                                                                   : p.row(row).seconds;
        p.view->activateWindow();
        focused->setFocus();
        QTRY_VERIFY(focused->hasFocus());
        for (int i = 0; i < presses; ++i) {
            if (focusBefore == QLatin1String("pressed")) {
                // The key is sent to the focused widget and not to the button from the start.
                // After a removal that button is gone, and after a move this proves that the focus
                // came along.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
                QCoreApplication::processEvents();
                continue;
            }
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(pressed);
            QVERIFY(iface && iface->actionInterface());
            // The count and the order are noted before the press, because the accessible action
            // takes effect later; a change in either one tells that it has arrived.
            const int before = int(c.settings().steps.size());
            const QString order = storedSteps(c.settings());
            iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            // The press lands once its animation is over.
            QTRY_VERIFY(storedSteps(c.settings()) != order || c.settings().steps.size() != before);
            QTest::qWait(0); // the removed row goes
        }
        QCOMPARE(shownRows(c), shown);
        QWidget *now = QApplication::focusWidget();
        // Without any focused widget the word "nothing" is compared, which makes a lost focus a
        // readable failure.
        QCOMPARE(now ? accessibleName(now) : QStringLiteral("nothing"), focusAfter);
        // For a move the same button object must have the focus, not merely one with a fitting
        // name. A removed button cannot be compared, as it went with its row.
        if (focusBefore == QLatin1String("pressed") && button != QLatin1String("remove"))
            QCOMPARE(now, static_cast<QWidget *>(pressed));
    }

    // The panel lets the sequence grow as long as a settings file may hold, and no longer, so
    // that whatever it saves is read back at the next start.
    void stepLimit_data()
    {
        // The numbers are, in turn, the steps written to the file, the rows shown when the panel
        // opens, and the steps in the file after one press of "+ Add step" and a save.
        QTest::addColumn<qsizetype>("inFile");
        QTest::addColumn<qsizetype>("shown");
        QTest::addColumn<bool>("canAdd");
        QTest::addColumn<qsizetype>("saved"); // after one press of "+ Add step", then "Save"

        const qsizetype max = SettingsDocument::kMaxSteps;
        QTest::newRow("one below the limit") << max - 1 << max - 1 << true << max;
        QTest::newRow("at the limit") << max << max << false << max;
        // A file over the limit is ignored as a whole, not cut to size: the panel opens with the
        // four default steps, and the added one makes five.
        QTest::newRow("past the limit: the file is not read") << max + 1 << qsizetype(4) << true << qsizetype(5);
    }
    void stepLimit()
    {
        QFETCH(qsizetype, inFile);
        QFETCH(qsizetype, shown);
        QFETCH(bool, canAdd);
        QFETCH(qsizetype, saved);
        Settings settings;
        settings.steps = QList<Step>(inFile, Step{Move::Walk, 3});
        // write() encodes even one step more than read() accepts, and that is how the last table
        // row gets its rejected file.
        PetFixture f(SettingsDocument::write(settings));
        f.controller.openControls();
        ControlsController *c = f.controller.controlsController();
        QCOMPARE(c->rows().size(), shown);
        QCOMPARE(c->addStepButton()->isEnabled(), canAdd);
        // The same click serves all rows of the table: on a disabled button it has no effect, so
        // at the limit the number of rows stays as it was.
        QTest::mouseClick(c->addStepButton(), Qt::LeftButton);
        // If the sequence has reached the limit, the button must be disabled by now, whether it
        // started out that way or the click just filled the last place.
        QVERIFY(!c->addStepButton()->isEnabled() || saved < SettingsDocument::kMaxSteps);
        QCOMPARE(c->rows().size(), saved);
        QTest::mouseClick(c->saveButton(), Qt::LeftButton);
        // The file is written in the background, so it may only be opened once the write is
        // reported finished.
        QVERIFY(f.controller.waitForSettingsSaved(kWriteWaitMs));
        QFile file(f.controller.settingsURL());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Reading the file back with the program's own reader is the point of the limit: a saved
        // sequence that read() rejected would be lost at the next start.
        const std::optional<Settings> back = SettingsDocument::read(file.readAll());
        QVERIFY(back.has_value());
        QCOMPARE(back->steps.size(), saved);
        if (saved == SettingsDocument::kMaxSteps) {
            // Full: the button says why it does nothing, until a step is removed.
            QVERIFY(c->addStepButton()->toolTip().contains(QString::number(SettingsDocument::kMaxSteps)));
            // One removal makes room again, and both the enabled state and the usual tool tip have
            // to come back with it.
            QTest::mouseClick(rowControls(c->rows().at(0)).remove, Qt::LeftButton);
            QVERIFY(c->addStepButton()->isEnabled());
            QCOMPARE(c->addStepButton()->toolTip(),
                     QStringLiteral("Adds a 10-second idle step. Choose a move from its pop-up menu."));
        }
    }

    // With a screen reader listening from the start: the rows are read by their places, and
    // moving or removing a step announces no new name for a row that stays.
    void stepsReadByPlaceWithoutRenaming()
    {
        // Created before the panel, so that names announced while the rows are being built are
        // recorded too and can be counted before the changes start.
        AccessibilityRecorder recorder;
        Settings settings;
        settings.steps = {{Move::Idle, 1}, {Move::Walk, 2}, {Move::Think, 3}, {Move::Happy, 4}, {Move::Sad, 5}};
        Panel p(settings);
        QList<QWidget *> controls;
        for (int i = 0; i < 5; ++i) {
            const auto r = p.row(i);
            controls << r.move << r.seconds << r.up << r.down << r.remove;
        }
        // What the rows said as they were built is not counted.
        QHash<QWidget *, qsizetype> announcedBefore;
        // Remembers per control how many names were announced so far; only an increase after this
        // point counts as a renaming.
        for (QWidget *control : std::as_const(controls))
            announcedBefore.insert(control, recorder.namesAnnouncedFor(control).size());
        // From Idle, Walk, Think, Happy, Sad the first click gives Idle, Walk, Happy, Think, Sad,
        // and the second, on row 1, takes out Walk. Happy and Think have then both changed places.
        QTest::mouseClick(p.row(3).up, Qt::LeftButton);
        QTest::mouseClick(p.row(1).remove, Qt::LeftButton);
        QCOMPARE(shownRows(p.controller), QStringLiteral("Idle 1, Happy 4, Think 3, Sad 5"));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(heardNames(p.row(i)), stepNames(i + 1));
        // The names asked for are right by now, yet none was announced.
        // QWidget::setAccessibleName() sends a name change event, so renumbering the rows with it
        // would fail here.
        for (QWidget *control : std::as_const(controls))
            QVERIFY2(recorder.namesAnnouncedFor(control).size() == announcedBefore.value(control),
                     qPrintable(recorder.namesAnnouncedFor(control).join(u',')));
    }

    void removeRowTwoOfFive()
    {
        Settings settings;
        settings.steps = {{Move::Idle, 1}, {Move::Walk, 2}, {Move::Think, 3}, {Move::Happy, 4}, {Move::Sad, 5}};
        Panel p(settings);
        ControlsController &c = p.controller;
        // Removes from the middle, so the rows on both sides have to stay intact and the ones
        // below have to move up by one number.
        QTest::mouseClick(p.row(2).remove, Qt::LeftButton);
        QCOMPARE(shownRows(c), QStringLiteral("Idle 1, Walk 2, Happy 4, Sad 5"));
        QCOMPARE(storedSteps(c.settings()), QStringLiteral("Idle 1, Walk 2, Happy 4, Sad 5"));
        QCOMPARE(accessibleName(p.row(3).remove), QStringLiteral("Remove step 4"));
        // Down to the last step, which stays.
        for (int i = 0; i < 5; ++i)
            QTest::mouseClick(p.row(0).remove, Qt::LeftButton);
        // Five clicks meet four rows: the first three remove Idle, Walk and Happy, and the other
        // two find only the last step, which may not be removed.
        QCOMPARE(shownRows(c), QStringLiteral("Sad 5"));
    }

    void anOldRowsLateCommitChangesNothing()
    {
        // A duration typed into a row and not committed when the rows are rebuilt (a screen
        // reader pressing "↓" leaves the focus where it was) is dropped, not stored into the
        // step that now has that row's old position.
        Panel p;
        ControlsController &c = p.controller;
        const Row r = p.row(0);
        p.view->activateWindow();
        r.seconds->setFocus();
        QTRY_VERIFY(r.seconds->hasFocus());
        r.seconds->selectAll();
        QTest::keyClicks(r.seconds, QStringLiteral("99"));
        // moveDown() is told by the button which row is meant. After it Think is in first place,
        // so a late commit by position would turn its 6 seconds into 99.
        c.moveDown(p.row(0).down); // not a click: the focus stays in the field
        // Gives a commit that was merely postponed the chance to arrive before the steps are
        // compared.
        QCoreApplication::processEvents();
        QCOMPARE(storedSteps(c.settings()), QStringLiteral("Think 6, Idle 12, Happy 6, Idle 12"));
    }

    void sliderReadOuts_data()
    {
        // The raw slider value in hundredths of a pixel, which allows sizes between two whole
        // pixels.
        QTest::addColumn<int>("sizeHundredths");
        QTest::addColumn<QString>("sizeText");
        QTest::addColumn<qint64>("savedSize");

        QTest::newRow("400.6") << 40060 << "401 px" << 401ll;
        // This row and the next stand on both sides of the rounding limit: 300.49 goes down to 300
        // and 300.5 goes up to 301.
        QTest::newRow("300.49") << 30049 << "300 px" << 300ll;
        QTest::newRow("300.5") << 30050 << "301 px" << 301ll;
        // The two ends of the slider's range, 150 and 520, have to pass through unchanged.
        QTest::newRow("lowest") << 15000 << "150 px" << 150ll;
        QTest::newRow("highest") << 52000 << "520 px" << 520ll;
    }
    void sliderReadOuts()
    {
        QFETCH(int, sizeHundredths);
        QFETCH(QString, sizeText);
        QFETCH(qint64, savedSize);
        Panel p;
        ControlsController &c = p.controller;
        // Setting the value stands for dragging the slider. The label follows at once, and the
        // saved size must be the same rounded number that the label showed.
        c.sizeSlider()->setValue(sizeHundredths);
        QCOMPARE(c.sizeLabel()->text(), sizeText);
        QVERIFY(p.saved.isEmpty()); // nothing leaves the panel before Save
        QTest::mouseClick(c.saveButton(), Qt::LeftButton);
        QCOMPARE(p.saved.size(), 1);
        QCOMPARE(p.saved.last().petSize, savedSize);
    }

    void idleSliderStopsAtWholeNumbers()
    {
        Panel p;
        QSlider *slider = p.controller.idleIntervalSlider();
        QCOMPARE(slider->minimum(), 1);
        QCOMPARE(slider->maximum(), 30);
        QCOMPARE(slider->tickInterval(), 1);
        slider->setFocus();
        // One step to the right leads from the default 6 to 7, so the slider moves by whole
        // seconds; End then goes to the maximum of 30.
        QTest::keyClick(slider, Qt::Key_Right);
        QCOMPARE(p.controller.idleIntervalLabel()->text(), QStringLiteral("7 sec"));
        QTest::keyClick(slider, Qt::Key_End);
        QCOMPARE(p.controller.idleIntervalLabel()->text(), QStringLiteral("30 sec"));
        QTest::mouseClick(p.controller.saveButton(), Qt::LeftButton);
        QCOMPARE(p.saved.last().idleFrameInterval, 30ll);
    }

    void saveTable_data()
    {
        // The typed texts come first, then the numbers that must be saved for them. Text that is
        // not read as a number falls back to the default, 45 or 180, and numbers below 1 become 1.
        // Sleep must also come later than sit, so it is raised to sit plus 1 where needed.
        QTest::addColumn<QString>("sit");
        QTest::addColumn<QString>("sleep");
        QTest::addColumn<qint64>("sitAfter");
        QTest::addColumn<qint64>("sleepAfter");

        QTest::newRow("both empty") << QString() << QString() << 45ll << 180ll;
        // The empty sleep field means 180, but that is not later than 200, so 201 is saved.
        QTest::newRow("sit 200, sleep empty") << "200" << QString() << 200ll << 201ll;
        QTest::newRow("sit 45, sleep 30") << "45" << "30" << 45ll << 46ll;
        QTest::newRow("sit 0") << "0" << "180" << 1ll << 180ll;
        // Both rules in turn: -7 becomes 1, and sleep, typed as 1, then has to give way to 2.
        QTest::newRow("sit -7, sleep 1") << "-7" << "1" << 1ll << 2ll;
        QTest::newRow("sit 50 after a space") << " 50" << "180" << 45ll << 180ll;
        QTest::newRow("sit letters") << "abc" << "180" << 45ll << 180ll;
        // Sleep needs room for one second more, so sit is lowered by one to 9223372036854775806
        // and sleep takes the maximum. Adding 1 to the typed value would overflow.
        QTest::newRow("sit at the 64-bit maximum") << "9223372036854775807" << QString() << 9223372036854775806ll
                                                   << 9223372036854775807ll;
    }
    void saveTable()
    {
        QFETCH(QString, sit);
        QFETCH(QString, sleep);
        QFETCH(qint64, sitAfter);
        QFETCH(qint64, sleepAfter);
        Panel p;
        ControlsController &c = p.controller;
        Panel::type(c.sitField(), sit);
        Panel::type(c.sleepField(), sleep);
        // A duration below 1 goes into the same save, so the record must hold 1 for Think whatever
        // sit and sleep are in this row of the table.
        Panel::type(p.row(1).seconds, QStringLiteral("0"));
        QTest::mouseClick(c.saveButton(), Qt::LeftButton);
        QCOMPARE(p.saved.size(), 1);
        const Settings &s = p.saved.last();
        QCOMPARE(s.sitAfter, sitAfter);
        QCOMPARE(s.sleepAfter, sleepAfter);
        QCOMPARE(s.petSize, 280ll);
        QCOMPARE(s.idleFrameInterval, 6ll);
        QCOMPARE(storedSteps(s), QStringLiteral("Idle 12, Think 1, Happy 6, Idle 12"));
        QCOMPARE(c.status()->text(), QStringLiteral("Saved"));
        // The fields keep what was typed.
        QCOMPARE(c.sitField()->text(), sit);
        QCOMPARE(c.sleepField()->text(), sleep);
        QCOMPARE(storedSteps(c.settings()), storedSteps(s));

        // Twice in a row: the same record again.
        QTest::mouseClick(c.saveButton(), Qt::LeftButton);
        QCOMPARE(p.saved.size(), 2);
        // The second save starts from the same uncorrected text and has to reach the same numbers,
        // so for sit 45 and sleep 30 sleep is 46 again, not 47.
        QCOMPARE(p.saved.at(1).sitAfter, sitAfter);
        QCOMPARE(p.saved.at(1).sleepAfter, sleepAfter);
        QCOMPARE(storedSteps(p.saved.at(1)), storedSteps(s));
        QCOMPARE(c.status()->text(), QStringLiteral("Saved"));
    }

    void statusAfterSave()
    {
        Panel p;
        ControlsController &c = p.controller;
        QTest::mouseClick(c.saveButton(), Qt::LeftButton);
        // Moving a step leaves "Saved" standing, while adding one replaces it with the hint to
        // choose a move.
        QTest::mouseClick(p.row(0).down, Qt::LeftButton);
        QCOMPARE(c.status()->text(), QStringLiteral("Saved"));
        QTest::mouseClick(c.addStepButton(), Qt::LeftButton);
        QCOMPARE(c.status()->text(), QStringLiteral("Step added \u00b7 choose a move"));
    }

    // "Save" stays where it is whatever the status line says, and the status stays readable in full.
    void saveKeepsItsPlace_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("height");
        // Four changes at two heights make eight runs: 700 is the height at which the panel opens,
        // and 480 squeezes the column so that little room is left for the status line.
        for (const int height : {700, 480}) {
            for (const char *change : {"save", "add step", "save then add step", "long"})
                QTest::addRow("%s, panel %d high", change, height) << QString::fromUtf8(change) << height;
        }
    }
    void saveKeepsItsPlace()
    {
        QFETCH(QString, change);
        QFETCH(int, height);
        Panel p;
        ControlsController &c = p.controller;
        p.view->resize(590, height);
        // Carries out the pending layout now, so that the position taken below is the final one
        // for this height and not the one before the resize.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(c.status()->text(), QString());
        const QRect before(c.saveButton()->mapTo(p.view.get(), QPoint()), c.saveButton()->size());

        // Every status the panel shows: "Saved", "Step added · choose a move"; and one that wraps.
        const QString longText = QStringLiteral("A status much longer than any the panel shows today, long enough "
                                                "to need a second line");
        // The names of the changes are matched by their start and end, so "save then add step"
        // meets both conditions and does the two things in that order.
        if (change.startsWith(QLatin1String("save")))
            c.save();
        if (change.endsWith(QLatin1String("add step")))
            c.addStep();
        // Set directly on the label, since the test needs a text long enough to wrap onto a second
        // line.
        if (change == QLatin1String("long"))
            c.status()->setText(longText);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QVERIFY(!c.status()->text().isEmpty());

        const QRect after(c.saveButton()->mapTo(p.view.get(), QPoint()), c.saveButton()->size());
        // Compares position and size together, so the button may neither move nor shrink to make
        // room for the status.
        QCOMPARE(after, before);
        // Readable in full: the label holds the whole text and is as high as its lines need.
        QLabel *status = c.status();
        if (change == QLatin1String("long"))
            QCOMPARE(status->text(), longText);
        // heightForWidth() gives the height the wrapped text needs at the label's present width; a
        // lower label would cut off its last line.
        QVERIFY(status->height() >= status->heightForWidth(status->width()));
        const QRect label(status->mapTo(p.view.get(), QPoint()), status->size());
        // The room for the text may not come from the button or from beyond the view's edge, so
        // the label must keep clear of the one and stay within the other.
        QVERIFY(!label.intersects(after));
        QVERIFY(p.view->rect().contains(label));
    }

    // The wheel over a control without the keyboard focus scrolls the step list around it and
    // changes nothing; once the control has the focus, the wheel turns it.
    void wheelTurnsOnlyAFocusedControl_data()
    {
        QTest::addColumn<QString>("control");
        // Whether the control sits inside the step list, where a wheel turn it leaves alone should
        // scroll the list instead.
        QTest::addColumn<bool>("inTheList");
        QTest::addColumn<bool>("turnsWithFocus");
        QTest::newRow("a step's pop-up") << "move" << true << true;
        // A line edit has no use for the wheel, so even with the focus its value stays the same.
        QTest::newRow("a step's seconds field") << "seconds" << true << false;
        QTest::newRow("the size slider") << "size" << false << true;
        QTest::newRow("the idle pose slider") << "idle" << false << true;
    }
    void wheelTurnsOnlyAFocusedControl()
    {
        QFETCH(QString, control);
        QFETCH(bool, inTheList);
        QFETCH(bool, turnsWithFocus);
        // Twelve rows do not fit into the list. Without something to scroll, the bar could not
        // show where the wheel event went.
        PanelWindow p(12);
        ControlsController &c = p.controller;
        QScrollBar *bar = c.sequenceScroll()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), 0);
        const Row r = rowControls(c.rows().at(2));
        QWidget *target = control == QLatin1String("move")      ? static_cast<QWidget *>(r.move)
                          : control == QLatin1String("seconds") ? static_cast<QWidget *>(r.seconds)
                          : control == QLatin1String("size")    ? static_cast<QWidget *>(c.sizeSlider())
                                                                : static_cast<QWidget *>(c.idleIntervalSlider());
        // Takes in all four values that a wheel turn could change, plus the stored steps, so a
        // change in a control other than the target is noticed too.
        const auto state = [&] {
            return QStringList{r.move->currentText(), r.seconds->text(), QString::number(c.sizeSlider()->value()),
                               QString::number(c.idleIntervalSlider()->value()), storedSteps(c.settings())};
        };
        const QStringList before = state();
        // Parks the focus on a control that is none of the targets, so that the first turn surely
        // meets an unfocused one.
        c.saveButton()->setFocus();
        QTRY_VERIFY(c.saveButton()->hasFocus());

        wheelDown(target);
        QCOMPARE(state(), before);
        QVERIFY(!target->hasFocus());
        // Over a control in the list the turn has to reach the scroll area; over a slider outside
        // it the list must stay at the top.
        QCOMPARE(bar->value() > 0, inTheList);

        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        wheelDown(target);
        // The same turn again, now with the focus: the only difference between the two halves is
        // who has the keyboard.
        QCOMPARE(state() != before, turnsWithFocus);
    }

    // A field reached with Tab or Shift+Tab has its text selected: typing replaces it.
    void tabSelectsAFieldsText_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        // No starting control and no key: in the first row the field must have the focus, with its
        // text selected, from the opening of the window alone.
        QTest::newRow("Sit after, as the panel opens") << "" << 0 << "Sit after";
        QTest::newRow("Sleep after, by Tab from Sit after") << "Sit after" << int(Qt::Key_Tab) << "Sleep after";
        QTest::newRow("Sit after, by Shift+Tab from Sleep after")
            << "Sleep after" << int(Qt::Key_Backtab) << "Sit after";
        QTest::newRow("a step's seconds, by Tab from its pop-up") << "Step 1 move" << int(Qt::Key_Tab) << "Step 1 seconds";
    }
    void tabSelectsAFieldsText()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        PanelWindow p;
        // A control named as itself first (a caption reads the same), else one named by its row.
        const auto named = [&](const QString &name) -> QWidget * {
            // The first pass reads the accessibleName property, the second asks the accessible
            // interface. A caption label reports its text as its name, so asking the interface
            // alone could return the label "Sit after" in place of the field.
            const QList<QWidget *> all = p.window.findChildren<QWidget *>();
            for (QWidget *w : all)
                if (w->accessibleName() == name)
                    return w;
            for (QWidget *w : all)
                if (accessibleName(w) == name)
                    return w;
            return nullptr;
        };
        auto *field = qobject_cast<QLineEdit *>(named(to));
        QVERIFY(field);
        // With an empty field the typed text would stand alone in any case, and the test would say
        // nothing about the selection.
        QVERIFY(!field->text().isEmpty());
        if (!from.isEmpty()) {
            QWidget *start = named(from);
            QVERIFY(start);
            start->setFocus();
            QTRY_VERIFY(start->hasFocus());
            QTest::keyClick(start, Qt::Key(key));
        }
        QTRY_VERIFY(field->hasFocus());
        // Nothing is selected by the test itself. If the field had not selected its text, the old
        // digits would remain beside the new ones, as in "4560".
        QTest::keyClicks(field, QStringLiteral("60"));
        QCOMPARE(field->text(), QStringLiteral("60"));
    }

    void noCallbackIsNoCrash()
    {
        // The empty braces are the save callback. With nobody to hand the record to, no answer
        // will come, so save() itself has to bring the status to "Saved".
        ControlsController c(Settings(), Moves::allCases(), {}, ArtFolder());
        std::unique_ptr<QWidget> view(c.makeView());
        c.save();
        QCOMPARE(c.status()->text(), QStringLiteral("Saved"));
    }

    // --- opened from the owl ---

    void openedFromTheRingMenu()
    {
        PetFixture f;
        f.controller.toggleRingMenu();
        QVERIFY(f.controller.ringMenuWindow());
        f.controller.openControls();
        ControlsWindow *window = f.controller.controlsWindow();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Tovik \u00b7 Settings"));
        // The panel's size when opened by the owl, which Panel and PanelWindow copy.
        QCOMPARE(window->content()->size(), QSize(590, 700));
        QVERIFY(window->isVisible());
        // The menu closes just after the panel is on screen, not before.
        QVERIFY(f.controller.ringMenuWindow());
        // The menu is still there right after the call and goes only once the event loop runs,
        // which this check does while it waits.
        QTRY_VERIFY(!f.controller.ringMenuWindow());

        // The panel edits a copy of the owl's settings.
        ControlsController *c = f.controller.controlsController();
        QVERIFY(c);
        QCOMPARE(c->sitField()->text(), QStringLiteral("45"));
        QCOMPARE(shownRows(*c), QStringLiteral("Idle 12, Think 6, Happy 6, Idle 12"));
    }

    void reopeningKeepsUnsavedEdits()
    {
        PetFixture f;
        f.controller.openControls();
        ControlsWindow *window = f.controller.controlsWindow();
        ControlsController *c = f.controller.controlsController();
        // Three unsaved edits of different kinds: a field's text, a slider and an added step. Each
        // must survive the closing of the window.
        c->sitField()->setText(QStringLiteral("200"));
        c->sizeSlider()->setValue(40000);
        c->addStep();
        window->close();
        QTRY_VERIFY(!window->isVisible());

        f.controller.toggleRingMenu();
        f.controller.openControls();
        // Closing only hides the panel: opening it again must bring back the same window and the
        // same controller, because the edits live in them.
        QCOMPARE(f.controller.controlsWindow(), window); // no second window
        QCOMPARE(f.controller.controlsController(), c);
        QVERIFY(window->isVisible());
        QCOMPARE(c->sitField()->text(), QStringLiteral("200"));
        QCOMPARE(c->sizeLabel()->text(), QStringLiteral("400 px"));
        QCOMPARE(c->rows().size(), 5);
        // Kept, and marked as not saved, while the owl goes on with the saved ones.
        QCOMPARE(c->status()->text(), ControlsController::notSavedYetStatus());
        // The edits are still pending after the reopening, so the status line and this flag have
        // to agree about it.
        QVERIFY(c->hasUnsavedEdits());
        // Nothing reached the owl.
        QCOMPARE(f.controller.settings().sitAfter, 45ll);
        QCOMPARE(f.controller.settings().steps.size(), 4);
        QCOMPARE(f.controller.petWindow()->frame().width, 280.0);
        // No file at all may exist, since nothing was saved in this test; even writing the
        // unchanged defaults would fail here.
        QVERIFY(!QFile::exists(f.controller.settingsURL()));
        QTRY_VERIFY(!f.controller.ringMenuWindow());
    }

    // Return is the panel's default action wherever no control takes it; a panel closed with
    // nothing edited keeps its status.
    void returnSaves_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("in the Sit after field") << "sit";
        QTest::newRow("on the size slider") << "size";
        QTest::newRow("in a step's seconds") << "seconds";
    }
    void returnSaves()
    {
        QFETCH(QString, control);
        Panel p;
        p.view->activateWindow();
        // A widget takes the focus only in an active window, and Panel itself waits only until the
        // view is exposed.
        QVERIFY(QTest::qWaitForWindowActive(p.view.get()));
        QWidget *target = nullptr;
        if (control == QLatin1String("sit")) {
            // setText() does not count as finished editing, so Return has to bring the new text
            // into the record as well as save it.
            p.controller.sitField()->setText(QStringLiteral("60"));
            target = p.controller.sitField();
        } else if (control == QLatin1String("size")) {
            p.controller.sizeSlider()->setValue(300 * ControlsController::kSizeSliderScale);
            target = p.controller.sizeSlider();
        } else {
            p.row(0).seconds->setText(QStringLiteral("30"));
            target = p.row(0).seconds;
        }
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        // One press, one record. The field and the panel's default button both have an interest in
        // Return, and the save may still happen only once.
        QCOMPARE(p.saved.size(), 1);
        QCOMPARE(p.controller.status()->text(), QStringLiteral("Saved"));
        QVERIFY(!p.controller.hasUnsavedEdits());
        if (control == QLatin1String("sit"))
            QCOMPARE(p.saved.constLast().sitAfter, 60ll);
        else if (control == QLatin1String("size"))
            QCOMPARE(p.saved.constLast().petSize, 300ll);
        else
            QCOMPARE(p.saved.constLast().steps.first().seconds, 30ll);
        // With nothing left unsaved, hiding the panel keeps "Saved". In
        // reopeningKeepsUnsavedEdits() closing with pending edits changes the status instead.
        p.view->hide();
        QCOMPARE(p.controller.status()->text(), QStringLiteral("Saved"));
    }

    void savingResizesAndRestartsTheOwl()
    {
        PetFixture f;
        // The first step, Idle, lasts 12, so 14 ticks pass it and reach the second. Starting there
        // makes the restart after the save visible.
        f.tick(14); // into the second step
        QCOMPARE(f.controller.behaviour().stepIndex(), 1ll);
        f.controller.openControls();
        ControlsController *c = f.controller.controlsController();
        Panel::type(c->sitField(), QStringLiteral("200"));
        Panel::type(c->sleepField(), QString());
        c->sizeSlider()->setValue(40060);
        QTest::mouseClick(c->addStepButton(), Qt::LeftButton);
        QCOMPARE(f.controller.petWindow()->frame().width, 280.0); // not before Save
        QTest::mouseClick(c->saveButton(), Qt::LeftButton);
        // The owl changes size within the click, before the write is waited for. The raw value
        // 40060 is 400.6 and is rounded to 401.
        QCOMPARE(f.controller.petWindow()->frame().width, 401.0);
        QVERIFY(f.controller.waitForSettingsSaved(kWriteWaitMs));

        const Settings &s = f.controller.settings();
        QCOMPARE(s.sitAfter, 200ll);
        // The sleep field was emptied and so means 180, which is not later than 200; it is raised
        // to 201.
        QCOMPARE(s.sleepAfter, 201ll);
        QCOMPARE(s.petSize, 401ll);
        QCOMPARE(storedSteps(s), QStringLiteral("Idle 12, Think 6, Happy 6, Idle 12, Idle 10"));
        QCOMPARE(f.controller.petWindow()->frame().width, 401.0);
        // The saved sequence starts over: first step, no seconds spent, and an empty pose key
        // until the next tick plays the step.
        QCOMPARE(f.controller.behaviour().stepIndex(), 0ll);
        QCOMPARE(f.controller.behaviour().secondsInStep(), 0ll);
        QCOMPARE(poseKey(f.controller.behaviour().pose()), QString());
        QFile file(f.controller.settingsURL());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compared byte for byte, so the order of the keys and the absence of spaces are part of
        // what is checked, as are the lower-case move names.
        QCOMPARE(file.readAll(),
                 QByteArray(R"({"sitAfter":200,"sleepAfter":201,"petSize":401,"idleFrameInterval":6,"steps":[)"
                            R"({"move":"idle","seconds":12},{"move":"think","seconds":6},{"move":"happy","seconds":6},)"
                            R"({"move":"idle","seconds":12},{"move":"idle","seconds":10}]})"));
        QCOMPARE(f.env.beeps, 0);
        QCOMPARE(c->status()->text(), QStringLiteral("Saved"));
        // The next tick plays the first step of the new sequence from its start.
        f.tick();
        QCOMPARE(poseKey(f.controller.behaviour().pose()), QStringLiteral("idle"));
        QCOMPARE(f.controller.behaviour().stepIndex(), 0ll);
    }

    void aFailedWriteBeepsAndStillApplies()
    {
        PetFixture f;
        // Folders cannot be created under /proc on Linux, so the write fails whatever rights the
        // test runs with.
        f.env.dataFolderOverride = QStringLiteral("/proc/no-such-folder");
        f.controller.openControls();
        ControlsController *c = f.controller.controlsController();
        c->sizeSlider()->setValue(30000);
        Panel::type(c->sitField(), QStringLiteral("abc"));
        c->save();
        // The new size applies although the write is going to fail: the owl does not wait for the
        // file.
        QCOMPARE(f.controller.petWindow()->frame().width, 300.0);
        QVERIFY(f.controller.waitForSettingsSaved(kWriteWaitMs));
        // One beep for the one failed write; the status line then says in words what went wrong.
        QCOMPARE(f.env.beeps, 1);
        QCOMPARE(c->status()->text(), QStringLiteral("Could not save"));
        QCOMPARE(c->sitField()->text(), QStringLiteral("abc")); // what was typed stays
        QCOMPARE(c->sizeLabel()->text(), QStringLiteral("300 px"));
    }

    // A disk that stops answering holds up the file, never the owl or its menu: the panel says
    // "Saved" only once the file is written.
    void aStalledDiskHoldsOnlyTheFile()
    {
#ifndef TOVIK_TEST_HOOKS
        // QSKIP leaves the test function, so in such a build the rest is compiled but not run.
        QSKIP("built without TOVIK_TEST_HOOKS: the program's writes cannot be held");
#endif
        QTemporaryDir holdFolder;
        const QString hold = holdFolder.filePath(QStringLiteral("hold"));
        // The temporary QFile creates an empty file and closes it at once. Only its existence
        // counts, not its contents.
        QVERIFY(QFile(hold).open(QIODevice::WriteOnly));
        // Writers made from now on wait while the file exists (TOVIK_TEST_HOOKS).
        qputenv("TOVIK_WRITE_HOLD", QFile::encodeName(hold));
        // Has to be made while the variable is set, since that is when its writer learns of the
        // hold file.
        PetFixture f;
        f.controller.openControls();
        ControlsController *c = f.controller.controlsController();
        Panel::type(c->sitField(), QStringLiteral("200"));
        c->sizeSlider()->setValue(40000);
        QTest::mouseClick(c->saveButton(), Qt::LeftButton);
        // Later writers are not to be held, so the variable goes as soon as the save is under way.
        // The present one stays held, as the checks below show.
        qunsetenv("TOVIK_WRITE_HOLD");

        // The callback has taken the record but no result has been reported yet, a state that
        // Panel, which answers at once, never shows.
        QCOMPARE(c->status()->text(), QStringLiteral("Saving\u2026"));
        QCOMPARE(f.controller.petWindow()->frame().width, 400.0); // the owl took them at once
        QCOMPARE(f.controller.settings().sitAfter, 200ll);
        f.controller.toggleRingMenu();
        QVERIFY(f.controller.ringMenuWindow());
        // The owl goes on through three ticks while the write is pending; a write on the same
        // thread would have blocked long before.
        f.tick(3);
        // A short wait is enough here: it is expected to run out and return false, after which
        // status and file must be unchanged.
        QVERIFY(!f.controller.waitForSettingsSaved(200)); // still held
        QCOMPARE(c->status()->text(), QStringLiteral("Saving\u2026"));
        QVERIFY(!QFile::exists(f.controller.settingsURL()));

        // Removing the file releases the writer, so this wait, unlike the one before, has to end
        // with the write done.
        QVERIFY(QFile::remove(hold));
        QVERIFY(f.controller.waitForSettingsSaved(kWriteWaitMs));
        QCOMPARE(c->status()->text(), QStringLiteral("Saved"));
        QFile file(f.controller.settingsURL());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const std::optional<Settings> saved = SettingsDocument::read(file.readAll());
        QVERIFY(saved.has_value());
        QCOMPARE(saved->sitAfter, 200ll);
        QCOMPARE(saved->petSize, 400ll);
        QCOMPARE(f.env.beeps, 0);
    }

    // Saves pressed while one is held: only the newest tells the status, once it is on disk.
    void onlyTheNewestSaveIsReported()
    {
#ifndef TOVIK_TEST_HOOKS
        QSKIP("built without TOVIK_TEST_HOOKS: the program's writes cannot be held");
#endif
        QTemporaryDir holdFolder;
        const QString hold = holdFolder.filePath(QStringLiteral("hold"));
        QVERIFY(QFile(hold).open(QIODevice::WriteOnly));
        qputenv("TOVIK_WRITE_HOLD", QFile::encodeName(hold));
        PetFixture f;
        f.controller.openControls();
        ControlsController *c = f.controller.controlsController();
        // All three saves are made while the writer is held, so the results of the older ones must
        // not be taken for that of the third.
        for (const char *sit : {"100", "101", "102"}) {
            Panel::type(c->sitField(), QString::fromLatin1(sit));
            c->save();
        }
        qunsetenv("TOVIK_WRITE_HOLD");
        // The hold ends only after the last save, which makes sure that the saves really pile up.
        QVERIFY(QFile::remove(hold));
        QVERIFY(f.controller.waitForSettingsSaved(kWriteWaitMs));
        QCOMPARE(c->status()->text(), QStringLiteral("Saved"));
        QFile file(f.controller.settingsURL());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // If the file could not be read, the default settings would stand in with a sit time of
        // 45, so the comparison with 102 fails cleanly without touching an empty optional.
        QCOMPARE(SettingsDocument::read(file.readAll()).value_or(Settings()).sitAfter, 102ll);
    }

    // A settings file that was not used: the panel says why when it opens, and after "Save"
    // where the file was kept.
    void anIgnoredFileIsExplained_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("why");
        Settings tooLong;
        // One step over the limit, which is the smallest sequence that read() refuses for its
        // length.
        tooLong.steps = QList<Step>(SettingsDocument::kMaxSteps + 1, Step{Move::Walk, 3});
        QTest::newRow("not JSON") << QByteArray("{\"sitAfter\":") << QStringLiteral("it is not JSON");
        QTest::newRow("more than 500 steps") << SettingsDocument::write(tooLong)
                                             << QStringLiteral("it has more than 500 steps");
        // The number is given as a JSON string. It is not converted, and the message names the key
        // at fault.
        QTest::newRow("a wrong type") << QByteArray(R"({"petSize":"400"})")
                                      << QStringLiteral("\u201cpetSize\u201d is not a whole number");
        // The first step is complete, so the message has to point at the second, counting from 1.
        QTest::newRow("a bad step") << QByteArray(R"({"steps":[{"move":"walk","seconds":2},{"move":"walk"}]})")
                                    << QStringLiteral("step 2 has no \u201cseconds\u201d");
        // Spaces after the closing brace leave the JSON valid, so the size is the only ground for
        // refusing this file.
        QTest::newRow("over 1 MiB") << QByteArray(R"({"petSize":400})") + QByteArray(1048576, ' ')
                                    << QStringLiteral("it is larger than 1 MiB");
    }
    void anIgnoredFileIsExplained()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, why);
        PetFixture f(contents);
        f.controller.openControls();
        ControlsController *c = f.controller.controlsController();
        QCOMPARE(c->status()->text(), QStringLiteral("Settings file not used: ") + why);
        // A file with one fault is ignored as a whole, so the fields show the default values.
        QCOMPARE(c->sitField()->text(), QStringLiteral("45")); // the defaults apply

        c->save();
        QVERIFY(f.controller.waitForSettingsSaved(kWriteWaitMs));
        const QString folder = QFileInfo(f.controller.settingsURL()).absolutePath();
        // The middle part of the name is left open by the wildcard; the number of matches and the
        // contents are what count.
        const QStringList kept = QDir(folder).entryList({QStringLiteral("settings.unreadable-*.json")});
        QCOMPARE(kept.size(), 1);
        QCOMPARE(c->status()->text(),
                 QStringLiteral("Saved \u00b7 the unreadable settings file is kept as ") + kept.first());
        QFile copy(QDir(folder).filePath(kept.first()));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        // The kept file must equal the original byte for byte, so that whatever could not be read
        // is still there to be repaired by hand.
        QCOMPARE(copy.readAll(), contents);
        // Once kept, the next save simply replaces the program's own file.
        c->save();
        QVERIFY(f.controller.waitForSettingsSaved(kWriteWaitMs));
        // The file now on disk was written by the program and can be read, so nothing is set aside
        // this time and the status is the plain one.
        QCOMPARE(c->status()->text(), QStringLiteral("Saved"));
    }

    void aFileThatWasUsedIsNotMentioned()
    {
        // A file may leave keys out: with only the sit time given it is still used, and the empty
        // status shows that the panel does not complain.
        PetFixture f(R"({"sitAfter":30})");
        f.controller.openControls();
        QCOMPARE(f.controller.controlsController()->status()->text(), QString());
    }

    void aPanelNeverMadeIsCleanedUp()
    {
        // The views belong to the controller until makeView() hands them over.
        QPointer<QLineEdit> field;
        {
            ControlsController c(Settings(), Moves::allCases(), {}, ArtFolder());
            // The field exists as soon as the controller does. A QPointer becomes null when its
            // object is deleted, which makes the deletion visible after the block.
            field = c.sitField();
            QVERIFY(field);
        }
        QVERIFY(!field);
    }
};

// Supplies main() with a QApplication and runs the slots. The .moc file has to be included after
// it because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestControlsController)
#include "tst_controlscontroller.moc"
