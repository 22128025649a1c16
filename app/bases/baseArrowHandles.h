// What the base modifiers do alike with the arrows they carry.
#pragma once

#include "engine/editing/manipulators/arrowManipulator.h"

namespace RIR
{
namespace ORTHOENGINE
{

// An arrow shown and taking input, or neither.
inline void showArrow(MESH::EDITING::MANIPULATOR::arrowManipulator& a, bool on)
{
    a.visible = on;
    a.enabled = on;
}

// Offers a press to the enabled arrows in index order; the index of the first that drags, or -1.
inline int pressFirstArrow(MESH::EDITING::MANIPULATOR::arrowManipulator* const* arrows, int count, int x, int y,
                           MATH::ray3<float>& ray)
{
    for (int i = 0; i < count; ++i)
    {
        if (!arrows[i]->enabled.cV())
            continue;
        arrows[i]->onMouseDragEnter(x, y, ray);
        if (arrows[i]->dragging)
            return i;
    }
    return -1;
}

} // namespace ORTHOENGINE
} // namespace RIR
