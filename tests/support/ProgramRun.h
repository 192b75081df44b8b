#pragma once

#include <string>
#include <vector>

namespace TestSupport {

// Runs the program as a whole process with a script, and keeps what it printed and how it ended.
struct ProgramRun
{
    int exitStatus = -1; // -1 when it ended by a signal
    int signal = 0;
    std::string out;
    std::string err;

    // Writes script to a file named "s" in a fresh folder and runs the program there with
    // -SimulatorDisplay headless -SimulatorScript s and the extra arguments.
    static ProgramRun withScript(const std::string& script, const std::vector<std::string>& extra = {});
    // Runs the program with exactly these arguments (after the program name).
    static ProgramRun withArguments(const std::vector<std::string>& arguments,
                                    const std::string& folder = {});
};

} // namespace TestSupport
