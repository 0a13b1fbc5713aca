/*
 * One handler for SIGTERM, SIGINT and SIGHUP writes the signal's number into one end of a socket
 * pair; a QSocketNotifier on the other end reads it in the event loop, emits quitRequested and
 * quits. catchEarly may open the pair before install, which then takes it over; the destructor
 * puts the earlier actions back and closes the pair.
 */
#include "core/shell/QuitSignalHandler.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// [0] written by the signal handler, [1] read by the notifier.
int signalPair[2] = {-1, -1};
// Filled by catchSignals in the order of kSignals, so index i restores kSignals[i].
struct sigaction previousActions[3];

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void onQuitSignal(int signal)
{
    const int saved = errno;
    // Only one byte is sent; the three signal numbers caught fit in it.
    const unsigned char number = static_cast<unsigned char>(signal);
    // Async-signal-safe; a full socket means a quit is already on its way.
    [[maybe_unused]] const ssize_t n = ::write(signalPair[0], &number, 1);
    // errno is put back so the interrupted code does not see the write's result.
    errno = saved;
}

bool caughtEarly = false;

bool catchSignals()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPair) != 0) {
        qWarning() << "quit signals: no socket pair:" << strerror(errno);
        return false;
    }
    for (int fd : signalPair)
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::fcntl(signalPair[0], F_SETFL, ::fcntl(signalPair[0], F_GETFL) | O_NONBLOCK);
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal go on instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i)
        ::sigaction(kSignals[i], &action, &previousActions[i]);
    return true;
}

void closePair()
{
    for (int& fd : signalPair) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

} // namespace

QuitSignalHandler::~QuitSignalHandler()
{
    if (!installed)
        return;
    for (int i = 0; i < 3; ++i)
        ::sigaction(kSignals[i], &previousActions[i], nullptr);
    delete notifier;
    notifier = nullptr;
    closePair();
}

QList<int> QuitSignalHandler::handledSignals()
{
    return {SIGTERM, SIGINT, SIGHUP};
}

bool QuitSignalHandler::catchEarly()
{
    // An open pair means catchSignals already ran, so a second call installs nothing.
    if (signalPair[0] >= 0)
        return caughtEarly;
    caughtEarly = catchSignals();
    return caughtEarly;
}

bool QuitSignalHandler::install()
{
    if (installed)
        return true;
    if (caughtEarly) {
        caughtEarly = false; // this handler owns the pair now
    } else {
        if (signalPair[0] >= 0) {
            qWarning() << "quit signals are already caught by another handler";
            return false;
        }
        if (!catchSignals())
            return false;
    }
    notifier = new QSocketNotifier(signalPair[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &QuitSignalHandler::readSignal);
    installed = true;
    return true;
}

void QuitSignalHandler::readSignal()
{
    unsigned char number = 0;
    if (::read(signalPair[1], &number, 1) != 1)
        return;
    qDebug() << "signal" << int(number) << "- quitting";
    emit quitRequested(int(number));
    QCoreApplication::quit();
}
