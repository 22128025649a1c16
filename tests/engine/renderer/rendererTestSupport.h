// Helpers of the renderer tests: colour comparison (tests/support/colorCompare.h), a matrix with distinct
// elements, and a counter of the change notifications of watched fields.
#pragma once

#include "engine/math/matrix4.h"
#include "engine/system/field.h"
#include "tests/support/colorCompare.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace roveze_test
{

// Elements base, base + 1, ... in storage order.
inline RIR::MATH::matrix4<float> sampleMatrix(float base)
{
    RIR::MATH::matrix4<float> m;
    for (int i = 0; i < 16; ++i)
        m.getArray()[i] = base + float(i);
    return m;
}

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
