#include "engine/renderer/spatialNode.h"

#include "engine/renderer/frustum.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"

namespace RIR
{
namespace MATH
{
namespace SPATIAL
{

template <class Visit> void spatialNode::forEachChild(Visit visit)
{
    forEachSlaveListedNow(
        [&](SYSTEM::linker* l)
        {
            if (spatialNode* child = dynamic_cast<spatialNode*>(l))
                visit(child);
            return true;
        });
}

void spatialNode::update(RENDERING::renderingContext* context, SYSTEM::updateContext* updateContext)
{
    forEachChild([&](spatialNode* c) { c->update(context, updateContext); });
}

void spatialNode::render(RENDERING::renderingContext* context)
{
    forEachChild([&](spatialNode* c) { c->render(context); });
}

void spatialNode::discard(RENDERING::renderer* r)
{
    forEachChild([&](spatialNode* c) { c->discard(r); });
}

void spatialNode::traversalWithoutFrustumTest(spatialNode* node, RENDERING::renderingContext* context, int& drawn)
{
    if (!node)
        return;
    if (node->isLeaf())
    {
        ++drawn;
        node->render(context);
        return;
    }
    node->forEachChild([&](spatialNode* c) { traversalWithoutFrustumTest(c, context, drawn); });
}

void spatialNode::traversalWithFrustumTest(spatialNode* node, RENDERING::renderingContext* context, int& drawn,
                                           std::uint32_t planeMask)
{
    if (!node || !context || !context->renderer)
        return;
    const RENDERING::renderer& r = *context->renderer;
    axisAlignedBox3<float> box = node->boundingBox;
    box.transform(r.getCurrentTransformState().world().cV());
    std::uint32_t straddled = 0;
    node->lastFrustumResult =
        CAM::frustum::AABBvsFrustumPNM(box, r.getFrustumPlane(), node->lastCullingPlane, planeMask, straddled);
    switch (node->lastFrustumResult)
    {
    case CAM::FRUSTUM_OUTSIDE:
        return;
    case CAM::FRUSTUM_INSIDE:
        traversalWithoutFrustumTest(node, context, drawn);
        return;
    default:
        if (node->isLeaf())
        {
            ++drawn;
            node->render(context);
            return;
        }
        node->forEachChild([&](spatialNode* c) { traversalWithFrustumTest(c, context, drawn, straddled); });
    }
}

} // namespace SPATIAL
} // namespace MATH
} // namespace RIR
