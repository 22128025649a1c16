#include "app/setup/timeLineDescriptor.h"

void timeLineDescriptor::reset() {}

void timeLineDescriptor::copyTo(timeLineDescriptor&, std::vector<std::string>&) const {}
