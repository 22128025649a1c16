#include "common/frame/winMainInterface.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/programFolder.h"
#include "common/wizard/gToolboxHelp.h"
#include "common/wizard/gToolboxPlane.h"

using namespace RIR;

winMainInterface::winMainInterface(bool fullScreen, bool tickAlways, const std::string& className)
    : winInterface(static_cast<SYSTEM::winBase*>(this), nullptr),
      SYSTEM::winMain(&renderer, &audioRenderer, fullScreen, tickAlways, className),
      toolboxHelp(new gToolboxHelp()), toolboxPlane(new gToolboxPlane())
{
}

winMainInterface::~winMainInterface()
{
    delete toolboxPlane;
    delete toolboxHelp;
    childWindows.clear();
    childWindows.shrink_to_fit();
}

void winMainInterface::setProjection(CAM_PROJECTION_MODE mode)
{
    initProjection(mode, SYSTEM::winMain::getRenderingContext());
}

void winMainInterface::resize(int, int)
{
    for (gWinInterface* child : childWindows)
        if (child)
            child->resizeUpdate();
    refresh();
}

void winMainInterface::hideAll()
{
    for (gWinInterface* child : childWindows)
        if (child)
            child->visible.setValue(false);
}

void winMainInterface::changeLanguage(int language)
{
    if (appInterface && appInterface->settings)
    {
        appInterface->settings->Language = language;
        std::string path;
        getProgramFolder(path);
        appInterface->settings->writeToXmlFile(path + "application.settings.xml");
    }
    setGuiLanguage();
}
