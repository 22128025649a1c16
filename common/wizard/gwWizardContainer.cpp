#include "common/wizard/gwWizardContainer.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/wizard/gwAppWindowInterface.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/panel.h"
#include "engine/gui/widgetgroup.h"
#include "engine/system/inputEvent.h"
#include "engine/system/textEncoding.h"
#include "platform/kernelObjects.h"
#include "platform/messageBox.h"
#include "platform/sdlWindow.h"

#include <algorithm>

using namespace RIR;
using GUI::layout;

namespace
{

const char* const descriptor = "wizardContainer.zui";
const unsigned char LIFT = 45;
// Translation ids: the three captions and the three lines of the Cancel question.
const unsigned PREV_TEXT = 0, NEXT_TEXT = 1, CANCEL_TEXT = 2;
const unsigned CANCEL_QUESTION[] = {8, 494, 479};

PLATFORM::HCURSOR resizeCursor()
{
    return PLATFORM::loadCursor(PLATFORM::IDC_SIZEWE);
}

std::string utf8(const std::wstring& text)
{
    std::string out;
    GUI::convertUnicodeToUtf8(text, out);
    return out;
}

} // namespace

gwWizardContainer::gwWizardContainer(SYSTEM::winBase* parent, const std::string& name,
                                     CAM::trackballNode* trackball)
    : gWinInterface(parent, nullptr), prefix(name), stepTrackball(trackball)
{
    moveHandler =
        SYSTEM::INPUT::inputEventDelegate::create<&gwWizardContainer::onMouseMoveEvent>(this, nullptr);
    leaveHandler =
        SYSTEM::INPUT::inputEventDelegate::create<&gwWizardContainer::onMouseMoveLeaveEvent>(this, nullptr);
    dragEnterHandler =
        SYSTEM::INPUT::inputEventDelegate::create<&gwWizardContainer::onMouseDragEnterEvent>(this, nullptr);
    dragHandler =
        SYSTEM::INPUT::inputEventDelegate::create<&gwWizardContainer::onMouseDragEvent>(this, nullptr);
    dragLeaveHandler =
        SYSTEM::INPUT::inputEventDelegate::create<&gwWizardContainer::onMouseDragLeaveEvent>(this, nullptr);
}

gwWizardContainer::~gwWizardContainer()
{
    unbindColumns();
    steps.clear();
    steps.shrink_to_fit();
}

bool gwWizardContainer::init()
{
    addScreenTargetAndViewport(true);
    sceneController.getNode("viewport")->connect(sceneController.getNode("RENDER_TARGET"), false);
    sceneController.setRoot("RENDER_TARGET");
    showOnlyClientArea(true);
    if (!widgetsInit())
        return false;
    if (GUI::guiController* gui = getGuiController())
        gui->setSkin(GUI::guiControllerInterface::GUI_IBRID_SKIN);
    return true;
}

bool gwWizardContainer::widgetsInit()
{
    GUI::guiController* gui = getGuiController();
    if (!gui || !gui->openFromResource(descriptor, "zui", static_cast<GUI::window*>(this), prefix, true))
        return dropStepsFrom(0);
    panelForm = gui->getPanel(prefix + "PanelForm");
    commandWidgetGroup = gui->getWidgetgroup(prefix + "CommandWidgetGroup");
    commandPanel = gui->getWidgetgroup(prefix + "CommandPanel");
    panelNext = gui->getPanel(prefix + "PanelNext");
    widgetgroupNext = gui->getWidgetgroup(prefix + "WidgetgroupNext");
    prevItem = gui->getItem(prefix + "Prev");
    nextItem = gui->getItem(prefix + "Next");
    cancelItem = gui->getItem(prefix + "Cancel");
    if (!panelForm || !commandWidgetGroup || !commandPanel || !panelNext || !widgetgroupNext || !prevItem ||
        !nextItem || !cancelItem)
        return dropStepsFrom(0);
    commandWidgetGroup->visible.setValue(true);
    commandPanel->visible.setValue(false);

    // No margins: the form's inner area is the container's, so the column starts at its origin and the
    // steps' offsets are measured against the form itself.
    panelForm->getMargin() = MATH::point4<float>(0, 0, 0, 0);
    panelForm->gradient.setValue(LIFT);
    panelForm->layout.setWidthSizeLayout(layout::WSL_FILL, 0, false);
    panelForm->layout.setHorizontalAlignment(layout::HA_CENTER, 0, false);
    panelForm->layout.setHeightSizeLayout(layout::HSL_FILL, 0, false);
    panelForm->layout.setVerticalAlignment(layout::VA_CENTER, 0, false);

    panelNext->gradient.setValue(LIFT);
    panelNext->setHeight(BAR_HEIGHT);
    panelNext->getMargin() = MATH::point4<float>(0, 0, 0, 0);
    panelNext->layout.setWidthSizeLayout(layout::WSL_FILL, -(commandWidthMin + GAP), false);
    panelNext->layout.setHorizontalAlignment(layout::HA_RIGHT, 0, false);
    panelNext->layout.setVerticalAlignment(layout::VA_TOP, 0, false);

    widgetgroupNext->setShadow(GUI::WIDGET_SHADOW(3));
    widgetgroupNext->widgetSpace.setValue(10.0f);

    for (GUI::panel* column : {static_cast<GUI::panel*>(commandWidgetGroup), commandPanel})
    {
        column->setShadow(GUI::WIDGET_SHADOW(1));
        column->setColorNormal(CORE::color(0, 0, 0, 150));
        column->gradient.setValue(LIFT);
        column->setWidth(commandWidthMin);
    }
    cancelItem->setItemIcon(std::string("RES_DEL"));
    nextItem->setItemIcon(std::string("RES_OK"));

    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        gwAppWindowInterface* step = steps[i];
        step->appInterface = appInterface;
        step->setParentHwnd(getHWnd());
        step->setParentHinstance(nullptr);
        // The controller owns the step from here on and destroys it when its init fails.
        if (!gui->addWidget(step, static_cast<GUI::window*>(this)))
        {
            steps.erase(steps.begin() + std::ptrdiff_t(i));
            return dropStepsFrom(i);
        }
        step->connect(panelForm, true);
        layOutBeside(step, commandWidthMin, BAR_HEIGHT + GAP);
    }

    bindColumn(commandWidgetGroup);
    bindColumn(commandPanel);
    return true;
}

bool gwWizardContainer::dropStepsFrom(std::size_t first)
{
    for (std::size_t i = first; i < steps.size(); ++i)
        delete steps[i];
    steps.resize(std::min(first, steps.size()));
    return false;
}

void gwWizardContainer::bindColumn(GUI::panel* column)
{
    column->registerInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_MOVE_ENTER, moveHandler);
    column->registerInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_MOVE, moveHandler);
    column->registerInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_MOVE_LEAVE, leaveHandler);
    column->registerInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_BEGIN, dragEnterHandler);
    column->registerInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG, dragHandler);
    column->registerInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_END, dragLeaveHandler);
    boundColumns.emplace_back(column, column->getAliveToken());
}

void gwWizardContainer::unbindColumns()
{
    for (const auto& [column, alive] : boundColumns)
    {
        if (alive.expired())
            continue;
        column->unRegisterInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_MOVE_ENTER, moveHandler);
        column->unRegisterInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_MOVE, moveHandler);
        column->unRegisterInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_MOVE_LEAVE, leaveHandler);
        column->unRegisterInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_BEGIN, dragEnterHandler);
        column->unRegisterInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG, dragHandler);
        column->unRegisterInputEventCallBack(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_END, dragLeaveHandler);
    }
    boundColumns.clear();
}

void gwWizardContainer::layOutBeside(GUI::widget* w, float column, float below)
{
    w->layout.setWidthSizeLayout(layout::WSL_FILL, -(column + GAP), false);
    w->layout.setHorizontalAlignment(layout::HA_RIGHT, 0, false);
    w->layout.setHeightSizeLayout(layout::HSL_FILL, -below, false);
    w->layout.setVerticalAlignment(layout::VA_BOTTOM, 0, false);
}

std::wstring gwWizardContainer::translation(unsigned id) const
{
    return appInterface ? appInterface->getTranslation(id) : std::wstring();
}

void gwWizardContainer::setGuiLanguage()
{
    if (!prevItem)
        return;
    prevItem->setCaptionAutosize(translation(PREV_TEXT), false);
    nextItem->setCaptionAutosize(translation(NEXT_TEXT), false);
    cancelItem->setCaptionAutosize(translation(CANCEL_TEXT), false);
    for (gwAppWindowInterface* step : steps)
        step->setGuiLanguage();
    widgetgroupNext->autosize();
}

bool gwWizardContainer::update()
{
    if (refreshPending)
    {
        onCommandGuiRefresh(nullptr);
        refreshPending = false;
    }
    return true;
}

void gwWizardContainer::show()
{
    visible.setValue(true);
    refreshPending = true;
    refresh();
}

gWinInterface* gwWizardContainer::getCurrentChild()
{
    for (gwAppWindowInterface* step : steps)
        if (step->visible.cV())
            return step;
    return nullptr;
}

void gwWizardContainer::hideAll()
{
    for (gwAppWindowInterface* step : steps)
        step->visible.setValue(false);
}

void gwWizardContainer::onPrev(const SYSTEM::INPUT::inputEvent* event)
{
    if (auto* step = static_cast<gwAppWindowInterface*>(getCurrentChild()))
        step->onPrev(event);
}

void gwWizardContainer::onNext(const SYSTEM::INPUT::inputEvent* event)
{
    if (auto* step = static_cast<gwAppWindowInterface*>(getCurrentChild()))
        step->onNext(event);
}

void gwWizardContainer::onCancel(const SYSTEM::INPUT::inputEvent* event)
{
    cancelTo(event, applicationStateManagerInterface::MAIN_STATE);
}

void gwWizardContainer::cancelTo(const SYSTEM::INPUT::inputEvent* event, unsigned long state)
{
    if (!confirmCancel())
        return;
    if (auto* step = static_cast<gwAppWindowInterface*>(getCurrentChild()))
        step->onCancel(event);
    onNew();
    if (appInterface && appInterface->stateManager)
        appInterface->stateManager->changeTo(state, nullptr);
}

bool gwWizardContainer::confirmCancel()
{
    const std::wstring question = translation(CANCEL_QUESTION[0]) + L"\n" + translation(CANCEL_QUESTION[1]) +
                                  L"\n" + translation(CANCEL_QUESTION[2]);
    return askYesNo(question);
}

bool gwWizardContainer::askYesNo(const std::wstring& question)
{
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    const std::string caption = appInterface ? utf8(appInterface->getCaption()) : std::string();
    const int answer =
        PLATFORM::messageBox(main ? main->getHWnd() : nullptr, utf8(question), caption,
                             PLATFORM::MB_YESNO | PLATFORM::MB_ICONQUESTION | PLATFORM::MB_DEFBUTTON2);
    return answer == PLATFORM::IDYES;
}

void gwWizardContainer::onCommandGuiRefresh(const SYSTEM::INPUT::inputEvent*)
{
    if (!commandWidgetGroup)
        return;
    for (gwAppWindowInterface* step : steps)
        for (GUI::widget* w : step->guiToolbox)
            if (w)
                w->disconnect();
    std::vector<GUI::widget*> shown;
    const auto take = [&shown](const std::vector<GUI::widget*>& list)
    {
        for (GUI::widget* w : list)
            if (w && std::find(shown.begin(), shown.end(), w) == shown.end())
                shown.push_back(w);
    };
    take(guiToolbox);
    for (gwAppWindowInterface* step : steps)
        if (step->visible.cV())
            take(step->guiToolbox);
    for (GUI::widget* w : shown)
        if (w->visible.cV())
            commandWidgetGroup->addWidget(w);
}

void gwWizardContainer::refreshGui()
{
    GUI::guiController* gui = getGuiController();
    if (!gui || !commandWidgetGroup)
        return;
    gui->waitGuiMutex(PLATFORM::INFINITE);
    onCommandGuiRefresh(nullptr);
    commandPanel->refresh();
    commandWidgetGroup->refresh();
    widgetgroupNext->autosize();
    panelNext->refresh();
    gui->releaseGuiMutex();
}

GUI::panel* gwWizardContainer::visibleColumn() const
{
    if (commandWidgetGroup && commandWidgetGroup->visible.cV())
        return commandWidgetGroup;
    return commandPanel;
}

void gwWizardContainer::setCommandWidthMinMax(float min, float max)
{
    commandWidthMin = min;
    commandWidthMax = max;
    if (!panelNext)
        return;
    panelNext->layout.setWidthSizeLayout(layout::WSL_FILL, -(min + GAP), false);
    commandWidgetGroup->setWidth(min);
    commandPanel->setWidth(min);
    for (gwAppWindowInterface* step : steps)
        step->layout.setWidthSizeLayout(layout::WSL_FILL, -(min + GAP), false);
}

void gwWizardContainer::setCommandWidth(float width)
{
    if (!(width >= commandWidthMin && width <= commandWidthMax) || !panelNext)
        return;
    GUI::panel* column = visibleColumn();
    column->setWidth(width);
    const float cw = column->getWidth();
    panelNext->layout.setWidthSizeLayout(layout::WSL_FILL, -(cw + GAP), false);
    panelNext->layout.setHorizontalAlignment(layout::HA_RIGHT, 0, false);
    panelNext->layout.setVerticalAlignment(layout::VA_TOP, 0, false);
    const float bar = panelNext->visible.cV() ? BAR_HEIGHT : 0.0f;
    for (gwAppWindowInterface* step : steps)
    {
        layOutBeside(step, cw, bar + GAP);
        step->resizeUpdate();
    }
    panelForm->setPositionX(panelForm->getPositionX());
}

float gwWizardContainer::getCommandWidth()
{
    GUI::panel* column = visibleColumn();
    return column ? column->getWidth() : 0.0f;
}

void gwWizardContainer::showWizardPanel(bool show)
{
    if (!panelNext)
        return;
    panelNext->visible.setValue(show);
    for (gwAppWindowInterface* step : steps)
        layOutBeside(step, commandWidthMin, show ? BAR_HEIGHT + GAP : GAP);
}

bool gwWizardContainer::onGrip(const SYSTEM::INPUT::inputEvent* event) const
{
    GUI::widget* w = event ? event->widget : nullptr;
    if (!w)
        return false;
    const MATH::point3<float> at = w->getAbsolutePos();
    const float width = w->getWidth(), height = w->getHeight();
    return event->y > at.y && event->y < at.y + height && event->x > at.x + width - GRIP &&
           event->x < at.x + width;
}

bool gwWizardContainer::resizeCursorShown() const
{
    return getMouseCursor() == resizeCursor();
}

void gwWizardContainer::showResizeCursor()
{
    if (!resizeCursorShown())
        setMouseCursor(resizeCursor());
}

void gwWizardContainer::restoreCursor()
{
    if (resizeCursorShown())
        setPreviousMouseCursor();
}

void gwWizardContainer::onMouseMove(const SYSTEM::INPUT::inputEvent* event)
{
    resizeGripActive = onGrip(event);
    if (resizeGripActive)
        showResizeCursor();
    else
        restoreCursor();
}

void gwWizardContainer::onMouseMoveLeave(const SYSTEM::INPUT::inputEvent*)
{
    resizeGripActive = false;
    restoreCursor();
}

void gwWizardContainer::onMouseDragEnter(const SYSTEM::INPUT::inputEvent* event)
{
    onMouseMove(event);
}

void gwWizardContainer::onMouseDrag(const SYSTEM::INPUT::inputEvent* event)
{
    if (!resizeGripActive || !event || !event->widget)
    {
        restoreCursor();
        return;
    }
    const float width = event->widget->getWidth() + event->dx;
    if (width < commandWidthMin || width > commandWidthMax)
        return;
    setCommandWidth(width);
    showResizeCursor();
}

void gwWizardContainer::onMouseDragLeave(const SYSTEM::INPUT::inputEvent*)
{
    resizeGripActive = false;
    restoreCursor();
    if (commandResizedDelegate)
        commandResizedDelegate->invoke();
}

void gwWizardContainer::onMouseMoveEvent(const SYSTEM::INPUT::inputEvent* event)
{
    onMouseMove(event);
}

void gwWizardContainer::onMouseMoveLeaveEvent(const SYSTEM::INPUT::inputEvent* event)
{
    onMouseMoveLeave(event);
}

void gwWizardContainer::onMouseDragEnterEvent(const SYSTEM::INPUT::inputEvent* event)
{
    onMouseDragEnter(event);
}

void gwWizardContainer::onMouseDragEvent(const SYSTEM::INPUT::inputEvent* event)
{
    onMouseDrag(event);
}

void gwWizardContainer::onMouseDragLeaveEvent(const SYSTEM::INPUT::inputEvent* event)
{
    onMouseDragLeave(event);
}

void gwWizardContainer::resizeUpdate()
{
    for (gwAppWindowInterface* step : steps)
        step->resizeUpdate();
}

void gwWizardContainer::onNew()
{
    for (gwAppWindowInterface* step : steps)
        step->onNew();
}

void gwWizardContainer::waitForWorker()
{
    for (gwAppWindowInterface* step : steps)
        step->waitForWorker();
}

void gwWizardContainer::setView(CAM_VIEW_MODE view)
{
    for (gwAppWindowInterface* step : steps)
        step->setView(view, false);
}

void gwWizardContainer::setMagnify(CAM_MAGNIFY_MODE mode)
{
    for (gwAppWindowInterface* step : steps)
        step->setMagnify(mode);
}

void gwWizardContainer::setMagnify(float amount)
{
    for (gwAppWindowInterface* step : steps)
        step->setMagnify(amount);
}

void gwWizardContainer::setTrackBallReset()
{
    for (gwAppWindowInterface* step : steps)
        step->setTrackBallReset();
}

void gwWizardContainer::onChangeView(const SYSTEM::INPUT::inputEvent* event)
{
    for (gwAppWindowInterface* step : steps)
        step->onChangeView(event);
}

void gwWizardContainer::onChangeProjection(const SYSTEM::INPUT::inputEvent* event)
{
    for (gwAppWindowInterface* step : steps)
        step->onChangeProjection(event);
}

void gwWizardContainer::onChangeMagnify(const SYSTEM::INPUT::inputEvent* event)
{
    for (gwAppWindowInterface* step : steps)
        step->onChangeMagnify(event);
}

void gwWizardContainer::onTrackBallReset(const SYSTEM::INPUT::inputEvent* event)
{
    for (gwAppWindowInterface* step : steps)
        step->onTrackBallReset(event);
}
