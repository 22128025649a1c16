// The step window of the face selection tool: the rectangle drag, the framing and the drawing.
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/tools/gwEdit.h"
#include "engine/gui/button.h"
#include "engine/gui/item.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/trackballNode.h"
#include "engine/system/inputContext.h"
#include "platform/kernelObjects.h"

#include <iostream>

using namespace RIR;
using MESH::EDITING::editMeshNode;
using SYSTEM::INPUT::inputEvent;

namespace
{
const int shiftKey = 16;
const int deleteKey = 46;
} // namespace

gwEdit::gwEdit(SYSTEM::winBase* parent, CAM::trackballNode* trackball)
    : gwToolStep(parent, trackball, gwWizardContainerEdit::TOOL_STATE)
{
}

gwEdit::~gwEdit()
{
    handlers.clear();
}

bool gwEdit::init()
{
    if (!gwToolStep::init())
        return false;
    handlers.bind<&gwEdit::onMouseLeftDragEnter>(this, SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_BEGIN, this);
    handlers.bind<&gwEdit::onMouseLeftDrag>(this, SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG, this);
    handlers.bind<&gwEdit::onMouseLeftDragLeave>(this, SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_END, this);
    onNew();
    return true;
}

void gwEdit::show()
{
    const MATH::point3<float> zoom = trackball ? trackball->getScaleFactor() : MATH::point3<float>(1, 1, 1);
    gwAppWindowInterface::show();
    if (trackball)
    {
        trackball->setRotationType(CAM::ROTATION_FREE, MATH::point3<float>(0.0f, 0.0f, 0.0f));
        trackball->setScaleFactor(zoom.x);
    }
    onNew();
}

void gwEdit::draw()
{
    if (container)
        container->load();
    if (container && !busy())
    {
        box = MATH::axisAlignedBox3<float>();
        const std::vector<editMeshNode*> models = container->getModels();
        for (std::size_t i = 0; i < models.size(); ++i)
            if (!container->isHiddenInView(i))
                box.add(models[i]->computedBoundingBoxRef(false));
    }
    frame(box);
    gwToolStep::draw();
}

void gwEdit::onLastMileRender()
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    if (!context || !container)
        return;
    if (PLATFORM::waitForSingleObject(container->getEndWorkEvt(), 0) == PLATFORM::WAIT_OBJECT_0)
    {
        container->endWork();
        return;
    }
    const std::vector<editMeshNode*> models = container->getModels();
    for (std::size_t i = 0; i < models.size(); ++i)
    {
        if (container->isHiddenInView(i))
            models[i]->updateRenderMatrix(context);
        else
            models[i]->render(context);
    }
    tool.render(context);
}

void gwEdit::onNext(const inputEvent*)
{
    gwWizardContainerEdit::setRenderFlag(appInterface, false);
}

void gwEdit::onAbsKeyUp(const inputEvent* event)
{
    gwToolStep::onAbsKeyUp(event);
    if (event && event->key == deleteKey && container && container->buttonDeleteSel &&
        container->buttonDeleteSel->enabled.cV())
        container->onDeleteSel(event);
}

void gwEdit::onUndo(const inputEvent* event)
{
    if (container)
        container->onUndo(event);
}

void gwEdit::onRedo(const inputEvent* event)
{
    if (container)
        container->onRedo(event);
}

bool gwEdit::shiftHeld()
{
    SYSTEM::INPUT::inputContext* input = getInputContext();
    return input && input->keys[shiftKey].cV();
}

void gwEdit::onMouseLeftDragEnter(const inputEvent* event)
{
    if (!event || busy() || !shiftHeld())
        return;
    tool.start = tool.end = MATH::point2<float>(event->x, event->y);
    tool.setHidden(false);
    tool.dragState.setFlag(selectionTool::DRAGGING);
}

void gwEdit::onMouseLeftDrag(const inputEvent* event)
{
    if (!event || busy())
        return;
    if (tool.dragState.isFlagSet(selectionTool::DRAGGING))
    {
        tool.end = MATH::point2<float>(event->x, event->y);
        tool.setHidden(false);
        return;
    }
    tool.setHidden(true);
    tool.dragState.clearFlag(selectionTool::DRAGGING);
}

void gwEdit::onMouseLeftDragLeave(const inputEvent* event)
{
    if (!event || busy() || !tool.dragState.isFlagSet(selectionTool::DRAGGING) || !container)
        return;
    tool.end = MATH::point2<float>(event->x, event->y);
    tool.setHidden(true);
    tool.dragState.clearFlag(selectionTool::DRAGGING);
    const bool skipBack = !container->buttonBackFacesMode || !container->buttonBackFacesMode->checked.cV();
    unsigned selected = 0;
    for (editMeshNode* model : container->getModels())
    {
        const unsigned n = model->selectFacesWithRect(tool.start.x, tool.start.y, tool.end.x, tool.end.y, skipBack);
        std::cout << n << std::endl;
        selected += n;
        model->invalidateRenderData();
    }
    if (selected != 0)
        container->pushRecord();
}
