// The one place where the framed widgets of the toolkit get drawn: a body rectangle in the colour that
// stands for the skin cell it shows (cells as texel origins of the 256 x 256 skin image). Buttons,
// check and radio boxes and the title bar's parts draw through it; a skinned drawing replaces it.
#pragma once

#include "engine/core/color.h"

namespace RIR
{
namespace RENDERING
{
class renderingContext;
}
namespace GUI
{

// The colour that stands for skin cell (u, v); grey for cells no widget of the toolkit shows.
CORE::color colorOfSkinCell(float u, float v);

// Fills (x, y, width, height), canvas pixels with y upwards, in the colour of skin cell (u, v); false
// when the context has no renderer or the renderer refuses the geometry.
bool drawSkinCell(RENDERING::renderingContext* ctx, float x, float y, float width, float height, float u, float v);

} // namespace GUI
} // namespace RIR
