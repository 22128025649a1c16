#include "common/wizard/panelLook.h"

#include "engine/gui/guiController.h"
#include "engine/gui/richtextbox.h"
#include "engine/gui/textedit.h"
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

RIR::GUI::richtextbox* attachHelpText(RIR::GUI::guiController* controller, RIR::GUI::textedit* host)
{
    using RIR::GUI::layout;
    RIR::GUI::richtextbox* text = controller ? controller->addRichtextbox() : nullptr;
    if (!text)
        return nullptr;
    text->connect(host, true);
    text->layout.setWidthSizeLayout(layout::WSL_FILL, 0, false);
    text->layout.setHeightSizeLayout(layout::HSL_FILL, 0, false);
    text->layout.setHorizontalAlignment(layout::HA_CENTER, 0, false);
    text->layout.setVerticalAlignment(layout::VA_CENTER, 0, false);
    text->appendLine(RIR::GUI::font::TAH_CENTER);
    return text;
}

} // namespace panelLook
