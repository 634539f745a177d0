/*
 * Opens the program's windows under an installed translator and checks three things: no text stays
 * in English, longer texts still fit, and the saved settings do not depend on the language.
 * Translation keeps a translator installed for one scope, and Owl builds on the pet fixture to
 * open a chosen view on a named screen. textsOf() then gathers the window's texts and
 * untranslated() filters out those that pass. The layout tests measure the opened window instead.
 * Translators are installed before the windows are built, so texts fetched during construction are
 * covered too.
 */
#include "ui/app/petcontroller.h"
#include "core/settings/settingsdocument.h"
#include "core/journal/notestododata.h"
#include "core/journal/notestododocument.h"
#include "ui/panels/controlswindow.h"
#include "ui/panels/storybookpalette.h"
#include "core/session/languages.h"
#include "ui/desktop/trayicon.h"
#include "ui/owl/petwindow.h"
#include "core/geometry/ringlayout.h"
#include "ui/ringmenu/ringmenulabel.h"
#include "ui/ringmenu/ringmenuwindow.h"
#include "ui/settings/controlscontroller.h"
#include "support/layoutcheck.h"
#include "support/petfixture.h"
#include "support/pseudotranslator.h"

#include <QAccessible>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QUuid>

#include <memory>

// The panels, the ring menu and the tray's menu in another language: the made-up one of
// PseudoTranslator, which leaves any text that skips the translation system plainly English,
// and German, which must not change what the settings file says. Runs on the offscreen
// screens of support/smallscreens.json (1440 × 900 and 800 × 600 among them).

namespace {

enum class View { Settings, Notes, ToDos, Showcase, RingMenu };

const QStringList kRingArt{"ring-sit-transparent.png",  "ring-settings-transparent.png", "ring-sleep-transparent.png",
                           "ring-notes-transparent.png", "ring-quit-transparent.png",     "ring-showcase-transparent.png",
                           "menu-branch.png",            "night-owl.png"};

// Names, not words: they read the same in every language.
const QStringList kNames{QStringLiteral("Tovik"), QStringLiteral("QUENDRA App Hub"), QStringLiteral("YOSK PRODUCTION")};

// The user's own texts hold no words, so that every word left is one of the program's.
QByteArray journalWithoutWords()
{
    // Digits alone: the note has two lines, and the to-dos read "111", "222" and "333", with the
    // flag set on the second.
    NotesTodoData data;
    data.note = QStringLiteral("12 34\n56");
    for (int i = 1; i <= 3; ++i)
        data.todos.append(TodoItem(QUuid::createUuid(), QString::number(i * 111), i == 2));
    return NotesTodoDocument::write(data);
}

// Every move in the sequence, so that the pop-ups show each title.
QByteArray everyMove()
{
    // The default steps are cleared first, so the sequence holds one step per move, in the order
    // of allCases(), each with the value 5.
    Settings settings;
    settings.steps.clear();
    for (Move move : Moves::allCases())
        settings.steps.append(Step{move, 5});
    return SettingsDocument::write(settings);
}

// Installs a translation for as long as it lives.
class Translation {
public:
    explicit Translation(std::unique_ptr<QTranslator> translator)
        : m_translator(std::move(translator))
    {
        // Qt does not take ownership of an installed translator, so m_translator has to keep it
        // alive.
        QCoreApplication::installTranslator(m_translator.get());
    }
    // The destructor body runs before m_translator is destroyed, so the application never holds a
    // pointer to a deleted translator.
    ~Translation() { QCoreApplication::removeTranslator(m_translator.get()); }
    Translation(const Translation &) = delete;
    Translation &operator=(const Translation &) = delete;

private:
    std::unique_ptr<QTranslator> m_translator;
};

// The settings go to the base class, while images and journal are put in place in the constructor,
// before open() shows a view.
struct Owl : PetFixture {
    Owl()
        : PetFixture(everyMove())
    {
        env.addImages(kRingArt);
        QFile file(QDir(env.dataFolder()).filePath(QStringLiteral("Tovik/notes-todo.json")));
        if (file.open(QIODevice::WriteOnly))
            file.write(journalWithoutWords());
    }

    /// Puts the owl in the middle of `screenName` and opens `view` there.
    QWidget *open(View view, const QString &screenName)
    {
        const auto all = QGuiApplication::screens();
        const auto found =
            std::find_if(all.cbegin(), all.cend(), [&](const QScreen *s) { return s->name() == screenName; });
        // An unknown screen name gives null, which the tests catch with QVERIFY before they use
        // the window.
        if (found == all.cend())
            return nullptr;
        const QRect area = (*found)->availableGeometry();
        // The owl is 100 × 100, so half of that is taken off the centre. For an area of 1440 × 900
        // at the origin, center() is (719, 449) and the owl's corner lands at (669, 399).
        controller.petWindow()->setGeometry(QRect(area.center() - QPoint(50, 50), QSize(100, 100)));
        QWidget *window = nullptr;
        switch (view) {
        case View::Settings:
            controller.openControls();
            window = controller.controlsWindow();
            break;
        case View::Notes:
        case View::ToDos:
            controller.openNotesTodo();
            window = controller.notesTodoWindow();
            // Tab 0 holds the notes and tab 1 the to-dos. The tab is set on each call, whichever
            // one the window opened with.
            window->findChild<QTabWidget *>()->setCurrentIndex(view == View::Notes ? 0 : 1);
            break;
        case View::Showcase:
            controller.openShowcase();
            window = controller.showcaseWindow();
            break;
        case View::RingMenu:
            controller.toggleRingMenu();
            window = controller.ringMenuWindow();
            break;
        }
        // Delivers layout requests still in the queue, so that callers measure settled geometry. A
        // null window skips the wait and is returned as it is.
        if (window && QTest::qWaitForWindowExposed(window))
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return window;
    }
};

void addViews()
{
    QTest::addColumn<View>("view");
    QTest::newRow("settings") << View::Settings;
    QTest::newRow("notes") << View::Notes;
    QTest::newRow("to-dos") << View::ToDos;
    QTest::newRow("showcase") << View::Showcase;
    QTest::newRow("ring menu") << View::RingMenu;
}

// What a person reads in `window`, or hears from a screen reader, each with where it is.
QList<std::pair<QString, QString>> textsOf(QWidget *window)
{
    QList<std::pair<QString, QString>> texts;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    // findChildren() leaves out the widget it is called on, and the window has a title and perhaps
    // texts of its own.
    widgets.prepend(window);
    for (QWidget *w : std::as_const(widgets)) {
        const QString where = LayoutCheck::describe(w);
        // Empty texts are dropped here, so the calls below need no checks. A text found by two
        // routes is listed twice, each time with its own source.
        auto add = [&](const char *what, const QString &text) {
            if (!text.isEmpty())
                texts.append({where + QLatin1Char(' ') + QLatin1String(what), text});
        };
        if (w->isWindow())
            add("title", w->windowTitle());
        add("tooltip", w->toolTip());
        add("accessible name", w->accessibleName());
        add("accessible description", w->accessibleDescription());
        // The name read out can differ from accessibleName(): for a label with no name set, Qt
        // falls back to its text. Both are therefore collected.
        if (QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w)) {
            add("name read out", face->text(QAccessible::Name));
            add("description read out", face->text(QAccessible::Description));
        }
        if (auto *label = qobject_cast<QLabel *>(w))
            add("text", label->text());
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            add("text", button->text());
        if (auto *field = qobject_cast<QLineEdit *>(w))
            add("placeholder", field->placeholderText());
        // Lists the closed pop-up's items as well, which is why the settings contain a step for
        // each move.
        if (auto *popUp = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < popUp->count(); ++i)
                add("item", popUp->itemText(i));
        }
        if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                add("tab", tabs->tabText(i));
        }
        // Covers a menu passed in as `window` too, as the tray test does. Separators normally have
        // no text and drop out in add().
        if (auto *menu = qobject_cast<QMenu *>(w)) {
            for (QAction *action : menu->actions())
                add("entry", action->text());
        }
    }
    return texts;
}

QStringList untranslated(const QList<std::pair<QString, QString>> &texts)
{
    QStringList found;
    for (const auto &[where, text] : texts) {
        // A name is exempt only as the whole text: "Tovik" passes, but a sentence that contains it
        // must still look translated.
        if (!kNames.contains(text) && !PseudoTranslator::looksTranslated(text))
            found << where + QStringLiteral(": \"") + text + QLatin1Char('"');
    }
    return found;
}

// What "Save" writes after the same input, in whatever language is installed.
QByteArray savedAfterTheSameInput()
{
    // A fresh fixture for each call, so the second run starts from the same state as the first and
    // not from its saved file.
    PetFixture pet;
    pet.controller.openControls();
    ControlsController *c = pet.controller.controlsController();
    // Selecting everything first makes the typed digits replace the old value instead of being
    // added to it.
    c->sitField()->selectAll();
    QTest::keyClicks(c->sitField(), QStringLiteral("45"));
    c->sleepField()->selectAll();
    QTest::keyClicks(c->sleepField(), QStringLiteral("300"));
    c->idleIntervalSlider()->setValue(9);
    QTest::mouseClick(c->addStepButton(), Qt::LeftButton);
    // Fetched after the click on the add button, so that rows.last() is the new step.
    const QList<QWidget *> rows = c->rows();
    // The second step's move: the third title down its pop-up; the new step: the last one.
    rows.at(1)->findChild<QComboBox *>()->setCurrentIndex(2);
    auto *last = rows.last()->findChild<QComboBox *>();
    // Moves are picked by index, never by title, because the titles change with the language and
    // the input must not.
    last->setCurrentIndex(last->count() - 1);
    QLineEdit *seconds = rows.at(0)->findChildren<QLineEdit *>().value(0);
    seconds->selectAll();
    QTest::keyClicks(seconds, QStringLiteral("7"));
    // Return finishes the edit in the field before Save is clicked.
    QTest::keyClick(seconds, Qt::Key_Return);
    QTest::mouseClick(c->saveButton(), Qt::LeftButton);
    // The file is read only after this wait, so that it holds what this click on Save wrote.
    pet.controller.waitForSettingsSaved(-1);
    QFile file(pet.controller.settingsURL());
    // A file that cannot be opened gives an empty array; the caller guards against two empty
    // results comparing equal.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // open() finds screens by name, and the tests rely on "large" and "svga" being among them.
        if (QGuiApplication::screens().size() != 6)
            QSKIP("needs the six-screen offscreen configuration");
    }

    void everyTextIsTranslated_data() { addViews(); }
    void everyTextIsTranslated()
    {
        QFETCH(View, view);
        // Declared before the owl, so it is installed while the windows are built and removed
        // after they are gone.
        Translation pseudo(std::make_unique<PseudoTranslator>());
        Owl owl;
        QWidget *window = owl.open(view, QStringLiteral("large"));
        QVERIFY(window);
        const auto texts = textsOf(window);
        // A window with hardly any texts would have nothing untranslated and pass without proving
        // anything.
        QVERIFY(texts.size() > 5);
        const QStringList left = untranslated(texts);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('\n'))));
    }

    void trayMenuIsTranslated()
    {
        Translation pseudo(std::make_unique<PseudoTranslator>());
        TrayIcon tray(Storybook::palette());
        // The entries are read as they stand with the owl hidden.
        tray.setOwlHidden(true);
        const QStringList left = untranslated(textsOf(tray.menu()));
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('\n'))));
    }

    void longerTextsStillFit_data()
    {
        QTest::addColumn<View>("view");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("german"); // else the made-up language
        const struct {
            const char *name;
            View view;
        } views[] = {{"settings", View::Settings}, {"notes", View::Notes}, {"to-dos", View::ToDos},
                     {"showcase", View::Showcase}};
        // Two languages, four views and two screens make 16 rows, with names such as "German,
        // notes at 800x600". The ring menu is left out because the test casts the window to
        // ControlsWindow; its captions have tests of their own.
        for (const bool german : {false, true}) {
            const char *language = german ? "German" : "pseudo";
            for (const auto &v : views) {
                QTest::addRow("%s, %s at 1440x900", language, v.name) << v.view << QStringLiteral("large") << german;
                QTest::addRow("%s, %s at 800x600", language, v.name) << v.view << QStringLiteral("svga") << german;
            }
        }
    }
    void longerTextsStillFit()
    {
        QFETCH(View, view);
        QFETCH(QString, screen);
        QFETCH(bool, german);
        auto translator = std::make_unique<QTranslator>();
        // The load is checked before installing, since a translator without its file would leave
        // the texts in English and the row would test the wrong language.
        if (german)
            QVERIFY(translator->load(QStringLiteral(":/i18n/tovik_de.qm")));
        // For the made-up language the empty QTranslator is not used and a PseudoTranslator is
        // installed in its place.
        Translation language(german ? std::move(translator) : std::make_unique<PseudoTranslator>());
        Owl owl;
        auto *window = qobject_cast<ControlsWindow *>(owl.open(view, screen));
        QVERIFY(window);
        // The panel as a whole never scrolls sideways: longer texts wrap or the panel widens.
        const QRect content(window->content()->mapTo(window, QPoint()), window->content()->size());
        // Serves the failure message alone: it names the controls that come within 28 pixels of
        // the window's right edge. In a window 400 wide, rect().right() is 399, so a control whose
        // right edge is at 372 is listed and one at 371 is not.
        QStringList widest;
        for (QWidget *w : LayoutCheck::controls(window->content())) {
            const QRect r(w->mapTo(window->content(), QPoint()), w->size());
            if (r.right() > window->rect().right() - 28)
                widest << LayoutCheck::describe(w) + LayoutCheck::rectText(r);
        }
        QVERIFY2(content.right() <= window->rect().right(),
                 qPrintable(LayoutCheck::rectText(content) + QStringLiteral(" in ") + LayoutCheck::rectText(window->rect())
                            + QStringLiteral(", reaching out: ") + widest.join(QStringLiteral(", "))));
        // Both kinds of fault are joined, so that one failure reports them all.
        const QStringList faults = LayoutCheck::placementFaults(window) + LayoutCheck::textFaults(window);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void ringCaptionsStayInTheirSlot_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("1440x900") << QStringLiteral("large");
        QTest::newRow("800x600") << QStringLiteral("svga");
    }
    void ringCaptionsStayInTheirSlot()
    {
        QFETCH(QString, screen);
        Translation pseudo(std::make_unique<PseudoTranslator>());
        Owl owl;
        auto *menu = qobject_cast<RingMenuWindow *>(owl.open(View::RingMenu, screen));
        QVERIFY(menu);
        const QList<RingMenuLabel *> captions = menu->captions();
        // Also keeps the loop below from passing on an empty list. The cast gives QCOMPARE the
        // same type on both sides.
        QCOMPARE(captions.size(), qsizetype(RingLayout::entries().size()));
        for (RingMenuLabel *caption : captions) {
            // The bracket marks a text that went through PseudoTranslator, so the widths below are
            // those of the longer texts.
            QVERIFY2(caption->text().contains(QLatin1Char('[')), qPrintable(caption->text()));
            QCOMPARE(caption->width(), 104);
            QVERIFY(menu->rect().contains(caption->geometry()));
            // The letters and their halo within the slot, still large enough to read.
            const int width = QFontMetrics(caption->font()).horizontalAdvance(caption->text());
            // Six pixels are kept free for the halo: letters 98 wide just fit the slot of 104, and
            // 99 would fail.
            QVERIFY2(width + 6 <= caption->width(), qPrintable(QStringLiteral("%1: %2").arg(caption->text()).arg(width)));
            QVERIFY2(caption->font().pixelSize() >= 8, qPrintable(caption->text()));
        }
    }

    // A long caption is set smaller rather than cut, and a short one keeps its size.
    void ringCaptionShrinksToFit()
    {
        RingMenuLabel caption(QStringLiteral("Settings"));
        // The width is set before the first fit, as it is the room the text has to fit into.
        caption.setGeometry(0, 0, 104, 18);
        caption.setFittingFont(RingMenuLabel::captionFont(12), 8);
        QCOMPARE(caption.font().pixelSize(), 12);
        caption.setText(QStringLiteral("Einstellungsmöglichkeiten"));
        // Fitting is asked for again after the text changes, starting from 12 as before, with 8 as
        // the smallest size.
        caption.setFittingFont(RingMenuLabel::captionFont(12), 8);
        QVERIFY(caption.font().pixelSize() < 12);
        QVERIFY(caption.font().pixelSize() >= 8);
        // At the smallest size the text may still be too wide, so reaching 8 is accepted in place
        // of fitting.
        QVERIFY(QFontMetrics(caption.font()).horizontalAdvance(caption.text()) + 6 <= 104
                || caption.font().pixelSize() == 8);
    }

    // The German panel writes the same file as the English one: moves keep their English keys.
    void germanPanelWritesTheSameFile()
    {
        QVERIFY(Languages::available().contains(QStringLiteral("de")));
        const QByteArray english = savedAfterTheSameInput();
        // Makes sure the English run really saved some steps; otherwise two empty results would
        // compare equal below.
        QVERIFY(english.contains(R"("move":)"));
        auto german = std::make_unique<QTranslator>();
        QVERIFY(german->load(QStringLiteral(":/i18n/tovik_de.qm")));
        Translation inGerman(std::move(german));
        // Shows that German is in force. Without this, the comparison below could be between two
        // English runs.
        QCOMPARE(Moves::title(Move::Think), QStringLiteral("Nachdenken"));
        // Compares byte for byte, so a translated move key, a number written differently or a
        // changed order would all fail.
        QCOMPARE(savedAfterTheSameInput(), english);
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
