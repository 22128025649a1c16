// What the system tells about its processor, the rights of the running user and the process's memory.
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
// The largest resident memory the process has held so far, in KiB (getrusage); 0 when unknown.
long peakResidentKiB();

} // namespace PLATFORM
} // namespace RIR
