/*
 * Drives the panels' canvas, header, fonts, window and controls through Qt Test, judging them by
 * painted pixels, effective palettes and real key events. The helpers at the top render widgets
 * into images or compare their colours, and the test slots build some content, mostly wrap it in a
 * ControlsWindow and check what results. Qt Test runs the slots in the order they are declared, in
 * one process, so the font database and the application's palette carry over from slot to slot.
 * The font slots depend on that order: the first needs the serif unread, the second registers it,
 * the third takes it away again.
 */
#include "ui/journal/notestodocontroller.h"
#include "support/heardname.h"
#include "ui/panels/controlswindow.h"
#include "ui/panels/storybookcanvasview.h"
#include "ui/panels/storybookheader.h"
#include "ui/panels/storybookpalette.h"
#include "ui/panels/bundledfonts.h"
#include "ui/settings/controlscontroller.h"
#include "ui/showcase/showcasecontroller.h"
#include "support/contrast.h"
#include "support/recordingwindowplatform.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOption>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// Renders without showing the widget. The magenta underneath marks pixels the widget never
// painted, which then cannot pass for parchment. The widget keeps the new size afterwards.
QImage renderOf(QWidget &widget, QSize size)
{
    widget.resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    widget.render(&image);
    return image;
}

// Whether a pixel shows the bare parchment (within rounding).
bool isParchment(const QImage &image, int x, int y)
{
    // Each channel may be off by one, since blending in a premultiplied image rounds. Alpha is not
    // compared.
    const QColor c = image.pixelColor(x, y);
    const QColor p = Storybook::parchment();
    return qAbs(c.red() - p.red()) <= 1 && qAbs(c.green() - p.green()) <= 1 && qAbs(c.blue() - p.blue()) <= 1;
}

// The desktop's theme is dark: the application's palette and the tooltips' are.
class DarkDesktop {
public:
    // Both palettes are saved before either is changed. Tooltips need their own copy because
    // QToolTip keeps a palette apart from the application's.
    DarkDesktop()
        : m_before(QApplication::palette())
        , m_tips(QToolTip::palette())
    {
        QPalette dark;
        // The first entry names std::pair so that the list's type can be deduced, and the bare
        // braces after it follow. setColor() without a group sets the active, inactive and
        // disabled colours alike.
        for (const auto &[role, colour] : {std::pair{QPalette::Window, QColor(30, 30, 30)},
                                           {QPalette::WindowText, QColor(240, 240, 240)},
                                           {QPalette::Base, QColor(20, 20, 20)},
                                           {QPalette::AlternateBase, QColor(40, 40, 40)},
                                           {QPalette::Text, QColor(245, 245, 245)},
                                           {QPalette::Button, QColor(50, 50, 50)},
                                           {QPalette::ButtonText, QColor(240, 240, 240)},
                                           {QPalette::ToolTipBase, QColor(10, 10, 10)},
                                           {QPalette::ToolTipText, QColor(250, 250, 250)}})
            dark.setColor(role, colour);
        // Widgets made after this start out from the dark colours, so a panel that sets no palette
        // of its own shows up as dark.
        QApplication::setPalette(dark);
        QToolTip::setPalette(dark);
    }
    // Restoring in the destructor also covers a QVERIFY that fails, because that returns early
    // from the test slot.
    ~DarkDesktop()
    {
        QApplication::setPalette(m_before);
        QToolTip::setPalette(m_tips);
    }

private:
    QPalette m_before;
    QPalette m_tips;
};

// Why a widget's colours are not the light storybook's, or empty when they are: light
// backgrounds and text that reads on them.
QString darkColoursOf(const QWidget *widget)
{
    // Works on a copy, so switching the colour group below leaves the widget itself untouched.
    QPalette p = widget->palette();
    p.setCurrentColorGroup(QPalette::Active); // a disabled control is meant to look faint
    // A see-through background shows its parent's.
    const QWidget *parent = widget->parentWidget();
    // A widget without a parent is laid over black, so a see-through top-level window counts as
    // dark instead of passing unnoticed.
    const QColor behind = parent ? parent->palette().color(QPalette::Active, QPalette::Window) : QColor(Qt::black);
    // The base and button colours are laid over this blended window colour in turn, so a
    // translucent field is judged by what shows through it.
    const QColor window = Contrast::over(p.color(QPalette::Window), behind);
    const struct {
        const char *name;
        QColor ground;
        QColor ink;
    } checks[] = {{"window", window, p.color(QPalette::WindowText)},
                  {"base", Contrast::over(p.color(QPalette::Base), window), p.color(QPalette::Text)},
                  {"button", Contrast::over(p.color(QPalette::Button), window), p.color(QPalette::ButtonText)},
                  {"tooltip", p.color(QPalette::ToolTipBase), p.color(QPalette::ToolTipText)}};
    // The pairs are tried in order and the first failure is reported, so one widget yields at most
    // one message even if several of its roles are dark.
    for (const auto &check : checks) {
        // Both tests are needed. The dark desktop's Text of 245 on a Base of 20 has plenty of
        // contrast and fails on lightness alone (20 < 180), while pale ink on a pale ground passes
        // the lightness test and fails on the ratio.
        if (check.ground.lightness() < 180 || Contrast::ratio(check.ground, check.ink) < 3.0)
            return QStringLiteral("%1 %2 (%3): %4 on %5")
                .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(),
                     QString::fromLatin1(check.name), check.ink.name(), check.ground.name());
    }
    return {};
}

// The mean lightness of what a window shows, from 0 to 255.
double meanLightness(QWidget *window)
{
    // Pixels left unpainted stay magenta, whose lightness is about 127. That is below the 170 the
    // tests ask for, so gaps pull the mean down instead of flattering it.
    QImage image(window->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    window->render(&image);
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += image.pixelColor(x, y).lightness();
    // An empty window gives 0 / 1 = 0 instead of a division by zero, and so counts as dark.
    return sum / std::max(1, image.width() * image.height());
}

// The visible pop-up window (a menu, a list, a tooltip), if one is open.
QWidget *openPopup(Qt::WindowType type)
{
    // The type is compared as a whole because Qt's window types share bits: Qt::ToolTip contains
    // the bits of Qt::Popup, so testing for the flag would take a tooltip for a menu.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowType() == type)
            return widget;
    return nullptr;
}

// Widgets whose drawing options are asked for by a test.
struct OpenCheckBox : QCheckBox {
    using QCheckBox::QCheckBox;
    // initStyleOption() is protected, hence the subclass. The option is a snapshot of the present
    // size and state, so ask for it after the layout has settled.
    QStyleOptionButton option() const
    {
        QStyleOptionButton o;
        initStyleOption(&o);
        return o;
    }
};
// The same for a scroll bar, whose option also carries the range, page step and value from which
// the style works out the handle's place.
struct OpenScrollBar : QScrollBar {
    using QScrollBar::QScrollBar;
    QStyleOptionSlider option() const
    {
        QStyleOptionSlider o;
        initStyleOption(&o);
        return o;
    }
};

} // namespace

// Has no fields: each slot builds its own widgets. A slot whose name ends in _data fills the table
// for the slot of the same name, which then runs once per row.
class TestPanels : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // y-down pixel rows: the page's top-left dot is 28 below the top, the other 26 above the bottom.
    void canvas_data()
    {
        // The sizes differ in width and in height, so a dot or border placed in proportion to the
        // page, not at a fixed distance from its edge, would miss the expected pixels on some row.
        QTest::addColumn<QSize>("size");
        QTest::newRow("settings page") << QSize(590, 700);
        QTest::newRow("shrunk to a small screen") << QSize(590, 548);
        QTest::newRow("showcase page") << QSize(650, 440);
    }
    void canvas()
    {
        QFETCH(QSize, size);
        StorybookCanvasView canvas;
        const QImage image = renderOf(canvas, size);
        // For 590 × 700 the middle is 295, 350. The right border is then sampled at x = 580 and
        // the lower dot at 566, 674.
        const int w = size.width(), h = size.height(), midX = w / 2, midY = h / 2;
        // Parchment everywhere but on the ink: the corners and the inside.
        QVERIFY(isParchment(image, 0, 0));
        QVERIFY(isParchment(image, w - 1, h - 1));
        QVERIFY(isParchment(image, midX, midY));
        // The border: a 1-point line on the rectangle inset by 9 (pixels 8 and 9 share it).
        for (const QPoint p : {QPoint(8, midY), QPoint(w - 10, midY), QPoint(midX, 8), QPoint(midX, h - 10)})
            QVERIFY2(!isParchment(image, p.x(), p.y()), qPrintable(QStringLiteral("no border at %1,%2").arg(p.x()).arg(p.y())));
        // These points lie two or three pixels clear of the line on either side, which catches a
        // border that is too thick or has shifted. At a width of 590 the inner right one is x =
        // 577, against a line on 580 and 581.
        for (const QPoint p : {QPoint(6, midY), QPoint(12, midY), QPoint(w - 13, midY), QPoint(midX, 12), QPoint(midX, h - 13)})
            QVERIFY2(isParchment(image, p.x(), p.y()), qPrintable(QStringLiteral("ink at %1,%2").arg(p.x()).arg(p.y())));
        // Rounded corners: the inset rectangle's corner pixel itself stays bare.
        QVERIFY(isParchment(image, 9, 9));
        // Two dots of diameter 4, at the same distance from their corners on every size.
        for (const QPoint centre : {QPoint(24, 28), QPoint(w - 24, h - 26)}) {
            // The centre falls on the corner shared by four pixels, so this pixel and the one up
            // and to the left are both inside the dot. The next two checks, 4 pixels away, are
            // beyond its radius of 2.
            QVERIFY(!isParchment(image, centre.x(), centre.y()));
            QVERIFY(!isParchment(image, centre.x() - 1, centre.y() - 1));
            QVERIFY(isParchment(image, centre.x() + 4, centre.y()));
            QVERIFY(isParchment(image, centre.x(), centre.y() - 4));
        }
        // With this attribute Qt does not clear the background first, so the canvas has to cover
        // every pixel itself. The corner and middle checks above look for that.
        QVERIFY(canvas.testAttribute(Qt::WA_OpaquePaintEvent));
    }

    // The owl on its own shows no text: the serif is read when a panel first asks for it.
    void bundledSerifIsReadOnFirstUse()
    {
        // With the family installed system-wide it would be listed before anything is registered,
        // and the check for a late read would prove nothing.
        if (QFontDatabase::families().contains(QStringLiteral("Libre Baskerville")))
            QSKIP("Libre Baskerville is installed on this machine");
        // This call must leave the font database alone. Asking for the title font two lines
        // further down is what triggers the read.
        BundledFonts::registerOnFirstUse(QStringLiteral(TOVIK_SOURCE_RESOURCES));
        QVERIFY(!QFontDatabase::families().contains(QStringLiteral("Libre Baskerville")));
        // QFontInfo reports the font really matched, whereas QFont::family() would just repeat the
        // name asked for.
        QCOMPARE(QFontInfo(Storybook::headerTitleFont()).family(), QStringLiteral("Libre Baskerville"));
    }

    void bundledSerif()
    {
        const QString folder = QStringLiteral(TOVIK_SOURCE_RESOURCES);
        // Three is expected even when the slot before this one has already had the same folder
        // read.
        QCOMPARE(BundledFonts::registerFonts(folder), 3);
        const QFont title = Storybook::headerTitleFont();
        QCOMPARE(QFontInfo(title).family(), QStringLiteral("Libre Baskerville"));
        // The serif's title is 25 pixels and semi-bold, the fallback's 24 and bold, so size and
        // weight also tell which branch was taken.
        QCOMPARE(title.pixelSize(), 25);
        QCOMPARE(title.weight(), QFont::DemiBold);
        const QFont subtitle = Storybook::headerSubtitleFont();
        QCOMPARE(QFontInfo(subtitle).family(), QStringLiteral("Libre Baskerville"));
        QCOMPARE(subtitle.pixelSize(), 13);
        QCOMPARE(subtitle.weight(), QFont::Normal);
        const QFont italic = Storybook::namedFont(QStringLiteral("Baskerville-Italic"), 12, QFont());
        QVERIFY(QFontInfo(italic).italic());
        // The first size applies when the serif is there, the second when it is not. The same call
        // must give 16 in the next slot.
        QCOMPARE(Storybook::sectionFont(18, 16).pixelSize(), 18);
        // Names the serif does not have fall back as asked.
        const QFont fallback = Storybook::systemFont(9);
        QCOMPARE(Storybook::namedFont(QStringLiteral("Baskerville-Heavy"), 12, fallback), fallback);
        // An empty folder name registers nothing and reports 0.
        QCOMPARE(BundledFonts::registerFonts(QString()), 0);
    }

    void fallbackFontsWithoutTheSerif()
    {
        // Undoes the registrations of the slots before. Their ids were not kept, so a range well
        // above the number of fonts is swept; removing an id that does not exist merely returns
        // false.
        for (int id = 0; id < 64; ++id)
            QFontDatabase::removeApplicationFont(id);
        // If the family is still listed after the sweep, it comes from the system and the fallback
        // cannot be reached.
        if (QFontDatabase::families().contains(QStringLiteral("Libre Baskerville")))
            QSKIP("Libre Baskerville is installed on this machine");
        const QFont title = Storybook::headerTitleFont();
        QCOMPARE(title.pixelSize(), 24);
        QCOMPARE(title.weight(), QFont::Bold);
        QCOMPARE(Storybook::headerSubtitleFont().pixelSize(), 13);
        QCOMPARE(Storybook::headerSubtitleFont().weight(), QFont::Normal);
        QCOMPARE(Storybook::sectionFont(18, 16).pixelSize(), 16);
    }

    void headerWithoutIcon()
    {
        // With no art in the folder the header finds no icon, which is the case under test.
        QTemporaryDir empty;
        const QString subtitle = QStringLiteral("Shape how your explorer moves, rests, and dreams. ").repeated(4);
        std::unique_ptr<QWidget> header(
            storybookHeader(ArtFolder(empty.path()), QStringLiteral("ring-settings"), QStringLiteral("Tovik’s little control room"), subtitle));
        // The width is fixed before adjustSize(), since the height of a wrapped subtitle follows
        // from the width it is given.
        header->setFixedWidth(534);
        header->adjustSize();
        header->show();
        QVERIFY(QTest::qWaitForWindowExposed(header.get()));
        const QList<QLabel *> labels = header->findChildren<QLabel *>();
        QCOMPARE(labels.size(), 2);
        // The labels are told apart by their text, so the test does not rely on the order in which
        // the header creates them.
        QLabel *title = labels.at(0)->text() == subtitle ? labels.at(1) : labels.at(0);
        QLabel *sub = labels.at(0)->text() == subtitle ? labels.at(0) : labels.at(1);
        QCOMPARE(title->text(), QStringLiteral("Tovik’s little control room"));
        QVERIFY(!title->wordWrap());
        QVERIFY(sub->wordWrap());
        QCOMPARE(title->palette().color(QPalette::WindowText), Storybook::titleInk());
        QCOMPARE(sub->palette().color(QPalette::WindowText), Storybook::subtitleInk());
        // The empty icon slot keeps its 54 × 54 before the text, centred on the text column.
        QWidget *icon = header->childAt(10, header->height() / 2);
        // A child has to be found at this point, and the failed cast shows that it is the slot and
        // not one of the two text labels.
        QVERIFY(icon && !qobject_cast<QLabel *>(icon));
        QCOMPARE(icon->size(), QSize(54, 54));
        // 54 for the slot plus a gap of at least 12, so the text starts at x = 66 or further
        // right.
        QVERIFY(title->x() >= 54 + 12);
        // The text column runs from the top of the title to the bottom of the subtitle. Its middle
        // may differ from the slot's by 2 pixels to allow for rounding.
        const int column = (title->geometry().top() + sub->geometry().bottom()) / 2;
        QVERIFY(qAbs(icon->geometry().center().y() - column) <= 2);
        // The long subtitle wraps onto further lines; the title does not.
        QVERIFY(sub->height() >= 2 * sub->fontMetrics().lineSpacing());
        QVERIFY(title->height() < 2 * title->fontMetrics().lineSpacing());
    }

    void headerIconFromTheArtFolder()
    {
        std::unique_ptr<QWidget> header(storybookHeader(ArtFolder(QStringLiteral(TOVIK_SOURCE_RESOURCES)),
                                                        QStringLiteral("ring-notes"), QStringLiteral("T"),
                                                        QStringLiteral("S")));
        header->resize(400, 80);
        const QImage image = renderOf(*header, QSize(400, 80));
        // Something is drawn in the icon slot, nothing beside it on the left.
        int inked = 0;
        // A slot of 54 centred in a height of 80 begins at (80 - 54) / 2 = 13, so it covers rows
        // 13 to 66 and columns 0 to 53, 2916 pixels in all.
        for (int y = 13; y < 67; ++y)
            for (int x = 0; x < 54; ++x)
                inked += image.pixelColor(x, y) != QColor(Qt::magenta) && image.pixelColor(x, y).alpha() > 0;
        QVERIFY(inked > 200);
    }

    void windowKeepsItsLookOnADarkDesktop()
    {
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(30, 30, 30));
        dark.setColor(QPalette::WindowText, Qt::white);
        dark.setColor(QPalette::Base, QColor(20, 20, 20));
        dark.setColor(QPalette::Text, Qt::white);
        const QPalette before = QApplication::palette();
        // Set before any widget is built, so the fields below start with the desktop's dark
        // colours and the window has something to override.
        QApplication::setPalette(dark);

        auto *content = new StorybookCanvasView;
        auto *layout = new QVBoxLayout(content);
        // This field exists before the window does; the one called late joins after the window's
        // constructor has run. Both have to end up light.
        auto *early = new QLineEdit(content);
        layout->addWidget(early);
        RecordingWindowPlatform platform;
        ControlsWindow window(content, QStringLiteral("Tovik · Settings"), QSize(590, 700), platform);
        // A row built later, deep inside, as the step list does.
        auto *inner = new QWidget(content);
        layout->addWidget(inner);
        auto *late = new QLineEdit(inner);
        window.ensurePolished(); // as before it is first shown

        QCOMPARE(window.palette().color(QPalette::Window), Storybook::parchment());
        for (QLineEdit *field : {early, late}) {
            QVERIFY(field->palette().color(QPalette::Base).lightness() > 200);
            QVERIFY(field->palette().color(QPalette::Text).lightness() < 80);
            // Qt does not hand a widget's style down to its children, so each field must have been
            // given the window's style itself, however deep it sits.
            QCOMPARE(field->style(), window.style());
        }
        // A row rebuilt while the panel is on screen.
        window.show();
        auto *rebuilt = new QLineEdit(inner);
        // A child added to a parent already on screen stays hidden until it is shown, and this is
        // also when it gets polished.
        rebuilt->show();
        QCOMPARE(rebuilt->style(), window.style());
        QVERIFY(rebuilt->palette().color(QPalette::Base).lightness() > 200);
        // The rest of the application keeps the desktop's look.
        QLineEdit outside;
        QCOMPARE(outside.palette().color(QPalette::Base), QColor(20, 20, 20));
        // The palette belongs to the whole application, so it is put back for the slots that
        // follow.
        QApplication::setPalette(before);
    }

    void windowShape()
    {
        RecordingWindowPlatform platform;
        auto window = std::make_unique<ControlsWindow>(new StorybookCanvasView, QStringLiteral("Tovik · Showcase"), QSize(650, 440), platform);
        QCOMPARE(window->windowTitle(), QStringLiteral("Tovik · Showcase"));
        QCOMPARE(window->size(), QSize(650, 440));
        // Equal minimum and maximum sizes are what keep the user from resizing the panel.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        const Qt::WindowFlags flags = window->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!flags.testFlag(Qt::Tool)); // a taskbar entry: a minimised panel can be found again
        // Building the window must not bring it up; showing it is left to the caller.
        QVERIFY(window->isHidden());
    }

    // Return and Enter press the focused button of either panel, as Space does.
    void returnPressesAFocusedButton_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("button"); // its accessible name, else its title
        QTest::addColumn<int>("key");
        // Return and the keypad's Enter are different keys in Qt. Each is tried on five settings
        // buttons and two journal buttons, which makes 14 rows.
        for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
            const char *keyName = key == Qt::Key_Return ? "Return" : "Enter";
            for (const char *button : {"+ Add step", "Save", "Move step 2 up", "Move step 2 down", "Remove step 2"})
                QTest::addRow("%s on the settings' %s", keyName, button) << "settings" << button << key;
            for (const char *button : {"Add", "Delete task 1"})
                QTest::addRow("%s on the journal's %s", keyName, button) << "journal" << button << key;
        }
    }
    void returnPressesAFocusedButton()
    {
        QFETCH(QString, panel);
        QFETCH(QString, button);
        QFETCH(int, key);
        // Declared ahead of the controllers and so destroyed after them: the folder still exists
        // while the journal is being torn down.
        QTemporaryDir dir;
        std::unique_ptr<ControlsController> settings;
        std::unique_ptr<NotesTodoController> journal;
        QWidget *content = nullptr;
        if (panel == QLatin1String("settings")) {
            // Default settings are enough here: the rows about step 2 rely on them showing a
            // second step, as the test adds none.
            settings = std::make_unique<ControlsController>(Settings(), Moves::allCases(), nullptr, ArtFolder());
            content = settings->makeView();
        } else {
            journal = std::make_unique<NotesTodoController>(dir.filePath(QStringLiteral("notes-todo.json")), nullptr,
                                                            ArtFolder());
            content = journal->makeView();
        }
        RecordingWindowPlatform platform;
        ControlsWindow window(content, QStringLiteral("Tovik"), QSize(600, 700), platform);
        window.show();
        window.activateWindow();
        // Keyboard focus is granted only in the active window, so without this wait the focus
        // check below could fail.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // "Delete task 1" needs a task to delete. addTodo() takes no argument, so the text goes
        // into the entry field first.
        if (journal) {
            window.findChild<QTabWidget *>()->setCurrentIndex(1);
            for (QLineEdit *entry : window.findChildren<QLineEdit *>())
                if (entry->accessibleName() == QLatin1String("New task"))
                    entry->setText(QStringLiteral("one"));
            journal->addTodo();
        }
        // Looks the button up afresh on each call, because rows may be built between two tries.
        // Hidden buttons are passed over, such as those on the tab not in front.
        const auto find = [&]() -> QPushButton * {
            for (QPushButton *b : window.findChildren<QPushButton *>())
                if (b->isVisible() && (heardName(b) == button || b->text() == button))
                    return b;
            return nullptr;
        };
        QTRY_VERIFY(find()); // a new row shows once the event loop runs
        QPushButton *target = find();
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        QSignalSpy clicked(target, &QAbstractButton::clicked);
        QTest::keyClick(target, Qt::Key(key));
        // Exactly one click, so a key handled twice fails as well as a key ignored. From here on
        // the spy is read and not the button, which a Remove or Delete press may take away with
        // its row.
        QCOMPARE(clicked.count(), 1);
        // Waits for the pending save before the temporary folder is deleted at the end of the
        // slot.
        if (journal)
            QVERIFY(journal->waitForSaved(10000));
    }

    void closingOnlyHides_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // Key 0 stands for closing the window directly instead of through the keyboard.
        QTest::newRow("close button") << 0 << 0;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+W") << int(Qt::Key_W) << int(Qt::ControlModifier);
    }
    void closingOnlyHides()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        auto *content = new StorybookCanvasView;
        auto *field = new QLineEdit(content);
        field->setText(QStringLiteral("kept"));
        RecordingWindowPlatform platform;
        auto window = std::make_unique<ControlsWindow>(content, QStringLiteral("Tovik · Settings"), QSize(590, 700), platform);
        bool destroyed = false;
        // The window is held by a unique_ptr, which would not notice the object deleting itself,
        // so its destroyed signal is watched instead.
        connect(window.get(), &QObject::destroyed, this, [&destroyed] { destroyed = true; });
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // internalWinId() returns the current native handle without creating one, unlike winId().
        // It is read once the window is exposed, when the handle exists.
        const WId native = window->internalWinId();
        if (key == 0)
            window->close();
        else
            QTest::keyClick(window.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Delivers any deleteLater() the close may have queued. Without this a window about to
        // delete itself would still look alive in the checks below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!destroyed);
        QVERIFY(!window->isVisible());
        QCOMPARE(field->text(), QStringLiteral("kept"));
        window->show();
        QVERIFY(window->isVisible());
        // Changing window flags makes Qt build a new native window under another id, so an equal
        // id shows that hiding and showing again did not do so.
        QCOMPARE(window->internalWinId(), native); // the same native window, hints and all
    }

    // Every widget a panel shows, pop-ups, menus and tooltips included, keeps the light look
    // when the desktop's theme is dark.
    void panelsKeepTheirLookOnADarkDesktop_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::newRow("settings") << "settings";
        QTest::newRow("journal with tasks") << "journal";
        QTest::newRow("showcase") << "showcase";
    }
    void panelsKeepTheirLookOnADarkDesktop()
    {
        QFETCH(QString, panel);
        // Comes first so that everything after it is built on dark palettes and destroyed before
        // the old ones return.
        DarkDesktop dark;
        QTemporaryDir dir;
        std::unique_ptr<ControlsController> settings;
        std::unique_ptr<NotesTodoController> journal;
        std::unique_ptr<ShowcaseController> showcase;
        QWidget *content = nullptr;
        if (panel == QLatin1String("settings")) {
            settings = std::make_unique<ControlsController>(Settings(), Moves::allCases(), nullptr, ArtFolder());
            content = settings->makeView();
        } else if (panel == QLatin1String("journal")) {
            journal = std::make_unique<NotesTodoController>(dir.filePath(QStringLiteral("notes-todo.json")), nullptr,
                                                            ArtFolder());
            content = journal->makeView();
        } else {
            // The function passed in opens nothing: it returns true and never calls its callback,
            // so the test starts no browser.
            showcase = std::make_unique<ShowcaseController>(QStringLiteral("https://a.example"),
                                                            QStringLiteral("https://b.example"), ArtFolder(dir.path()),
                                                            [](const QUrl &, const std::function<void(bool)> &) { return true; });
            content = showcase->makeView();
        }
        RecordingWindowPlatform platform;
        ControlsWindow window(content, QStringLiteral("Tovik"), QSize(650, 700), platform);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (journal) {
            // Task rows come after the panel is built, as the user adds them.
            window.findChild<QTabWidget *>()->setCurrentIndex(1);
            for (const char *task : {"Water the plants", "Call Ada"}) {
                for (QLineEdit *entry : window.findChildren<QLineEdit *>())
                    if (entry->accessibleName() == QLatin1String("New task"))
                        entry->setText(QString::fromUtf8(task));
                journal->addTodo();
            }
            // The second task's row appearing means both were added. It is polled because rows
            // show up after the event loop has run.
            const auto secondRowShows = [&window] {
                for (QLineEdit *row : window.findChildren<QLineEdit *>())
                    if (heardName(row) == QLatin1String("Task 2") && row->isVisible())
                        return true;
                return false;
            };
            QTRY_VERIFY(secondRowShows());
        }

        // All offending widgets are gathered before the check, so a single run names every one of
        // them.
        QStringList darkWidgets;
        for (QWidget *widget : window.findChildren<QWidget *>())
            if (const QString why = darkColoursOf(widget); !why.isEmpty())
                darkWidgets << why;
        QVERIFY2(darkWidgets.isEmpty(), qPrintable(darkWidgets.join(QStringLiteral("; "))));
        // Palettes tell what a widget should use, pixels what it really paints. A style that
        // ignores the palette passes the loop above and is caught here.
        QVERIFY(meanLightness(&window) > 170);

        if (settings) {
            auto *box = window.findChild<QComboBox *>();
            QVERIFY(box);
            box->showPopup();
            // The list opens in a top-level window of its own, so rendering the panel does not
            // include it and it is checked apart.
            QWidget *list = box->view()->window();
            QTRY_VERIFY(list->isVisible());
            QCOMPARE(darkColoursOf(list), QString());
            QCOMPARE(darkColoursOf(box->view()), QString());
            QVERIFY2(meanLightness(list) > 170, "the pop-up list is dark");
            box->hidePopup();
        }
        if (journal) {
            window.findChild<QTabWidget *>()->setCurrentIndex(0);
            auto *note = window.findChild<QPlainTextEdit *>();
            QVERIFY(note);
            QTRY_VERIFY(note->isVisible());
            const QPoint at(20, 20);
            QContextMenuEvent press(QContextMenuEvent::Mouse, at, note->viewport()->mapToGlobal(at));
            // A text edit is a scroll area whose viewport receives the mouse events, so the event
            // goes there. The global position says where the menu is to open.
            QApplication::sendEvent(note->viewport(), &press);
            QWidget *menu = nullptr;
            // The assignment inside the condition keeps the window found by the last try; the
            // inner parentheses mark it as intended.
            QTRY_VERIFY((menu = openPopup(Qt::Popup)));
            QVERIFY(qobject_cast<QMenu *>(menu));
            QCOMPARE(darkColoursOf(menu), QString());
            QVERIFY2(meanLightness(menu) > 170, "the note's menu is dark");
            // Closed before the tooltip is looked for, so that no menu is left open over the
            // panel.
            menu->close();
        }
        // A tooltip of one of the panel's widgets.
        auto *target = window.findChild<QPushButton *>();
        // A panel without a push button uses its whole content as the anchor, so the tooltip is
        // tested on every row.
        QWidget *anchor = target ? static_cast<QWidget *>(target) : content;
        QToolTip::showText(anchor->mapToGlobal(QPoint(4, 4)), QStringLiteral("A tip"), anchor);
        QWidget *tip = nullptr;
        QTRY_VERIFY((tip = openPopup(Qt::ToolTip)));
        QCOMPARE(darkColoursOf(tip), QString());
        QVERIFY2(meanLightness(tip) > 170, "the tooltip is dark");
        QToolTip::hideText();
        if (journal)
            QVERIFY(journal->waitForSaved(10000));
    }

    // What shows where a control is stands out from the page: at least 3:1.
    void controlsStandOutFromThePage()
    {
        auto *content = new StorybookCanvasView;
        auto *layout = new QVBoxLayout(content);
        layout->setContentsMargins(40, 40, 40, 40);
        auto *box = new OpenCheckBox(QStringLiteral("Loop"), content);
        auto *bar = new OpenScrollBar(Qt::Vertical, content);
        // With a range of 100 and a page step of 20 the handle takes about 20 / 120, a sixth, of
        // the groove. At value 0 it sits at the top and leaves bare groove below to sample.
        bar->setRange(0, 100);
        bar->setPageStep(20);
        bar->setFixedHeight(200);
        layout->addWidget(box);
        layout->addWidget(bar);
        layout->addStretch();
        RecordingWindowPlatform platform;
        ControlsWindow window(content, QStringLiteral("Tovik"), QSize(300, 400), platform);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Everything below is measured on this one picture, so the contrast is that of the pixels
        // drawn and not of the palette's colours.
        const QImage page = window.grab().toImage();
        const auto at = [&](QPoint p) { return page.pixelColor(p); };

        // The unticked box's border, darkest along its middle row, against the page beside it.
        const QStyleOptionButton boxOption = box->option();
        // The style answers in the check box's own coordinates, and the picture is in the
        // window's, hence the shift by mapTo().
        const QRect indicator = box->style()
                                    ->subElementRect(QStyle::SE_CheckBoxIndicator, &boxOption, box)
                                    .translated(box->mapTo(&window, QPoint()));
        // Starts from white and keeps the darkest pixel from just outside the box to its centre. A
        // smoothed border spreads over several columns, and a fixed one might hit a paler edge.
        QColor border = Qt::white;
        for (int x = indicator.left() - 1; x <= indicator.center().x(); ++x)
            if (Contrast::luminance(at(QPoint(x, indicator.center().y()))) < Contrast::luminance(border))
                border = at(QPoint(x, indicator.center().y()));
        // Four pixels left of the box is bare page; the layout's margin of 40 leaves room for it.
        const QColor beside = at(QPoint(indicator.left() - 4, indicator.center().y()));
        QVERIFY2(Contrast::ratio(border, beside) >= 3.0,
                 qPrintable(QStringLiteral("check box border %1 on %2: %3:1")
                                .arg(border.name(), beside.name())
                                .arg(Contrast::ratio(border, beside), 0, 'f', 2)));

        // The handle against its groove and against the page.
        const QStyleOptionSlider barOption = bar->option();
        const QPoint origin = bar->mapTo(&window, QPoint());
        const auto part = [&](QStyle::SubControl which) {
            return bar->style()->subControlRect(QStyle::CC_ScrollBar, &barOption, which, bar).translated(origin);
        };
        const QRect handle = part(QStyle::SC_ScrollBarSlider);
        const QRect groove = part(QStyle::SC_ScrollBarGroove);
        // Makes sure there is groove left below the handle. If the handle ended at 33 and the
        // groove at 199, the track would be sampled at y = 116, well clear of both ends.
        QVERIFY(handle.bottom() + 20 < groove.bottom());
        const QColor knob = at(handle.center());
        const QColor track = at(QPoint(groove.center().x(), (handle.bottom() + groove.bottom()) / 2));
        const QColor paper = at(QPoint(groove.left() - 4, handle.center().y()));
        // The handle must reach 3:1 against the groove and the page separately, as either one can
        // be what lies next to it.
        for (const QColor &ground : {track, paper}) {
            const double ratio = Contrast::ratio(knob, ground);
            QVERIFY2(ratio >= 3.0, qPrintable(QStringLiteral("scroll-bar handle %1 on %2: %3:1")
                                                  .arg(knob.name(), ground.name())
                                                  .arg(ratio, 0, 'f', 2)));
        }
    }
};

// Supplies main() with a QApplication, which the widgets need. The include after it brings in the
// meta-object code for a Q_OBJECT class defined in a source file.
QTEST_MAIN(TestPanels)
#include "tst_panels.moc"
