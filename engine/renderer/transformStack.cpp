#include "engine/renderer/transformStack.h"

#include "engine/renderer/renderer.h"

namespace RIR
{
namespace RENDERING
{

transformStack::transformStack(RENDERING::renderer* render_) : render(render_)
{
    matrices.push_back(MATH::matrix4<float>::IDENTITY());
    states.emplace_back();
    states.back().initWorldMatrix(MATH::matrix4<float>::IDENTITY());
}

void transformStack::pushTransformState(const transformState& state, bool apply)
{
    // Read before the push: state may be an entry of this stack.
    const MATH::matrix4<float>& world = state.world().cV();
    const MATH::matrix4<float> accumulated = state.isInitWorld() ? world : matrices.back() * world;
    states.push_back(state);
    matrices.push_back(accumulated);
    if (apply && render)
        render->setTransformState(matrices.back());
}

void transformStack::popTransformState(bool apply)
{
    if (matrices.size() > 1)
    {
        matrices.pop_back();
        states.pop_back();
    }
    if (apply && render)
        render->setTransformState(matrices.back());
}

void transformStack::getCurrentTransformState(MATH::matrix4<float>& world) const
{
    world = matrices.back();
}

const transformState& transformStack::getCurrentTransformState() const
{
    return states.back();
}

void transformStack::getTopTransformState(MATH::matrix4<float>& world) const
{
    world = states.back().world().cV();
}

void transformStack::clear()
{
    matrices.resize(1);
    states.resize(1);
}

} // namespace RENDERING
} // namespace RIR
