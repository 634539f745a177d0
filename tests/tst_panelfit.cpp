#include "behaviour/petcontroller.h"
#include "model/settingsdocument.h"
#include "notes/notestododata.h"
#include "notes/notestododocument.h"
#include "panels/controlswindow.h"
#include "petwindow/petwindow.h"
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
    return NotesTodoDocument::write(data);
}

bool isControl(const QWidget *widget)
{
    return qobject_cast<const QLabel *>(widget) || qobject_cast<const QAbstractButton *>(widget)
        || qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QComboBox *>(widget)
        || qobject_cast<const QAbstractSlider *>(widget) || qobject_cast<const QAbstractScrollArea *>(widget)
        || qobject_cast<const QTabBar *>(widget);
}

// Where a control is laid out: the panel, or the content of the innermost scroll area whose
// visible area holds it (scrolling brings it into view).
QWidget *scopeOf(QWidget *control, QWidget *panel)
{
    for (QWidget *w = control->parentWidget(); w && w != panel; w = w->parentWidget()) {
        auto *scroll = qobject_cast<QScrollArea *>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
        if (scroll && w->parentWidget() == scroll->viewport())
            return w; // the scroll area's content
    }
    return panel;
}

QString describe(const QWidget *w)
{
    QString text;
    if (auto *label = qobject_cast<const QLabel *>(w))
        text = label->text();
    else if (auto *button = qobject_cast<const QAbstractButton *>(w))
        text = button->text();
    else if (auto *field = qobject_cast<const QLineEdit *>(w))
        text = field->text();
    if (text.isEmpty())
        text = w->accessibleName();
    return QStringLiteral("%1 \"%2\"").arg(QString::fromUtf8(w->metaObject()->className()), text.left(40));
}

QString rectText(QRect r)
{
    return QStringLiteral("(%1,%2 %3×%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class TestPanelFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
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
        const QString journal = QDir(pet.env.applicationSupportFolder()).filePath(QStringLiteral("Tovik/notes-todo.json"));
        QFile file(journal);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fullJournal());
        file.close();

        const auto all = QGuiApplication::screens();
        const auto found = std::find_if(all.cbegin(), all.cend(), [&](const QScreen *s) { return s->name() == screen; });
        QVERIFY(found != all.cend());
        const QRect area = (*found)->availableGeometry();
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
            window->findChild<QTabWidget *>()->setCurrentIndex(panel == Panel::Notes ? 0 : 1);
            break;
        case Panel::Showcase:
            pet.controller.openShowcase();
            window = pet.controller.showcaseWindow();
            break;
        }
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

        if (fits) {
            QVERIFY2(area.contains(window->geometry()), qPrintable(rectText(window->geometry())));
            // Only the lists and the note scroll: the panel as a whole needs no scrolling.
            const QRect content(window->content()->mapTo(window, QPoint()), window->content()->size());
            QVERIFY2(window->rect().contains(content), qPrintable(rectText(content)));
        }

        QList<QWidget *> controls;
        for (QWidget *w : window->findChildren<QWidget *>()) {
            if (w->isVisibleTo(window) && isControl(w))
                controls.append(w);
        }
        QVERIFY(controls.size() > 5);
        QHash<QWidget *, QWidget *> scopes;
        for (QWidget *control : std::as_const(controls)) {
            QWidget *scope = scopeOf(control, window);
            scopes.insert(control, scope);
            const QRect r(control->mapTo(scope, QPoint()), control->size());
            // Inside the panel, or inside a scroll area's content that scrolling can bring into view.
            QVERIFY2(scope->rect().contains(r),
                     qPrintable(describe(control) + QStringLiteral(" at ") + rectText(r)
                                + QStringLiteral(" outside ") + rectText(scope->rect())));
            // Not cut off by anything it lies in (a layout given less than its least size pushes
            // its last items out of its widget).
            for (QWidget *outer = control->parentWidget(); outer && outer != scope; outer = outer->parentWidget()) {
                const QRect inOuter(control->mapTo(outer, QPoint()), control->size());
                QVERIFY2(outer->rect().contains(inOuter),
                         qPrintable(describe(control) + QStringLiteral(" at ") + rectText(inOuter)
                                    + QStringLiteral(" cut off by ") + describe(outer) + QStringLiteral(" ")
                                    + rectText(outer->rect())));
            }
            // Not squeezed below the least size its layout grants it.
            const int least = std::min(control->maximumHeight(), control->minimumHeight() > 0
                                                                     ? control->minimumHeight()
                                                                     : control->minimumSizeHint().height());
            QVERIFY2(control->height() >= least,
                     qPrintable(describe(control) + QStringLiteral(" squeezed to ") + rectText(r)));
        }
        // Each scroll area can bring all of its content into view.
        for (QScrollArea *scroll : window->findChildren<QScrollArea *>()) {
            if (!scroll->isVisibleTo(window) || !scroll->widget())
                continue;
            const QSize reach = scroll->viewport()->size()
                + QSize(scroll->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0
                                                                                      : scroll->horizontalScrollBar()->maximum(),
                        scroll->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0
                                                                                    : scroll->verticalScrollBar()->maximum());
            QVERIFY2(scroll->widget()->width() <= reach.width() && scroll->widget()->height() <= reach.height(),
                     qPrintable(describe(scroll) + QStringLiteral(" cannot reach all of ") + rectText(scroll->widget()->rect())));
        }
        // No two controls side by side overlap.
        for (qsizetype i = 0; i < controls.size(); ++i) {
            for (qsizetype j = i + 1; j < controls.size(); ++j) {
                QWidget *a = controls.at(i);
                QWidget *b = controls.at(j);
                QWidget *scope = scopes.value(a);
                if (scope != scopes.value(b) || a->isAncestorOf(b) || b->isAncestorOf(a))
                    continue;
                const QRect ra(a->mapTo(scope, QPoint()), a->size());
                const QRect rb(b->mapTo(scope, QPoint()), b->size());
                QVERIFY2(!ra.intersects(rb), qPrintable(describe(a) + QStringLiteral(" ") + rectText(ra)
                                                        + QStringLiteral(" overlaps ") + describe(b)
                                                        + QStringLiteral(" ") + rectText(rb)));
            }
        }
    }
};

QTEST_MAIN(TestPanelFit)
#include "tst_panelfit.moc"
