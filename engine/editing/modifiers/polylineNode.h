// A scene node that draws a list of points as coloured line segments, with a per-point visibility
// mask, a per-segment highlight mask, optional per-segment colours and an optional closing segment.
// The geometry lives in two vertex buffers rebuilt only after the data changed.
#pragma once

#include "engine/core/color.h"
#include "engine/math/point3.h"
#include "engine/meshnode/editableObject.h"
#include "engine/renderer/lightingStates.h"
#include "engine/renderer/vertexBuffer.h"
#include "engine/renderer/vertexDeclaration.h"
#include "engine/system/flags.h"

#include <vector>

namespace RIR
{
namespace MESH
{
namespace EDITING
{

class polylineNode : public editableObject
{
public:
    // Either flag lets the node rebuild its buffers.
    static constexpr int REBUILD = 1;
    static constexpr int REBUILD_ALWAYS = 2;

    polylineNode();
    ~polylineNode() override = default;

    // Stores the lists as given and marks the buffers for rebuilding.
    virtual void init(const std::vector<MATH::point3<float>>& points, const std::vector<unsigned char>& vmask,
                      const std::vector<unsigned char>& segmentMask, bool closed);
    virtual void updateVmask(const std::vector<unsigned char>& vmask);
    // Draws the cached segments whose entry of drawMask is set, or all of them when drawMask is
    // shorter than their number.
    virtual void render(RENDERING::renderingContext* context, const std::vector<unsigned char>& drawMask);
    void render(RENDERING::renderingContext* context) override;
    void update(RENDERING::renderingContext* context, SYSTEM::updateContext* updateContext) override;

    const std::vector<MATH::point3<float>>& getControlPoints() const { return points; }
    unsigned vn() const { return unsigned(points.size()); }
    bool isCached() const { return !dirty; }
    // Without the closing segment.
    float computeLenght() const;
    bool cache(RENDERING::renderingContext* context);
    void discard(RENDERING::renderingContext* context);

    SYSTEM::flags<int> renderFlags;
    CORE::color color;
    CORE::color highlightColor;
    CORE::color closingColor;
    RENDERING::RENDERSTATE::materialstate material;
    std::vector<CORE::color> segmentColors;
    bool usePerSegmentColor = false;

protected:
    // The segments to draw with two colours each; false when there is none.
    bool collectSegments(std::vector<MATH::point3<float>>& ends, std::vector<CORE::color>& colours) const;

    std::vector<MATH::point3<float>> points;
    bool dirty = true;
    RENDERING::vertexBuffer positions;
    RENDERING::vertexBuffer colors;
    RENDERING::vertexDeclaration declaration;
    std::vector<unsigned char> vmask;
    std::vector<unsigned char> segmentMask;
    bool closed = false;
};

} // namespace EDITING
} // namespace MESH
} // namespace RIR
