// Set up in every test program before its tests run, as the program's start routine sets it up.
#include "platform/fileReplace.h"

namespace
{

struct testHost
{
    testHost() { RIR::PLATFORM::keepRunningPastFileSizeLimit(); }
} host;

} // namespace
