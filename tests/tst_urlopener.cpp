/*
 * Runs UrlOpener against small shell scripts that play the desktop's opener, and checks what it
 * starts, what it passes and what it reports. Results come in two ways: open() answers at once
 * whether a program could be started, and the callback later tells whether it ended well, which
 * needs a running event loop. Scripts and tests talk through files in a temporary folder, such as
 * "go" to let a script finish. Tests that change PATH put it back before their first check, since
 * a failing check leaves the function at once.
 */
#include "core/session/urlopener.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>
#include <optional>

#include <sys/wait.h>

namespace {

// A folder of opener scripts; each gets the address as "$1" and runs in the folder.
struct Scripts {
    /// Writes an executable shell script `name` with `body` and answers its path.
    QString add(const QString &name, const QByteArray &body) const
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        // QVERIFY can't be used here, as it returns without a value and this function must answer
        // a path; qFatal ends the whole run instead.
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write a script");
        // The cd lets a body use bare names such as "args" or "go" and have them land where
        // read(), touch() and exists() look.
        file.write("#!/bin/sh\ncd '" + QFile::encodeName(dir.path()) + "'\n" + body + "\n");
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }
    bool touch(const QString &name) const
    {
        // Opening for writing creates an empty file, without execute permission, which the "not
        // executable" row relies on.
        QFile file(dir.filePath(name));
        return file.open(QIODevice::WriteOnly);
    }
    bool exists(const QString &name) const { return QFile::exists(dir.filePath(name)); }
    QByteArray read(const QString &name) const
    {
        QFile file(dir.filePath(name));
        // A missing file reads as empty, so a script that never wrote its file fails the
        // comparison rather than stopping the run.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Deleted with everything in it when the Scripts object goes, so that object has to outlive
    // the scripts' use.
    QTemporaryDir dir;
};

// No child process of this one is left unreaped, and none is still running.
bool noChildren()
{
    // With WNOHANG, waitpid answers 0 while a child is still running and a process id when it has
    // just reaped one; only -1 with ECHILD means there are no children. A leftover zombie
    // therefore gives false, and is reaped by the asking.
    return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

const QUrl kAddress(QStringLiteral("https://yosk.example"));

} // namespace

class TestUrlOpener : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void outcome_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("succeeded");
        QTest::newRow("exits 0") << QByteArray("exit 0") << true;
        QTest::newRow("exits 1") << QByteArray("exit 1") << false;
        QTest::newRow("no method available (3)") << QByteArray("exit 3") << false;
        QTest::newRow("no browser found (4)") << QByteArray("exit 4") << false;
        // "$$" is the script's own shell, so it ends by a signal and has no exit code to report.
        QTest::newRow("killed") << QByteArray("kill -KILL $$") << false;
        QTest::newRow("cannot run") << QByteArray("#") << false; // replaced below by a missing interpreter
    }
    void outcome()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, succeeded);
        Scripts scripts;
        QString program = scripts.add(QStringLiteral("opener"), body);
        // Rewriting the file keeps its execute permission, so the program looks runnable and fails
        // only when the system tries to run it. That failure must arrive through the callback,
        // with open() still answering true. The file is closed at the end of this block, before
        // the opener starts.
        if (body == "#") {
            QFile file(program);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/nonexistent/interpreter\n");
        }
        UrlOpener opener(program);
        // Empty means not reported yet, which a plain bool could not tell from a reported failure.
        std::optional<bool> outcome;
        QVERIFY(opener.open(kAddress, [&](bool ok) { outcome = ok; }));
        QTRY_VERIFY(outcome.has_value());
        QCOMPARE(*outcome, succeeded);
        QVERIFY(noChildren());
    }

    void addressIsTheOneArgument()
    {
        Scripts scripts;
        // Prints a "|" after each argument, so one argument gives "x|" and a split address would
        // give "x|y|". The quoted "$@" keeps the shell from splitting it itself.
        UrlOpener opener(scripts.add(QStringLiteral("opener"), "printf '%s|' \"$@\" >args"));
        bool done = false;
        QVERIFY(opener.open(QUrl(QStringLiteral("https://a.example/?q=x y")), [&](bool) { done = true; }));
        QTRY_VERIFY(done);
        QCOMPARE(scripts.read(QStringLiteral("args")), QByteArray("https://a.example/?q=x%20y|"));
    }

    void noProgramFailsAtOnce_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("missing") << QStringLiteral("/nonexistent/opener");
        QTest::newRow("not executable") << QStringLiteral("plain");
        QTest::newRow("not on the PATH") << QStringLiteral("tovik-no-such-opener");
    }
    void noProgramFailsAtOnce()
    {
        QFETCH(QString, program);
        Scripts scripts;
        // "plain" stands for a file that can be made only now, once the temporary folder exists;
        // the other rows are used as they are.
        if (program == QLatin1String("plain")) {
            QVERIFY(scripts.touch(program));
            program = scripts.dir.filePath(program);
        }
        UrlOpener opener(program);
        bool called = false;
        QVERIFY(!opener.open(kAddress, [&](bool) { called = true; }));
        // Gives a callback that was queued by mistake its chance to run, so the check below means
        // something.
        QCoreApplication::processEvents();
        QVERIFY(!called);
    }

    // An opener that runs the browser in the foreground ends only with the browser: the
    // outcome comes then, and nothing waits for it meanwhile.
    void outcomeComesWhenTheOpenerEnds()
    {
        Scripts scripts;
        UrlOpener opener(scripts.add(QStringLiteral("opener"), "while [ ! -e go ]; do sleep 0.02; done; exit 1"));
        std::optional<bool> outcome;
        QVERIFY(opener.open(kAddress, [&](bool ok) { outcome = ok; }));
        QCoreApplication::processEvents();
        // The script can't have ended, as "go" doesn't exist yet; so open() returned without
        // waiting for it.
        QVERIFY(!outcome.has_value());
        QVERIFY(scripts.touch(QStringLiteral("go")));
        QTRY_VERIFY(outcome.has_value());
        QCOMPARE(*outcome, false);
    }

    // Quitting (here: dropping the opener) neither kills the opener nor leaves a zombie.
    void openerOutlivesItsOwner()
    {
        Scripts scripts;
        auto opener = std::make_unique<UrlOpener>(
            scripts.add(QStringLiteral("opener"), "while [ ! -e go ]; do sleep 0.02; done; touch done"));
        bool called = false;
        QVERIFY(opener->open(kAddress, [&](bool) { called = true; }));
        // The script is certainly still running here, waiting for "go", yet this process has no
        // child: it must run detached, and so can't become this process's zombie.
        QVERIFY(noChildren());
        opener.reset();
        QVERIFY(scripts.touch(QStringLiteral("go")));
        // Only a script that survived the reset above can write "done".
        QTRY_VERIFY(scripts.exists(QStringLiteral("done")));
        QCoreApplication::processEvents();
        QVERIFY(!called);
    }

    void desktopOpener_data()
    {
        QTest::addColumn<QStringList>("onPath");
        QTest::addColumn<QString>("browser");
        QTest::addColumn<QString>("expected");
        QTest::newRow("xdg-open first") << QStringList{QStringLiteral("xdg-open"), QStringLiteral("firefox")}
                                        << QStringLiteral("firefox") << QStringLiteral("xdg-open");
        QTest::newRow("else BROWSER") << QStringList{QStringLiteral("firefox")} << QStringLiteral("firefox")
                                      << QStringLiteral("firefox");
        // A browser is on the PATH but BROWSER is empty: nothing is guessed, and the answer is
        // empty.
        QTest::newRow("neither") << QStringList{QStringLiteral("firefox")} << QString() << QString();
        QTest::newRow("BROWSER not there") << QStringList{} << QStringLiteral("firefox") << QString();
    }
    void desktopOpener()
    {
        QFETCH(QStringList, onPath);
        QFETCH(QString, browser);
        QFETCH(QString, expected);
        Scripts scripts;
        for (const QString &name : onPath)
            scripts.add(name, "exit 0");
        const QByteArray path = qgetenv("PATH");
        const QByteArray oldBrowser = qgetenv("BROWSER");
        // Replaces the whole PATH instead of adding to it, so that an xdg-open installed on the
        // machine can't be found.
        qputenv("PATH", QFile::encodeName(scripts.dir.path()));
        qputenv("BROWSER", browser.toLocal8Bit());
        const QString found = UrlOpener::desktopOpener();
        qputenv("PATH", path);
        qputenv("BROWSER", oldBrowser);
        // The table holds bare names, while a found opener is answered with its full path in the
        // folder.
        QCOMPARE(found, expected.isEmpty() ? QString() : scripts.dir.filePath(expected));
    }

    // With no program of its own, the opener is the desktop's.
    void runsTheDesktopOpener()
    {
        Scripts scripts;
        // Uses only what the shell has built in, so it doesn't depend on the PATH, which holds
        // nothing but this folder when it is started. Exit code 1 makes the expected outcome a
        // failure that the script itself chose.
        scripts.add(QStringLiteral("xdg-open"), "echo \"$1\" >opened; exit 1");
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(scripts.dir.path()));
        UrlOpener opener;
        std::optional<bool> outcome;
        const bool started = opener.open(kAddress, [&](bool ok) { outcome = ok; });
        qputenv("PATH", path);
        QVERIFY(started);
        QTRY_VERIFY(outcome.has_value());
        QCOMPARE(*outcome, false);
        QCOMPARE(scripts.read(QStringLiteral("opened")), QByteArray("https://yosk.example\n"));
    }
};

// No windows are needed, but the QCoreApplication made here is: its event loop delivers the
// outcomes.
QTEST_GUILESS_MAIN(TestUrlOpener)
#include "tst_urlopener.moc"
