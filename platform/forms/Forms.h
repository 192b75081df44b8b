#pragma once

namespace Forms {

// Prepares the kit once per process; later calls do nothing. An Application can be created only after it.
void Init();
bool IsInitialized();

} // namespace Forms
