// The shell of a thermoformed aligner over a dental model: the part of the model on the crowns' side of
// a closed trim line, offset outward by a clearance (the inner surface) and by the clearance and the
// thickness (the outer surface), both joined by a rim along the trim line.
//
// The shell comes from a sparse grid of d, the signed distance to the model (its sign from the
// angle-weighted pseudo-normal of the nearest element, so only a narrow band round the surface is ever
// asked), and g, the signed distance of the nearest model point from the trim line (positive on the
// crowns' side). The envelope is the level c + t + u of d (c the clearance, t the thickness, u the
// rounding); with e the distance to it, the shell is the zero set of max(e - u - t, u - e, -g): both
// surfaces are offsets of the envelope, so the gaps between crowns and the undercuts at the gum line that
// the envelope spans are filled (blocked out) rather than followed, the wall keeps the thickness along the
// normals everywhere and the grooves between the crowns are rounded by u outside. Only the blocks of the
// grid that come within the band are sampled; the zero set is taken cell by cell on six tetrahedra per
// cell, so the result is closed, two-manifold, consistently oriented and free of self-crossings.
//
// alignerShell.cpp: the sides of the trim line and the request; alignerShellGrid.cpp: the grid and the
// surface; alignerShellReduce.cpp: its reduction; alignerTrimLine.cpp: a trim line to start from.
#pragma once

#include "engine/algo/triangleWorkMesh.h"
#include "engine/math/point3.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace RIR
{
namespace MESH
{
namespace ALGO
{

enum ALIGNER_SHELL_RESULT : int
{
    ALIGNER_SHELL_DONE = 0,
    // No faces, fewer than three trim points, a thickness not above 0, a negative clearance or a value
    // that is not finite.
    ALIGNER_SHELL_BAD_INPUT = 1,
    // The trim line leaves the two sides of the model joined (the crowns reach all but a sliver of the
    // model without crossing it), or holds no crown.
    ALIGNER_SHELL_TRIM_NOT_CLOSED = 2,
    // Nothing of the model lies within the band (or the grid would be too large).
    ALIGNER_SHELL_EMPTY = 3,
};

struct alignerShellRequest
{
    using point = MATH::point3<float>;

    // The closed trim line, its points on (or next to) the model, the last joined to the first.
    std::vector<point> trimLine;
    float thickness = 0.75f;
    float clearance = 0.05f;
    // The way the crowns face: the side of the line holding the model's vertex farthest this way is kept.
    point occlusal{0.0f, 0.0f, 1.0f};
    // The grid's cell side; 0 or less: chosen from the thickness (defaultGridStep).
    float gridStep = 0.0f;
    // The shell reduced towards this many faces (reduceShell, within REDUCTION_TOLERANCE of the thickness);
    // 0: as the grid gives it.
    std::size_t faceTarget = 0;
};

struct alignerShellStatistics
{
    float gridStep = 0.0f;
    std::int32_t gridSize[3] = {0, 0, 0};
    std::size_t blocksSampled = 0;
    std::size_t nodesSampled = 0;
    // Pieces of the zero set other than the largest, left out.
    std::size_t piecesDropped = 0;
    // The faces before the reduction.
    std::size_t facesSampled = 0;
};

// How far the reduction may move the shell's surfaces, in thicknesses.
constexpr float REDUCTION_TOLERANCE = 0.01f;
// The slabs the reduction works on at once.
constexpr std::size_t REDUCTION_ZONES = 8;

// The side of the grid's cells for a thickness: a third of it, kept within 0.15 and 0.3.
float defaultGridStep(float thickness);

// Which side of the closed trim line each vertex of model lies on (true: the crowns' side) and the
// signed distance of each vertex from the line, clamped to +-limit. model needs only its vertices and
// faces. ALIGNER_SHELL_TRIM_NOT_CLOSED when the line does not part the model into two sides.
ALIGNER_SHELL_RESULT trimSides(const triangleWorkMesh& model, const alignerShellRequest& request, float limit,
                               std::vector<float>& signedDistance);

// The shell of request over model into shell (replaced; vertices and faces only). model needs only its
// vertices and faces and is not changed. On any result but ALIGNER_SHELL_DONE shell is left empty.
ALIGNER_SHELL_RESULT computeAlignerShell(const triangleWorkMesh& model, const alignerShellRequest& request,
                                         triangleWorkMesh& shell, alignerShellStatistics* statistics = nullptr);

// The stages' shells worth making at once over models of up to modelFaces faces: a few, within the task
// threads and half the memory available, each taken to peak at ALIGNER_SHELL_PEAK_BYTES (284 to 310 MiB
// above the model for a 180,000-face arch, most of it the grid) or, for larger models, at
// ALIGNER_SHELL_BYTES_PER_FACE a face.
constexpr unsigned ALIGNER_SHELLS_AT_ONCE = 4;
constexpr std::size_t ALIGNER_SHELL_PEAK_BYTES = std::size_t(384) << 20;
constexpr std::size_t ALIGNER_SHELL_BYTES_PER_FACE = 2200;
unsigned alignerShellsAtOnce(std::size_t modelFaces);

// Contracts sides of the closed, oriented shell, cheapest first, until it has faceTarget faces or no side
// can go without moving the surface farther than tolerance from the planes of the faces it replaces, or
// without a face turning by more than 30 degrees; each contraction keeps the surface a closed two-manifold.
// With zones above 1 the shell is first cut into that many slabs across its longest extent, each reduced
// to its share on a thread of its own where nothing outside it changes, then the whole as before.
// False, shell unchanged, when nothing could go or the result would not be closed and oriented.
bool reduceShell(triangleWorkMesh& shell, std::size_t faceTarget, float tolerance, std::size_t zones = REDUCTION_ZONES);

// A trim line to start from on a stage model whose crowns are pieces of their own beside the gum (the
// piece with the most faces): one closed line on the gum round all the crowns, at offset from them, with a
// point every spacing along it (at least 8). Where the crowns stand too far apart for the offset to join
// them (a missing tooth, spaced teeth) the crowns' region on the gum is closed first: grown by a bridging
// radius of up to 6.5 mm, the smallest that joins them, then shrunk back to the offset, so the line bridges
// the gap. It keeps a quarter of the offset from the gum's open border and stays off a cut model's flat
// base: where the gum is a strip over it narrower than twice the offset, the line runs halfway across.
// False, line empty, when the model has no crown piece or the gum holds no closed line round any crown.
bool startingTrimLine(const triangleWorkMesh& model, float offset, float spacing, std::vector<MATH::point3<float>>& line);

} // namespace ALGO
} // namespace MESH
} // namespace RIR
