#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Device {

// A script's run as a JUnit XML report, the form CI systems read: one test suite for the script,
// one test case for each expectation (and for a command that failed), named by its line.
class ScriptReport
{
public:
    enum class Outcome
    {
        Passed,
        Failed,
        // Not reached: the app ended before the line ran.
        Skipped,
    };

    struct Case
    {
        std::size_t line = 0;
        // What the line does: "expect label[0]".
        std::string what;
        Outcome outcome = Outcome::Passed;
        double seconds = 0;
        // A failed case's failure line, a skipped one's reason.
        std::string message;
    };

    // The suite is named after the script's file.
    explicit ScriptReport(std::string scriptName) : scriptName_(std::move(scriptName)) {}

    void add(Case testCase) { cases_.push_back(std::move(testCase)); }
    const std::vector<Case>& cases() const { return cases_; }

    std::string xml() const;
    // Writes xml() into a new file beside path that replaces it once complete; raises the
    // invalid-operation error, saying why, when it cannot.
    void write(const std::string& path) const;

private:
    std::string scriptName_;
    std::vector<Case> cases_;
};

} // namespace Device
