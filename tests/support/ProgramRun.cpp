#include "support/ProgramRun.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace TestSupport {

namespace {

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path freshFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tavrel-run-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    return pattern;
}

} // namespace

ProgramRun ProgramRun::withScript(const std::string& script, const std::vector<std::string>& extra)
{
    auto folder = freshFolder();
    std::ofstream(folder / "s") << script;
    std::vector<std::string> arguments{"-SimulatorDisplay", "headless", "-SimulatorScript", "s"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return withArguments(arguments, folder.string());
}

ProgramRun ProgramRun::withArguments(const std::vector<std::string>& arguments, const std::string& folderName)
{
    std::filesystem::path folder = folderName.empty() ? freshFolder() : std::filesystem::path(folderName);
    std::vector<std::string> argv{TAVRELIOS_PROGRAM};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> raw;
    for (auto& argument : argv) {
        raw.push_back(argument.data());
    }
    raw.push_back(nullptr);

    auto outPath = folder / "stdout";
    auto errPath = folder / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

    ProgramRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ) != 0) {
        throw std::runtime_error("cannot start " + argv[0]);
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) {
        run.exitStatus = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        run.signal = WTERMSIG(status);
    }
    run.out = readFile(outPath);
    run.err = readFile(errPath);
    std::filesystem::remove_all(folder);
    return run;
}

} // namespace TestSupport
