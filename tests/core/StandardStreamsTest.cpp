#include "core/StandardStreams.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool isDevNull(int fd)
{
    struct stat stream
    {
    };
    struct stat null
    {
    };
    return fstat(fd, &stream) == 0 && stat("/dev/null", &null) == 0 && stream.st_rdev == null.st_rdev &&
           S_ISCHR(stream.st_mode);
}

// A closed standard stream is /dev/null afterwards, so the next file opened does not take its place.
TEST(StandardStreams, ClosedOnesAreReopenedOnDevNull)
{
    EXPECT_EXIT(
        {
            close(STDOUT_FILENO);
            close(STDERR_FILENO);
            Platform::StandardStreams::prepare();
            const int next = open("/dev/zero", O_RDONLY);
            std::_Exit(isDevNull(STDOUT_FILENO) && isDevNull(STDERR_FILENO) && next > STDERR_FILENO ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// A write into a pipe nobody reads fails instead of killing the process; a child started by fork
// gets SIGPIPE's action back as the process was given it.
TEST(StandardStreams, ABrokenPipeFailsTheWriteAndChildrenGetTheDefaultBack)
{
    EXPECT_EXIT(
        {
            Platform::StandardStreams::prepare();
            int ends[2];
            if (pipe(ends) != 0) {
                std::_Exit(2);
            }
            close(ends[0]);
            const bool failed = write(ends[1], "x", 1) < 0 && errno == EPIPE;
            const pid_t child = fork();
            if (child == 0) {
                struct sigaction action
                {
                };
                sigaction(SIGPIPE, nullptr, &action);
                std::_Exit(action.sa_handler == SIG_DFL ? 0 : 1);
            }
            int status = 1;
            waitpid(child, &status, 0);
            std::_Exit(failed && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
