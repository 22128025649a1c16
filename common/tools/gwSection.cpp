#include "common/tools/gwSection.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/winPlugin.h"
#include "common/tools/gwSectionMain.h"
#include "common/tools/gwWizardContainerSection.h"
#include "engine/gui/window.h"
#include "engine/renderer/pixelStates.h"
#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/trackballNode.h"
#include "engine/renderer/transformStack.h"
#include "engine/renderer/transformState.h"

using namespace RIR;
using RENDERING::RENDERSTATE::zbufferstate;

gwSection::gwSection(SYSTEM::winBase* parent, CAM::trackballNode* trackball, gwWizardContainerSection* container)
    : gwAppWindowInterface(parent, trackball, CAM_MODE_TRACKBALL), container(container)
{
}

gwSection::~gwSection()
{
    handlers.clear();
}

bool gwSection::init()
{
    if (!gwAppWindowInterface::init())
        return false;
    sceneController.getShellNode("customLogoNode")->target = nullptr;
    handlers.bind<&gwSection::onWheel>(this, SYSTEM::INPUT::EVENT_MOUSE_WHEEL, this);
    onNew();
    return true;
}

void gwSection::onWheel(const SYSTEM::INPUT::inputEvent* event)
{
    if (container->mainPage)
        container->mainPage->onMovePlaneWheel(event);
}

void gwSection::showKeepingScale(gwAppWindowInterface& page)
{
    const MATH::point3<float> scale =
        page.trackball ? page.trackball->getScaleFactor() : MATH::point3<float>(1.0f, 1.0f, 1.0f);
    page.gwAppWindowInterface::show();
    if (page.trackball)
        page.trackball->setScaleFactor(scale.x);
    page.onNew();
}

void gwSection::show()
{
    showKeepingScale(*this);
}

void gwSection::draw()
{
    setProjection(getProjection());
    container->load();
    box = container->modelsBox(true);
    winPlugin::frameView(transformState, box.getCenter(), box.diag());
    gwAppWindowInterface::draw();
}

void gwSection::drawInView(gwAppWindowInterface& page, SG::node& node)
{
    RENDERING::renderingContext* context = page.GUI::window::getRenderingContext();
    if (!context || !page.transformState)
        return;
    RENDERING::transformState state;
    state.initWorldMatrix(page.transformState->world().cV());
    context->transformStack->pushTransformState(state, true);
    node.render(context);
    context->transformStack->popTransformState(true);
}

void gwSection::renderAuxModels()
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    zbufferstate depth(true, zbufferstate::DF_LEQUAL, false, false);
    context->renderStateStack->pushState(depth.renderStateId(), &depth, true);
    for (const gwWizardContainerSection::meshPointer& m : container->auxModels)
        drawInView(*m);
    context->renderStateStack->popState(depth.renderStateId(), true);
}

void gwSection::onLastMileRender()
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    if (!context || !transformState)
        return;
    sectionData& data = container->data;
    gwSectionMain* page = container->mainPage;
    const float alpha = page ? page->getAlphaValue() : 0.0f;
    const bool grid = page && page->showGrid();
    auto outline = [&](std::size_t i) {
        if (i < data.outlines3D.size())
            drawInView(data.outlines3D[i]);
    };
    if (alpha >= 255.0f)
    {
        for (std::size_t i = 0; i < container->models.size(); ++i)
        {
            if (appInterface)
                appInterface->changeMeshRenderingToNormal(container->models[i].get());
            drawInView(*container->models[i]);
            outline(i);
        }
    }
    else if (alpha > 0.0f)
    {
        zbufferstate through(false, zbufferstate::DF_LEQUAL, false, false);
        context->renderStateStack->pushState(through.renderStateId(), &through, true);
        if (grid)
            drawInView(data.planePatch3D);
        for (std::size_t i = 0; i < container->models.size(); ++i)
        {
            if (appInterface)
                appInterface->changeMeshRenderingToNormalBlend(container->models[i].get(), (unsigned char)(alpha));
            drawInView(*container->models[i]);
            outline(i);
        }
        renderAuxModels();
        if (grid)
            drawInView(data.planePatch3D);
        context->renderStateStack->popState(through.renderStateId(), true);
        return;
    }
    else
        for (std::size_t i = 0; i < container->models.size(); ++i)
            outline(i);
    renderAuxModels();
    if (grid)
        drawInView(data.planePatch3D);
}
