#pragma once

namespace Platform {

// The process's standard streams, made safe to use whatever the process was started with.
class StandardStreams
{
public:
    // Reopens on /dev/null each of the descriptors 0, 1 and 2 that is closed, so that no file the
    // process opens later takes its number and gets what is meant for the stream. A write to a
    // closed pipe then fails with EPIPE instead of killing the process: SIGPIPE is ignored, and a
    // child started by fork gets back the disposition the process was given. Call it first, before
    // anything opens a file.
    static void prepare();
};

} // namespace Platform
