// The world matrices of a rendering context: transform nodes push themselves here during both
// traversals, so every node below them sees the accumulated world matrix, and during rendering the
// stack hands that matrix to the renderer. An absolute state (world set through initWorldMatrix)
// replaces what was accumulated; a relative one is multiplied on the right: accumulated x world.
#pragma once

#include "engine/math/matrix4.h"
#include "engine/renderer/transformState.h"

#include <cstddef>
#include <vector>

namespace RIR
{
namespace RENDERING
{

class renderer;

class transformStack
{
public:
    // The bottom entry: the identity, and an absolute transform state holding it. The renderer is not
    // owned; without one nothing is ever sent.
    explicit transformStack(RENDERING::renderer* render);

    // Pushes a copy of state and the new accumulated matrix; with apply the renderer's
    // setTransformState receives that matrix. The state may be destroyed while its copy is pushed.
    void pushTransformState(const transformState& state, bool apply);
    // Removes the top copy and matrix (never the bottom entry); with apply the matrix now on top is
    // sent.
    void popTransformState(bool apply);

    // The accumulated world matrix on top.
    void getCurrentTransformState(MATH::matrix4<float>& world) const;
    // The copy of the state pushed last.
    const transformState& getCurrentTransformState() const;
    // The world matrix of the state pushed last, not accumulated.
    void getTopTransformState(MATH::matrix4<float>& world) const;

    // Entries, the bottom one included.
    std::size_t size() const { return matrices.size(); }
    // Back to the bottom entry; nothing is sent.
    void clear();

private:
    std::vector<MATH::matrix4<float>> matrices;
    std::vector<transformState> states;
    RENDERING::renderer* render;
};

} // namespace RENDERING
} // namespace RIR
