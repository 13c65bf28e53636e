#include "platform/files/LinuxFileOpener.h"

#include "platform/process/EnvironmentLock.h"

#include <QByteArrayList>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <mutex>
#include <vector>

namespace {

constexpr char kOpener[] = "xdg-open";

// Where execvp would look for the opener, in its order. Worked out before fork: the search itself allocates,
// and execvp is not async-signal-safe.
std::vector<QByteArray> openerCandidates() {
    const char* path = ::getenv("PATH");
    const QByteArray dirs = path ? QByteArray(path) : QByteArray("/bin:/usr/bin"); // glibc's default
    std::vector<QByteArray> candidates;
    for (const QByteArray& dir : dirs.split(':'))
        candidates.push_back((dir.isEmpty() ? QByteArray(".") : dir) + '/' + kOpener);
    return candidates;
}

// A low descriptor would be overwritten when the child sets up its stdin (possible when we were started with
// stdin closed), so the status pipe keeps clear of 0 to 2.
int aboveStdio(int fd) {
    if (fd < 0 || fd > STDERR_FILENO) return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(fd);
    return moved;
}

[[noreturn]] void reportAndExit(int statusFd, int error) {
    [[maybe_unused]] const ssize_t written = ::write(statusFd, &error, sizeof error);
    ::_exit(127);
}

// Everything the grandchild needs, made before the first fork.
struct Launch {
    std::vector<QByteArray> candidates;
    std::vector<const char*> candidatePointers;
    char* argv[3] = {};
    // A copy: the environment may change on another thread between the fork and the exec.
    std::vector<QByteArray> environment;
    std::vector<char*> envp;
    sigset_t callerMask;
    long maxFd = 0;
    int statusWrite = -1;
};

// From here on only async-signal-safe calls: another thread of ours may have held any lock at fork time.
[[noreturn]] void execOpener(const Launch& launch) {
    // Its own session: a Ctrl+C or hang-up meant for our terminal must not end the viewer the user opened.
    ::setsid();

    const int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull < 0) reportAndExit(launch.statusWrite, errno);
    if (devNull != STDIN_FILENO) {
        ::dup2(devNull, STDIN_FILENO);
        ::close(devNull);
    }

    // Descriptors opened by libraries without O_CLOEXEC would otherwise live on in the application, which
    // may run for hours. Marking rather than closing keeps the status pipe usable until the exec.
    if (::close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
        for (long fd = STDERR_FILENO + 1; fd < launch.maxFd; ++fd)
            ::fcntl(int(fd), F_SETFD, FD_CLOEXEC);
    }

    // Our handlers must not run in this process once signals are let through again; exec drops them anyway.
    for (int sig = 1; sig < NSIG; ++sig) {
        struct sigaction action;
        if (sig == SIGKILL || sig == SIGSTOP || ::sigaction(sig, nullptr, &action) != 0) continue;
        if (action.sa_handler == SIG_IGN || action.sa_handler == SIG_DFL) continue;
        action = {};
        action.sa_handler = SIG_DFL;
        ::sigaction(sig, &action, nullptr);
    }
    ::sigprocmask(SIG_SETMASK, &launch.callerMask, nullptr);

    // execvp's rules, without its fallback of feeding a file that lacks "#!" to /bin/sh.
    bool denied = false;
    for (const char* candidate : launch.candidatePointers) {
        ::execve(candidate, launch.argv, launch.envp.data());
        const int error = errno;
        if (error == EACCES)
            denied = true;
        else if (error != ENOENT && error != ENOTDIR && error != ESTALE && error != ENODEV &&
                 error != ETIMEDOUT)
            reportAndExit(launch.statusWrite, error);
    }
    reportAndExit(launch.statusWrite, denied ? EACCES : ENOENT);
}

// 0 once xdg-open runs, otherwise why it could not be started. Nobody waits for the opener: a child of ours
// in between starts it and ends at once, so it belongs to init (or the session's subreaper) and never
// becomes our zombie. The grandchild reports a failed exec through a close-on-exec pipe; a successful exec
// closes the pipe without a word.
int startDetached(const QByteArray& argument) {
    Launch launch;
    {
        const std::shared_lock environment(environmentLock());
        launch.candidates = openerCandidates();
        for (char** variable = environ; *variable; ++variable)
            launch.environment.emplace_back(*variable);
    }
    for (QByteArray& variable : launch.environment)
        launch.envp.push_back(variable.data());
    launch.envp.push_back(nullptr);
    for (const QByteArray& candidate : launch.candidates)
        launch.candidatePointers.push_back(candidate.constData());
    QByteArray argv0(kOpener);
    QByteArray argv1(argument);
    launch.argv[0] = argv0.data();
    launch.argv[1] = argv1.data();
    launch.maxFd = ::sysconf(_SC_OPEN_MAX);

    int status[2];
    if (::pipe2(status, O_CLOEXEC) != 0) return errno;
    const int statusRead = aboveStdio(status[0]);
    launch.statusWrite = aboveStdio(status[1]);
    if (statusRead < 0 || launch.statusWrite < 0) {
        const int error = errno;
        if (statusRead >= 0) ::close(statusRead);
        if (launch.statusWrite >= 0) ::close(launch.statusWrite);
        return error;
    }

    // Nothing of ours may run in the children, not even a signal handler, until they have their own.
    sigset_t all;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &launch.callerMask);
    const pid_t intermediate = ::fork();
    if (intermediate == 0) {
        // _Fork: fork's atfork handlers could wait on locks held by threads that did not come along.
        const pid_t grandchild = ::_Fork();
        if (grandchild == 0) execOpener(launch);
        if (grandchild < 0) reportAndExit(launch.statusWrite, errno);
        ::_exit(0);
    }
    const int forkError = errno;
    ::pthread_sigmask(SIG_SETMASK, &launch.callerMask, nullptr);
    ::close(launch.statusWrite);
    if (intermediate < 0) {
        ::close(statusRead);
        return forkError;
    }

    int error = 0;
    ssize_t got;
    do {
        got = ::read(statusRead, &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    if (got == 0)
        error = 0;
    else if (got != ssize_t(sizeof error) || error == 0)
        error = EIO;
    ::close(statusRead);

    while (::waitpid(intermediate, nullptr, 0) < 0 && errno == EINTR) {
    }
    return error;
}

} // namespace

FileOpener::Result LinuxFileOpener::open(const QByteArray& path) {
    // A NUL would cut the path short and open whatever the shorter path names.
    if (path.isEmpty() || path.contains('\0')) return Result::NotFound;
    // Following links: a link whose target is gone has nothing to open. A path we cannot even look at is not
    // there for the opener either, which runs as the same user.
    struct stat info;
    if (::stat(path.constData(), &info) != 0) return Result::NotFound;
    // xdg-open passes the path through the shell's echo, which reads backslash escapes and drops trailing
    // newlines, and takes a line that looks like "scheme:" for a URL: such a name could open another file.
    if (path.contains('\\') || path.contains('\n')) return Result::NoOpener;
    // xdg-open takes a leading "-" for an option and refuses it.
    const QByteArray argument = path.startsWith('-') ? QByteArray("./") + path : path;
    return startDetached(argument) == 0 ? Result::Started : Result::NoOpener;
}
