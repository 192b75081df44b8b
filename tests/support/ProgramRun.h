#pragma once

#include <string>
#include <vector>

namespace TestSupport {

// Where a run's standard streams go instead of /dev/null and the two files a run keeps, and what
// its environment has besides the test's own.
struct ProgramStreams
{
    std::string in = "/dev/null";         // a path, opened for reading
    std::string out;                      // a path instead of the kept file; "closed" for none at all
    bool errToClosedPipe = false;         // standard error a pipe whose reader is gone
    std::vector<std::string> environment; // NAME=VALUE, each replacing the test's own NAME
};

// Runs the program as a whole process with a script, and keeps what it printed and how it ended.
struct ProgramRun
{
    using Streams = ProgramStreams;

    int exitStatus = -1; // -1 when it ended by a signal
    int signal = 0;
    std::string out;
    std::string err;

    // Writes script to a file named "s" in a fresh folder and runs the program there with
    // -SimulatorDisplay headless -SimulatorScript s and the extra arguments.
    static ProgramRun withScript(const std::string& script, const std::vector<std::string>& extra = {},
                                 const Streams& streams = Streams());
    // Runs the program with exactly these arguments (after the program name).
    static ProgramRun withArguments(const std::vector<std::string>& arguments, const std::string& folder = {},
                                    const Streams& streams = Streams());
};

} // namespace TestSupport
