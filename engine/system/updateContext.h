// The per-window record handed to every update: frame and update rates as observable fields, the two
// counters behind them, and a stack of culling volumes that nodes pass down the scene graph.
#pragma once

#include "engine/geometry/boundingVolume.h"
#include "engine/system/field.h"
#include "engine/system/fps.h"

#include <deque>

namespace RIR
{
namespace GUI
{
class window;
}

namespace SYSTEM
{

class application;

class updateContext
{
public:
    updateContext();
    virtual ~updateContext() = default;

    // 1000 / average step time of the frame and update counters; 0 until the first step.
    field<float> framesPerSecond;
    field<float> updatesPerSecond;
    // Milliseconds of the update counter: running time without pauses, last step.
    field<unsigned int> updateTotalTime;
    field<unsigned int> updateElapsedTime;
    // Milliseconds of the last frame.
    field<unsigned int> frameElapsedTime;
    // Passed to both counters at every step: while set, steps count as pause.
    field<bool> paused;

    // The stack does not own the volumes.
    void pushBoundingVolume(MATH::boundingVolume<float>* volume) { volumes.push_back(volume); }
    // Nothing when the stack is empty.
    void popBoundingVolume();
    // Null when the stack is empty.
    MATH::boundingVolume<float>* topBoundingVolume() const;

    // Both counters read this clock (an empty one: the system's); tests step a clock of their own.
    void setClock(const FPS::clock& clock);

private:
    friend class application;
    friend class GUI::window;
    // One update step: the counter, then updates per second, total and elapsed time (each notifying).
    void updateUPSTime();
    // One frame: the counter, then frames per second and frame elapsed time.
    void updateFPSTime();

    std::deque<MATH::boundingVolume<float>*> volumes;
    FPS frameCounter;
    FPS updateCounter;
};

} // namespace SYSTEM
} // namespace RIR
