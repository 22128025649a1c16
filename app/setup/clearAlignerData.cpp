#include "app/setup/clearAlignerData.h"

void clearAlignerData::reset() {}

void clearAlignerData::copyTo(clearAlignerData&, std::vector<std::string>&) const {}
