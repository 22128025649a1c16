// The clear-aligner models of one arch's set-up. None is built yet, so the record is empty and
// nothing of it is stored.
#pragma once

#include "app/setup/stepDataBase.h"

class clearAlignerData : public stepDataBase
{
public:
    void reset() override;
    void copyTo(clearAlignerData& target, std::vector<std::string>& files) const;
};
