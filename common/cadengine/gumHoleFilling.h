// Closing the tooth openings of a gum mesh with smooth plugs.
#pragma once

#include "common/cadengine/holeFilling.h"

namespace RIR
{
namespace CADENGINE
{

enum GUM_HOLE_FILLING_ERROR : int
{
    GUM_HOLE_FILLING_NOTHING_DONE = 0,
    GUM_HOLE_FILLING_LOOP_TOO_SHORT = 1,
    GUM_HOLE_FILLING_LOOP_INVALID = 2,
    GUM_HOLE_FILLING_OK = 3
};

// output becomes input with the hole closed by a plug whose rim is the hole's unchanged border and
// which bulges smoothly over it; faces lists the added faces, ascending. The loop is re-oriented in
// place when needed. On failure output is the copy of input and faces is empty.
GUM_HOLE_FILLING_ERROR fillGumHole(MESH::EDITING::editMeshNode& input, vertexLoop& hole,
                                   MESH::EDITING::editMeshNode& output, std::vector<unsigned>& faces);

} // namespace CADENGINE
} // namespace RIR
