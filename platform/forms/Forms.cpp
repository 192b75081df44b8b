/*
 * Keeps one process-wide flag, false until Init sets it for good.
 */
#include "forms/Forms.h"

namespace Forms {

namespace {
bool initialized = false;
}

void Init()
{
    initialized = true;
}

bool IsInitialized()
{
    return initialized;
}

} // namespace Forms
