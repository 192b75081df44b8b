/*
 * Fills closed standard descriptors, then ignores SIGPIPE and arranges for forked children to undo
 * that.
 */
#include "core/StandardStreams.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <unistd.h>

namespace Platform {

namespace {

struct sigaction givenBrokenPipe;

void restoreBrokenPipeInChild()
{
    sigaction(SIGPIPE, &givenBrokenPipe, nullptr);
}

} // namespace

void StandardStreams::prepare()
{
    // Ascending, so that the numbers below fd are already taken when open() picks the lowest free
    // one.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            // open() takes the lowest free number, which is this one.
            int opened = open("/dev/null", O_RDWR);
            if (opened >= 0 && opened != fd) {
                close(opened);
            }
        }
    }
    static std::once_flag once;
    // A second run would save SIG_IGN as the disposition given at the start, and children would
    // get that back.
    std::call_once(once, [] {
        struct sigaction ignore
        {
        };
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, &givenBrokenPipe);
        pthread_atfork(nullptr, nullptr, restoreBrokenPipeInChild);
    });
}

} // namespace Platform
