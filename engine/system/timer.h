// A millisecond stopwatch on the high-resolution counter, for timing long operations in debug traces.
#pragma once

namespace RIR
{
namespace SYSTEM
{

// Readings are taken in 32-bit milliseconds, so intervals are right below about 24 days.
class timer
{
public:
    // A new stopwatch runs from its construction.
    timer();
    virtual ~timer();

    // Restarts from zero.
    void start();
    // Freezes the reading; a second stop measures again from the same start.
    void stop();
    // Milliseconds since start, or the frozen reading while stopped.
    long elapsed();
    bool isStopped() const { return stopped; }

private:
    long getTime();

    bool stopped = false;
    long elapsedAtStop = 0;
    long startTime = 0;
};

} // namespace SYSTEM
} // namespace RIR
