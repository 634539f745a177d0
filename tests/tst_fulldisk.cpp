#include "core/settings/settingsdocument.h"
#include "ui/journal/notestodocontroller.h"
#include "core/journal/journalsaver.h"
#include "core/journal/notestododocument.h"
#include "ui/settings/controlscontroller.h"
#include "support/petfixture.h"

#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <memory>

namespace {

enum class Trouble { FullDisk, ReadOnlyFolder };

// A small disk of its own for the data folder: a tmpfs mounted in a private mount namespace
// (so nothing outside this process sees it) when the process may mount; otherwise a plain
// folder, filled up through the file size limit and made read-only through its mode.
class SmallDisk {
public:
    /// Whether this process could get a private mount namespace.
    static bool canMount()
    {
        static const bool ok = ::unshare(CLONE_NEWNS) == 0
                               && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        return ok;
    }

    SmallDisk()
    {
        m_path = m_dir.filePath(QStringLiteral("disk"));
        QDir().mkpath(m_path);
        m_mounted = canMount()
                    && ::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", 0, "size=256k") == 0;
    }
    ~SmallDisk()
    {
        giveBack();
        if (m_mounted)
            ::umount(QFile::encodeName(m_path).constData());
    }

    const QString &path() const { return m_path; }
    bool mounted() const { return m_mounted; }

    /// Whether `trouble` can be brought about here (a read-only folder needs a mount as root).
    bool canCause(Trouble trouble) const { return trouble == Trouble::FullDisk || m_mounted || ::geteuid() != 0; }

    /// Fills the disk, or makes the folder read-only.
    bool cause(Trouble trouble)
    {
        m_trouble = trouble;
        if (trouble == Trouble::ReadOnlyFolder) {
            if (m_mounted)
                return ::mount(nullptr, QFile::encodeName(m_path).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
            return setFoldersWritable(false);
        }
        if (!m_mounted) {
            // No tmpfs: any write past the first bytes of a file fails as on a full disk.
            std::signal(SIGXFSZ, SIG_IGN);
            ::getrlimit(RLIMIT_FSIZE, &m_limit);
            rlimit tiny = m_limit;
            tiny.rlim_cur = 16;
            return ::setrlimit(RLIMIT_FSIZE, &tiny) == 0;
        }
        const int fd = ::open(QFile::encodeName(fillerPath()).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'x');
        qint64 filled = 0;
        for (ssize_t n; (n = ::write(fd, block.constData(), size_t(block.size()))) > 0;)
            filled += n;
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full && filled > 0;
    }

    /// Frees the space again, or makes the folder writable again.
    void giveBack()
    {
        if (!m_trouble)
            return;
        if (*m_trouble == Trouble::ReadOnlyFolder) {
            if (m_mounted)
                ::mount(nullptr, QFile::encodeName(m_path).constData(), nullptr, MS_REMOUNT, nullptr);
            else
                setFoldersWritable(true);
        } else if (m_mounted) {
            QFile::remove(fillerPath());
        } else {
            ::setrlimit(RLIMIT_FSIZE, &m_limit);
        }
        m_trouble.reset();
    }

    /// The folder's entries other than the filler.
    QStringList entries(const QString &folder) const
    {
        QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        names.removeAll(QStringLiteral("filler"));
        return names;
    }

private:
    QString fillerPath() const { return m_path + QStringLiteral("/filler"); }

    // The disk's folder and every folder in it, as a read-only mount would make them.
    bool setFoldersWritable(bool writable) const
    {
        const auto mode = QFileDevice::ReadOwner | QFileDevice::ExeOwner | (writable ? QFileDevice::WriteOwner : QFileDevice::Permissions());
        QStringList folders{m_path};
        QDirIterator it(m_path, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            folders.append(it.next());
        bool ok = true;
        for (const QString &folder : folders)
            ok = QFile::setPermissions(folder, mode) && ok;
        return ok;
    }

    QTemporaryDir m_dir;
    QString m_path;
    bool m_mounted = false;
    std::optional<Trouble> m_trouble;
    rlimit m_limit{};
};

// Ample time for the journal's background write; only a fault comes near it.
constexpr int kWaitMs = 10000;

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

Q_DECLARE_METATYPE(Trouble)

// Saving when the disk is full or the folder cannot be written: the failure is told, the
// data stays in memory, the file on disk stays as it was, and saving works again later.
class FullDiskTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The tmpfs is what the issue asks for; without it the fallbacks still run.
        qInfo("%s", SmallDisk::canMount() ? "a private tmpfs for each case" : "no mounting here: file size limit and folder mode");
    }

    void settingsKeptInMemory_data()
    {
        QTest::addColumn<Trouble>("trouble");
        QTest::newRow("full disk") << Trouble::FullDisk;
        QTest::newRow("read-only folder") << Trouble::ReadOnlyFolder;
    }

    void settingsKeptInMemory()
    {
        QFETCH(Trouble, trouble);
        SmallDisk disk;
        if (!disk.canCause(trouble))
            QSKIP("a read-only folder needs a mount when running as root");
        PetFixture pet;
        pet.env.dataFolderOverride = disk.path();
        const QString file = pet.controller.settingsURL();
        const QString folder = QFileInfo(file).absolutePath();

        Settings before = pet.controller.settings();
        before.sitAfter = 11;
        before.steps = QList<Step>(40, Step{Move::Think, 7}); // long enough to need more than a block
        pet.controller.setSettings(before);
        pet.controller.saveSettings();
        QVERIFY(pet.controller.waitForSettingsSaved(kWaitMs));
        QCOMPARE(pet.env.beeps, 0);
        const QByteArray previous = readAll(file);
        QVERIFY(SettingsDocument::read(previous).has_value());

        QVERIFY(disk.cause(trouble));
        Settings after = before;
        after.sitAfter = 22;
        after.steps = QList<Step>(60, Step{Move::Walk, 9});
        pet.controller.setSettings(after);
        pet.controller.saveSettings();
        QVERIFY(pet.controller.waitForSettingsSaved(kWaitMs));
        QCOMPARE(pet.env.beeps, 1);
        QCOMPARE(pet.controller.settings().sitAfter, 22); // kept in memory
        QCOMPARE(readAll(file), previous);               // the previous file, whole
        QCOMPARE(disk.entries(folder), QStringList{QStringLiteral("settings.json")});

        disk.giveBack();
        pet.controller.saveSettings();
        QVERIFY(pet.controller.waitForSettingsSaved(kWaitMs));
        QCOMPARE(pet.env.beeps, 1);
        const std::optional<Settings> saved = SettingsDocument::read(readAll(file));
        QVERIFY(saved.has_value());
        QCOMPARE(saved->sitAfter, 22);
        QCOMPARE(saved->steps.size(), 60);
    }

    // The settings panel says so, keeps what was entered, and the owl runs with it meanwhile.
    void settingsPanelCouldNotSave_data()
    {
        settingsKeptInMemory_data();
    }

    void settingsPanelCouldNotSave()
    {
        QFETCH(Trouble, trouble);
        SmallDisk disk;
        if (!disk.canCause(trouble))
            QSKIP("a read-only folder needs a mount when running as root");
        PetFixture pet;
        pet.env.dataFolderOverride = disk.path();
        const QString file = pet.controller.settingsURL();
        const QString folder = QFileInfo(file).absolutePath();
        pet.controller.openControls();
        ControlsController *panel = pet.controller.controlsController();
        panel->sitField()->setText(QStringLiteral("11"));
        panel->save();
        QVERIFY(pet.controller.waitForSettingsSaved(kWaitMs));
        QCOMPARE(panel->status()->text(), QStringLiteral("Saved"));
        const QByteArray previous = readAll(file);
        QCOMPARE(SettingsDocument::read(previous).value_or(Settings()).sitAfter, 11);

        QVERIFY(disk.cause(trouble));
        panel->sitField()->setText(QStringLiteral("22"));
        panel->sleepField()->setText(QStringLiteral("soon"));
        for (int i = 0; i < 60; ++i) // long enough to need more than a block
            panel->addStep();
        panel->save();
        QVERIFY(pet.controller.waitForSettingsSaved(kWaitMs));
        QCOMPARE(panel->status()->text(), QStringLiteral("Could not save"));
        QCOMPARE(pet.env.beeps, 1);
        QCOMPARE(readAll(file), previous); // the previous file, whole
        QCOMPARE(disk.entries(folder), QStringList{QStringLiteral("settings.json")});
        QCOMPARE(panel->sitField()->text(), QStringLiteral("22")); // what was entered stays
        QCOMPARE(panel->sleepField()->text(), QStringLiteral("soon"));
        QCOMPARE(panel->rows().size(), 64);
        QCOMPARE(pet.controller.settings().sitAfter, 22); // and the owl uses it

        disk.giveBack();
        panel->save();
        QVERIFY(pet.controller.waitForSettingsSaved(kWaitMs));
        QCOMPARE(panel->status()->text(), QStringLiteral("Saved"));
        const std::optional<Settings> saved = SettingsDocument::read(readAll(file));
        QVERIFY(saved.has_value());
        QCOMPARE(saved->sitAfter, 22);
        QCOMPARE(saved->steps.size(), 64);
    }

    void notesCouldNotSave_data()
    {
        settingsKeptInMemory_data();
    }

    void notesCouldNotSave()
    {
        QFETCH(Trouble, trouble);
        SmallDisk disk;
        if (!disk.canCause(trouble))
            QSKIP("a read-only folder needs a mount when running as root");
        const QString folder = disk.path() + QStringLiteral("/Tovik");
        const QString file = folder + QStringLiteral("/notes-todo.json");
        int beeps = 0;
        NotesTodoController journal(file, [&beeps] { ++beeps; }, ArtFolder());
        std::unique_ptr<QWidget> view(journal.makeView());
        auto *editor = view->findChild<QPlainTextEdit *>();
        QVERIFY(editor);

        editor->setPlainText(QStringLiteral("Every word of yesterday. ").repeated(400));
        QVERIFY(journal.waitForSaved(kWaitMs));
        QCOMPARE(journal.saver().status(), QStringLiteral("Saved locally"));
        const QByteArray previous = readAll(file);
        QVERIFY(NotesTodoDocument::read(previous).has_value());

        QVERIFY(disk.cause(trouble));
        const QString today = QStringLiteral("And all of today. ").repeated(900);
        editor->setPlainText(today);
        QVERIFY(journal.waitForSaved(kWaitMs));
        QCOMPARE(journal.saver().status(), QStringLiteral("Could not save"));
        QCOMPARE(beeps, 1);
        QCOMPARE(journal.data().note, today); // still there to be saved
        QCOMPARE(readAll(file), previous);
        // Beside the journal, only the writers' lock that the first save made.
        QCOMPARE(disk.entries(folder),
                 (QStringList{QStringLiteral(".notes-todo.json.tovik-lock"), QStringLiteral("notes-todo.json")}));
        for (int key = 0; key < 3; ++key) { // typing on: one bell for the whole run of failures
            editor->appendPlainText(QStringLiteral("still typing"));
            QVERIFY(journal.waitForSaved(kWaitMs));
        }
        QCOMPARE(journal.saver().status(), QStringLiteral("Could not save"));
        QCOMPARE(beeps, 1);
        QCOMPARE(readAll(file), previous);

        disk.giveBack();
        editor->appendPlainText(QStringLiteral("More."));
        QVERIFY(journal.waitForSaved(kWaitMs));
        QCOMPARE(journal.saver().status(), QStringLiteral("Saved locally"));
        QCOMPARE(beeps, 1);
        const std::optional<NotesTodoData> saved = NotesTodoDocument::read(readAll(file));
        QVERIFY(saved.has_value());
        QCOMPARE(saved->note, journal.data().note);
        QVERIFY(saved->note.startsWith(today));
    }
};

QTEST_MAIN(FullDiskTest)
#include "tst_fulldisk.moc"
