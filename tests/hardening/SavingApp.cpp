// A program that saves its application properties the way an app does when it goes to sleep,
// for tests that kill it mid-save or give it a full or read-only data folder.
//   saving_app loop W     saves version after version, from the one on disk, printing "saved N"
//                         (status 3 at the first save that fails); W (a number) names the
//                         writer, whose payloads differ from another's
//   saving_app save SIZE  saves the next version with a payload of SIZE "x"s once, prints "saved"
//                         or "unsaved", then "running N" to show the app goes on after a failure
#include "SavedVersion.h"

#include "forms/Application.h"
#include "forms/Forms.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

long savedVersion(Forms::Application& app)
{
    auto version = app.Properties().Get("version");
    return version ? std::stol(*version) : 0;
}

// Unbuffered, so that what the test reads after a kill is exactly what had happened.
void say(const std::string& line)
{
    std::string text = line + "\n";
    if (::write(STDOUT_FILENO, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        ::_exit(4);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    Forms::Init();
    Forms::Application app;
    app.SetName("saving");
    if (argc == 3 && std::strcmp(argv[1], "loop") == 0) {
        long writer = std::stol(argv[2]);
        app.Properties().Set("writer", argv[2]);
        for (long version = savedVersion(app) + 1;; ++version) {
            app.Properties().Set("version", std::to_string(version));
            app.Properties().Set("payload", payloadFor(version, writer));
            app.SendSleep();
            if (app.Properties().HasUnsavedChanges()) {
                say("unsaved " + std::to_string(version));
                return 3;
            }
            say("saved " + std::to_string(version));
        }
    }
    if (argc == 3 && std::strcmp(argv[1], "save") == 0) {
        long version = savedVersion(app) + 1;
        app.Properties().Set("version", std::to_string(version));
        app.Properties().Set("payload", std::string(std::stoul(argv[2]), 'x'));
        app.SendSleep();
        say(app.Properties().HasUnsavedChanges() ? "unsaved" : "saved");
        app.SendResume();
        say("running " + *app.Properties().Get("version"));
        return 0;
    }
    std::fprintf(stderr, "usage: %s loop WRITER | save SIZE\n", argv[0]);
    return 2;
}
