// The model (world) matrix of everything below it in the scene graph. In a graph the node pushes itself
// onto the rendering context's transform stack around its children in both traversals (only rendering
// sends the accumulated matrix to the renderer). Mesh nodes, manipulators and picking receive it
// beside a camera and a viewport to project, unproject and build pick rays.
#pragma once

#include "engine/math/matrix4.h"
#include "engine/renderer/node.h"
#include "engine/system/field.h"

namespace RIR
{
namespace RENDERING
{

class transformState : public SG::node
{
public:
    // Identity world matrix (stored without notification), not initialised.
    transformState() = default;
    transformState(const transformState& other) = default;
    transformState& operator=(const transformState& other) = default;
    ~transformState() override = default;

    // Stores m as the world matrix with notification and marks the world as initialised.
    transformState& initWorldMatrix(const MATH::matrix4<float>& m);

    // A copy of this state whose world is this world x other's world; absolute when this one is.
    transformState operator*(const transformState& other) const;

    // Pushed without sending, the node's update, popped.
    void update(RENDERING::renderingContext* context, SYSTEM::updateContext* updateContext) override;
    // Pushed and sent, the node's render, popped and the matrix below sent again.
    void render(RENDERING::renderingContext* context) override;

    SYSTEM::field<MATH::matrix4<float>>& world() { return worldMatrix; }
    const SYSTEM::field<MATH::matrix4<float>>& world() const { return worldMatrix; }
    // Set once initWorldMatrix was called; never cleared.
    const bool& isInitWorld() const { return initWorld; }

private:
    bool initWorld = false;
    SYSTEM::field<MATH::matrix4<float>> worldMatrix;
};

} // namespace RENDERING
} // namespace RIR
