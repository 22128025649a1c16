#include "engine/system/mutex.h"

#include "platform/kernelObjects.h"
#include "platform/mutexes.h"

namespace RIR
{
namespace SYSTEM
{

mutex::mutex(bool createNow)
{
    if (createNow)
        create();
}

mutex::mutex(const std::string& name)
{
    create(name);
}

mutex::~mutex()
{
    if (handle)
        PLATFORM::closeHandle(handle);
}

bool mutex::create()
{
    destroy();
    handle = PLATFORM::createMutex(std::string());
    return handle != nullptr;
}

bool mutex::create(const std::string& newName)
{
    destroy();
    name = newName;
    handle = PLATFORM::createMutex(name);
    return handle != nullptr;
}

void mutex::destroy()
{
    if (handle)
        PLATFORM::closeHandle(handle);
    handle = nullptr;
    name.clear();
}

unsigned long mutex::wait(unsigned long milliseconds)
{
    if (!handle)
        return PLATFORM::WAIT_FAILED;
    std::uint32_t ms =
        milliseconds >= PLATFORM::INFINITE ? PLATFORM::INFINITE : static_cast<std::uint32_t>(milliseconds);
    return PLATFORM::waitForSingleObject(handle, ms);
}

bool mutex::release()
{
    return handle && PLATFORM::releaseMutex(handle);
}

} // namespace SYSTEM
} // namespace RIR
