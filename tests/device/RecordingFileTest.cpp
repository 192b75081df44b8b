/*
 * Checks RecordingFile by reading its file back through a separate stream after appends and
 * replacements, while the recording is still open. A second test hands the constructor names that
 * cannot hold a recording and compares the full message of the LaunchArgumentError it throws. Both
 * tests work inside a TempFolder.
 */
#include "device/RecordingFile.h"

#include "device/LaunchArgumentError.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

using Device::LaunchArgumentError;
using Device::RecordingFile;

namespace {

std::string textOf(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// Each line is in the file as soon as it is written (read here while the file is still open); the
// last one grows in place, and a line after it starts after its end.
TEST(RecordingFile, EachLineIsThereAtOnceAndTheLastGrowsInPlace)
{
    TestSupport::TempFolder folder("recording");
    const std::filesystem::path path = folder.path() / "session.script";
    {
        // These 44 bytes outnumber the 42 bytes of the finished recording, so if opening did not
        // empty the file, a tail of the old text would show in the comparisons.
        std::ofstream old(path);
        old << "an older recording, longer than the new one\n";
    }
    RecordingFile file(path.string());
    EXPECT_EQ(textOf(path), "");
    file.append("# heading");
    file.append("type \"h\"");
    EXPECT_EQ(textOf(path), "# heading\ntype \"h\"\n");
    // The line grows from 8 to 10 bytes here, since é takes two bytes in UTF-8. A length counted
    // in characters would put the next line one byte too early.
    file.replaceLast("type \"hé\"");
    file.replaceLast("type \"héllo\"");
    EXPECT_EQ(textOf(path), "# heading\ntype \"héllo\"\n");
    file.append("key Tab");
    file.append("type \"x\"");
    file.replaceLast("type \"xy\"");
    EXPECT_EQ(textOf(path), "# heading\ntype \"héllo\"\nkey Tab\ntype \"xy\"\n");
}

TEST(RecordingFile, ANameThatCannotHoldItIsALaunchError)
{
    TestSupport::TempFolder folder("recording");
    const std::filesystem::path fifo = folder.path() / "fifo";
    // Opening a FIFO for writing normally blocks until a reader comes, so a constructor that just
    // opened it would hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct
    {
        std::filesystem::path path;
        std::string message;
    } cases[] = {
        {folder.path(), "-SimulatorRecord \"" + folder.path().string() + "\": not a regular file"},
        {fifo, "-SimulatorRecord \"" + fifo.string() + "\": not a regular file"},
        {folder.path() / "no folder" / "s", "-SimulatorRecord \"" +
                                                (folder.path() / "no folder" / "s").string() +
                                                "\": cannot write: No such file or directory"},
    };
    for (const auto& c : cases) {
        try {
            RecordingFile file(c.path.string());
            ADD_FAILURE() << "opened " << c.path;
        } catch (const LaunchArgumentError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}
