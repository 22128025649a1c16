// Closing the tooth openings of a gum mesh with smooth plugs.
#pragma once

#include "common/cadengine/holeFilling.h"

namespace RIR
{
namespace SYSTEM
{
class callBack;
}
namespace CADENGINE
{

enum [[nodiscard]] GUM_HOLE_FILLING_ERROR : int
{
    GUM_HOLE_FILLING_NOTHING_DONE = 0,
    GUM_HOLE_FILLING_LOOP_TOO_SHORT = 1,
    GUM_HOLE_FILLING_LOOP_INVALID = 2,
    GUM_HOLE_FILLING_OK = 3,
    // An outline had no hole near it (or none left to fill); the holes of the others are filled.
    GUM_HOLE_FILLING_HOLE_NOT_FOUND = 4
};

// output becomes input with the hole closed by a plug whose rim is the hole's unchanged border and
// which bulges smoothly over it; faces lists the added faces, ascending. The loop is re-oriented in
// place when needed. On failure output is the copy of input and faces is empty.
GUM_HOLE_FILLING_ERROR fillGumHole(MESH::EDITING::editMeshNode& input, vertexLoop& hole,
                                   MESH::EDITING::editMeshNode& output, std::vector<unsigned>& faces);

// Stitches each refined outline into the gum, fills the hole it bounds with a plug and cleans the
// result against reference. closed gets the closed gum, open the gum without plugs, plugs one mesh
// per fill attempted and stitched one list of border positions per outline. Every outline with a
// hole is filled, whatever the others found. The result is OK when every outline's hole was filled;
// otherwise the outcome of the first outline left open (HOLE_NOT_FOUND for one without a hole, the
// fill's failure for one whose fill failed); 0 without outlines. The direction and progress are
// not used.
GUM_HOLE_FILLING_ERROR gumHoleFilling(const MESH::EDITING::editMeshNode& gum,
                                      const std::vector<std::vector<MATH::point3<float>>>& outlines,
                                      const MATH::point3<float>& direction,
                                      const MESH::EDITING::editMeshNode& reference,
                                      MESH::EDITING::editMeshNode& closed, MESH::EDITING::editMeshNode& open,
                                      std::vector<MESH::EDITING::editMeshNode>& plugs,
                                      std::vector<std::vector<MATH::point3<float>>>& stitched, float size,
                                      SYSTEM::callBack* progress);
// The same with the gum given over: it is let go (left empty) once its outlines are sewn in, before the
// plugs and the clean-up need their room.
GUM_HOLE_FILLING_ERROR gumHoleFilling(MESH::EDITING::editMeshNode&& gum,
                                      const std::vector<std::vector<MATH::point3<float>>>& outlines,
                                      const MATH::point3<float>& direction,
                                      const MESH::EDITING::editMeshNode& reference,
                                      MESH::EDITING::editMeshNode& closed, MESH::EDITING::editMeshNode& open,
                                      std::vector<MESH::EDITING::editMeshNode>& plugs,
                                      std::vector<std::vector<MATH::point3<float>>>& stitched, float size,
                                      SYSTEM::callBack* progress);
GUM_HOLE_FILLING_ERROR gumHoleFilling(const MESH::EDITING::editMeshNode& gum,
                                      const std::vector<std::vector<MATH::point3<float>>>& outlines,
                                      const MATH::point3<float>& direction,
                                      const MESH::EDITING::editMeshNode& reference,
                                      MESH::EDITING::editMeshNode& closed,
                                      std::vector<std::vector<MATH::point3<float>>>& stitched, float size,
                                      SYSTEM::callBack* progress);

} // namespace CADENGINE
} // namespace RIR
