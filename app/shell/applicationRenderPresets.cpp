#include "app/shell/application.h"

#include "app/shell/applicationSettings.h"
#include "engine/meshnode/editMeshNode.h"

using RIR::MESH::meshInterface;
using namespace RIR::RENDERING::RENDERSTATE;

namespace
{

// How a look sets the blending or the culling.
enum SWITCH
{
    OFF,
    ON,
    // On for a see-through alpha, off for 255.
    UNLESS_OPAQUE,
    KEPT,
};

struct lookRule
{
    materialstate applicationSettings::*material;
    // The application-wide selection display is switched off.
    bool clearsSelection;
    // The given alpha replaces the ambient and diffuse alphas of both sides.
    bool takesAlpha;
    SWITCH blend;
    SWITCH cull;
    // The node's own flags become faces and depth-sorted translucency, its faces flat.
    bool flatSortedFaces;
};

// By application::LOOK.
const lookRule LOOKS[] = {
    {&applicationSettings::FaceMaterial, true, false, OFF, OFF, false},
    {&applicationSettings::FaceMaterial, true, true, UNLESS_OPAQUE, UNLESS_OPAQUE, false},
    {&applicationSettings::FaceMaterial, true, false, ON, ON, false},
    {&applicationSettings::MATERIAL_BLEND_ANTAGONIST, true, true, UNLESS_OPAQUE, UNLESS_OPAQUE, false},
    {&applicationSettings::MATERIAL_BLEND_ANTAGONIST, false, false, ON, ON, false},
    {&applicationSettings::MATERIAL_BLEND_BASE, false, false, ON, KEPT, true},
    {&applicationSettings::FaceMaterialSelectedTooth, true, false, OFF, OFF, false},
};

bool isOn(SWITCH s, unsigned char alpha)
{
    return s == ON || (s == UNLESS_OPAQUE && alpha != 255);
}

} // namespace

void application::applyLook(meshInterface* mesh, LOOK look, unsigned char alpha) const
{
    if (!mesh)
        return;
    const lookRule& rule = LOOKS[look];
    applicationSettings& s = *programSettings;
    if (rule.clearsSelection)
    {
        RIR::SYSTEM::flags<int> bits = s.meshRenderFlags.cV();
        bits.setFlag(RIR::MESH::EDITING::editMeshNode::RENDER_SELECTED_FACES, false);
        s.meshRenderFlags.setValue(bits);
    }
    mesh->colorMaterial.set(colorMaterialstate::CM_OFF, colorMaterialstate::FM_FRONT_AND_BACK);
    mesh->material.set(s.*rule.material);
    if (rule.takesAlpha)
        for (RIR::SYSTEM::field<RIR::CORE::color>* c : {&mesh->material.frontAmbient, &mesh->material.frontDiffuse,
                                                        &mesh->material.backAmbient, &mesh->material.backDiffuse})
        {
            RIR::CORE::color value = c->cV();
            value.a = alpha;
            c->setValue(value);
        }
    mesh->blendState.set(isOn(rule.blend, alpha), blendstate::SB_SRC_ALPHA, blendstate::DB_ONE_MINUS_SRC_ALPHA);
    if (rule.cull != KEPT)
        mesh->cullState.set(isOn(rule.cull, alpha), cullstate::FF_CCW);
    if (rule.flatSortedFaces)
    {
        mesh->renderFlags.setValue(
            RIR::SYSTEM::flags<int>(meshInterface::RENDER_FACES | meshInterface::RENDER_DEPTH_SORTED));
        mesh->shading.setValue(static_cast<unsigned long>(meshInterface::FLAT_SHADING));
    }
    mesh->wireframeColor.setValue(s.EdgeColor);
    mesh->pointColor.setValue(s.PointColor);
}

void application::changeMeshRenderingToNormal(meshInterface* mesh) const
{
    applyLook(mesh, LOOK_NORMAL, 255);
}

void application::changeMeshRenderingToNormalBlend(meshInterface* mesh, unsigned char alpha) const
{
    applyLook(mesh, LOOK_NORMAL_BLEND_ALPHA, alpha);
}

void application::changeMeshRenderingToNormalBlend(meshInterface* mesh) const
{
    applyLook(mesh, LOOK_NORMAL_BLEND, 255);
}

void application::changeMeshRenderingToAntagonistBlend(meshInterface* mesh, unsigned char alpha) const
{
    applyLook(mesh, LOOK_ANTAGONIST_BLEND_ALPHA, alpha);
}

void application::changeMeshRenderingToAntagonistBlend(meshInterface* mesh) const
{
    applyLook(mesh, LOOK_ANTAGONIST_BLEND, 255);
}

void application::setBlendBaseRenderState(meshInterface* mesh) const
{
    applyLook(mesh, LOOK_BLEND_BASE, 255);
}

void application::setSelectedToothRenderState(meshInterface* mesh) const
{
    applyLook(mesh, LOOK_SELECTED_TOOTH, 255);
}
