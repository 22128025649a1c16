#include "common/wizard/gSetValue.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/winMainInterface.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/textedit.h"
#include "engine/system/updateContext.h"

#include <algorithm>
#include <cmath>
#include <sstream>

using namespace RIR;
using namespace RIR::GUI;
using namespace RIR::SYSTEM::INPUT;

namespace
{
const std::uint32_t repeatPeriod = 250;
const float sliderSpace = 128;
} // namespace

gSetValue::gSetValue() = default;

gSetValue::~gSetValue()
{
    handlers.clear();
    if (!panelAlive.expired() && panelMain && panelMain->postRenderDelegate == postRender)
        panelMain->postRenderDelegate.release();
    if (postRender)
        postRender->reset();
    onValueChanged.release();
    onDefault.release();
}

bool gSetValue::widgetInit(const std::string& prefix, guiController* controller, applicationInterface* app)
{
    application = app;
    if (!controller || !controller->openFromResource("gSetValue.zui", "zui", nullptr, prefix, true))
        return false;
    panelMain = controller->getPanel(prefix + "PanelMain");
    title = controller->getLabel(prefix + "gTitle");
    panel2 = controller->getPanel(prefix + "gPanel2");
    textedit = controller->getTextedit(prefix + "gTextedit");
    slider = controller->getSlider(prefix + "gSlider");
    defaultItem = controller->getItem(prefix + "gDefault");
    minusItem = controller->getItem(prefix + "gMinus");
    addItem = controller->getItem(prefix + "gAdd");
    if (!panelMain || !title || !panel2 || !textedit || !slider || !defaultItem || !minusItem || !addItem)
    {
        slider = nullptr;
        return false;
    }

    for (panel* p : {panel2, panelMain})
    {
        p->getMargin() = MATH::point4<float>(0, 0, 0, 0);
        p->setShadow(WIDGET_SHADOW(3));
    }
    textedit->acceptOnlyNumber.setValue(true);
    fitCaptionHeight();
    for (widget* w : std::initializer_list<widget*>{textedit, slider, addItem, minusItem, defaultItem})
        w->enabled.connect(&enabled, true);

    valueMax.setValue(2.0f);
    valueMin.setValue(0.1f);
    valueDefault.setValue(valueMax.cV());
    value.setValue(valueDefault.cV());
    prevValue = slider->value.cV();
    slider->valueMax.connect(&valueMax, true);
    slider->valueMin.connect(&valueMin, true);
    value.connect(&slider->value, true);
    // The box starts at its default, inside the range (no handler is bound yet).
    slider->value.setValue(valueDefault.cV());
    prevValue = value.cV();

    setGuiLanguage();
    updating = false;

    postRender = SYSTEM::makeSharedDelegate<&gSetValue::update>(this);
    panelMain->postRenderDelegate = postRender;
    panelAlive = panelMain->getAliveToken();

    handlers.bind<&gSetValue::onInputValue>(slider, EVENT_VALUE_CHANGE, this);
    handlers.bind<&gSetValue::onInputValue>(textedit, EVENT_CAPTION_CHANGE, this);
    for (EVENT_TYPE type : {EVENT_MOUSE_LEFT_DOWN, EVENT_MOUSE_LEFT_UP, EVENT_FOCUS_LEAVE, EVENT_MOUSE_LEFT_CLICK})
        for (item* i : {addItem, minusItem})
        {
            if (type == EVENT_MOUSE_LEFT_DOWN)
                handlers.bind<&gSetValue::onTimedInputValueOn>(i, type, this);
            else if (type == EVENT_MOUSE_LEFT_CLICK)
                handlers.bind<&gSetValue::onInputValue>(i, type, this);
            else
                handlers.bind<&gSetValue::onTimedInputValueOff>(i, type, this);
        }
    handlers.bind<&gSetValue::onInputValue>(defaultItem, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gSetValue::onTitleTooltip>(title, EVENT_TOOLTIP_SHOW, this);
    handlers.bind<&gSetValue::onSliderMouseMoveEnter>(slider, EVENT_MOUSE_MOVE_ENTER, this);
    handlers.bind<&gSetValue::onSliderMouseMoveLeave>(slider, EVENT_MOUSE_MOVE_LEAVE, this);

    enabled.setValue(false);
    timedInput = false;
    return true;
}

float gSetValue::getValue() const
{
    return slider ? slider->value.cV() : value.cV();
}

void gSetValue::raiseValueChanged()
{
    // A local share: the listener may replace the member.
    const SYSTEM::sharedPointer<SYSTEM::delegate> d = onValueChanged;
    if (d)
        d->invoke();
}

std::wstring gSetValue::roundedText(float v, int decimals)
{
    const int d = std::max(0, std::min(decimals, 9));
    const float scale = std::pow(10.0f, static_cast<float>(d));
    const float rounded = std::floor(v * scale + 0.5f) / scale;
    std::wostringstream text;
    text.precision(d);
    text.fill(L'0');
    text.setf(std::ios::fixed, std::ios::floatfield);
    text << rounded;
    return text.str();
}

void gSetValue::setValueAsText(float v)
{
    if (textedit)
        textedit->setCaption(roundedText(v, decimals.cV()), true);
}

void gSetValue::setValue(float v, bool notify)
{
    if (!slider)
        return;
    prevValue = slider->value.cV();
    if (notify)
    {
        slider->value.setValue(v);
        if (updating)
            return;
        updating = true;
        prevValue = slider->value.cV();
        setValueAsText(slider->value.cV());
        updating = false;
        raiseValueChanged();
        return;
    }
    SYSTEM::sharedPointer<SYSTEM::delegate> kept = onValueChanged;
    onValueChanged.release();
    slider->value.V() = v;
    slider->value.touch();
    if (!updating)
    {
        updating = true;
        prevValue = slider->value.cV();
        setValueAsText(slider->value.cV());
        updating = false;
    }
    onValueChanged = kept;
}

void gSetValue::stepTo(float v)
{
    prevValue = slider->value.cV();
    slider->value.setValue(v);
}

void gSetValue::onInputValue(const inputEvent* e)
{
    if (updating || !slider)
        return;
    updating = true;
    const widget* source = e ? e->widget : nullptr;
    bool raise = true;
    if (!e)
        prevValue = slider->value.cV();
    else if (source == textedit)
        stepTo(textedit->getCaption2Float(0.0f, 4));
    else if (source == slider)
        prevValue = textedit->getCaption2Float(0.0f, 4);
    else if (source == addItem)
        stepTo(slider->value.cV() + valueStep.cV());
    else if (source == minusItem)
        stepTo(slider->value.cV() - valueStep.cV());
    else if (source == defaultItem && onDefault)
    {
        updating = false;
        const SYSTEM::sharedPointer<SYSTEM::delegate> d = onDefault;
        d->invoke(static_cast<const void*>(this));
        return;
    }
    else if (source == defaultItem)
        stepTo(valueDefault.cV());
    else
        raise = false;
    if (raise)
        setValueAsText(slider->value.cV());
    updating = false;
    if (raise)
        raiseValueChanged();
}

void gSetValue::onTimedInputValueOn(const inputEvent* e)
{
    timedInput = true;
    timedInputElapsed = 0;
    timedInputWidget = e ? e->widget : nullptr;
}

void gSetValue::onTimedInputValueOff(const inputEvent*)
{
    timedInput = false;
}

void gSetValue::update()
{
    if (!timedInput)
        return;
    winMainInterface* main = application ? application->getWinMainInterface() : nullptr;
    if (main && main->getUpdateContext())
        timedInputElapsed += main->getUpdateContext()->frameElapsedTime.cV();
    if (timedInputElapsed > repeatPeriod)
    {
        const inputEvent click(EVENT_MOUSE_LEFT_CLICK, timedInputWidget, nullptr);
        onInputValue(&click);
        timedInputElapsed %= repeatPeriod;
    }
    if (main)
        main->refresh();
}

void gSetValue::placeCaption(bool inRow)
{
    if (inRow)
    {
        title->connect(panel2, true);
        title->layout.setWidthSizeLayout(layout::WSL_FILL, -sliderSpace, false);
        title->layout.setVerticalAlignment(layout::VA_CENTER, 0, false);
        title->layout.setHorizontalAlignment(layout::HA_LEFT, 0, false);
    }
    else
    {
        title->connect(panelMain, true);
        title->layout.setWidthSizeLayout(layout::WSL_FILL, 0, false);
        title->layout.setVerticalAlignment(layout::VA_BOTTOM, 0, false);
        title->layout.setHorizontalAlignment(layout::HA_CENTER, 0, false);
    }
}

void gSetValue::showSlider(bool pinned)
{
    if (!slider)
        return;
    sliderShown = pinned;
    slider->layout.setWidthSizeLayout(layout::WSL_FILL, -sliderSpace, false);
    slider->layout.setVerticalAlignment(layout::VA_CENTER, 0, false);
    slider->layout.setHorizontalAlignment(layout::HA_LEFT, 0, false);
    placeCaption(!pinned);
    if (!pinned)
        slider->visible.setValue(false);
    panelMain->setHeight(pinned ? 55.0f : 32.0f);
}

void gSetValue::showDefaultButton(bool visible)
{
    if (defaultItem)
        defaultItem->visible.setValue(visible);
}

void gSetValue::onTitleTooltip(const inputEvent*)
{
    if (sliderShown || !slider || !enabled.cV())
        return;
    slider->visible.setValue(true);
    title->visible.setValue(false);
}

void gSetValue::onSliderMouseMoveEnter(const inputEvent*)
{
    if (sliderShown || !slider)
        return;
    slider->visible.setValue(true);
    title->visible.setValue(false);
}

void gSetValue::onSliderMouseMoveLeave(const inputEvent*)
{
    if (sliderShown || !slider)
        return;
    slider->visible.setValue(false);
    title->visible.setValue(true);
}

void gSetValue::setCaption(const std::wstring& caption)
{
    if (!slider)
        return;
    title->setCaption(caption, true);
    title->setToolTip(caption);
    fitCaptionHeight();
}

void gSetValue::setToolTip(const std::wstring& tip)
{
    if (!slider)
        return;
    textedit->setToolTip(tip);
    slider->setToolTip(tip);
}

void gSetValue::setCaptionColor(const CORE::color& c)
{
    if (title)
        title->setTextColorNormal(c);
}

void gSetValue::setTextColor(const CORE::color& c)
{
    if (textedit)
        textedit->setTextColorNormal(c);
}

void gSetValue::setCaptionIdFont(const std::string& id, bool notify)
{
    if (!title)
        return;
    title->setIdFont(id, notify);
    fitCaptionHeight();
}

void gSetValue::fitCaptionHeight()
{
    const CORE::fontPointer f = title->getText().getSharedResource();
    const float line = f ? static_cast<float>(f->getFontMaxHeight()) : 0.0f;
    if (line > title->getHeight())
        title->setHeight(line);
}

void gSetValue::setCaptionTextHorizontalAlign(font::TEXT_ALIGNMENT_HORIZONTAL a)
{
    if (title)
        title->setTextHorizontalAlign(a);
}

void gSetValue::setGuiLanguage()
{
    if (defaultItem && application)
        defaultItem->setToolTip(application->getTranslation(242));
}

void gSetValue::onNew()
{
    enabled.setValue(false);
    timedInput = false;
}
