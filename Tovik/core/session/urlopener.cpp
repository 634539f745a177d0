#include "core/session/urlopener.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <array>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Reads the one byte the watcher writes when the opener has ended: its exit status. The
// pipe's end closes with it.
class OutcomeReader final : public QSocketNotifier {
public:
    OutcomeReader(int fd, UrlOpener::Finished finished, QObject *parent)
        : QSocketNotifier(fd, QSocketNotifier::Read, parent)
        , m_finished(std::move(finished))
    {
        connect(this, &QSocketNotifier::activated, this, &OutcomeReader::report);
    }
    ~OutcomeReader() override
    {
        setEnabled(false);
        ::close(int(socket()));
    }

private:
    void report()
    {
        setEnabled(false);
        unsigned char status = 0;
        ssize_t count = 0;
        do
            count = ::read(int(socket()), &status, 1);
        while (count < 0 && errno == EINTR);
        // No byte at all: the watcher died before the opener ended.
        const bool succeeded = count == 1 && status == 0;
        UrlOpener::Finished finished = std::move(m_finished);
        deleteLater();
        if (finished)
            finished(succeeded);
    }

    UrlOpener::Finished m_finished;
};

// The forked launcher, which may only make async-signal-safe calls: it starts the watcher in
// a session of its own and ends, so that the watcher is nobody's child here and the init
// process reaps it. The watcher runs the opener, waits for it and writes its exit status to
// `report` (255 when it did not exit normally, 127 when it could not be run).
[[noreturn]] void launch(const char *program, char *const argv[], int report)
{
    ::setsid();
    const pid_t watcher = ::fork();
    if (watcher != 0)
        ::_exit(watcher < 0 ? 1 : 0);

    // Neither the watcher nor the browser keeps this program's handlers or blocked signals.
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP, SIGCHLD, SIGPIPE})
        ::sigaction(signalNumber, &byDefault, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);

    const pid_t opener = ::fork();
    if (opener == 0) {
        ::execv(program, argv);
        ::_exit(127);
    }
    unsigned char status = 255;
    if (opener > 0) {
        int how = 0;
        pid_t ended = 0;
        do
            ended = ::waitpid(opener, &how, 0);
        while (ended < 0 && errno == EINTR);
        if (ended == opener && WIFEXITED(how))
            status = static_cast<unsigned char>(WEXITSTATUS(how));
    }
    // When this program has quit meanwhile, nobody reads it: the write fails and that is all.
    [[maybe_unused]] const ssize_t written = ::write(report, &status, 1);
    ::_exit(0);
}

// A pipe whose ends the opener does not inherit.
bool makeReportPipe(std::array<int, 2> &ends)
{
#ifdef __linux__
    return ::pipe2(ends.data(), O_CLOEXEC) == 0;
#else
    if (::pipe(ends.data()) != 0)
        return false;
    for (int end : ends)
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
    return true;
#endif
}

} // namespace

UrlOpener::UrlOpener(QString program, QObject *parent)
    : QObject(parent)
    , m_program(std::move(program))
{
}

UrlOpener::~UrlOpener() = default;

QString UrlOpener::desktopOpener()
{
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!xdgOpen.isEmpty())
        return xdgOpen;
    const QString browser = qEnvironmentVariable("BROWSER");
    if (browser.isEmpty())
        return {};
    return browser.contains(QLatin1Char('/')) ? browser : QStandardPaths::findExecutable(browser);
}

bool UrlOpener::open(const QUrl &url, Finished finished)
{
    const QString name = m_program.isEmpty() ? desktopOpener() : m_program;
    if (name.isEmpty())
        return false;
    const QString path = name.contains(QLatin1Char('/')) ? name : QStandardPaths::findExecutable(name);
    if (path.isEmpty() || !QFileInfo(path).isExecutable())
        return false;

    // Everything the forked processes need is made here: they may not allocate.
    QByteArray program = QFile::encodeName(path);
    QByteArray argument = url.toEncoded();
    const std::array<char *, 3> argv{program.data(), argument.data(), nullptr};
    std::array<int, 2> pipeEnds{};
    if (!makeReportPipe(pipeEnds))
        return false;
    const pid_t launcher = ::fork();
    if (launcher == 0)
        launch(program.constData(), argv.data(), pipeEnds[1]);
    ::close(pipeEnds[1]);
    if (launcher < 0) {
        ::close(pipeEnds[0]);
        return false;
    }
    // The launcher ends as soon as it has started the watcher.
    int how = 0;
    pid_t ended = 0;
    do
        ended = ::waitpid(launcher, &how, 0);
    while (ended < 0 && errno == EINTR);
    if (ended == launcher && !(WIFEXITED(how) && WEXITSTATUS(how) == 0)) {
        ::close(pipeEnds[0]);
        return false;
    }
    new OutcomeReader(pipeEnds[0], std::move(finished), this);
    return true;
}
