// The process's peak resident memory so far, for the benchmarks' peak_MiB counters.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

namespace roveze_bench
{

// VmHWM of /proc/self/status in MiB; 0 when it cannot be read.
inline double peakMiB()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, 6, "VmHWM:") == 0)
            return double(std::atol(line.c_str() + 6)) / 1024.0;
    return 0;
}

// Starts the peak again from the resident memory of now (Linux's clear_refs); false when it cannot.
inline bool resetPeak()
{
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    out.flush();
    return bool(out);
}

// Starts the peak again and answers the resident memory it starts from (MiB): a job's peak above
// its start is peakMiB() minus this.
inline double startPeak()
{
    resetPeak();
    return peakMiB();
}

} // namespace roveze_bench
