// The time line of one arch's set-up: its stages. No stage is built yet, so the record is empty and
// nothing of it is stored.
#pragma once

#include "app/setup/stepDataBase.h"

class timeLineDescriptor : public stepDataBase
{
public:
    void reset() override;
    void copyTo(timeLineDescriptor& target, std::vector<std::string>& files) const;
};
