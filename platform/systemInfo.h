// What the system tells about its processor and about the rights of the running user.
#pragma once

#include <string>

namespace RIR
{
namespace PLATFORM
{

// From /proc/cpuinfo, first processor: the clock in MHz (0 when not reported), the vendor, the model
// name, and an identifier "<architecture> Family F Model M Stepping S". False when nothing could be read.
bool readProcessorInfo(unsigned long& megahertz, std::string& vendor, std::string& name,
                       std::string& identifier);
// The running user has the system administrator's rights (the effective user is root).
bool isAdministrator();

} // namespace PLATFORM
} // namespace RIR
