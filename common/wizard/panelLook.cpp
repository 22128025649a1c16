#include "common/wizard/panelLook.h"

#include "engine/gui/toolbox.h"
#include "engine/gui/widgetgroup.h"

namespace panelLook
{

void autosize(RIR::GUI::toolbox* box)
{
    if (!box)
        return;
    if (auto* group = dynamic_cast<RIR::GUI::widgetgroup*>(box->getContent()))
        group->autosize();
    box->refresh();
}

} // namespace panelLook
