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

} // namespace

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
    return out;
}

} // namespace RENDERING
} // namespace RIR
