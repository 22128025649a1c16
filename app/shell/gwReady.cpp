#include "app/shell/gwReady.h"

#include "app/documents/orthoWorkSheet.h"
#include "app/shell/win1.h"
#include "common/frame/applicationInterface.h"
#include "engine/gui/guiController.h"
#include "engine/renderer/trackballNode.h"

namespace
{
// The work screen, where an opened case goes.
const unsigned long WORK_STATE = 0;
} // namespace

gwReady::gwReady(RIR::SYSTEM::winBase* parent) : gwAppWindowInterface(parent, nullptr, CAM_MODE_TRACKBALL)
{
    visible.setValue(false);
}

bool gwReady::init()
{
    if (!gwAppWindowInterface::init())
        return false;
    showOnlyClientArea(true);
    if (RIR::CAM::trackballNode* camera = sceneController.getTrackballNode("cam"))
    {
        // The gizmo's display follows the settings otherwise.
        camera->showManipulator.disconnect();
        camera->showManipulator.setValue(false);
        camera->enabled.setValue(false);
    }
    if (RIR::GUI::guiController* gui = RIR::GUI::window::getGuiController())
        gui->setSkin(static_cast<RIR::GUI::guiControllerInterface::GUI_SKIN>(4));
    return true;
}

void gwReady::draw()
{
    gwAppWindowInterface::draw();
    openStartArgument();
}

void gwReady::openStartArgument()
{
    win1* main = appInterface ? dynamic_cast<win1*>(appInterface->getWinMainInterface()) : nullptr;
    if (!main || main->startArgument.empty())
        return;
    // Emptied before the open: a failing open shows its own message and must not be tried again.
    const std::string path = main->startArgument;
    main->startArgument.clear();
    if (orthoWorkSheet* sheet = openOrthoCase(appInterface))
        sheet->openDocumentFile(path, WORK_STATE);
}
