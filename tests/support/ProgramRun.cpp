/*
 * Runs the program as a child process in a working folder and reports its output and how it ended.
 * withScript makes the folder, saves the script there and hands over to withArguments, which
 * spawns the child, waits for it, reads the kept output files and removes the folder. The child's
 * streams and working directory are set by spawn file actions, which run in the order they were
 * added.
 */
#include "support/ProgramRun.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace TestSupport {

namespace {

std::string readFile(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty string, not an error, which a run without a kept
    // stdout or stderr relies on.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path freshFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tavrel-run-XXXXXX").string();
    // mkdtemp writes the real name over the X's, so it needs a writable buffer and pattern
    // afterwards names the folder.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    return pattern;
}

// The test's environment with the run's own variables in place of the test's.
std::vector<char*> environmentOf(const std::vector<std::string>& own)
{
    // These pointers borrow from environ and from own, so both must stay unchanged until the child
    // has been spawned.
    std::vector<char*> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view entry(*variable);
        const auto replaced = [&](const std::string& given) {
            // The names are compared with their '=' included: a given "LANG=C" replaces "LANG=en"
            // but leaves "LANGUAGE=en", because "LANG=" and "LANGUAGE=" differ.
            return entry.substr(0, entry.find('=') + 1) == given.substr(0, given.find('=') + 1);
        };
        if (std::none_of(own.begin(), own.end(), replaced)) {
            variables.push_back(*variable);
        }
    }
    for (const std::string& given : own) {
        variables.push_back(const_cast<char*>(given.c_str()));
    }
    variables.push_back(nullptr);
    return variables;
}

} // namespace

ProgramRun ProgramRun::withScript(const std::string& script, const std::vector<std::string>& extra,
                                  const Streams& streams)
{
    auto folder = freshFolder();
    // The unnamed stream closes at the end of this statement, so the script is written out before
    // the program starts.
    std::ofstream(folder / "s") << script;
    std::vector<std::string> arguments{"-SimulatorDisplay", "headless", "-SimulatorScript", "s"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return withArguments(arguments, folder.string(), streams);
}

ProgramRun ProgramRun::withArguments(const std::vector<std::string>& arguments, const std::string& folderName,
                                     const Streams& streams)
{
    std::filesystem::path folder = folderName.empty() ? freshFolder() : std::filesystem::path(folderName);
    std::vector<std::string> argv{TAVRELIOS_PROGRAM};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> raw;
    // argv is complete before its buffers are taken: adding a string later could move them and
    // leave raw dangling.
    for (auto& argument : argv) {
        raw.push_back(argument.data());
    }
    raw.push_back(nullptr);

    auto outPath = folder / "stdout";
    auto errPath = folder / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, streams.in.c_str(), O_RDONLY, 0);
    // With "closed" the child starts with no descriptor 1 and no stdout file is made, so out ends
    // up empty.
    if (streams.out == "closed") {
        posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO,
                                         streams.out.empty() ? outPath.c_str() : streams.out.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    int brokenPipe[2] = {-1, -1};
    if (streams.errToClosedPipe) {
        if (pipe(brokenPipe) != 0) {
            throw std::runtime_error("cannot make a pipe");
        }
        // The reading end goes before the child starts, so what it writes to standard error finds
        // no reader from the first byte.
        close(brokenPipe[0]);
        posix_spawn_file_actions_adddup2(&actions, brokenPipe[1], STDERR_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    // Added after the opens, so relative stream paths are resolved from the test's directory,
    // while the program itself sees folder.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

    ProgramRun run;
    pid_t pid = 0;
    std::vector<char*> environment = environmentOf(streams.environment);
    if (posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environment.data()) != 0) {
        throw std::runtime_error("cannot start " + argv[0]);
    }
    posix_spawn_file_actions_destroy(&actions);
    if (brokenPipe[1] >= 0) {
        close(brokenPipe[1]);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // One of the two fields is set and the other keeps its default, so a signal leaves exitStatus
    // at -1.
    if (WIFEXITED(status)) {
        run.exitStatus = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        run.signal = WTERMSIG(status);
    }
    run.out = readFile(outPath);
    run.err = readFile(errPath);
    // A folder named by the caller is removed too, so nothing in it can be read after the run.
    std::filesystem::remove_all(folder);
    return run;
}

} // namespace TestSupport
