#include "common/frame/winMainInterface.h"

using namespace RIR;

winMainInterface::winMainInterface(bool fullScreen, bool tickAlways, const std::string& className)
    : winInterface(static_cast<SYSTEM::winBase*>(this), nullptr),
      SYSTEM::winMain(&renderer, &audioRenderer, fullScreen, tickAlways, className)
{
}

winMainInterface::~winMainInterface()
{
    childWindows.clear();
    childWindows.shrink_to_fit();
}

void winMainInterface::setProjection(CAM_PROJECTION_MODE mode)
{
    initProjection(mode, SYSTEM::winMain::getRenderingContext());
}
