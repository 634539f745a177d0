#include "ui/journal/notestodocontroller.h"
#include "core/journal/journalsaver.h"
#include "ui/panels/controlswindow.h"
#include "core/files/freedmemory.h"
#include "ui/ringmenu/ringmenuwindow.h"
#include "support/petfixture.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// AddressSanitizer keeps freed memory in quarantine, so resident memory grows there whether
// or not anything leaks; its leak checker covers that build instead.
#if defined(__SANITIZE_ADDRESS__)
#define TOVIK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOVIK_UNDER_ASAN 1
#endif
#endif

namespace {

// Resident memory of this process in bytes.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

// The offscreen display warns on every raise and window mask; thousands of those would use up
// the test's warning budget and hide the memory figure.
QtMessageHandler g_previousHandler = nullptr;
void dropOffscreenNotices(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    g_previousHandler(type, context, message);
}

void flushDeletes()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// A day of use in fast motion: a tick for every second of it, and the menu, the panels and
// the journal used far more often than anyone would; memory stays flat once warm.
class SimulatedDayTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { g_previousHandler = qInstallMessageHandler(dropOffscreenNotices); }

    void aDayKeepsMemoryFlat()
    {
        FreedMemory::mapLargeBlocksApart(); // as the program does at start-up
        PetFixture pet;
        // Ten thousand synced saves cost minutes on a disk and nothing in memory, where the
        // journal goes when the machine has a memory file system.
        QTemporaryDir inMemory(QStringLiteral("/dev/shm/tovik-day-XXXXXX"));
        if (inMemory.isValid())
            pet.env.dataFolderOverride = inMemory.path();
        constexpr int kSlices = 20;           // the day in parts; the first two warm up
        constexpr int kTicks = 86400 / kSlices;
        constexpr int kMenus = 10000 / kSlices;
        constexpr int kPanels = 1000 / kSlices;
        constexpr int kEdits = 10000 / kSlices;
        int menus = 0, panels = 0, edits = 0, ticks = 0;
        qint64 warm = 0;
        QPlainTextEdit *editor = nullptr;

        for (int slice = 0; slice < kSlices; ++slice) {
            for (int i = 0; i < kTicks; ++i, ++ticks)
                pet.controller.tick();
            for (int i = 0; i < kMenus; ++i, ++menus) {
                pet.controller.toggleRingMenu();
                QVERIFY(pet.controller.ringMenuWindow());
                pet.controller.toggleRingMenu();
                QVERIFY(!pet.controller.ringMenuWindow());
                flushDeletes();
            }
            for (int i = 0; i < kPanels; ++i, ++panels) {
                pet.controller.toggleRingMenu();
                pet.controller.openControls();
                flushDeletes();
                QVERIFY(!pet.controller.ringMenuWindow());
                pet.controller.controlsWindow()->close();
                pet.controller.toggleRingMenu();
                pet.controller.openNotesTodo();
                pet.controller.notesTodoWindow()->close();
                pet.controller.toggleRingMenu();
                pet.controller.openShowcase();
                pet.controller.showcaseWindow()->close();
                flushDeletes();
            }
            if (!editor) {
                pet.controller.openNotesTodo();
                editor = pet.controller.notesTodoWindow()->findChild<QPlainTextEdit *>();
                QVERIFY(editor);
            }
            for (int i = 0; i < kEdits; ++i, ++edits) {
                // The note grows and shrinks, as it does while someone types and deletes.
                editor->setPlainText(QStringLiteral("Edit %1 of the day. ").arg(edits).repeated(1 + edits % 50));
                flushDeletes();
            }
            QVERIFY(pet.controller.notesTodoController()->waitForSaved(10000));
            QCOMPARE(pet.controller.notesTodoController()->saver().status(), QStringLiteral("Saved locally"));
            if (slice == 1)
                warm = residentBytes();
        }
        const qint64 end = residentBytes();
        QCOMPARE(ticks, 86400);
        QCOMPARE(menus, 10000);
        QCOMPARE(panels, 1000);
        QCOMPARE(edits, 10000);
        QCOMPARE(pet.env.beeps, 0);
        QVERIFY(warm > 0 && end > 0);
        const double growthMiB = double(end - warm) / (1024.0 * 1024.0);
        qInfo("resident memory after warm-up %.1f MiB, at the end of the day %.1f MiB, growth %.2f MiB",
              double(warm) / (1024.0 * 1024.0), double(end) / (1024.0 * 1024.0), growthMiB);
#ifdef TOVIK_UNDER_ASAN
        qInfo("AddressSanitizer build: the growth above includes its quarantine and is not checked");
#else
        QVERIFY2(growthMiB < 1.0, qPrintable(QStringLiteral("grew by %1 MiB").arg(growthMiB)));
#endif
    }
};

QTEST_MAIN(SimulatedDayTest)
#include "tst_simulatedday.moc"
