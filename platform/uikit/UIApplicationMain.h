#pragma once

#include <string>
#include <vector>

namespace UIKit {

// Reads the launch arguments it knows, creates the application object (principalClassName, or the
// standard "UIApplication" when null) and the delegate (by its registered class name), and runs the
// main run loop until the app is terminated. Returns 0 then; a failed automation script ends the
// process with its status instead. A bad launch argument ends it with status 2 before launching.
int UIApplicationMain(int argc, char* argv[], const char* principalClassName, const char* delegateClassName);
int UIApplicationMain(int argc, const std::vector<std::string>& argv, const char* principalClassName,
                      const char* delegateClassName);

} // namespace UIKit
