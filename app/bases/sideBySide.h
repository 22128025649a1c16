// Two jobs of a step at once, the second on a thread of its own, with the second's progress values and
// trace lines held back and handed on after the first's, so that a reporter sees them as if the jobs
// had run one after the other.
#pragma once

#include "engine/system/callBack.h"

#include <functional>
#include <iosfwd>
#include <sstream>
#include <vector>

namespace RIR
{
namespace ORTHOENGINE
{

// What a job running beside the caller reports: every progress value kept in order, the trace in text.
struct heldReports
{
    struct heldProgress : SYSTEM::callBack
    {
        bool setValue(float percent) override;
        std::vector<float> values;
    };
    heldProgress progress;
    std::ostringstream trace;

    // The reporter to hand the job: the held progress, or null when the caller has none.
    SYSTEM::callBack* reporterFor(const SYSTEM::callBack* callerProgress) { return callerProgress ? &progress : nullptr; }
    // The values to callerProgress (when there is one) and the trace to callerTrace, in their order.
    void handOn(SYSTEM::callBack* callerProgress, std::ostream& callerTrace) const;
};

// Runs first on the calling thread and second on a thread of its own at the same time; when no thread
// can be started, second runs after first. Returns when both have ended.
void runSideBySide(const std::function<void()>& first, const std::function<void()>& second);

} // namespace ORTHOENGINE
} // namespace RIR
