#include "common/frame/applicationInterface.h"

#include "engine/mesh/meshInterface.h"

using namespace RIR;
using namespace RIR::RENDERING::RENDERSTATE;
using RIR::MESH::meshInterface;

namespace
{

// The alpha of the auxiliary looks.
const unsigned char AUXILIARY_ALPHA = 155;

void setRenderFlag(meshInterface* mesh, int bit, bool on)
{
    SYSTEM::flags<int> bits = mesh->renderFlags.cV();
    bits.setFlag(bit, on);
    mesh->renderFlags.setValue(bits);
}

void setAlphas(materialstate& m, unsigned char alpha)
{
    for (SYSTEM::field<CORE::color>* c : {&m.frontAmbient, &m.frontDiffuse, &m.backAmbient, &m.backDiffuse})
    {
        CORE::color value = c->cV();
        value.a = alpha;
        c->setValue(value);
    }
}

void setBlendAndCull(meshInterface* mesh, bool on)
{
    mesh->blendState.set(on, blendstate::SB_SRC_ALPHA, blendstate::DB_ONE_MINUS_SRC_ALPHA);
    mesh->cullState.set(on, cullstate::FF_CCW);
}

} // namespace

void applicationInterface::changeMeshRendering(meshInterface* mesh, const materialstate& material, bool vertexColour,
                                               unsigned char alpha) const
{
    if (!mesh || !settings)
        return;
    mesh->colorMaterial.set(vertexColour ? colorMaterialstate::CM_AMBIENT : colorMaterialstate::CM_OFF,
                            colorMaterialstate::FM_FRONT_AND_BACK);
    setRenderFlag(mesh, meshInterface::RENDER_VERTEX_COLORS, vertexColour);
    mesh->material.set(material);
    setAlphas(mesh->material, alpha);
    mesh->wireframeColor.setValue(settings->EdgeColor);
    mesh->pointColor.setValue(settings->PointColor);
    setBlendAndCull(mesh, alpha != 255);
}

void applicationInterface::ruleB(meshInterface* mesh, const materialstate& material) const
{
    if (!mesh || !settings)
        return;
    mesh->colorMaterial.set(colorMaterialstate::CM_OFF, colorMaterialstate::FM_FRONT_AND_BACK);
    mesh->material.set(material);
    mesh->wireframeColor.setValue(settings->EdgeColor);
    mesh->pointColor.setValue(settings->PointColor);
    setBlendAndCull(mesh, false);
}

void applicationInterface::ruleA(meshInterface* mesh, const materialstate& material) const
{
    if (!mesh || !settings)
        return;
    setRenderFlag(mesh, meshInterface::RENDER_FACES, true);
    mesh->shading.setValue(static_cast<unsigned long>(meshInterface::FLAT_SHADING));
    ruleB(mesh, material);
}

void applicationInterface::applyAlpha(meshInterface* mesh, unsigned char alpha)
{
    if (!mesh || alpha == 255)
        return;
    setAlphas(mesh->material, alpha);
    setBlendAndCull(mesh, true);
}

void applicationInterface::applyVertexColour(meshInterface* mesh, int colourMaterialMode)
{
    if (!mesh)
        return;
    mesh->colorMaterial.set(colorMaterialstate::COLOR_MATERIAL(colourMaterialMode),
                            colorMaterialstate::FM_FRONT_AND_BACK);
    setRenderFlag(mesh, meshInterface::RENDER_VERTEX_COLORS, true);
}

void applicationInterface::changeMeshRenderingToScanHolder(meshInterface* mesh) const
{
    if (settings)
        ruleA(mesh, settings->FaceMaterialScanHolder);
}

void applicationInterface::changeMeshRenderingToPutty(meshInterface* mesh) const
{
    if (settings)
        ruleA(mesh, settings->FaceMaterialPutty);
}

void applicationInterface::changeMeshRenderingToNormal(meshInterface*) const
{
}

void applicationInterface::changeMeshRenderingToNormalBlend(meshInterface*, unsigned char) const
{
}

void applicationInterface::changeMeshRenderingToNormalBlend(meshInterface*) const
{
}

void applicationInterface::changeMeshRenderingToNormalWithVertexColor(meshInterface* mesh) const
{
    changeMeshRenderingToNormal(mesh);
    applyVertexColour(mesh, colorMaterialstate::CM_DIFFUSE);
}

void applicationInterface::changeMeshRenderingTo123AlignFix(meshInterface* mesh) const
{
    if (settings)
        ruleB(mesh, settings->FaceMaterialFixed);
}

void applicationInterface::changeMeshRenderingTo123AlignAuxFix(meshInterface* mesh) const
{
    changeMeshRenderingTo123AlignFix(mesh);
    applyAlpha(mesh, AUXILIARY_ALPHA);
}

void applicationInterface::changeMeshRenderingTo123AlignMov(meshInterface* mesh) const
{
    if (settings)
        ruleB(mesh, settings->FaceMaterialFloating);
}

void applicationInterface::changeMeshRenderingTo123AlignAuxMov(meshInterface* mesh) const
{
    changeMeshRenderingTo123AlignMov(mesh);
    applyAlpha(mesh, AUXILIARY_ALPHA);
}

void applicationInterface::changeMeshRenderingToSb(meshInterface* mesh) const
{
    if (settings)
        ruleB(mesh, settings->FaceMaterialSB);
}

void applicationInterface::changeMeshRenderingToWaxup(meshInterface* mesh) const
{
    if (settings)
        ruleB(mesh, settings->FaceMaterialWaxup);
}

void applicationInterface::changeMeshRenderingToTooth(meshInterface* mesh) const
{
    if (settings)
        ruleB(mesh, settings->FaceMaterialTooth);
}

void applicationInterface::changeMeshRenderingToToothBlend(meshInterface* mesh, unsigned char alpha) const
{
    changeMeshRenderingToTooth(mesh);
    applyAlpha(mesh, alpha);
}

void applicationInterface::changeMeshRenderingToToothWithVertexColor(meshInterface* mesh) const
{
    changeMeshRenderingToTooth(mesh);
    applyVertexColour(mesh, colorMaterialstate::CM_DIFFUSE);
}

void applicationInterface::changeMeshRenderingToGengiva(meshInterface* mesh) const
{
    if (settings)
        ruleB(mesh, settings->FaceMaterialGengiva);
}

void applicationInterface::changeMeshRenderingToGengivaBlend(meshInterface* mesh, unsigned char alpha) const
{
    changeMeshRenderingToGengiva(mesh);
    applyAlpha(mesh, alpha);
}

void applicationInterface::changeMeshRenderingWithVertexColor(meshInterface* mesh) const
{
    if (!mesh || !settings)
        return;
    ruleB(mesh, settings->FaceMaterialNaturalColor);
    applyVertexColour(mesh, colorMaterialstate::CM_AMBIENT_AND_DIFFUSE);
}

void applicationInterface::changeMeshRenderingToLabel3D(meshInterface* mesh) const
{
    if (settings)
        ruleA(mesh, settings->FaceMaterialLabel3D);
}

void applicationInterface::changeMeshRenderingToAttachment(meshInterface* mesh) const
{
    if (settings)
        ruleA(mesh, settings->FaceMaterialAttachment);
}

void applicationInterface::changeMeshRenderingToBracket(meshInterface* mesh) const
{
    if (settings)
        ruleA(mesh, settings->FaceMaterialBracket);
}

void applicationInterface::changeMeshRenderingToSelectedAttachment(meshInterface* mesh) const
{
    if (settings)
        ruleA(mesh, settings->FaceMaterialSelectedAttachment);
}

void applicationInterface::changeMeshRenderingToClearAligner(meshInterface* mesh) const
{
    if (settings)
        ruleB(mesh, settings->FaceMaterialClearAligner);
}

void applicationInterface::changeMeshRenderingToClearAlignerBlend(meshInterface* mesh, unsigned char alpha) const
{
    changeMeshRenderingToClearAligner(mesh);
    applyAlpha(mesh, alpha);
}
