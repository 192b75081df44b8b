#pragma once

#include <string>

namespace TestSupport {

// What a dump of the app's first page says as it comes up: the tests of the program and those of
// the runner on a copy of its page compare with this one text.
inline const std::string firstPageDump = "window 375x667\n"
                                         "  entry[0] text=\"\" placeholder=\"First\"\n"
                                         "  entry[1] text=\"\" placeholder=\"Second\"\n"
                                         "  entry[2] text=\"\" placeholder=\"Third\"\n"
                                         "  label[0] text=\"0.00\"\n"
                                         "  slider[0] value=0 min=0 max=1\n"
                                         "  button[0] text=\"Show alert\"\n";

} // namespace TestSupport
