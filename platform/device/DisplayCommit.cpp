#include "device/DisplayCommit.h"

namespace Device {

DisplayCommit::DisplayCommit(Display& display)
    : observer_(Platform::RunLoop::main().addBeforeWaitingObserver([&display] { display.commit(); }))
{
}

DisplayCommit::~DisplayCommit()
{
    Platform::RunLoop::main().removeObserver(observer_);
}

} // namespace Device
