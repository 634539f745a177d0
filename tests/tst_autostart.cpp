/*
 * Checks the desktop entry that Autostart writes to start a program at login, from the escaping of
 * a single value up to a real launch. The escaping tests compare the Exec text with a table and
 * also decode it again with readBack(), so a wrong table row cannot hide a broken command. The
 * file tests write entries into temporary folders and inspect, launch or validate them. Those that
 * need gio or desktop-file-validate skip themselves when the tool is not installed.
 */
#include "core/session/autostart.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Undoes the Exec escaping the way a desktop-entry reader does: string escapes first,
// then the splitting into arguments with their double quotes, then %% in each.
QStringList readBack(const QString &value)
{
    // Two layers of escaping are removed in turn. For /opt/a\b/tovik the value holds four
    // backslashes: this pass leaves two, and the quoted branch below leaves one.
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is kept as it is.
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value[++i];
            unescaped += next == QLatin1Char('n')   ? QChar(u'\n')
                         : next == QLatin1Char('t') ? QChar(u'\t')
                         : next == QLatin1Char('r') ? QChar(u'\r')
                         : next == QLatin1Char('s') ? QChar(u' ')
                                                    : next;
        } else {
            unescaped += value[i];
        }
    }
    QStringList arguments;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        if (unescaped[i] == QLatin1Char(' '))
            continue;
        QString argument;
        if (unescaped[i] == QLatin1Char('"')) {
            // The loop stops on the closing quote, and the outer loop's increment then steps over
            // it. The bare-word loop below ends on its space in the same way.
            for (++i; i < unescaped.size() && unescaped[i] != QLatin1Char('"'); ++i) {
                if (unescaped[i] == QLatin1Char('\\'))
                    ++i;
                argument += unescaped[i];
            }
        } else {
            for (; i < unescaped.size() && unescaped[i] != QLatin1Char(' '); ++i)
                argument += unescaped[i];
        }
        // Done last and for each argument, so that 100%% becomes 100% after quotes and backslashes
        // are gone.
        arguments << argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
    }
    return arguments;
}

// Once both layers are undone this reads as three arguments: /bin/sh, -c and exec "$0". The shell
// takes the argument after its script as $0, so the program's path follows as data and is not
// parsed as shell code. The inner quotes keep a path with spaces in one piece, and exec replaces
// the shell with the program.
const QString kViaShell = QStringLiteral("/bin/sh -c \"exec \\\\\"\\\\$0\\\\\"\" ");

} // namespace

class TestAutostart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void execValue_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("want");
        QTest::newRow("plain path") << "/usr/bin/tovik" << "/usr/bin/tovik";
        QTest::newRow("space") << "/opt/my apps/tovik" << "\"/opt/my apps/tovik\"";
        // Inside the quotes a double quote needs a backslash, and that backslash is itself doubled
        // for the string layer, so two stand in the file.
        QTest::newRow("double quote") << "/opt/a\"b/tovik" << "\"/opt/a\\\\\"b/tovik\"";
        QTest::newRow("dollar and backtick") << "/opt/$x`y`/tovik" << "\"/opt/\\\\$x\\\\`y\\\\`/tovik\"";
        QTest::newRow("backslash") << "/opt/a\\b/tovik" << "\"/opt/a\\\\\\\\b/tovik\"";
        // GLib looks for the first word before undoing %%: a path with % goes through the shell.
        QTest::newRow("percent") << "/opt/100%/tovik" << kViaShell + "/opt/100%%/tovik";
        QTest::newRow("percent and space") << "/opt/100 %/tovik" << kViaShell + "\"/opt/100 %%/tovik\"";
        // A single quote, like the tilde and hash below, needs the surrounding double quotes but
        // no backslash.
        QTest::newRow("single quote") << "/home/o'neil/tovik" << "\"/home/o'neil/tovik\"";
        QTest::newRow("tilde and hash") << "/opt/~#/tovik" << "\"/opt/~#/tovik\"";
    }
    void execValue()
    {
        QFETCH(QString, program);
        const QString value = Autostart::execValue(program);
        QTEST(value, "want");
        // With a percent sign the path comes back as the fourth argument, the shell's $0;
        // otherwise it is the whole command.
        const QStringList arguments = program.contains(QLatin1Char('%'))
                                          ? QStringList{"/bin/sh", "-c", "exec \"$0\"", program}
                                          : QStringList{program};
        QCOMPARE(readBack(value), arguments);
    }

    void entryPathFollowsXdgConfigHome()
    {
        // The test environment points XDG_CONFIG_HOME into the build tree.
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        // Without the variable the expected path below would be relative to the working folder and
        // prove nothing.
        QVERIFY(!config.isEmpty());
        QCOMPARE(Autostart::folder(), QDir(config).filePath(QStringLiteral("autostart")));
        QCOMPARE(Autostart::entryPath(QStringLiteral("/x/autostart"), QStringLiteral("org.example.Tovik")),
                 QStringLiteral("/x/autostart/org.example.Tovik.desktop"));
    }

    void enableThenDisable()
    {
        QTemporaryDir dir;
        // The autostart folder does not exist yet, so enable() has to create it.
        const QString path = Autostart::entryPath(dir.filePath(QStringLiteral("autostart")), QStringLiteral("a.b.C"));
        QVERIFY(Autostart::enable(path, QStringLiteral("/opt/my apps/tovik"), QStringLiteral("a.b.C")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.startsWith(QLatin1String("[Desktop Entry]\n")));
        QVERIFY(text.contains(QLatin1String("\nExec=\"/opt/my apps/tovik\"\n")));
        // TryExec is a plain path and not a command line, so the space stands without the quotes
        // that Exec needs.
        QVERIFY(text.contains(QLatin1String("\nTryExec=/opt/my apps/tovik\n")));
        QVERIFY(text.contains(QLatin1String("\nIcon=a.b.C\n")));
        file.close();
        QVERIFY(Autostart::disable(path));
        QVERIFY(!QFile::exists(path));
        QVERIFY(Autostart::disable(path)); // nothing there is no error
    }

    // What a GLib-based session (GNOME and others) does with the entry at login: it starts
    // exactly the program the entry was written for, whatever its path holds.
    void glibStartsTheProgram_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << "bin";
        QTest::newRow("space") << "my apps";
        QTest::newRow("percent") << "100%";
        // %f and %u are field codes that a launcher replaces with a file or URL; here they must
        // arrive as plain text.
        QTest::newRow("percent and field code") << "%f %u";
        // Without a percent sign this path is quoted directly in Exec. The next row adds one and
        // so sends the same awkward characters through the shell form.
        QTest::newRow("quotes, dollar, backtick, backslash") << "it's \"$HOME\" `owl`\\dir";
        QTest::newRow("all at once") << "it's a \"$HOME\" 100% `owl`\\dir";
    }
    void glibStartsTheProgram()
    {
        const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
        if (gio.isEmpty())
            QSKIP("gio is not installed (libglib2.0-bin)");
        QFETCH(QString, folder);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(folder));
        const QString program = QDir(dir.filePath(folder)).filePath(QStringLiteral("tovik"));
        const QString marker = dir.filePath(QStringLiteral("started"));
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script records the path it was started by. printf '%s' keeps percent signs and
        // backslashes in it from being interpreted, and the marker lies outside the awkward
        // folder, so that name never enters the script's text.
        script.write("#!/bin/sh\nprintf '%s' \"$0\" >'" + QFile::encodeName(marker) + "'\n");
        // Closing flushes the text, and a system may refuse to execute a file still open for
        // writing.
        script.close();
        QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
        const QString entry = Autostart::entryPath(dir.path(), QStringLiteral("org.example.Tovik"));
        QVERIFY(Autostart::enable(entry, program, QStringLiteral("org.example.Tovik")));

        QProcess launch;
        launch.setProcessChannelMode(QProcess::MergedChannels);
        launch.start(gio, {QStringLiteral("launch"), entry});
        QVERIFY(launch.waitForFinished(30000));
        QVERIFY2(launch.exitCode() == 0, launch.readAll().constData());
        QFile started(marker);
        // gio can return before the program has run, hence the polling. The size counts too,
        // because the redirection creates the marker empty before printf fills it.
        QTRY_VERIFY_WITH_TIMEOUT(started.exists() && started.size() > 0, 10000);
        QVERIFY(started.open(QIODevice::ReadOnly));
        QCOMPARE(QFile::decodeName(started.readAll()), program);
        started.close();

        // The program removed (Tovik uninstalled): the session passes over the entry
        // (TryExec) instead of failing to start it at every login.
        QVERIFY(QFile::remove(program));
        // The marker of the first launch has to go, or the final check that nothing started would
        // fail.
        QVERIFY(QFile::remove(marker));
        // GLib's own words: an entry whose TryExec fails is not loaded at all (a missing
        // program without it would be loaded and fail to start).
        QProcessEnvironment english = QProcessEnvironment::systemEnvironment();
        english.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        // LANGUAGE is gettext's own list of message languages; it is removed so that LC_ALL alone
        // settles the wording compared below.
        english.remove(QStringLiteral("LANGUAGE"));
        launch.setProcessEnvironment(english);
        launch.start(gio, {QStringLiteral("launch"), entry});
        QVERIFY(launch.waitForFinished(30000));
        QVERIFY(launch.exitCode() != 0);
        const QByteArray refusal = launch.readAll();
        QVERIFY2(refusal.contains("Unable to load application information"), refusal.constData());
        QVERIFY(!started.exists());
    }

    void entriesValidate_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("plain") << "/usr/bin/tovik";
        // The percent sign makes this row validate the shell form, while the plain row covers a
        // bare path. Neither program is created, as the entry's text is what gets examined.
        QTest::newRow("awkward") << "/opt/it's a \"$HOME\" 100% `owl`\\dir/tovik";
    }
    void entriesValidate()
    {
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (validator.isEmpty())
            QSKIP("desktop-file-validate is not installed (desktop-file-utils)");
        QFETCH(QString, program);
        QTemporaryDir dir;
        const QString path = Autostart::entryPath(dir.path(), QStringLiteral("org.example.Tovik"));
        QVERIFY(Autostart::enable(path, program, QStringLiteral("org.example.Tovik")));
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(validator, {path});
        QVERIFY(process.waitForFinished(30000));
        const QByteArray report = process.readAll();
        // The report is searched as well as the exit code. Warnings and hints pass as long as they
        // do not contain the word "error".
        QVERIFY2(process.exitCode() == 0 && !report.contains("error"), report.constData());
    }
};

QTEST_GUILESS_MAIN(TestAutostart)
#include "tst_autostart.moc"
