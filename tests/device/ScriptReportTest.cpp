/*
 * Builds one small report with a passed, a failed and a skipped case and checks it twice: as the
 * exact XML text, and as a file on disk. sample() makes a new report at each call, so the file
 * written by one report is compared with the text of another, which works only while the XML
 * depends on nothing but the added cases. Writes that must fail are recognised by the text of the
 * InvalidOperationError.
 */
#include "device/ScriptReport.h"

#include "core/InvalidOperationError.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

using Device::ScriptReport;

namespace {

ScriptReport sample()
{
    ScriptReport report("tests/a\x01.script");
    report.add({1, "expect label[0]", ScriptReport::Outcome::Passed, 0.25, ""});
    // The message mixes <, & and > with double quotes, so it needs entities as an attribute value.
    // Its \e is a plain backslash and a letter and passes through unchanged.
    report.add({4, "expect entry[0]", ScriptReport::Outcome::Failed, 1.5,
                "tests/a.script:4: expected entry[0] \"<&>\", got \"'\\e'\" (screenshot \"a.line-4.png\")"});
    report.add({9, "expect no-alert", ScriptReport::Outcome::Skipped, 0, "not run"});
    return report;
}

} // namespace

// The form GitLab's and Jenkins' readers take: counts on the suite, a case for each line; what XML
// cannot hold raw (markup, quotes, a control in a file name) is escaped.
TEST(ScriptReport, WritesJUnitXmlWithCountsAndEscapedText)
{
    EXPECT_EQ(
        sample().xml(),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<testsuites tests=\"3\" failures=\"1\" errors=\"0\" skipped=\"1\" time=\"1.750000\">\n"
        "  <testsuite name=\"tests/a\\u{1}.script\" tests=\"3\" failures=\"1\" errors=\"0\" skipped=\"1\" "
        "time=\"1.750000\">\n"
        "    <testcase classname=\"tests/a\\u{1}.script\" name=\"line 1: expect label[0]\" "
        "time=\"0.250000\"/>\n"
        "    <testcase classname=\"tests/a\\u{1}.script\" name=\"line 4: expect entry[0]\" "
        "time=\"1.500000\">\n"
        "      <failure message=\"tests/a.script:4: expected entry[0] &quot;&lt;&amp;&gt;&quot;, got "
        "&quot;'\\e'&quot; (screenshot &quot;a.line-4.png&quot;)\"/>\n"
        "    </testcase>\n"
        "    <testcase classname=\"tests/a\\u{1}.script\" name=\"line 9: expect no-alert\" "
        "time=\"0.000000\">\n"
        "      <skipped message=\"not run\"/>\n"
        "    </testcase>\n"
        "  </testsuite>\n"
        "</testsuites>\n");
}

TEST(ScriptReport, IsWrittenWholeOrNotAtAll)
{
    TestSupport::TempFolder folder("report");
    const std::string path = (folder.path() / "report.xml").string();
    {
        // With a file already there, write has to replace the content, not refuse or add to it.
        std::ofstream old(path);
        old << "an older report";
    }
    sample().write(path);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), sample().xml());

    const std::string nowhere = (folder.path() / "no folder" / "report.xml").string();
    try {
        sample().write(nowhere);
        ADD_FAILURE() << "written";
    } catch (const Platform::InvalidOperationError& error) {
        EXPECT_NE(std::string(error.what()).find(nowhere), std::string::npos) << error.what();
    }
    // Here the parent exists but the target itself is a folder, which has its own message.
    try {
        sample().write(folder.path().string());
        ADD_FAILURE() << "written over a folder";
    } catch (const Platform::InvalidOperationError& error) {
        EXPECT_NE(std::string(error.what()).find("not a regular file"), std::string::npos) << error.what();
    }
}
