/*
 * Exercises SingleInstance from both ends of its channel: the owner that claims a name and listens
 * on a local socket, and later starts that send it a line. Both ends live on one thread, so a test
 * has to let the event loop run, through processEvents() or a QTRY macro, before the owner can
 * read anything. The raw socket helpers send what the class's own client would not: broken,
 * endless or missing requests. The folder tests set up links, foreign owners and open modes, then
 * check what is refused and that the target is unchanged. The working folder, environment and
 * descriptor limit belong to the whole process, so a change to them outlasts a test unless it is
 * reset.
 */
#include "ui/desktop/singleinstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

// The socket lies next to the lock under the same name: "tovik" gives tovik.socket, beside
// tovik.lock.
QString socketOf(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name + QStringLiteral(".socket"));
}

// A client of the channel that speaks raw bytes, as any local program could. Connecting
// does not block: when the queue of waiting connections is full, the server (on this
// thread) gets its turn.
int connectRaw(const QString &path)
{
    // Zeroed, so the path copied in without its terminator still ends in a null byte as long as it
    // is shorter than sun_path.
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    // The descriptor stays non-blocking after the connect; the sending loop of the cut-off test
    // relies on getting EAGAIN from it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const QDeadlineTimer deadline(10000);
    while (fd >= 0 && !deadline.hasExpired()) {
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0)
            return fd;
        // On Linux a non-blocking connect to a local socket gives EAGAIN when the queue is full,
        // and the same descriptor can try again. Other errors, such as nobody listening, will not
        // pass by waiting.
        if (errno != EAGAIN)
            break;
        QCoreApplication::processEvents();
    }
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// Whether the server has hung up on a client (what it sent unread or not).
bool hungUp(int fd)
{
    // Each call takes at most one byte of what the server sent, so an unread answer delays the
    // result: after three bytes, the first three calls say false and the fourth sees the end.
    // Callers therefore poll it.
    char byte;
    const ssize_t got = ::recv(fd, &byte, 1, MSG_DONTWAIT);
    // Zero is an orderly close and EAGAIN an open but quiet connection; other errors, such as a
    // reset, count as hung up.
    return got == 0 || (got < 0 && errno != EAGAIN);
}

QStringList descriptors()
{
    // Links to sockets and pipes point at no real file, and QDir lists such entries only with
    // System. The list may include the descriptor that reading the folder takes, so counts are
    // compared with each other, not with a fixed number.
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
}

int openDescriptors()
{
    return int(descriptors().size());
}

// The highest number, not the count: RLIMIT_NOFILE bounds descriptor numbers, and there may be
// gaps below.
int highestDescriptor()
{
    int highest = 0;
    for (const QString &entry : descriptors())
        highest = std::max(highest, entry.toInt());
    return highest;
}

void closeAll(std::vector<int> &fds)
{
    for (int fd : fds)
        ::close(fd);
    // Emptied so that a second call cannot close numbers that have since been given to something
    // else.
    fds.clear();
}

// The permission bits of a file or folder (links followed), as chmod takes them.
int modeOf(const QString &path)
{
    // The mask keeps the set-id and sticky bits besides the usual nine. A failed stat gives -1,
    // which no mode equals.
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// The name of the effective user, or its number when the user database has no entry. It has to
// match the one in the runtime-<user> folder that withoutRuntimeDir() expects.
QString userName()
{
    const passwd *entry = ::getpwuid(::geteuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(::geteuid());
}

} // namespace

// Each test has a temporary folder of its own, so instances compete only where a test gives them
// the same folder and name.
class TestSingleInstance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondStartTellsTheFirst()
    {
        QTemporaryDir dir;
        // Not created here: the owner has to make the folder itself, and the permissions checked
        // below are the ones it chose.
        const QString folder = dir.filePath(QStringLiteral("tovik"));
        SingleInstance first(folder, QStringLiteral("tovik-_0"));
        QVERIFY(first.claim());
        QVERIFY(!first.failed());
        QCOMPARE(QFileInfo(folder).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther
                                                    | QFileDevice::ExeGroup | QFileDevice::ExeOther),
                 QFileDevice::Permissions());
        QSignalSpy asked(&first, &SingleInstance::anotherStartRequested);

        SingleInstance second(folder, QStringLiteral("tovik-_0"));
        QVERIFY(!second.claim());
        // Without a request argument the call asks for the wake-up, which arrives as
        // anotherStartRequested.
        QVERIFY(second.notifyRunning(2000));
        // The owner reads on this same thread, so the signal can come only while this macro runs
        // the event loop.
        QTRY_COMPARE(asked.size(), 1);
    }

    // Any other line reaches the receiver as it was sent, to be checked there; it wakes nothing.
    void aLaterStartPassesItsRequest()
    {
        QTemporaryDir dir;
        SingleInstance first(dir.path(), QStringLiteral("tovik"));
        QVERIFY(first.claim());
        QSignalSpy asked(&first, &SingleInstance::anotherStartRequested);
        QSignalSpy passed(&first, &SingleInstance::requestReceived);
        SingleInstance later(dir.path(), QStringLiteral("tovik"));
        QVERIFY(!later.claim());
        QVERIFY(later.notifyRunning(2000, QByteArrayLiteral("open notes")));
        QTRY_COMPARE(passed.size(), 1);
        QCOMPARE(passed.constFirst().constFirst().toByteArray(), QByteArrayLiteral("open notes"));
        // Looked at after the line has arrived, so zero means that it woke nothing, not that it is
        // still on its way.
        QCOMPARE(asked.size(), 0);
    }

    // What a later start may send, one line per connection; only "activate" wakes the owl,
    // and nothing else sent on the channel does anything.
    void requests_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("wakes");
        QTest::newRow("activate") << QByteArray("activate\n") << 1;
        QTest::newRow("unknown word") << QByteArray("bogus\n") << 0;
        QTest::newRow("more after the word") << QByteArray("activate now\n") << 0;
        QTest::newRow("other case") << QByteArray("ACTIVATE\n") << 0;
        QTest::newRow("empty line") << QByteArray("\n") << 0;
        // The client closes its sending side without ending the line, and an unfinished line is
        // not a request.
        QTest::newRow("no newline before the end") << QByteArray("activate") << 0;
        // The length is given because the text holds a null byte: 3 bytes, 8 for the word and 1
        // newline make 12. The literal is split so that the "a" is not read as another hex digit
        // of \x01.
        QTest::newRow("binary") << QByteArray("\xff\x00\x01" "activate\n", 12) << 0;
        // The second line is ignored, so the count is 1 and not 2.
        QTest::newRow("two lines: one request") << QByteArray("activate\nactivate\n") << 1;
    }
    void requests()
    {
        QFETCH(QByteArray, request);
        QTemporaryDir dir;
        SingleInstance first(dir.path(), QStringLiteral("tovik"));
        QVERIFY(first.claim());
        QSignalSpy asked(&first, &SingleInstance::anotherStartRequested);
        const int fd = connectRaw(socketOf(dir.path(), QStringLiteral("tovik")));
        QVERIFY(fd >= 0);
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a signal that
        // would end the test program.
        QCOMPARE(::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL), ssize_t(request.size()));
        ::shutdown(fd, SHUT_WR);
        // Only the sending side was shut, so the client can still receive and notice the server's
        // own close.
        QTRY_VERIFY(hungUp(fd)); // the request has been read and answered by then
        ::close(fd);
        QTEST(int(asked.size()), "wakes");
    }

    // A request is a few bytes: a client that goes on without a newline is cut off long
    // before it could take much memory.
    void aRequestWithoutEndIsCutOff()
    {
        QTemporaryDir dir;
        SingleInstance first(dir.path(), QStringLiteral("tovik"));
        QVERIFY(first.claim());
        const int fd = connectRaw(socketOf(dir.path(), QStringLiteral("tovik")));
        QVERIFY(fd >= 0);
        const QByteArray chunk(64 * 1024, 'x');
        qint64 sent = 0;
        bool cutOff = false;
        const QDeadlineTimer deadline(20000);
        // Ends when the server hangs up, after 16 MiB (256 full chunks) or after 20 seconds; only
        // the first is a pass.
        while (!cutOff && sent < 16 * 1024 * 1024 && !deadline.hasExpired()) {
            // EAGAIN means that the socket's buffer is full, and the server can empty it only when
            // this thread runs the event loop. A hang-up shows as EPIPE or ECONNRESET.
            const ssize_t n = ::send(fd, chunk.constData(), size_t(chunk.size()), MSG_NOSIGNAL);
            if (n > 0)
                sent += n;
            else if (errno == EAGAIN)
                QCoreApplication::processEvents(); // the server's turn to read
            else
                cutOff = errno == EPIPE || errno == ECONNRESET;
        }
        ::close(fd);
        QVERIFY2(cutOff, qPrintable(QStringLiteral("%1 bytes taken without a newline").arg(sent)));

        // Cutting off one client must not harm the channel: a well-behaved start is still heard.
        QSignalSpy asked(&first, &SingleInstance::anotherStartRequested);
        SingleInstance later(dir.path(), QStringLiteral("tovik"));
        QVERIFY(later.notifyRunning(2000));
        QTRY_COMPARE(asked.size(), 1);
    }

    // A client that connects and keeps silent, or stops half-way, is let go after a while.
    void aSilentClientIsLetGo_data()
    {
        QTest::addColumn<QByteArray>("said");
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("half a request") << QByteArray("acti");
    }
    void aSilentClientIsLetGo()
    {
        QFETCH(QByteArray, said);
        QTemporaryDir dir;
        SingleInstance first(dir.path(), QStringLiteral("tovik"));
        QVERIFY(first.claim());
        const int fd = connectRaw(socketOf(dir.path(), QStringLiteral("tovik")));
        QVERIFY(fd >= 0);
        // The empty row sends nothing and gets 0 back. The sending side stays open in both rows,
        // so the server sees silence and not an end.
        QCOMPARE(::send(fd, said.constData(), size_t(said.size()), MSG_NOSIGNAL), ssize_t(said.size()));
        // The server's own waiting time has to run out first, so this allows 10 seconds instead of
        // the macro's usual 5.
        QTRY_VERIFY_WITH_TIMEOUT(hungUp(fd), 10000);
        ::close(fd);
    }

    // However many clients connect and hold on, the owl keeps only a few open, and a later
    // start is still heard while they hold on.
    void aFloodOfClientsIsBounded()
    {
        QTemporaryDir dir;
        SingleInstance first(dir.path(), QStringLiteral("tovik"));
        QVERIFY(first.claim());
        QSignalSpy asked(&first, &SingleInstance::anotherStartRequested);
        // Counted after the claim, so the listening socket is already included.
        const int before = openDescriptors();
        constexpr int kFlood = 200;
        std::vector<int> flood;
        for (int i = 0; i < kFlood; ++i) {
            const int fd = connectRaw(socketOf(dir.path(), QStringLiteral("tovik")));
            QVERIFY(fd >= 0);
            flood.push_back(fd);
        }
        auto stillHeld = [&flood] {
            return std::count_if(flood.begin(), flood.end(), [](int fd) { return !hungUp(fd); });
        };
        // Counting again on each try lets the server drop clients in between and also drains any
        // answers they were sent.
        QTRY_VERIFY2(stillHeld() <= 16, qPrintable(QStringLiteral("%1 clients held").arg(stillHeld())));
        // The 200 client ends belong to this process too. Starting from 20 descriptors the bound
        // is 236, while a server that kept each client would bring the count to about 420.
        QVERIFY2(openDescriptors() <= before + kFlood + 16,
                 qPrintable(QStringLiteral("%1 descriptors open, %2 before").arg(openDescriptors()).arg(before)));

        SingleInstance later(dir.path(), QStringLiteral("tovik"));
        // The flood is still connected here, so this start has to get through despite the clients
        // being held.
        QVERIFY(later.notifyRunning(2000));
        QTRY_COMPARE(asked.size(), 1);
        closeAll(flood);
    }

    // When the process runs out of descriptors, accepting waits; the channel is not closed,
    // and once descriptors are free again a later start is heard.
    void runningOutOfDescriptorsKeepsTheChannel()
    {
        QTemporaryDir dir;
        SingleInstance first(dir.path(), QStringLiteral("tovik"));
        QVERIFY(first.claim());
        QSignalSpy asked(&first, &SingleInstance::anotherStartRequested);
        std::vector<int> clients;
        // connectRaw() runs the event loop only when the queue is full, so clients can still be
        // waiting to be accepted when the limit drops.
        for (int i = 0; i < 24; ++i) {
            const int fd = connectRaw(socketOf(dir.path(), QStringLiteral("tovik")));
            QVERIFY(fd >= 0);
            clients.push_back(fd);
        }
        rlimit limit = {};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &limit), 0);
        const rlim_t usual = limit.rlim_cur;
        // Room for three more descriptors: the gaps below the highest one are filled first.
        const int top = highestDescriptor() + 1;
        std::vector<int> fillers;
        int fd;
        // open() returns the lowest free number. With 40 as the highest, top is 41: the gaps below
        // are filled, and the first descriptor at 41 or above ends the loop and is closed again.
        while ((fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0 && fd < top)
            fillers.push_back(fd);
        if (fd >= 0)
            ::close(fd); // the first one past the gaps
        // The limit is one past the highest number allowed: with top at 41 it is 44, which leaves
        // 41, 42 and 43.
        limit.rlim_cur = rlim_t(top + 3);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &limit), 0);
        // Every client is dealt with, so the server has met the limit.
        auto hungUpOn = [&clients] { return int(std::count_if(clients.begin(), clients.end(), hungUp)); };
        // Three free numbers can hold three clients, so 21 of the 24 hung up is enough.
        QTRY_VERIFY(hungUpOn() >= int(clients.size()) - 3);
        // Raised before the later start is made, which needs a descriptor of its own in this
        // process.
        limit.rlim_cur = usual;
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &limit), 0);
        closeAll(fillers);
        closeAll(clients);

        SingleInstance later(dir.path(), QStringLiteral("tovik"));
        QVERIFY(later.notifyRunning(2000));
        QTRY_COMPARE(asked.size(), 1);
    }

    // The lock's folder is never reached through a link, never another user's, never one
    // others could swap: Tovik then runs unguarded and leaves whatever is there as it was.
    void unsafeFoldersAreNotUsed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to a folder") << "link";
        QTest::newRow("a file") << "file";
        QTest::newRow("in a folder others may write to") << "open parent";
        QTest::newRow("relative path") << "relative";
        // Giving a folder to another user takes root, so this row exists only then.
        if (::geteuid() == 0)
            QTest::newRow("another user's folder") << "foreign";
    }
    void unsafeFoldersAreNotUsed()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        // Stands for a folder that must not be touched. Its mode and contents are compared at the
        // end, whichever way `kind` leads to it.
        const QString target = dir.filePath(QStringLiteral("documents"));
        QVERIFY(QDir().mkdir(target));
        // Set explicitly, so the starting mode does not depend on the umask.
        QVERIFY(::chmod(QFile::encodeName(target).constData(), 0755) == 0);
        QString folder = dir.filePath(QStringLiteral("tovik"));
        if (kind == QLatin1String("link")) {
            QVERIFY(QFile::link(target, folder));
        } else if (kind == QLatin1String("file")) {
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (kind == QLatin1String("open parent")) {
            // Here the parent is the problem: anyone may rename or replace entries in it. `folder`
            // itself does not exist yet.
            QVERIFY(::chmod(QFile::encodeName(target).constData(), 0777) == 0);
            folder = QDir(target).filePath(QStringLiteral("tovik"));
        } else if (kind == QLatin1String("relative")) {
            // The relative name would lead through this link into `target`, which the final checks
            // would notice.
            QVERIFY(QFile::link(target, folder));
            QVERIFY(QDir::setCurrent(dir.path()));
            folder = QStringLiteral("tovik");
        } else if (kind == QLatin1String("foreign")) {
            QVERIFY(QDir().mkdir(folder));
            QVERIFY(::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);
            // The mode is as private as it should be, so only the owner is left as a reason to
            // refuse.
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0700) == 0);
        }
        // Taken after the setup, since the "open parent" row has changed it to 0777.
        const int targetMode = modeOf(target);

        SingleInstance instance(folder, QStringLiteral("tovik"));
        // Only the constructor needs the temporary folder as working folder; it is left before
        // QTemporaryDir removes it.
        QDir::setCurrent(QDir::rootPath());
        QVERIFY(instance.failed());
        QVERIFY2(!instance.problem().isEmpty(), "no reason given");
        // True in spite of the failure, so a caller that wants to know whether the guard works has
        // to ask failed().
        QVERIFY(instance.claim()); // runs unguarded
        QCOMPARE(modeOf(target), targetMode);
        QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), QStringList());
    }

    void ownFolderIsClosedToOthers()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("tovik"));
        QVERIFY(QDir().mkdir(folder));
        // Our own folder with too open a mode is tightened to 0700 and used, not refused.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        SingleInstance instance(folder, QStringLiteral("tovik"));
        QVERIFY2(!instance.failed(), qPrintable(instance.problem()));
        QVERIFY(instance.claim());
        QCOMPARE(modeOf(folder), 0700);
    }

    // Without XDG_RUNTIME_DIR the folder goes into <temp>/runtime-<user>, as the toolkit's
    // own files do; when that is not fit, there is no folder at all (never one relative to
    // the working folder, where someone else may have put a link named "tovik").
    void withoutRuntimeDir_data()
    {
        QTest::addColumn<QString>("substitute");
        QTest::addColumn<bool>("usable");
        QTest::newRow("none yet") << "missing" << true;
        QTest::newRow("ours, too open") << "open" << true;
        QTest::newRow("a link") << "link" << false;
        if (::geteuid() == 0)
            QTest::newRow("another user's") << "foreign" << false;
    }
    void withoutRuntimeDir()
    {
        QFETCH(QString, substitute);
        QFETCH(bool, usable);
        QTemporaryDir dir;
        const QString temp = dir.filePath(QStringLiteral("tmp"));
        const QString cwd = dir.filePath(QStringLiteral("shared"));
        const QString planted = dir.filePath(QStringLiteral("documents"));
        for (const QString &path : {temp, cwd, planted})
            QVERIFY(QDir().mkdir(path));
        QVERIFY(::chmod(QFile::encodeName(planted).constData(), 0755) == 0);
        // The trap in the working folder: a relative "tovik" would follow this link into
        // `planted`.
        QVERIFY(QFile::link(planted, QDir(cwd).filePath(QStringLiteral("tovik"))));
        const QString runtime = QDir(temp).filePath(QStringLiteral("runtime-") + userName());
        if (substitute == QLatin1String("open")) {
            QVERIFY(QDir().mkdir(runtime));
            QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0755) == 0);
        } else if (substitute == QLatin1String("link")) {
            QVERIFY(QFile::link(planted, runtime));
        } else if (substitute == QLatin1String("foreign")) {
            QVERIFY(QDir().mkdir(runtime));
            QVERIFY(::chown(QFile::encodeName(runtime).constData(), 65534, 65534) == 0);
        }

        const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray tmpDir = qgetenv("TMPDIR");
        qunsetenv("XDG_RUNTIME_DIR");
        // QDir::tempPath() reads TMPDIR, so the substitute folder is looked for inside this test's
        // own folder.
        qputenv("TMPDIR", QFile::encodeName(temp));
        QVERIFY(QDir::setCurrent(cwd));
        QString problem;
        const QString folder = SingleInstance::defaultFolder(&problem);
        {
            SingleInstance instance(folder, QStringLiteral("tovik-_0"));
            // The claim succeeds in both cases; failed() is what tells a guarded run from an
            // unguarded one.
            QVERIFY(instance.claim());
            QCOMPARE(!instance.failed(), usable);
        }
        QDir::setCurrent(QDir::rootPath());
        qputenv("XDG_RUNTIME_DIR", runtimeDir);
        // A null value means that the variable was not set before, so it is removed again.
        tmpDir.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmpDir);

        QCOMPARE(modeOf(planted), 0755);
        QCOMPARE(QDir(planted).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), QStringList());
        if (usable) {
            QCOMPARE(folder, QDir(runtime).filePath(QStringLiteral("tovik")));
            QCOMPARE(modeOf(runtime), 0700);
            QCOMPARE(modeOf(folder), 0700);
        } else {
            QVERIFY(folder.isEmpty());
            // The reason has to name both the variable that is missing and the substitute folder
            // that was turned down.
            QVERIFY2(problem.contains(QLatin1String("XDG_RUNTIME_DIR")) && problem.contains(runtime),
                     qPrintable(problem));
        }
    }

    void otherDisplaysRunTheirOwn()
    {
        QTemporaryDir dir;
        // The folder is shared but the names differ, tovik-_0 and tovik-_1, so each has its own
        // lock and both claims succeed.
        SingleInstance zero(dir.path(), SingleInstance::nameForDisplay(QStringLiteral(":0")));
        SingleInstance one(dir.path(), SingleInstance::nameForDisplay(QStringLiteral(":1")));
        QVERIFY(zero.claim());
        QVERIFY(one.claim());
    }

    void nameForDisplay_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("want");
        QTest::newRow("none") << "" << "tovik";
        QTest::newRow(":0") << ":0" << "tovik-_0";
        QTest::newRow(":1.0") << ":1.0" << "tovik-_1.0";
        // Slashes, the hyphen and the colon each become an underscore, while letters, digits and
        // dots stay. No display at all gives the bare name.
        QTest::newRow("no slashes from a path") << "/tmp/launch-x/org.x:0" << "tovik-_tmp_launch_x_org.x_0";
    }
    void nameForDisplay()
    {
        QFETCH(QString, display);
        QTEST(SingleInstance::nameForDisplay(display), "want");
    }

    void leftoversOfACrashDoNotBlock()
    {
        QTemporaryDir dir;
        // A lock whose process is gone, and a socket file nobody listens on.
        QFile lock(dir.filePath(QStringLiteral("tovik.lock")));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // The process number lies above the 4194304 that Linux allows at most, so no running
        // process can have it.
        lock.write("999999999\ntst_singleinstance\n\n");
        lock.close();
        QFile socket(dir.filePath(QStringLiteral("tovik.socket")));
        // A plain file is enough: binding a socket fails while its path exists, so the new owner
        // has to remove it first.
        QVERIFY(socket.open(QIODevice::WriteOnly));
        socket.close();

        SingleInstance restarted(dir.path(), QStringLiteral("tovik"));
        QVERIFY(restarted.claim());
        QSignalSpy asked(&restarted, &SingleInstance::anotherStartRequested);
        SingleInstance later(dir.path(), QStringLiteral("tovik"));
        QVERIFY(!later.claim());
        QVERIFY(later.notifyRunning(2000));
        // Shows that the replaced socket really works, beyond the claim having succeeded.
        QTRY_COMPARE(asked.size(), 1);
    }

    void aFinishedOwnerLeavesNothingBehind()
    {
        QTemporaryDir dir;
        {
            SingleInstance first(dir.path(), QStringLiteral("tovik"));
            QVERIFY(first.claim());
        }
        // The inner scope has destroyed the owner. System makes the listing include socket files,
        // so one left behind would show.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), QStringList());
        SingleInstance next(dir.path(), QStringLiteral("tovik"));
        QVERIFY(next.claim());
    }

    void nobodyToTell()
    {
        QTemporaryDir dir;
        SingleInstance lonely(dir.path(), QStringLiteral("tovik"));
        // Nothing has claimed the name, so no socket exists and the call has to report that nobody
        // was told.
        QVERIFY(!lonely.notifyRunning(200));
    }
};

// Needs an event loop but no display, so this macro creates only a QCoreApplication.
QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
