#include "engine/editing/manipulators/referenceGrid.h"

#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MANIPULATOR
{

namespace
{

using P3 = MATH::point3<float>;
using VD = RENDERING::vertexDeclaration;

const int GRID_MASK = VD::VC_POS3F | VD::VC_COL4B;

} // namespace

referenceGrid::~referenceGrid()
{
    if (builtOn && built)
    {
        builtOn->addVertexBufferToDiscardList(&vertexBuffer);
        builtOn->addVertexDeclarationToDiscardList(&vertexDeclaration);
    }
}

void referenceGrid::gridLines(std::vector<P3>& positions, std::vector<CORE::color>& colours)
{
    positions.clear();
    colours.clear();
    auto line = [&](const P3& a, const P3& b, const CORE::color& c)
    {
        positions.push_back(a);
        positions.push_back(b);
        colours.push_back(c);
        colours.push_back(c);
    };
    const CORE::color dark(76, 76, 76, 255), light(153, 153, 153, 255);
    for (int k = -10; k <= 10; ++k)
        line(P3(float(k), -10, 0), P3(float(k), k == 0 ? 0.0f : 10.0f, 0), dark);
    for (int k = -10; k <= 10; ++k)
        line(P3(-10, float(k), 0), P3(k == 0 ? 0.0f : 10.0f, float(k), 0), dark);
    for (int m = -50; m <= 50; ++m)
        if (m % 5 != 0)
            line(P3(0.2f * float(m), -10, 0), P3(0.2f * float(m), 10, 0), light);
    for (int m = -50; m <= 50; ++m)
        if (m % 5 != 0)
            line(P3(-10, 0.2f * float(m), 0), P3(10, 0.2f * float(m), 0), light);
    line(P3(0, 0, 0), P3(20, 0, 0), CORE::color(255, 0, 0, 255));
    line(P3(0, 0, 0), P3(0, 20, 0), CORE::color(0, 255, 0, 255));
    line(P3(0, 0, 0), P3(0, 0, 20), CORE::color(0, 0, 255, 255));
}

bool referenceGrid::buildGrid(RENDERING::renderingContext* context)
{
    if (built)
        return true;
    RENDERING::renderer* r = context ? context->renderer : nullptr;
    if (!r)
        return false;
    std::vector<P3> positions;
    std::vector<CORE::color> colours;
    gridLines(positions, colours);
    built = vertexDeclaration.setMaskComponent(GRID_MASK) && vertexBuffer.setMaskComponent(GRID_MASK);
    r->cacheVertexDeclaration(&vertexDeclaration);
    const unsigned count = unsigned(positions.size());
    built = built && r->cacheVertexBufferElement(&vertexBuffer, VD::VC_POS3F, positions.data(), count) &&
            r->cacheVertexBufferElement(&vertexBuffer, VD::VC_COL4B, colours.data(), count);
    vertexCount = int(count);
    if (built)
        builtOn = r;
    else if (r->isCachedVertexBuffer(&vertexBuffer))
        r->addVertexBufferToDiscardList(&vertexBuffer);
    return built;
}

void referenceGrid::render(RENDERING::renderingContext* context)
{
    if (!context || !buildGrid(context))
        return;
    using namespace RENDERING::RENDERSTATE;
    lightingstate unlit(false, false);
    colorMaterialstate noColorMaterial(colorMaterialstate::CM_OFF, colorMaterialstate::FM_FRONT_AND_BACK);
    materialstate plain;
    renderStateStack& states = *context->renderStateStack;
    states.pushState(unlit.renderStateId(), &unlit, true);
    states.pushState(noColorMaterial.renderStateId(), &noColorMaterial, true);
    states.pushState(plain.renderStateId(), &plain, true);
    context->renderer->renderGeometry(&vertexDeclaration, &vertexBuffer, RENDERING::renderer::DM_LINES, 0,
                                      unsigned(vertexCount));
    states.popState(plain.renderStateId(), true);
    states.popState(noColorMaterial.renderStateId(), true);
    states.popState(unlit.renderStateId(), true);
}

} // namespace MANIPULATOR
} // namespace EDITING
} // namespace MESH
} // namespace RIR
