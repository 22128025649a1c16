// The view and projection matrices of a rendering context: camera nodes push themselves here during
// both traversals, so every node below them sees the accumulated matrices, and during rendering the
// stack hands them to the renderer. Each matrix combines on its own: an absolute one (set through
// initViewMatrix or initProjectionMatrix) replaces what was accumulated, a relative one is
// multiplied on the right.
#pragma once

#include "engine/math/matrix4.h"
#include "engine/renderer/cameraState.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace RIR
{
namespace RENDERING
{

class renderer;

class cameraStack
{
public:
    // The bottom entry: an owned default camera whose view and projection are the identity and
    // absolute, and the identity on both matrix stacks. The renderer is not owned; without one nothing
    // is ever sent.
    explicit cameraStack(RENDERING::renderer* render);
    ~cameraStack();
    cameraStack(const cameraStack&) = delete;
    cameraStack& operator=(const cameraStack&) = delete;

    // Pushes the camera (held by pointer: it must stay alive while pushed) and the new accumulated
    // projection and view; with apply the renderer's setCameraState receives them. A null camera
    // pushes the top entry once more, so the matching pop still balances.
    void pushCameraState(cameraState* state, bool apply);
    // Removes the top camera and matrices (never the bottom entry); with apply the matrices now on
    // top are sent.
    void popCameraState(bool apply);

    // The accumulated projection and view on top.
    void getCurrentCameraState(MATH::matrix4<float>& projection, MATH::matrix4<float>& view) const;
    // The camera pushed last.
    const cameraState* getCurrentCameraState() const;
    // The projection and view of the camera pushed last, not accumulated.
    void getTopCameraState(MATH::matrix4<float>& projection, MATH::matrix4<float>& view) const;

    // Entries, the bottom one included.
    std::size_t size() const { return cameras.size(); }
    // Back to the bottom entry; nothing is sent.
    void clear();

private:
    std::vector<MATH::matrix4<float>> views;
    std::vector<MATH::matrix4<float>> projections;
    std::vector<cameraState*> cameras;
    std::unique_ptr<cameraState> defaultCamera;
    RENDERING::renderer* render;
};

} // namespace RENDERING
} // namespace RIR
