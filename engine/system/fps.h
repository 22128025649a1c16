// Rate of a repeated step (frames drawn, updates run): the last 32 step times and an average that is
// recomputed at most every 512 ms; pausing keeps the paused span out of the running time.
#pragma once

#include <functional>

namespace RIR
{
namespace SYSTEM
{

class FPS
{
public:
    // A millisecond clock; the counter reads it for every step.
    typedef std::function<unsigned int()> clock;

    FPS();

    // Milliseconds of the system's monotonic high-resolution clock, truncated to 32 bits.
    static unsigned int getCurrentTime();

    // Advances by one step; while pause is set the step only records the pause.
    void update(bool pause);
    // Like a running update, also moving level toward target whenever the average is recomputed.
    void update2(unsigned int unused, unsigned int& level, unsigned int target);

    float getFps() const { return 1000.0f / average; }
    unsigned int getElapsedTime() const { return elapsed; }
    unsigned int getTotalTime() const { return total; }
    void setTotalTime(unsigned int t) { total = t; }

    // Replaces the clock (an empty one means getCurrentTime); tests step a clock of their own.
    void setClock(const clock& c) { now = c; }

private:
    void add(unsigned int sample);
    void add2(unsigned int sample, unsigned int& level, unsigned int target);
    // Stores the sample; true when the average was recomputed.
    bool addSample(unsigned int sample);
    unsigned int time() const { return now ? now() : getCurrentTime(); }

    unsigned int samples[32];
    unsigned int count = 0;
    float average = 100.0f;
    unsigned int lastAverageTime = 0;
    unsigned int elapsed = 0;
    unsigned int total = 0;
    bool paused = true;
    unsigned int offset = 0;
    bool ringFull = false;
    clock now;
};

} // namespace SYSTEM
} // namespace RIR
