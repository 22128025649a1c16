#include "app/setup/setupContextMenus.h"

void gSetupContextMenuInterface::show(const target& at)
{
    last = at;
    open = true;
}

void gSetupContextMenuInterface::reset()
{
    open = false;
    last = target();
}
