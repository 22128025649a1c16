#include "engine/system/limitSingleInstance.h"

#include "platform/kernelObjects.h"
#include "platform/mutexes.h"

namespace RIR
{
namespace SYSTEM
{

limitSingleInstance::limitSingleInstance() = default;

limitSingleInstance::~limitSingleInstance()
{
    setOff();
}

void limitSingleInstance::setOn(const std::string& name)
{
    setOff();
    mutexHandle = PLATFORM::createMutex(name);
    lastError = PLATFORM::getLastError();
}

bool limitSingleInstance::isAnotherInstanceRunning() const
{
    return lastError == PLATFORM::ERROR_ALREADY_EXISTS;
}

void limitSingleInstance::setOff()
{
    if (mutexHandle)
        PLATFORM::closeHandle(mutexHandle);
    mutexHandle = nullptr;
}

} // namespace SYSTEM
} // namespace RIR
