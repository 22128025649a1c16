// A node of a bounding-volume hierarchy for drawing: a box in the node's coordinates and child
// nodes (its slaves), with a traversal that culls whole subtrees against the view frustum and one
// that draws every leaf. Terrain tiles derive from it and draw themselves in render.
#pragma once

#include "engine/geometry/axisAlignedBox3.h"
#include "engine/system/linker.h"

#include <cstdint>

namespace RIR
{
namespace SYSTEM
{
class updateContext;
}
namespace RENDERING
{
class renderer;
class renderingContext;
} // namespace RENDERING

namespace MATH
{
namespace SPATIAL
{

// Slaves that are not spatial nodes are passed over. A leaf is a node without slaves.
class spatialNode : public SYSTEM::linker
{
public:
    spatialNode() = default;
    ~spatialNode() override = default;

    // Each passes the call to every slave, in slave order; nothing else (no culling).
    virtual void update(RENDERING::renderingContext* context, SYSTEM::updateContext* updateContext);
    virtual void render(RENDERING::renderingContext* context);
    virtual void discard(RENDERING::renderer* r);

    // Renders every leaf below the node (the node itself when it is a leaf), counting them.
    static void traversalWithoutFrustumTest(spatialNode* node, RENDERING::renderingContext* context, int& drawn);
    // Renders the leaves whose boxes, moved by the renderer's current world matrix, are not outside
    // the frustum planes of planeMask (bit i for plane i): a subtree inside is drawn without further
    // tests; the children of a straddling node are tested only against the planes it straddles.
    static void traversalWithFrustumTest(spatialNode* node, RENDERING::renderingContext* context, int& drawn,
                                         std::uint32_t planeMask);

    axisAlignedBox3<float> boundingBox;
    // The plane that last rejected the node, tried first next time.
    int lastCullingPlane = 0;
    // CAM::FRUSTUM_RESULT of the last test: 0 outside, 1 inside, 2 intersecting.
    std::int32_t lastFrustumResult = 1;

private:
    template <class Visit> void forEachChild(Visit visit);
};

} // namespace SPATIAL
} // namespace MATH
} // namespace RIR
