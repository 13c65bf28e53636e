#include "platform/process/TerminationSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};

// SIGHUP comes when the terminal that started the program closes, and ends it like a logout.
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void onSignal(int) {
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0) return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::drain);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kSignals) {
        // A hang-up the starter chose to ignore (nohup) stays ignored: the program is meant to outlive its
        // terminal then.
        struct sigaction previous = {};
        if (number == SIGHUP && ::sigaction(number, nullptr, &previous) == 0 &&
            previous.sa_handler == SIG_IGN)
            continue;
        ::sigaction(number, &action, nullptr);
        m_handled.push_back(number);
    }
}

TerminationSignals::~TerminationSignals() {
    for (const int number : m_handled)
        ::signal(number, SIG_DFL);
}

void TerminationSignals::drain() {
    char buffer[64];
    while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
    }
    emit terminationRequested();
}
