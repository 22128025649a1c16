#include "engine/system/fps.h"

#include <algorithm>
#include <chrono>

namespace RIR
{
namespace SYSTEM
{

FPS::FPS()
{
    std::fill(samples, samples + 32, 0u);
}

unsigned int FPS::getCurrentTime()
{
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<unsigned int>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void FPS::update(bool pause)
{
    if (pause)
    {
        paused = true;
        elapsed = 0;
        return;
    }
    if (paused)
    {
        // Resuming: the clock is re-based so the paused span does not count.
        offset = time() - total;
        elapsed = 0;
        paused = false;
        return;
    }
    unsigned int t = time() - offset;
    elapsed = t - total;
    total = t;
    add(elapsed);
}

void FPS::update2(unsigned int, unsigned int& level, unsigned int target)
{
    unsigned int t = time() - offset;
    elapsed = t - total;
    total = t;
    add2(elapsed, level, target);
}

bool FPS::addSample(unsigned int sample)
{
    samples[count % 32] = sample;
    count = count + 1;
    if (count >= 32)
        ringFull = true; // stays set when the count wraps, so the average never divides by 0
    unsigned int t = time();
    if (lastAverageTime >= t - 512)
        return false;
    lastAverageTime = t;
    float sum = 0.0f;
    for (unsigned int s : samples)
        sum += static_cast<float>(s);
    average = sum / static_cast<float>(ringFull ? 32 : count);
    return true;
}

void FPS::add(unsigned int sample)
{
    addSample(sample);
}

void FPS::add2(unsigned int sample, unsigned int& level, unsigned int target)
{
    if (!addSample(sample))
        return;
    if (static_cast<float>(target) < average)
        level = level - 1;
    else if (static_cast<float>(target) > average)
        level = std::min(level + 1, target);
}

} // namespace SYSTEM
} // namespace RIR
