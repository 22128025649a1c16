#include "app/bases/sideBySide.h"

#include <ostream>
#include <system_error>
#include <thread>

namespace RIR
{
namespace ORTHOENGINE
{

bool heldReports::heldProgress::setValue(float percent)
{
    values.push_back(percent);
    return true;
}

void heldReports::handOn(SYSTEM::callBack* callerProgress, std::ostream& callerTrace) const
{
    callerTrace << trace.str() << std::flush;
    if (callerProgress)
        for (float value : progress.values)
            callerProgress->setValue(value);
}

void runSideBySide(const std::function<void()>& first, const std::function<void()>& second)
{
    std::thread beside;
    try
    {
        beside = std::thread(second);
    }
    catch (const std::system_error&)
    {
        // No second thread: second follows first on this one.
    }
    first();
    if (beside.joinable())
        beside.join();
    else
        second();
}

} // namespace ORTHOENGINE
} // namespace RIR
