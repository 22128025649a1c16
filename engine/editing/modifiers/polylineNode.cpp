#include "engine/editing/modifiers/polylineNode.h"

#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"

#include <iostream>

namespace RIR
{
namespace MESH
{
namespace EDITING
{

namespace
{
using P3 = MATH::point3<float>;
using VD = RENDERING::vertexDeclaration;
constexpr int POSITION_AND_COLOR = VD::VC_POS3F | VD::VC_COL4B;
} // namespace

polylineNode::polylineNode()
    : renderFlags(REBUILD), color(0, 255, 0, 255), highlightColor(0, 255, 255, 255), closingColor(128, 128, 255, 255)
{
}

void polylineNode::init(const std::vector<P3>& p, const std::vector<unsigned char>& vm,
                        const std::vector<unsigned char>& sm, bool c)
{
    points = p;
    vmask = vm;
    segmentMask = sm;
    closed = c;
    dirty = true;
}

void polylineNode::updateVmask(const std::vector<unsigned char>& vm)
{
    vmask = vm;
    dirty = true;
}

float polylineNode::computeLenght() const
{
    float length = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        length += (points[i + 1] - points[i]).norm();
    return length;
}

void polylineNode::update(RENDERING::renderingContext* context, SYSTEM::updateContext* updateContext)
{
    editableObject::update(context, updateContext);
}

bool polylineNode::collectSegments(std::vector<P3>& ends, std::vector<CORE::color>& colours) const
{
    const std::size_t count = points.size();
    const std::size_t n = count == 0 ? 0 : (closed ? count : count - 1);
    auto add = [&](std::size_t i, const CORE::color& c) {
        ends.push_back(points[i]);
        ends.push_back(points[(i + 1) % count]);
        colours.push_back(c);
        colours.push_back(c);
    };
    const bool perSegment = usePerSegmentColor && segmentColors.size() >= n;
    if (vmask.size() == count)
    {
        for (std::size_t i = 0; i < n; ++i)
        {
            if (!vmask[i] && !vmask[(i + 1) % count])
                continue;
            if (segmentMask.size() >= n && segmentMask[i])
                add(i, highlightColor);
            else if (perSegment)
                add(i, segmentColors[i]);
            else
                add(i, closed && i + 1 == n ? closingColor : color);
        }
    }
    else if (usePerSegmentColor)
    {
        std::cout << " UsePerSegmentColor" << std::endl;
        for (std::size_t i = 0; perSegment && i < n; ++i)
            add(i, segmentColors[i]);
    }
    else
    {
        for (std::size_t i = 0; i < n; ++i)
            add(i, color);
    }
    return !ends.empty();
}

void polylineNode::discard(RENDERING::renderingContext* context)
{
    RENDERING::renderer* r = context ? context->renderer : nullptr;
    if (!r)
        return;
    r->discardVertexDeclaration(&declaration);
    r->discardVertexBuffer(&positions);
    r->discardVertexBuffer(&colors);
}

bool polylineNode::cache(RENDERING::renderingContext* context)
{
    RENDERING::renderer* r = context ? context->renderer : nullptr;
    if (points.empty() || !r || !renderFlags.isFlagSet(REBUILD | REBUILD_ALWAYS))
        return false;
    discard(context);
    std::vector<P3> ends;
    std::vector<CORE::color> colours;
    if (!collectSegments(ends, colours))
    {
        discard(context);
        return false;
    }
    const unsigned count = unsigned(ends.size());
    const bool built = positions.setMaskComponent(VD::VC_POS3F) && colors.setMaskComponent(VD::VC_COL4B) &&
                       r->cacheVertexBufferElement(&positions, VD::VC_POS3F, ends.data(), count) &&
                       r->cacheVertexBufferElement(&colors, VD::VC_COL4B, colours.data(), count) &&
                       declaration.setMaskComponent(POSITION_AND_COLOR) && r->cacheVertexDeclaration(&declaration);
    if (!built)
    {
        discard(context);
        return false;
    }
    dirty = false;
    return true;
}

void polylineNode::render(RENDERING::renderingContext* context)
{
    render(context, std::vector<unsigned char>());
}

void polylineNode::render(RENDERING::renderingContext* context, const std::vector<unsigned char>& drawMask)
{
    if (points.empty())
        return;
    RENDERING::renderer* r = context ? context->renderer : nullptr;
    if (!visible.cV() || !r)
    {
        editableObject::render(context);
        return;
    }
    if (renderFlags.isFlagSet(REBUILD | REBUILD_ALWAYS) && dirty && !cache(context))
    {
        SG::node::render(context);
        return;
    }
    using namespace RENDERING::RENDERSTATE;
    const bool coloured = declaration.getMaskComponent() & VD::VC_COL4B;
    colorMaterialstate fromVertices(coloured ? colorMaterialstate::CM_AMBIENT_AND_DIFFUSE : colorMaterialstate::CM_OFF,
                                    colorMaterialstate::FM_FRONT_AND_BACK);
    lightingstate unlit(false, false);
    renderStateStack& states = *context->renderStateStack;
    states.pushState(material.renderStateId(), &material, true);
    states.pushState(fromVertices.renderStateId(), &fromVertices, true);
    states.pushState(unlit.renderStateId(), &unlit, true);
    const unsigned vertices = positions.getVertexDeclaration().isNull() ? 0 : positions.getNum(VD::VC_POS3F);
    if (vertices > 0 && r->setVertexDeclaration(&declaration) && r->setVertexBuffer(&positions) &&
        r->setVertexBuffer(&colors))
    {
        const unsigned segments = vertices / 2;
        if (drawMask.size() < segments)
            r->draw(RENDERING::renderer::DM_LINES, 0, vertices);
        else
            for (unsigned i = 0; i < segments; ++i)
                if (drawMask[i])
                    r->draw(RENDERING::renderer::DM_LINES, 2 * i, 2);
    }
    states.popState(unlit.renderStateId(), true);
    states.popState(fromVertices.renderStateId(), true);
    states.popState(material.renderStateId(), true);
    editableObject::render(context);
}

} // namespace EDITING
} // namespace MESH
} // namespace RIR
