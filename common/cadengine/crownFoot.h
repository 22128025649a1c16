// The lowest crown foot of a dental scan: how low, along the occlusal direction, the concave crease
// ringing each crown under its cusps comes. The cut-and-close tool starts its plane just under it.
//
// The scan is read at a scale of its own (vertices gathered into cells of CELL_SIZE), so a dense
// scan and its noise read as a coarse one does. A cell is on a crease where the surface there is
// strongly concave; from every cell the surface is climbed upwards (to the highest neighbour) up to
// a top. A crown foot is the first crease met on the way down from a top, once it lies deeper than
// the cusps' own fissures go and is left again below (the gum beyond it): so the folds of the gum,
// a palate vault or the vestibule, lie beyond the foot of every crown above them and never count.
// Tops and creases near the scan's open border do not count either.
#pragma once

#include "engine/math/point3.h"

#include <vector>

namespace RIR
{
namespace MESH
{
class editMesh;
} // namespace MESH

namespace CADENGINE
{

struct crownFootSettings
{
    // Edge of the cells the scan is read in, mm.
    float cellSize = 0.35f;
    // The curvature is read over this radius round each cell, mm.
    float curvatureRadius = 0.9f;
    // Smaller principal curvature (1/mm, negative where concave) under which a cell lies on a crease.
    float creaseCurvature = -0.5f;
    // A stretch of crease of fewer cells is a dent, no crease.
    unsigned creaseCells = 12;
    // A crease less deep than this under its top is a fissure between cusps, mm.
    float fissureDepth = 2.5f;
    // A crease deeper than this under its top lies beyond any crown, mm.
    float crownHeight = 14.0f;
    // Cells nearer than this to the open border are neither tops nor creases, mm.
    float borderReach = 1.0f;
};

// height becomes the smallest occlusal · p over the crown feet that the live faces of models show,
// occlusal pointing from the gum to the cusps (any length). False, height untouched, when no model
// shows a crown foot (a model without crowns, a flat or odd shape).
bool lowestCrownFoot(const std::vector<const MESH::editMesh*>& models, const MATH::point3<float>& occlusal,
                     float& height, const crownFootSettings& settings = crownFootSettings());

} // namespace CADENGINE
} // namespace RIR
