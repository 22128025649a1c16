#include "common/wizard/gToolboxHelp.h"

#include "common/frame/applicationInterface.h"
#include "common/wizard/panelLook.h"
#include "engine/gui/guiController.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/richtextbox.h"
#include "engine/gui/separator.h"
#include "engine/gui/textedit.h"
#include "engine/gui/toolbox.h"

#include <algorithm>
#include <cmath>

using namespace RIR::GUI;

namespace
{
const char* const prefix = "gToolboxHelp_";
const char* const textFont = "ID_FONT1";
} // namespace

bool gToolboxHelp::widgetInit(guiController* controller, applicationInterface* application)
{
    if (!controller || !application || !controller->openFromResource("gToolboxHelp.zui", "zui", nullptr, prefix, true))
        return false;
    const std::string p = prefix;
    toolbox = controller->getToolbox(p + "gToolboxHelp");
    panelSupportSample = controller->getPanel(p + "gPanelSupportSample");
    picSample = controller->getPicturebox(p + "gPicSample");
    panelSupportKey = controller->getPanel(p + "gPanelSupportKey");
    picKey = controller->getPicturebox(p + "gPicKey");
    separator = controller->getSeparator(p + "gSeparator5");
    description = controller->getTextedit(p + "gTextedit");
    if (!toolbox || !panelSupportSample || !picSample || !panelSupportKey || !picKey || !separator || !description)
        return false;

    panelSupportSample->getMargin() = RIR::MATH::point4<float>(0, 0, 0, 0);
    description->setHeight(64);

    richtextbox = panelLook::attachHelpText(controller, description);
    if (!richtextbox)
        return false;
    richtextbox->layoutDelegate = RIR::SYSTEM::makeSharedDelegate<&gToolboxHelp::onTextLaidOut>(this);

    return bindVisibility(toolbox, application->stateManager);
}

void gToolboxHelp::applySeparatorRule()
{
    if (!separator)
        return;
    const bool picture = panelSupportKey->visible.cV() || panelSupportSample->visible.cV();
    if (!picture || !description->visible.cV())
        separator->visible.setValue(false);
    panelLook::autosize(toolbox);
}

void gToolboxHelp::onTextLaidOut()
{
    const RIR::MATH::point4<float>& margin = description->getMargin();
    const float wanted =
        std::max(descriptionHeight, std::ceil(richtextbox->getContentHeight() + margin.z + margin.w));
    if (wanted == description->getHeight())
        return;
    description->setHeight(wanted);
    description->refresh();
    panelLook::autosize(toolbox);
}

void gToolboxHelp::showPicKey(bool on)
{
    if (!panelSupportKey)
        return;
    panelSupportKey->visible.setValue(on);
    applySeparatorRule();
}

void gToolboxHelp::showPicSample(bool on)
{
    if (!panelSupportSample)
        return;
    panelSupportSample->visible.setValue(on);
    applySeparatorRule();
}

void gToolboxHelp::showDescription(bool on)
{
    if (!description)
        return;
    description->visible.setValue(on);
    applySeparatorRule();
}

void gToolboxHelp::showSeparator(bool on)
{
    if (separator)
        separator->visible.setValue(on);
}

void gToolboxHelp::setGuiLanguage(float height, const std::wstring& caption, const std::wstring& text,
                                  bool showDescriptionField)
{
    if (!toolbox)
        return;
    descriptionHeight = height;
    description->setHeight(height);
    description->refresh();
    richtextbox->clearCaption();
    richtextbox->appendLine(font::TAH_CENTER);
    richtextbox->append(text, RIR::CORE::color(0, 0, 0, 255), textFont);
    richtextbox->refresh();
    toolbox->setCaption(caption, true);
    description->visible.setValue(showDescriptionField);
    applySeparatorRule();
}

void gToolboxHelp::onNew()
{
    if (!toolbox)
        return;
    toolbox->setShadow(WS_NO_SHADOW);
    toolbox->showButtonMinimized(true);
    toolbox->showCaptionBar(true);
    showPicKey(true);
    showPicSample(true);
    showDescription(true);
}
