/*
 * Turns the cases collected during a script's run into report text and saves it. xml() adds up the
 * totals, then writes one suite with the cases in the order they were added, passing names and
 * messages through xmlText() and times through seconds(). write() hands the same text to a
 * replacing file. Neither changes the report, so both can run again after more cases are added.
 */
#include "device/ScriptReport.h"

#include "core/QuotedText.h"
#include "core/Utf8.h"
#include "device/ReplacingFile.h"

#include <cstdio>

namespace Device {

namespace {

// Text in an XML attribute. XML cannot hold most controls even as references, so they are written
// as the script escapes them; the messages themselves come escaped already.
std::string xmlText(std::string_view text)
{
    std::string escaped;
    for (char32_t c : Platform::Utf8::decode(text)) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        // Written as a reference because an XML parser turns a raw line break in an attribute into
        // a space; the tab and carriage return below need the same.
        case '\n':
            escaped += "&#10;";
            break;
        case '\t':
            escaped += "&#9;";
            break;
        case '\r':
            escaped += "&#13;";
            break;
        default:
            if (Platform::Utf8::isControl(c) || c == 0xFFFE || c == 0xFFFF) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "\\u{%X}", static_cast<unsigned>(c));
                escaped += hex;
            } else {
                Platform::Utf8::append(escaped, c);
            }
        }
    }
    return escaped;
}

std::string seconds(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

} // namespace

std::string ScriptReport::xml() const
{
    std::size_t failures = 0;
    std::size_t skipped = 0;
    double total = 0;
    for (const Case& testCase : cases_) {
        failures += testCase.outcome == Outcome::Failed ? 1 : 0;
        skipped += testCase.outcome == Outcome::Skipped ? 1 : 0;
        total += testCase.seconds;
    }
    // A file name as the script's messages quote it, without the quotes: any byte reads back.
    const std::string quotedName = Platform::QuotedText::quoted(scriptName_);
    // quoted() puts a quote at each end, so the text between them starts at 1 and is two
    // characters shorter.
    const std::string suite = xmlText(std::string_view(quotedName).substr(1, quotedName.size() - 2));
    // One string serves both elements below, since the single suite's totals are also the
    // report's. Errors stay 0 because a command that fails is counted as a failure.
    const std::string counts = " tests=\"" + std::to_string(cases_.size()) + "\" failures=\"" +
                               std::to_string(failures) + "\" errors=\"0\" skipped=\"" +
                               std::to_string(skipped) + "\" time=\"" + seconds(total) + "\"";
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites" + counts + ">\n";
    xml += "  <testsuite name=\"" + suite + "\"" + counts + ">\n";
    for (const Case& testCase : cases_) {
        xml += "    <testcase classname=\"" + suite + "\" name=\"" +
               xmlText("line " + std::to_string(testCase.line) + ": " + testCase.what) + "\" time=\"" +
               seconds(testCase.seconds) + "\"";
        switch (testCase.outcome) {
        case Outcome::Passed:
            xml += "/>\n";
            break;
        case Outcome::Failed:
            xml += ">\n      <failure message=\"" + xmlText(testCase.message) + "\"/>\n    </testcase>\n";
            break;
        case Outcome::Skipped:
            xml += ">\n      <skipped message=\"" + xmlText(testCase.message) + "\"/>\n    </testcase>\n";
            break;
        }
    }
    xml += "  </testsuite>\n</testsuites>\n";
    return xml;
}

void ScriptReport::write(const std::string& path) const
{
    ReplacingFile file(path);
    const std::string text = xml();
    // commit() gets an empty reason when the whole text was written, otherwise why the file is
    // incomplete.
    file.commit(std::fwrite(text.data(), 1, text.size(), file.stream()) == text.size()
                    ? ""
                    : "the write was cut short");
}

} // namespace Device
