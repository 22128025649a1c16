#include "engine/renderer/drawnViews.h"

#include <atomic>
#include <mutex>

namespace RIR
{
namespace RENDERING
{

namespace
{

std::atomic<bool> recording{false};
std::mutex recordLock;
std::vector<drawnView> recorded;
std::vector<drawnView> taken;
unsigned alike = 0;

} // namespace

bool operator==(const drawnView& a, const drawnView& b)
{
    return a.kind == b.kind && a.visible == b.visible && a.worldViewProjection == b.worldViewProjection &&
           a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
           a.ballCentre == b.ballCentre && a.ballRadius == b.ballRadius && a.ballAxisPoint == b.ballAxisPoint;
}

void recordDrawnViews(bool on)
{
    recording = on;
}

bool drawnViewsRecorded()
{
    return recording;
}

void recordDrawnView(drawnView view)
{
    if (!recording)
        return;
    std::lock_guard<std::mutex> hold(recordLock);
    recorded.push_back(std::move(view));
}

std::vector<drawnView> takeDrawnViews()
{
    std::lock_guard<std::mutex> hold(recordLock);
    std::vector<drawnView> out;
    out.swap(recorded);
    alike = out == taken ? alike + 1 : 0;
    taken = out;
    return out;
}

unsigned takesAlike()
{
    std::lock_guard<std::mutex> hold(recordLock);
    return alike;
}

} // namespace RENDERING
} // namespace RIR
