#include "common/wizard/gToolboxTeeth.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "engine/gui/guiController.h"
#include "engine/gui/label.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/widgetgroup.h"
#include "engine/gui/winMain.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/textureStorage.h"
#include "engine/system/delegate.h"

using namespace RIR;
using GUI::layout;

namespace
{
const std::string prefix = "gToolboxTeeth_";
const unsigned char colourLift = 45;

// Draws the icon texture the descriptor named, multiplied by the picture's colour (a descriptor only
// names the texture).
bool showIcon(GUI::picturebox* picture)
{
    if (!picture)
        return false;
    const std::string id = picture->texture.getResourceId();
    return picture->showTexture(id);
}

// A label that fills its tooth picture, centred, passing its events on to the picture.
GUI::label* addNumberLabel(GUI::guiController& gui, GUI::picturebox* tooth, SYSTEM::field<bool>& shown)
{
    GUI::label* number = gui.addLabel();
    if (!number)
        return nullptr;
    number->connect(tooth, true);
    number->layout.sizeBy(layout::WSL_FILL, 0.0f, layout::HSL_FILL, 0.0f);
    number->layout.place(layout::HA_CENTER, 0.0f, layout::VA_CENTER, 0.0f);
    number->setTextHorizontalAlign(GUI::font::TAH_CENTER);
    number->setTextVerticalAlign(GUI::font::TAV_CENTER);
    number->setRedirect(tooth);
    number->visible.connect(&shown, true);
    return number;
}
} // namespace

gToolboxTeeth::gToolboxTeeth() : visibleCrownSet(2ul), numbersVisible(true)
{
}

gToolboxTeeth::~gToolboxTeeth()
{
    if (application && application->settings && numerationListener)
        application->settings->CrownNumeration.removeEventOnChangeValue(numerationListener);
}

bool gToolboxTeeth::widgetInit(GUI::guiController* controller, applicationInterface* app, workSheet* caseSheet)
{
    if (!controller || !app || !app->settings || !app->stateManager || bound())
        return false;
    application = app;
    SYSTEM::winMain* window = controller->getEngineWindow();
    RENDERING::renderingContext* ctx = window ? window->getRenderingContext() : nullptr;
    if (!ctx || !ctx->textureStorage ||
        !ctx->textureStorage->loadTextureResourceFromResourceFileZip("gToolboxTeethRes.zip", "zip",
                                                                     "gToolboxTeeth.zrc", false))
        return false;
    if (!controller->openFromResource("gToolboxTeeth.zui", "zui", nullptr, prefix, true))
        return false;
    sheet = caseSheet;

    GUI::toolbox* box = controller->getToolbox(prefix + "gToolbox");
    picUp = controller->getPicturebox(prefix + "gPicUp");
    picDown = controller->getPicturebox(prefix + "gPicDown");
    for (std::size_t i = 0; i < SLOTS; ++i)
    {
        teethUp[i] = controller->getPicturebox(prefix + "gPicToothUp" + std::to_string(i));
        teethDown[i] = controller->getPicturebox(prefix + "gPicToothDown" + std::to_string(i));
        if (!teethUp[i] || !teethDown[i])
            return false;
        showIcon(teethUp[i]);
        showIcon(teethDown[i]);
        numbersDown[i] = addNumberLabel(*controller, teethDown[i], numbersVisible);
        numbersUp[i] = addNumberLabel(*controller, teethUp[i], numbersVisible);
    }
    groupUp = controller->getWidgetgroup(prefix + "gWidgetgroupUp");
    groupDown = controller->getWidgetgroup(prefix + "gWidgetgroupDown");
    for (std::size_t line = 0; line < LINES; ++line)
    {
        labelUp[line] = controller->getLabel(prefix + "gLabelUp" + std::to_string(line));
        labelDown[line] = controller->getLabel(prefix + "gLabelDown" + std::to_string(line));
    }
    if (!box || !picUp || !picDown || !groupUp || !groupDown || !labelUp[0] || !labelUp[1] || !labelDown[0] ||
        !labelDown[1])
        return false;
    // The text lines become the groups' entries (a descriptor nests them as plain children).
    for (std::size_t line = 0; line < LINES; ++line)
    {
        groupUp->addWidget(labelUp[line]);
        groupDown->addWidget(labelDown[line]);
    }
    showIcon(picUp);
    showIcon(picDown);
    groupUp->setShadow(static_cast<GUI::WIDGET_SHADOW>(3));
    groupDown->setShadow(static_cast<GUI::WIDGET_SHADOW>(3));
    box->gradient.setValue(colourLift);
    if (!bindVisibility(box, app->stateManager))
        return false;
    toolbox = box;

    crownSetListener = SYSTEM::makeSharedDelegate<&gToolboxTeeth::onVisibleCrownSetChange>(this);
    visibleCrownSet.registerEventOnChangeValue(crownSetListener);
    numerationListener = SYSTEM::makeSharedDelegate<&gToolboxTeeth::onCrownNumerationChange>(this);
    app->settings->CrownNumeration.registerEventOnChangeValue(numerationListener);
    onNew();
    onCrownNumerationChange();
    return true;
}

void gToolboxTeeth::onCrownNumerationChange()
{
    if (!bound())
        return;
    for (unsigned i = 0; i < SLOTS; ++i)
    {
        const unsigned long n = application->settings->CrownNumeration.cV();
        numbersUp[i]->setCaption(int(workSheet::getCrownNumber(workSheet::CROWN_SET_UPPER, n, i)), true);
        numbersDown[i]->setCaption(int(workSheet::getCrownNumber(workSheet::CROWN_SET_LOWER, n, i)), true);
    }
}

void gToolboxTeeth::onVisibleCrownSetChange()
{
    if (!bound())
        return;
    switch (visibleCrownSet.cV())
    {
    case workSheet::CROWN_SET_UPPER:
        picUp->visible.setValue(true);
        picDown->visible.setValue(false);
        break;
    case workSheet::CROWN_SET_LOWER:
        picUp->visible.setValue(false);
        picDown->visible.setValue(true);
        break;
    case workSheet::CROWN_SET_BOTH:
        picUp->visible.setValue(true);
        picDown->visible.setValue(true);
        break;
    default:
        break;
    }
    toolbox->autosize();
}

template <class Action> void gToolboxTeeth::forArches(unsigned long arch, Action act)
{
    if (!bound())
        return;
    if (arch == workSheet::CROWN_SET_UPPER || arch == workSheet::CROWN_SET_BOTH)
        act(teethUp, labelUp);
    if (arch == workSheet::CROWN_SET_LOWER || arch == workSheet::CROWN_SET_BOTH)
        act(teethDown, labelDown);
}

template <class Set> void gToolboxTeeth::forTeeth(unsigned long arch, std::size_t first, std::size_t end, Set set)
{
    forArches(arch, [&](GUI::picturebox** teeth, GUI::label**) {
        for (std::size_t i = first; i < end && i < SLOTS; ++i)
            set(teeth[i]);
    });
}

void gToolboxTeeth::setToothColor(unsigned long arch, std::size_t slot, const CORE::color& colour)
{
    forTeeth(arch, slot, slot + 1, [&](GUI::picturebox* tooth) { tooth->setColorNormal(colour); });
}

void gToolboxTeeth::setToothColor(unsigned long arch, const CORE::color& colour)
{
    forTeeth(arch, 0, SLOTS, [&](GUI::picturebox* tooth) { tooth->setColorNormal(colour); });
}

void gToolboxTeeth::setToothToolTip(unsigned long arch, std::size_t slot, const std::wstring& text)
{
    forTeeth(arch, slot, slot + 1, [&](GUI::picturebox* tooth) { tooth->setToolTip(text); });
}

void gToolboxTeeth::setToothToolTip(unsigned long arch, const std::wstring& text)
{
    forTeeth(arch, 0, SLOTS, [&](GUI::picturebox* tooth) { tooth->setToolTip(text); });
}

void gToolboxTeeth::setLabel(unsigned long arch, std::size_t line, const std::wstring& text)
{
    if (!bound() || line >= LINES || arch > workSheet::CROWN_SET_BOTH)
        return;
    forArches(arch, [&](GUI::picturebox**, GUI::label** lines) { lines[line]->setCaption(text, true); });
    autosizeGroups();
}

void gToolboxTeeth::autosizeGroups()
{
    groupUp->autosize();
    groupDown->autosize();
}

void gToolboxTeeth::setGuiLanguage(const std::wstring& caption)
{
    if (!bound())
        return;
    toolbox->setCaption(caption, true);
    toolbox->autosize();
    toolbox->refresh();
    onCrownNumerationChange();
}

void gToolboxTeeth::onNew()
{
    if (!bound())
        return;
    visibleCrownSet.setValue(static_cast<unsigned long>(workSheet::CROWN_SET_BOTH));
    setToothColor(workSheet::CROWN_SET_BOTH, CORE::color(255, 255, 255, 255));
    setToothToolTip(workSheet::CROWN_SET_BOTH, std::wstring());
    labelUp[0]->setCaption(std::wstring(), true);
    labelDown[0]->setCaption(std::wstring(), true);
    autosizeGroups();
    labelUp[1]->setCaption(std::wstring(), true);
    labelDown[1]->setCaption(std::wstring(), true);
    autosizeGroups();
    numbersVisible.setValue(true);
}
