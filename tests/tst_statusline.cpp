/*
 * Drives a settings, journal or showcase panel to a new status, then checks that its status labels
 * show the text, expose it as their accessible name and announce it once. A data row names the
 * panel and the expected text. The test function builds the matching controller and view and keeps
 * the triggering call in `act`, so the checks after it are shared by all panels. The labels are
 * looked up before `act` runs, and the same pointers are checked afterwards.
 */
#include "core/settings/settings.h"
#include "ui/journal/notestodocontroller.h"
#include "ui/settings/controlscontroller.h"
#include "ui/showcase/showcasecardview.h"
#include "ui/showcase/showcasecontroller.h"

#include "support/accessibilityrecorder.h"

#include <QAccessible>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The status lines of a panel's view: what assistive technology describes as "Status".
QList<QLabel *> statusLines(QWidget *view)
{
    QList<QLabel *> found;
    for (QLabel *label : view->findChildren<QLabel *>()) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(label);
        if (iface && iface->text(QAccessible::Description) == QLatin1String("Status"))
            found.append(label);
    }
    return found;
}

} // namespace

class TestStatusLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void statusChangeIsReadAndAnnounced_data()
    {
        // "settings" and "step" use the same controller but trigger different calls; "showcase" is
        // handled by the final else branch.
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("status");
        QTest::newRow("settings saved") << QStringLiteral("settings") << QStringLiteral("Saved");
        QTest::newRow("settings step added") << QStringLiteral("step") << QStringLiteral("Step added · choose a move");
        QTest::newRow("journal saved") << QStringLiteral("journal") << QStringLiteral("Saved locally");
        QTest::newRow("showcase failed open") << QStringLiteral("showcase") << QStringLiteral("Could not open item");
    }
    void statusChangeIsReadAndAnnounced()
    {
        QFETCH(QString, panel);
        QFETCH(QString, status);
        // Locals are destroyed in reverse order, so the recorder is in place before any panel
        // exists and outlives it, and the view goes before its controller.
        AccessibilityRecorder recorder;
        QTemporaryDir data;
        std::unique_ptr<QObject> controller;
        std::unique_ptr<QWidget> view;
        std::function<void()> act;
        if (panel == QLatin1String("settings") || panel == QLatin1String("step")) {
            auto *c = new ControlsController(Settings(), {Move::Idle, Move::Think}, {}, ArtFolder());
            controller.reset(c);
            view.reset(c->makeView());
            act = [c, panel] { panel == QLatin1String("step") ? c->addStep() : c->save(); };
        } else if (panel == QLatin1String("journal")) {
            auto *c = new NotesTodoController(data.filePath(QStringLiteral("notes-todo.json")), {}, ArtFolder());
            controller.reset(c);
            view.reset(c->makeView());
            act = [c] { c->save(); };
        } else {
            // The opener returns false at once and never calls its callback, which is what brings
            // up "Could not open item".
            auto *c = new ShowcaseController(QStringLiteral("https://a.example"), QStringLiteral("https://b.example"),
                                             ArtFolder(), [](const QUrl &, std::function<void(bool)>) { return false; });
            controller.reset(c);
            view.reset(c->makeView());
            act = [c, v = view.get()] { c->openCard(v->findChildren<ShowcaseCardView *>().value(0)); };
        }
        view->show();
        const QList<QLabel *> lines = statusLines(view.get());
        // With no labels the loops below would check nothing and still pass.
        QVERIFY(!lines.isEmpty());
        for (QLabel *line : lines)
            QVERIFY2(line->text() != status, "the status shows its new text already");

        act();

        for (QLabel *line : lines) {
            // Polls, because the text may arrive after `act` has returned; the comparisons after
            // it run once.
            QTRY_COMPARE(line->text(), status);
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(line);
            QCOMPARE(iface->text(QAccessible::Name), status);
            QCOMPARE(iface->role(), QAccessible::StaticText);
            // Announced once, when it came (a status on the way may come before it).
            const QList<QString> announced = recorder.namesAnnouncedFor(line);
            // On an empty list this asks for index -1, and value() then gives an empty string, so
            // the comparison fails instead of reading out of range.
            QCOMPARE(announced.value(announced.size() - 1), status);
            QCOMPARE(announced.count(status), 1);
        }
    }

    void sameStatusAgainIsNotAnnouncedAgain()
    {
        AccessibilityRecorder recorder;
        ControlsController c(Settings(), {Move::Idle}, {}, ArtFolder());
        std::unique_ptr<QWidget> view(c.makeView());
        view->show();
        c.save();
        c.save();
        // Comparing the whole list also rules out any other announcement for this label, not just
        // a second "Saved".
        QCOMPARE(recorder.namesAnnouncedFor(c.status()), QList<QString>{QStringLiteral("Saved")});
    }
};

QTEST_MAIN(TestStatusLine)
#include "tst_statusline.moc"
