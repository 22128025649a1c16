#include "engine/renderer/transformState.h"

namespace RIR
{
namespace RENDERING
{

transformState& transformState::initWorldMatrix(const MATH::matrix4<float>& m)
{
    worldMatrix.setValue(m);
    initWorld = true;
    return *this;
}

} // namespace RENDERING
} // namespace RIR
