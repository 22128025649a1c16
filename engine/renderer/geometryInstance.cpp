#include "engine/renderer/geometryInstance.h"

namespace RIR
{
namespace RENDERING
{
namespace INSTANCING
{

geometryInstance::geometryInstance(CORE::meshStorage* storage) : resourceInstance(storage) {}

geometryInstance::geometryInstance() : resourceInstance(nullptr) {}

void geometryInstance::render(renderingContext* context)
{
    // A share of its own: the mesh stays alive while it draws.
    const CORE::meshPointer m = getSharedResource();
    if (m)
        m->render();
    node::render(context);
}

} // namespace INSTANCING
} // namespace RENDERING
} // namespace RIR
