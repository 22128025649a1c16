// The lowest crown foot of a dental scan: how low, along the occlusal direction, the crease ringing
// each crown under its cusps comes. The cut-and-close tool starts its plane just under it.
//
// The scan is read at a scale of its own (sampled into cells of cellSize), so that a dense scan and
// its noise read as a coarse one does. A cell lies on a crease where the surface bends sharply
// inwards across a line that the way up the surface crosses (a crown's foot; not a groove or a
// jagged border's step running down the gum); a crease goes on along cells that bend less, as a
// crown's foot does where the gum meets the crown at a wider angle. From every cell the surface is
// climbed to a top; the first crease on the way down from a top that lies deeper than the cusps'
// fissures and is left again below (where its bend eases) is a foot of that top's crown, so the
// folds of the gum beyond (a palate, the vestibule) never count where the foot is seen. Where a way
// down finds a gap in the foot's crease it meets such a fold first: a crease that the ways down from
// the crowns mostly meet under another one is such a fold, and its feet are dropped. A top standing
// hardly above the level of the rings is gum (a ridge where a tooth is missing, the gum behind the
// last molars), and tops and creases near the scan's open border do not count.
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
    // Smaller principal curvature (1/mm, negative where concave) under which a cell lies on a crease,
    // when the bend faces the way up the surface at least this much (cosine).
    float creaseCurvature = -0.5f;
    float creaseAcross = 0.5f;
    // A crease goes on along cells whose smaller principal curvature lies under this (1/mm).
    float creaseFollow = -0.2f;
    // A way down leaves a crease where it bends less than this share of the crease's sharpest bend.
    float creaseLeave = 0.5f;
    // A stretch of crease with fewer cells bent under creaseCurvature is a dent, no crease.
    unsigned creaseCells = 12;
    // A crease less deep than this under its top is a fissure between cusps, mm.
    float fissureDepth = 2.5f;
    // A crease deeper than this under its top lies beyond any crown, mm.
    float crownHeight = 14.0f;
    // A top with fewer feet rings no crown.
    unsigned ringFeet = 5;
    // A foot further than this under the middle of its top's feet is not the ring's, mm.
    float ringDrop = 4.0f;
    // A top standing less than this above the crowns' rings is gum, mm.
    float crownRise = 2.5f;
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
