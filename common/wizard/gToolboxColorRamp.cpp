#include "common/wizard/gToolboxColorRamp.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/widgetgroup.h"

#include <sstream>

using namespace RIR;
using SYSTEM::INPUT::inputEvent;

namespace
{
const std::string prefix = "gToolboxColorRamp_";
const unsigned char colourLift = 45;
const unsigned char legendAlpha = 90;
const int startPreset = 4;
const unsigned distanceTextId = 281;
const unsigned intersectionTextId = 386;
const unsigned showTextId = 387;
const GUI::WIDGET_SHADOW framed = static_cast<GUI::WIDGET_SHADOW>(3);
} // namespace

const float gToolboxColorRamp::intersectionPresets[PRESETS] = {-0.2f, -0.4f, -0.6f, -0.8f, -1.0f, -1.2f,
                                                                -1.4f, -1.6f, -1.8f, -2.0f, -2.5f};
const float gToolboxColorRamp::proximityPresets[PRESETS] = {0.6f, 0.8f, 1.0f, 1.5f, 2.0f, 2.5f,
                                                            3.0f, 3.5f, 4.0f, 4.5f, 5.0f};

gToolboxColorRamp::gToolboxColorRamp() : shown(false), needsUpdate(true), intersectRequested(false)
{
}

gToolboxColorRamp::~gToolboxColorRamp()
{
    handlers.clear();
}

bool gToolboxColorRamp::init()
{
    if (bound() || !application || !application->stateManager)
        return false;
    winMainInterface* window = application->getWinMainInterface();
    GUI::guiController* gui = window ? static_cast<GUI::guiController*>(window->getGuiController()) : nullptr;
    if (!gui || !gui->openFromResource("gColorRamp.zui", "zui", nullptr, prefix, true))
        return false;
    GUI::toolbox* box = gui->getToolbox(prefix + "gToolbox");
    widgetgroupMap = gui->getWidgetgroup(prefix + "gWidgetgroupMap");
    for (std::size_t i = 0; i < BANDS; ++i)
    {
        const std::string n = std::to_string(i + 1);
        bandPanels[i] = gui->getPanel(prefix + "gPanel" + n);
        swatches[i] = gui->getPanel(prefix + "gPicturebox" + n);
        bandLabels[i] = gui->getLabel(prefix + "gLabel" + n);
        if (!bandPanels[i] || !swatches[i] || !bandLabels[i])
            return false;
        swatches[i]->setUseSchemaColor(false);
    }
    panelMain = gui->getPanel(prefix + "gPanelMain");
    widgetgroupCmd = gui->getWidgetgroup(prefix + "gWidgetgroupCmd");
    proximityCheckbox = gui->getCheckbox(prefix + "gCheckboxProximity");
    intersectItem = gui->getItem(prefix + "gItemComputeIntersect");
    showItem = gui->getItem(prefix + "gShowHide");
    presetSlider = gui->getSlider(prefix + "gSlider0");
    if (!box || !widgetgroupMap || !panelMain || !widgetgroupCmd || !proximityCheckbox || !intersectItem ||
        !showItem || !presetSlider)
        return false;

    // The rows and commands become the groups' entries (a descriptor nests them as plain children);
    // the legend runs from the top row down to band 0.
    for (std::size_t i = BANDS; i-- > 0;)
        widgetgroupMap->addWidget(bandPanels[i]);
    for (GUI::widget* command : {static_cast<GUI::widget*>(showItem), static_cast<GUI::widget*>(presetSlider),
                                 static_cast<GUI::widget*>(proximityCheckbox), static_cast<GUI::widget*>(intersectItem)})
        widgetgroupCmd->addWidget(command);
    for (GUI::panel* p : {panelMain, static_cast<GUI::panel*>(widgetgroupMap), static_cast<GUI::panel*>(widgetgroupCmd)})
    {
        p->setShadow(framed);
        p->getMargin() = MATH::point4<float>(0.0f, 0.0f, 0.0f, 0.0f);
    }
    widgetgroupMap->autosize();
    widgetgroupCmd->autosize();
    panelMain->setHeight(widgetgroupMap->getHeight());
    box->autosize();
    box->gradient.setValue(colourLift);
    if (!bindVisibility(box, application->stateManager))
        return false;
    toolbox = box;

    for (GUI::widget* command : {static_cast<GUI::widget*>(showItem), static_cast<GUI::widget*>(presetSlider),
                                 static_cast<GUI::widget*>(intersectItem), static_cast<GUI::widget*>(proximityCheckbox)})
        command->enabled.connect(application->stateManager->idleEngine, true);
    setGuiLanguage();
    handlers.bind<&gToolboxColorRamp::onIntersection>(intersectItem, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gToolboxColorRamp::onProximity>(proximityCheckbox, SYSTEM::INPUT::EVENT_CHECKED, this);
    handlers.bind<&gToolboxColorRamp::onShowHide>(showItem, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gToolboxColorRamp::onSlider>(presetSlider, SYSTEM::INPUT::EVENT_VALUE_CHANGE, this);
    return true;
}

int gToolboxColorRamp::presetIndex() const
{
    const float v = presetSlider ? presetSlider->value.cV() : 0.0f;
    if (!(v >= 0.0f))
        return 0;
    return v >= float(PRESETS - 1) ? PRESETS - 1 : static_cast<int>(v);
}

void gToolboxColorRamp::onShowHide(const inputEvent*)
{
    if (!bound())
        return;
    shown.setValue(!shown.cV());
    if (shown.cV())
    {
        showItem->setItemSelect();
        needsUpdate.setValue(true);
    }
    else
    {
        showItem->setItemDeSelect();
        distanceMap.updateColorTo(baseColor.cV());
    }
}

void gToolboxColorRamp::showLegend(float lower, float upper, unsigned long mode)
{
    distanceMap.belowColor.setValue(baseColor.cV());
    distanceMap.aboveColor.setValue(baseColor.cV());
    distanceMap.rampMin.setValue(lower);
    distanceMap.rampMax.setValue(upper);
    distanceMap.distanceMode.setValue(mode);
    std::vector<float> values;
    std::vector<CORE::color> colours;
    distanceMap.getColor(values, colours, legendAlpha);
    for (std::size_t i = 0; i < BANDS && i < values.size() && i < colours.size(); ++i)
    {
        std::wostringstream text;
        text << values[i] << L" mm";
        bandLabels[i]->setCaption(text.str(), true);
        swatches[i]->setColorNormal(colours[i]);
    }
}

std::wstring gToolboxColorRamp::modeCaption() const
{
    return application->getTranslation(distanceTextId) + L"-" + application->getTranslation(intersectionTextId);
}

void gToolboxColorRamp::onIntersection(const inputEvent* event)
{
    if (!bound())
        return;
    toolbox->setCaption(modeCaption(), true);
    proximityCheckbox->checked.setValue(false);
    if (event && !shown.cV())
        onShowHide(nullptr);
    showLegend(intersectionPresets[presetIndex()], 0.0f, 0);
    if (event)
        intersectRequested.setValue(true);
}

void gToolboxColorRamp::onProximity(const inputEvent*)
{
    if (!bound() || !proximityCheckbox->checked.cV())
        return;
    showLegend(0.0f, proximityPresets[presetIndex()], 1);
    needsUpdate.setValue(true);
}

void gToolboxColorRamp::onSlider(const inputEvent*)
{
    if (!bound())
        return;
    if (proximityCheckbox->checked.cV())
        onProximity(nullptr);
    else
        onIntersection(nullptr);
}

void gToolboxColorRamp::onNew()
{
    distanceMap.clear();
    if (showItem && showItem->isSelected())
        onShowHide(nullptr);
    shown.setValue(false);
    needsUpdate.setValue(true);
    intersectRequested.setValue(false);
    if (!bound())
        return;
    proximityCheckbox->checked.setValue(false);
    presetSlider->value.setValue(float(startPreset));
    for (GUI::widget* command : {static_cast<GUI::widget*>(showItem), static_cast<GUI::widget*>(proximityCheckbox),
                                 static_cast<GUI::widget*>(intersectItem)})
        command->visible.setValue(true);
    widgetgroupCmd->autosize();
}

void gToolboxColorRamp::setGuiLanguage()
{
    if (!bound())
        return;
    toolbox->setCaption(modeCaption(), true);
    proximityCheckbox->setCaption(application->getTranslation(distanceTextId), true);
    intersectItem->setCaption(application->getTranslation(intersectionTextId), true);
    showItem->setCaption(application->getTranslation(showTextId), true);
}

void gToolboxColorRamp::hideCommand(GUI::widget* command)
{
    if (!bound())
        return;
    command->visible.setValue(false);
    widgetgroupCmd->autosize();
}

void gToolboxColorRamp::hideGuiShowHide()
{
    hideCommand(showItem);
}

void gToolboxColorRamp::hideGuiDistanceCheckbox()
{
    hideCommand(proximityCheckbox);
}

void gToolboxColorRamp::hideGuiIntersect()
{
    hideCommand(intersectItem);
}

void gToolboxColorRamp::checkDistanceCheckbox(bool on)
{
    if (bound())
        proximityCheckbox->checked.setValue(on);
}

CORE::color gToolboxColorRamp::getPanelColor(std::size_t band) const
{
    return band < BANDS && swatches[band] ? swatches[band]->getColorNormal() : CORE::color();
}

std::wstring gToolboxColorRamp::getLabel(std::size_t band) const
{
    return band < BANDS && bandLabels[band] ? bandLabels[band]->getCaption() : std::wstring();
}
