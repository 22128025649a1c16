// The section tool in the tool test host with two arch-like models: the upper arch (model 0, green)
// and the lower arch (model 1, red) below it, shifted away from the origin so that the plane's
// position is measured from the origin and not from the models.
#pragma once

#include "common/tools/gwSection.h"
#include "common/tools/gwSection2D.h"
#include "common/tools/gwSectionMain.h"
#include "common/tools/gwWizardContainerSection.h"
#include "engine/gui/scrollbar.h"
#include "tests/common/tools/archMesh.h"
#include "tests/common/tools/toolHost.h"

namespace roveze_test
{

using sectionHost = toolHost<gwWizardContainerSection>;

// A tube arch of along x around faces moved by offset.
inline void makeMovedArch(RIR::MESH::EDITING::editMeshNode& node, const RIR::MATH::point3<float>& offset)
{
    makeArch(node, 48, 12);
    RIR::MESH::editMesh& m = node.getEditMesh();
    for (unsigned v = 0; v < m.vn(); ++v)
        m.vPos(v) += offset;
    m.computeBBox();
}

struct sectionShown
{
    explicit sectionShown(bool overBite = true) : t(nullptr, overBite)
    {
        if (!t.container)
            return;
        makeMovedArch(upper, RIR::MATH::point3<float>(7.0f, 6.0f, 3.0f));
        makeMovedArch(lower, RIR::MATH::point3<float>(7.0f, -6.0f, 1.0f));
        t.container->onNew();
        t.container->addModel(&upper, RIR::CORE::color(0, 255, 0, 255));
        t.container->addModel(&lower, RIR::CORE::color(255, 0, 0, 255));
        t.enter(gwWizardContainerSection::TOOL_STATE);
        page = t.container->mainPage;
    }
    // One frame of the main page: the sweep and the section.
    void frame() { page->draw(); }
    void setSlider(float v) { page->planeSlider->value.setValue(v); }

    sectionHost t;
    RIR::MESH::EDITING::editMeshNode upper, lower;
    gwSectionMain* page = nullptr;
};

} // namespace roveze_test
