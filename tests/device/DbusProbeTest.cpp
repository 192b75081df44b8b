// Whether a bus answers, asked with a deadline before any library joins it: a real daemon, and
// servers that accept and never answer, that answer garbage, or that are not there.
#include "device/DbusProbe.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves this declaration to the program. The daemon is spawned with it and so gets the
// test's own environment.
extern char** environ;

namespace {

using Device::DbusProbe;
using namespace std::chrono_literals;

// A server on a socket of its own that accepts every connection and answers each with `answer`
// (nothing at all when empty), holding it open until it goes.
class FakeServer
{
public:
    FakeServer(const std::filesystem::path& path, std::string answer) : answer_(std::move(answer))
    {
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
        EXPECT_EQ(listen(fd_, 8), 0);
        // The thread starts last, once the socket is bound and listening, so a client may connect
        // as soon as the constructor returns: the backlog holds it until serve() accepts.
        thread_ = std::thread([this] { serve(); });
    }
    ~FakeServer()
    {
        // The flag goes up before the shutdown, so that the loop finds it set when it wakes.
        // clients_ has no lock: it is read here only after join() has ended the thread that fills
        // it.
        stopping_ = true;
        shutdown(fd_, SHUT_RDWR);
        thread_.join();
        for (int client : clients_) {
            close(client);
        }
        close(fd_);
    }

private:
    void serve()
    {
        while (!stopping_) {
            pollfd ready{fd_, POLLIN, 0};
            // The wait lasts 50 ms at most, so a stop is noticed even when no client comes. The
            // second look at the flag avoids accepting on a socket that is being shut down.
            if (poll(&ready, 1, 50) <= 0 || stopping_) {
                continue;
            }
            const int client = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) {
                continue;
            }
            // Kept open until the destructor, also after an answer is sent: a closed connection
            // would show the asker an end of file, and the silent server would no longer test the
            // deadline.
            clients_.push_back(client);
            if (!answer_.empty()) {
                // A client that gave up may have closed its end. MSG_NOSIGNAL turns the SIGPIPE
                // that would end the test program into an error, which is ignored.
                [[maybe_unused]] ssize_t n = send(client, answer_.data(), answer_.size(), MSG_NOSIGNAL);
            }
        }
    }

    std::string answer_;
    int fd_ = -1;
    std::vector<int> clients_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// A session daemon of its own, its address read from the pipe it prints it into.
class Daemon
{
public:
    Daemon()
    {
        int ends[2];
        EXPECT_EQ(pipe(ends), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The pipe's write end becomes descriptor 3 in the child, the number that --print-address
        // names below.
        posix_spawn_file_actions_adddup2(&actions, ends[1], 3);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const char* argv[] = {"dbus-daemon", "--session", "--nofork", "--print-address=3", nullptr};
        EXPECT_EQ(posix_spawnp(&pid_, argv[0], &actions, nullptr, const_cast<char**>(argv), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        // The parent's copy of the write end must go: end of file comes only when no writer is
        // left, so the read below would otherwise wait forever on a daemon that exits without
        // printing.
        close(ends[1]);
        char buffer[512];
        ssize_t n = 0;
        // One read may bring only part of the address, so the pieces are joined until a newline is
        // among them. End of file or an error ends the loop too.
        while (address_.find('\n') == std::string::npos && (n = read(ends[0], buffer, sizeof buffer)) > 0) {
            address_.append(buffer, static_cast<std::size_t>(n));
        }
        close(ends[0]);
        // Cuts off the newline and what follows it. Without one, find gives npos and substr keeps
        // the whole text, so an empty address stays empty for the test's ASSERT to catch.
        address_ = address_.substr(0, address_.find('\n'));
    }
    ~Daemon()
    {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    const std::string& address() const { return address_; }

private:
    pid_t pid_ = 0;
    std::string address_;
};

TEST(DbusProbe, ARealBusAnswersAndNothingElseHoldsTheAskerPastTheTime)
{
    TestSupport::TempFolder folder("dbus-probe-test");
    const std::string silent = (folder.path() / "silent").string();
    const std::string garbage = (folder.path() / "garbage").string();
    const std::string rejecting = (folder.path() / "rejecting").string();
    FakeServer silentServer(silent, "");
    // The length is given because the text begins with a zero byte, where a plain C string would
    // end. The 16 bytes are the 15 written characters and the literal's closing zero.
    FakeServer garbageServer(garbage, std::string("\0\xff\x1b[2J no bus\r\n", 16));
    FakeServer rejectingServer(rejecting, "REJECTED EXTERNAL\r\n");
    Daemon daemon;
    ASSERT_FALSE(daemon.address().empty()) << "dbus-daemon printed no address";

    struct Case
    {
        std::string what;
        std::string address;
        DbusProbe::Outcome expected;
    };
    const std::string nowhere = "unix:path=" + (folder.path() / "nowhere").string();
    // Fails is expected where a server accepts but does not answer as a bus, Absent where there is
    // nothing to connect to. The escaped row tells the two apart: %73 is "s", so the path is that
    // of the silent server, and a probe that left the escape alone would find no socket and say
    // Absent.
    for (const auto& [what, address, expected] : {
             Case{"a daemon", daemon.address(), DbusProbe::Outcome::Answers},
             Case{"a daemon after an entry where nothing listens", nowhere + ";" + daemon.address(),
                  DbusProbe::Outcome::Answers},
             Case{"accepts and never answers", "unix:path=" + silent, DbusProbe::Outcome::Fails},
             Case{"its path %-escaped", "unix:path=" + folder.path().string() + "/%73ilent",
                  DbusProbe::Outcome::Fails},
             Case{"answers garbage", "unix:path=" + garbage + ",guid=0123", DbusProbe::Outcome::Fails},
             Case{"refuses this user", "unix:path=" + rejecting, DbusProbe::Outcome::Fails},
             Case{"nothing listens", nowhere, DbusProbe::Outcome::Absent},
             Case{"no socket named", "unix:guid=0123", DbusProbe::Outcome::Absent},
             Case{"an abstract name nobody holds", "unix:abstract=/tavrel-probe-nobody",
                  DbusProbe::Outcome::Absent},
             Case{"a kind the probe does not speak", "tcp:host=127.0.0.1,port=1",
                  DbusProbe::Outcome::Unchecked},
             Case{"empty", "", DbusProbe::Outcome::Absent},
         }) {
        // A bus is given all the time a loaded machine may need; no other answer depends on it.
        const auto within = expected == DbusProbe::Outcome::Answers ? 30s : 300ms;
        EXPECT_EQ(DbusProbe::ask(address, within), expected) << what << ": " << address;
    }
}

} // namespace
