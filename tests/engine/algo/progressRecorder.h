// A progress reporter that keeps every value it is given.
#pragma once

#include "engine/system/callBack.h"

#include <vector>

namespace roveze_test
{

class progressRecorder : public RIR::SYSTEM::callBack
{
public:
    bool setValue(float percent) override
    {
        values.push_back(percent);
        return callBack::setValue(percent);
    }
    std::vector<float> values;
};

} // namespace roveze_test
