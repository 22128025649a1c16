// Refinement of a hole patch made by ear clipping: patch edges are flipped where that gives better
// triangles, long interior patch edges are split, and the vertices made for the current hole are
// faired towards a smooth surface. Rim edges are never split or flipped, so the patch keeps the hole's
// loop as its border; the mesh's own vertices never move.
//
//        O                   O
//      /   \ .             / | \ .
//     S --- E     ->      S--M--E      a split: each face on the edge S-E becomes two
//      \   / .             \ | / .
//        O'                  O'
#pragma once

#include "engine/algo/holeFilling.h"

namespace RIR
{
namespace MESH
{
namespace ALGO
{

// The number of refinement cycles of a patch of faceCount faces: ceil(2 log2 F - 3) from the
// single-precision logarithm, 0 to 4.
int holePatchCycles(std::size_t faceCount);
// Flips, then the cycles of splitting at 2l, flipping and 10 fairing steps, then splits at 1.5l and l,
// flips and 50 fairing steps. Only patch vertices from firstMovable on move.
void refineHolePatch(const triangleWorkMesh& mesh, float typicalLength, std::vector<patchVertex>& added,
                     const borderRings& rings, std::vector<patchFace>& faces, std::size_t firstMovable);
// Fills the neighbour entries of the patch faces from the patch alone (rim edges keep -1).
void computePatchAdjacency(std::vector<patchFace>& faces);
// 2F random picks, each trying the three edges of the picked face.
void flipPatchEdges(const triangleWorkMesh& mesh, float typicalLength, const std::vector<patchVertex>& added,
                    const borderRings& rings, std::vector<patchFace>& faces);
// Whether the edge (a, e) between the triangles (a, b, e) and (a, e, d) should become (d, b).
bool shouldFlipPatchEdge(const triangleWorkMesh& mesh, float typicalLength, const std::vector<patchVertex>& added,
                         std::int32_t a, std::int32_t b, std::int32_t e, std::int32_t d);
// Splits at its midpoint the longest edge (when at least threshold and interior) of every face that
// existed when the pass began.
void splitLongPatchEdges(const triangleWorkMesh& mesh, float threshold, std::vector<patchVertex>& added,
                         std::vector<patchFace>& faces);
// Umbrella and fold-flattening moves of the patch vertices from firstMovable on, on
// patchFairingThreads(moving) threads.
void fairPatchVertices(const triangleWorkMesh& mesh, float step, float factor, int iterations,
                       std::vector<patchVertex>& added, std::size_t firstMovable,
                       const std::vector<patchFace>& faces);
// The same on the given number of threads (one: a plain loop over the faces); the positions come out
// the same, bit for bit, whatever the number.
void fairPatchVertices(const triangleWorkMesh& mesh, float step, float factor, int iterations,
                       std::vector<patchVertex>& added, std::size_t firstMovable,
                       const std::vector<patchFace>& faces, unsigned threads);
// From this many moving vertices on, the fairing is shared out between threads.
constexpr std::size_t THREADED_FAIRING_VERTICES = 2048;
// One below THREADED_FAIRING_VERTICES, else a few as the processors allow.
unsigned patchFairingThreads(std::size_t moving);

// Every position, the unselected live faces as work mesh faces and the selected ones as patch faces.
// False, nothing loaded, when the mesh has no face flags.
bool loadWithSelectedPatch(const meshInterface& source, triangleWorkMesh& mesh, std::vector<patchFace>& faces);
// Refines the selected faces of input as a hole patch and writes the mesh into output with exactly the
// refined patch selected. An input without face flags leaves output untouched.
void computeTessellateHole(const meshInterface& input, meshInterface& output);

} // namespace ALGO
} // namespace MESH
} // namespace RIR
