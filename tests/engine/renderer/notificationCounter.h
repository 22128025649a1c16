// Counts the change notifications of the fields a test watches.
#pragma once

#include "engine/system/field.h"

#include <memory>
#include <vector>

namespace roveze_test
{

class notificationCounter
{
public:
    // Starts counting f's notifications; the returned count lives as long as this counter.
    const int& watch(RIR::SYSTEM::fieldBase& f)
    {
        counters.push_back(std::make_unique<counter>());
        f.registerEventOnChangeValue(
            RIR::SYSTEM::makeSharedDelegate<&counter::onChange>(counters.back().get()));
        return counters.back()->count;
    }

private:
    struct counter
    {
        void onChange() { ++count; }
        int count = 0;
    };
    std::vector<std::unique_ptr<counter>> counters;
};

} // namespace roveze_test
