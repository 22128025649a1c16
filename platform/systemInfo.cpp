#include "platform/systemInfo.h"

#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>

namespace RIR
{
namespace PLATFORM
{

namespace
{

std::string trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    size_t last = text.find_last_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The "key : value" lines of the first processor's block.
std::map<std::string, std::string> firstProcessor()
{
    std::map<std::string, std::string> fields;
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line))
    {
        if (trimmed(line).empty())
        {
            if (!fields.empty())
                break;
            continue;
        }
        size_t colon = line.find(':');
        if (colon != std::string::npos && !fields.count(trimmed(line.substr(0, colon))))
            fields[trimmed(line.substr(0, colon))] = trimmed(line.substr(colon + 1));
    }
    return fields;
}

std::string architectureOf(const std::string& vendor)
{
    if (vendor == "GenuineIntel")
        return "Intel64";
    if (vendor == "AuthenticAMD")
        return "AMD64";
    struct utsname u;
    return uname(&u) == 0 ? std::string(u.machine) : std::string();
}

unsigned long maximumClockMegahertz()
{
    std::ifstream in("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    unsigned long kilohertz = 0;
    return in >> kilohertz ? kilohertz / 1000 : 0;
}

} // namespace

bool readProcessorInfo(unsigned long& megahertz, std::string& vendor, std::string& name,
                       std::string& identifier)
{
    std::map<std::string, std::string> f = firstProcessor();
    if (f.empty())
        return false;
    megahertz = f.count("cpu MHz") ? static_cast<unsigned long>(std::lround(std::atof(f["cpu MHz"].c_str())))
                                   : maximumClockMegahertz();
    vendor = f.count("vendor_id") ? f["vendor_id"] : (f.count("CPU implementer") ? f["CPU implementer"] : "");
    name = f.count("model name") ? f["model name"] : (f.count("Model") ? f["Model"] : "");
    identifier = architectureOf(vendor);
    if (f.count("cpu family"))
        identifier += " Family " + f["cpu family"] + " Model " + f["model"] + " Stepping " + f["stepping"];
    return true;
}

bool isAdministrator()
{
    return geteuid() == 0;
}

long peakResidentKiB()
{
    rusage usage{};
    return getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : 0;
}

} // namespace PLATFORM
} // namespace RIR
