// What the picking clients of a frame drew with, for a driver outside the process that aims at a 3-D point
// of a model as a person aims at what they see: each client that captures its camera, transform and
// viewport at its draw (the manipulators, and the trackballs with their balls) records them here while
// recording is on. The widget map
// (engine/gui/widgetMap.h) writes and empties the record after each frame.
#pragma once

#include "engine/math/matrix4.h"
#include "engine/math/point3.h"

#include <string>
#include <vector>

namespace RIR
{
namespace RENDERING
{

struct drawnView
{
    // The client's class, unqualified ("polylineControlPointPositionModifier").
    std::string kind;
    bool visible = false;
    // A point p of the client's space lands at p x worldViewProjection in clip space.
    MATH::matrix4<float> worldViewProjection;
    // The viewport's computed rectangle: pixels from the window's lower-left corner.
    int x = 0, y = 0, width = 0, height = 0;
    // A trackball's virtual ball, in the space worldViewProjection maps: its centre, its radius as it turns
    // (0 for clients other than a trackball) and the point its sheet's axis runs towards.
    MATH::point3<float> ballCentre{0.0f, 0.0f, 0.0f};
    float ballRadius = 0.0f;
    MATH::point3<float> ballAxisPoint{0.0f, 0.0f, 0.0f};
};

bool operator==(const drawnView& a, const drawnView& b);

// Off until switched on; while off, recordDrawnView does nothing.
void recordDrawnViews(bool on);
bool drawnViewsRecorded();
void recordDrawnView(drawnView view);
// The views recorded since the last call, which starts a new record.
std::vector<drawnView> takeDrawnViews();
// How many takes in a row, up to the latest, gave the same views as the take before them: 0 when the
// latest one differed.
unsigned takesAlike();

} // namespace RENDERING
} // namespace RIR
