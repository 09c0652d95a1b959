// The main thread as a single-threaded COM apartment, entered before the UI toolkit starts.
#include "host/platform/host_platform.h"

#include <objbase.h>

namespace host {

ComApartment::ComApartment()
{
    // S_FALSE (already entered as an STA) still needs its matching CoUninitialize; a failure (another apartment
    // kind already chosen for this thread) must not get one.
    entered_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

ComApartment::~ComApartment()
{
    release();
}

void ComApartment::release()
{
    if (!entered_)
        return;
    entered_ = false;
    CoUninitialize();
}

} // namespace host
