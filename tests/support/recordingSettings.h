// Settings whose file write only remembers where it would have gone.
#pragma once

#include "common/frame/applicationSettingsInterface.h"

#include <string>

namespace roveze_test
{

class recordingSettings : public applicationSettingsInterface
{
public:
    bool writeToXmlFile(const std::string& path) const override
    {
        written = path;
        return true;
    }
    mutable std::string written;
};

} // namespace roveze_test
