#include "common/tools/gwObjPosition.h"

#include "common/case/workSheet.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/tools/gwObjPositionContainer.h"
#include "common/wizard/gAxis.h"
#include "common/wizard/gToolboxColorRamp.h"
#include "engine/gui/eventSchedule.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/widgetgroup.h"
#include "engine/math/mathBase.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/pickRayNode.h"
#include "engine/renderer/pixelStates.h"
#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/trackballNode.h"
#include "engine/renderer/transformStack.h"
#include "engine/renderer/transformState.h"
#include "engine/system/inputContext.h"

#include <limits>
#include <set>

using namespace RIR;
using SYSTEM::INPUT::inputEvent;
using M4 = MATH::matrix4<float>;
using L = GUI::layout;

namespace
{

const int KEY_SHIFT = 16;
const int KEY_CONTROL = 17;
const float PRESET_SCALE = 5.0f;
const CORE::color CLEAR(0, 0, 0, 0);

struct viewItem
{
    GUI::item* gwObjPosition::*member;
    const char* id;
    winInterface::CAM_VIEW_MODE view;
    unsigned tooltip;
};

const viewItem VIEW_ITEMS[] = {
    {&gwObjPosition::frontView, "gFrontView", winInterface::CAM_VIEW_FRONT, 16},
    {&gwObjPosition::rearView, "gRearView", winInterface::CAM_VIEW_REAR, 17},
    {&gwObjPosition::rightView, "gRightView", winInterface::CAM_VIEW_RIGHT, 18},
    {&gwObjPosition::leftView, "gLeftView", winInterface::CAM_VIEW_LEFT, 19},
    {&gwObjPosition::topView, "gTopView", winInterface::CAM_VIEW_TOP, 20},
    {&gwObjPosition::bottomView, "gBottomView", winInterface::CAM_VIEW_BOTTOM, 21},
};
const unsigned CONSTRAIN_TOOLTIP = 346;

// Quadrant 1 to 4 of a screen direction by its x and y.
int quadrant(const MATH::point3<float>& v)
{
    if (v.x >= 0.0f)
        return v.y >= 0.0f ? 1 : 4;
    return v.y >= 0.0f ? 2 : 3;
}

MATH::point3<float> normalised(const MATH::point3<float>& v)
{
    const float l = v.length();
    return l > 0.0f ? v / l : v;
}

// The node's last drawn transform, camera and viewport.
MATH::point3<float> projectWithNode(const MESH::EDITING::editMeshNode* node, const MATH::point3<float>& in)
{
    MATH::point3<float> out = in;
    RENDERING::renderer::project(node->getTransformState(), node->getCameraState(), node->getViewportState(), in,
                                 out);
    return out;
}

MATH::point3<float> unprojectWithNode(const MESH::EDITING::editMeshNode* node, const MATH::point3<float>& in)
{
    MATH::point3<float> out(0.0f, 0.0f, 0.0f);
    RENDERING::renderer::unproject(node->getTransformState(), node->getCameraState(), node->getViewportState(), in,
                                   out);
    return out;
}

} // namespace

gwObjPosition::gwObjPosition(const std::string& name, SYSTEM::winBase* window, CAM::trackballNode* ball, bool main)
    : gwToolStep(window, ball, 0), windowName(name), mainView(main)
{
    sceneBox.setNull();
}

gwObjPosition::~gwObjPosition()
{
    handlers.clear();
}

GUI::widget* gwObjPosition::getToolboxWidget() const
{
    return container ? container->getToolbox() : nullptr;
}

// ---------------------------------------------------------------- set-up

bool gwObjPosition::init()
{
    if (!gwToolStep::init())
        return false;
    if (!mainView)
    {
        // The screen target already clears depth only, so a child view draws over its parent.
        setDesktopColorNormal(CLEAR);
        setDesktopColorNormalLevel0(CLEAR);
        setDesktopColorNormalLevel1(CLEAR);
        backgroundImgEnabled.setValue(false);
    }
    if (SG::shellNode* logo = sceneController.getShellNode("customLogoNode"))
        logo->target = nullptr;
    using namespace SYSTEM::INPUT;
    handlers.bind<&gwObjPosition::onWinMouseLeftButtonDoubleClick>(this, EVENT_MOUSE_LEFT_DOUBLE_CLICK, this);
    handlers.bind<&gwObjPosition::onWinMouseLeftButtonClick>(this, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwObjPosition::onWinMouseRightButtonClick>(this, EVENT_MOUSE_RIGHT_CLICK, this);
    handlers.bind<&gwObjPosition::onWinMouseRightButtonDragEnter>(this, EVENT_MOUSE_RIGHT_DRAG_BEGIN, this);
    handlers.bind<&gwObjPosition::onWinMouseRightButtonDrag>(this, EVENT_MOUSE_RIGHT_DRAG, this);
    handlers.bind<&gwObjPosition::onWinMouseRightButtonDragLeave>(this, EVENT_MOUSE_RIGHT_DRAG_END, this);
    handlers.bind<&gwObjPosition::onWinMouseLeftButtonDragEnter>(this, EVENT_MOUSE_LEFT_DRAG_BEGIN, this);
    handlers.bind<&gwObjPosition::onWinMouseLeftButtonDrag>(this, EVENT_MOUSE_LEFT_DRAG, this);
    handlers.bind<&gwObjPosition::onWinMouseLeftButtonDragLeave>(this, EVENT_MOUSE_LEFT_DRAG_END, this);
    handlers.bind<&gwObjPosition::onChangeRotationCenter>(this, EVENT_MOUSE_MIDDLE_CLICK, this);
    return true;
}

bool gwObjPosition::widgetsInit()
{
    if (container)
        container->getManipulator().registerCallbacks(static_cast<GUI::window*>(this));
    if (!gwToolStep::widgetsInit())
        return false;
    GUI::guiController* gui = GUI::window::getGuiController();
    if (!gui || !gui->openFromResource("winObjPosition.zui", "zui", this, windowName, true))
        return false;
    toolbarView = gui->getWidgetgroup(windowName + "gToolbarView");
    constrainItem = gui->getItem(windowName + "gConstrain");
    infoLabel = gui->getLabel(windowName + "gLabelInfo");
    for (const viewItem& v : VIEW_ITEMS)
        this->*v.member = gui->getItem(windowName + v.id);
    for (const viewItem& v : VIEW_ITEMS)
        if (!(this->*v.member))
            return false;
    if (!toolbarView || !constrainItem || !infoLabel)
        return false;

    infoLabel->setIdFont("ID_FONT1_BOLD", true);
    infoLabel->setRedirect(static_cast<GUI::window*>(this));
    toolbarView->setColorNormal(CORE::color(0, 0, 0, 25));
    toolbarView->gradient.setValue(45);
    for (const viewItem& v : VIEW_ITEMS)
    {
        GUI::item* i = this->*v.member;
        i->value.setValue(float(v.view));
        handlers.bind<&gwObjPosition::onMyChangeView>(i, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    }
    handlers.bind<&gwObjPosition::onConstrain>(constrainItem, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);

    if (mainView)
        for (int i = 0; i < CHILD_VIEWS; ++i)
        {
            auto* child = new gwObjPosition(windowName + "_gwObjPosition_" + std::to_string(i),
                                            static_cast<GUI::window*>(this), nullptr, false);
            child->appInterface = appInterface;
            child->container = container;
            child->setParentHwnd(getParentHwnd());
            child->setParentHinstance(nullptr);
            // The controller owns the child from here on and destroys it when its init fails.
            if (gui->addWidget(child->windowName, child, static_cast<GUI::window*>(this)) != child)
                return false;
            childViews[i] = child;
            if (child->trackball)
            {
                child->trackball->showManipulator.disconnectFromAllMaster();
                child->trackball->showManipulator.setValue(false);
            }
            child->manipulatorShown.connect(&manipulatorShown, true);
            child->visible.setValue(false);
        }
    return true;
}

void gwObjPosition::setGuiLanguage()
{
    if (!toolbarView)
        return;
    for (const viewItem& v : VIEW_ITEMS)
        (this->*v.member)->setToolTip(appInterface ? appInterface->getTranslation(v.tooltip) : std::wstring());
    constrainItem->setToolTip(appInterface ? appInterface->getTranslation(CONSTRAIN_TOOLTIP) : std::wstring());
    toolbarView->autosize();
}

void gwObjPosition::draw()
{
    setProjection(getProjection());
    sceneController.render();
    if (axisGizmo && ownToolsShown())
        axisGizmo->draw();
}

bool gwObjPosition::ownToolsShown() const
{
    return !toolbarView || toolbarView->visible.cV();
}

void gwObjPosition::show()
{
    if (trackball)
        trackball->registerEventToWinBase(static_cast<GUI::window*>(this));
    visible.setValue(true);
    resizeUpdate();
    setGuiLanguage();
}

void gwObjPosition::onNew()
{
    if (trackball)
    {
        trackball->rotationCenter.setValue(point3(0.0f, 0.0f, 0.0f));
        trackball->setScaleFactor(PRESET_SCALE);
    }
    translating = rotating = false;
    if (container)
        container->getManipulator().disconnectFromAll();
    bool allChildren = true;
    for (gwObjPosition* child : childViews)
        allChildren = allChildren && child;
    if (allChildren)
        onSplit1(nullptr);
    if (infoLabel)
        infoLabel->setCaption(L"", true);
}

void gwObjPosition::setTrackBallReset()
{
    gwToolStep::setTrackBallReset();
    const float d = sceneBox.diag();
    if (transformState && std::isfinite(d) && d > 0.0f)
    {
        M4 scale;
        scale.setScale(-0.5f / d, 0.5f / d, 0.5f / d);
        transformState->initWorldMatrix(scale);
    }
    refresh();
}

void gwObjPosition::setCamRotationConstrained(const point3& axis)
{
    if (!trackball)
        return;
    trackball->reset();
    trackball->initViewMatrix(M4().getLookAtLH(axis * -3.0f, point3(0.0f, 0.0f, 0.0f), point3(0.0f, 0.0f, 1.0f)));
    trackball->rotationCenter.setValue(point3(0.0f, 0.0f, 0.0f));
    trackball->setScaleFactor(PRESET_SCALE);
    trackball->setRotationType(CAM::ROTATION_AXIS, axis);
}

// ---------------------------------------------------------------- splits

void gwObjPosition::showOwnTools(bool on)
{
    if (toolbarView)
        toolbarView->visible.setValue(on);
    if (axisGizmo)
        axisGizmo->labelsVisible.setValue(on);
}

void gwObjPosition::setChildView(gwObjPosition* child, bool constrained, CAM_VIEW_MODE view)
{
    if (child->constrainItem && child->constrainItem->isSelected() != constrained)
        child->onConstrain(nullptr);
    child->setView(view, constrained);
}

void gwObjPosition::placeChild(int i, int vertical, int horizontal)
{
    gwObjPosition* child = childViews[i];
    child->visible.setValue(true);
    // A pane frames the same scene as the main view.
    child->sceneBox = sceneBox;
    child->setTrackBallReset();
    child->layout.setVerticalAlignment(L::VERTICAL_ALIGNMENT(vertical), 0.0f, false);
    child->layout.setHorizontalAlignment(L::HORIZONTAL_ALIGNMENT(horizontal), 0.0f, false);
}

void gwObjPosition::afterSplit()
{
    for (gwObjPosition* child : childViews)
        if (child)
            child->setGuiLanguage();
    setGuiLanguage();
}

void gwObjPosition::onSplit1(const inputEvent*)
{
    showOwnTools(true);
    for (gwObjPosition* child : childViews)
        if (child)
            child->visible.setValue(false);
    if (constrainItem && constrainItem->isSelected())
        onConstrain(nullptr);
    setView(CAM_VIEW_FRONT, false);
    afterSplit();
}

gwObjPosition::CAM_VIEW_MODE gwObjPosition::secondSplitView(bool openMouth, unsigned long crownSet)
{
    return !openMouth && (crownSet == workSheet::CROWN_SET_UPPER || crownSet == workSheet::CROWN_SET_BOTH)
               ? CAM_VIEW_BOTTOM
               : CAM_VIEW_TOP;
}

void gwObjPosition::onSplit2(const inputEvent*)
{
    for (gwObjPosition* child : childViews)
        if (!child)
            return;
    showOwnTools(false);
    for (int i = 0; i < 2; ++i)
    {
        placeChild(i, L::VA_CENTER, i == 0 ? L::HA_LEFT : L::HA_RIGHT);
        childViews[i]->layout.setWidthSizeLayout(L::WSL_HALF, 0.0f, false);
        childViews[i]->layout.setHeightSizeLayout(L::HSL_FILL, 0.0f, false);
    }
    childViews[2]->visible.setValue(false);
    childViews[3]->visible.setValue(false);
    workSheet* sheet = appInterface ? appInterface->getWorkSheet() : nullptr;
    setChildView(childViews[0], false, CAM_VIEW_FRONT);
    setChildView(childViews[1], true,
                 secondSplitView(sheet && sheet->openMouth.cV(), sheet ? sheet->crownSet.cV() : 0ul));
    afterSplit();
}

void gwObjPosition::onSplit4(const inputEvent*)
{
    for (gwObjPosition* child : childViews)
        if (!child)
            return;
    showOwnTools(false);
    struct quarter
    {
        int vertical, horizontal;
        bool constrained;
        CAM_VIEW_MODE view;
    };
    const quarter quarters[CHILD_VIEWS] = {{L::VA_TOP, L::HA_LEFT, true, CAM_VIEW_FRONT},
                                           {L::VA_TOP, L::HA_RIGHT, true, CAM_VIEW_RIGHT},
                                           {L::VA_BOTTOM, L::HA_LEFT, false, CAM_VIEW_FRONT},
                                           {L::VA_BOTTOM, L::HA_RIGHT, true, CAM_VIEW_TOP}};
    for (int i = 0; i < CHILD_VIEWS; ++i)
    {
        placeChild(i, quarters[i].vertical, quarters[i].horizontal);
        childViews[i]->layout.setWidthSizeLayout(L::WSL_HALF, 0.0f, false);
        childViews[i]->layout.setHeightSizeLayout(L::HSL_HALF, 0.0f, false);
        setChildView(childViews[i], quarters[i].constrained, quarters[i].view);
    }
    afterSplit();
}

// ---------------------------------------------------------------- views

void gwObjPosition::onMyChangeView(const inputEvent* event)
{
    if (constrainItem && constrainItem->isSelected())
        onChangeViewConstrain(event);
    else
        onChangeView(event);
}

void gwObjPosition::onConstrain(const inputEvent* event)
{
    if (!constrainItem)
        return;
    if (constrainItem->isSelected())
    {
        constrainItem->setItemDeSelect();
        if (trackball)
            trackball->setRotationType(CAM::ROTATION_FREE, point3(0.0f, 0.0f, 0.0f));
        return;
    }
    constrainItem->setItemSelect();
    draw();
    if (!container || container->getModelsCount(0) == 0 || !trackball)
        return;
    const MESH::EDITING::editMeshNode* node = container->getModel(0, 0);
    const float x = event ? event->x : 0.0f, y = event ? event->y : 0.0f;
    const point3 n = unprojectWithNode(node, point3(x, y, 0.0f));
    const point3 f = unprojectWithNode(node, point3(x, y, 1.0f));
    trackball->setRotationType(CAM::ROTATION_AXIS, normalised(n - f));
}

// ---------------------------------------------------------------- picking

void gwObjPosition::connectToManipulator(unsigned index, unsigned group, bool keepOthers)
{
    if (container)
        container->connectToManipulator(index, group, keepOthers);
}

void gwObjPosition::disconnectFromManipulator(unsigned index, unsigned group)
{
    if (container)
        container->disconnecFromManipulator(index, group);
}

bool gwObjPosition::pickModel(int x, int y, unsigned& index, unsigned& group, point3& hit, unsigned long& kind,
                              void*& userData)
{
    if (!container || !pickRay)
        return false;
    return container->pickSG(pickRay->rayOrigin.cV(), x, y, index, group, hit, kind, userData) && kind == 0;
}

bool gwObjPosition::pickModel(int x, int y, unsigned& index, unsigned& group, point3& hit)
{
    unsigned long kind = 0;
    void* userData = nullptr;
    return pickModel(x, y, index, group, hit, kind, userData);
}

bool gwObjPosition::pickModel(int x, int y, unsigned& index, unsigned& group)
{
    point3 hit;
    return pickModel(x, y, index, group, hit);
}

bool gwObjPosition::pickEditable(int x, int y, unsigned& index, unsigned& group, point3& hit)
{
    draw();
    return pickModel(x, y, index, group, hit) && container->isGroupEditable(group);
}

void gwObjPosition::selectModel(int x, int y, bool additive, unsigned& index, unsigned& group, point3& hit,
                                unsigned long& kind, void*& userData)
{
    if (busy() || !container)
        return;
    draw();
    if (!pickModel(x, y, index, group, hit, kind, userData) || !container->isGroupEditable(group))
        return;
    objPositionData* record = static_cast<objPositionData*>(container->getModelData(index, group));
    if (additive && container->getManipulator().findObj(record))
        disconnectFromManipulator(index, group);
    else
        connectToManipulator(index, group, additive);
}

// ---------------------------------------------------------------- mouse

bool gwObjPosition::endsDrag(SYSTEM::INPUT::EVENT_TYPE dragEnd, SYSTEM::INPUT::EVENT_TYPE buttonUp)
{
    GUI::guiController* gui = GUI::window::getGuiController();
    if (!gui)
        return false;
    const GUI::eventSchedule& s = gui->getInputSchedule();
    return s.getSecondLastEvaluateEventype() == dragEnd && s.getLastEvaluateEventype() == buttonUp;
}

bool gwObjPosition::keyAlone(int key)
{
    SYSTEM::INPUT::inputContext* input = getInputContext();
    return input && input->keys[key].cV() && input->getKeyDownCount() == 1;
}

void gwObjPosition::onWinMouseLeftButtonClick(const inputEvent* event)
{
    if (busy() || !container || !event ||
        endsDrag(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_END, SYSTEM::INPUT::EVENT_MOUSE_LEFT_UP))
        return;
    SYSTEM::INPUT::inputContext* input = getInputContext();
    const unsigned keysDown = input ? input->getKeyDownCount() : 0;
    unsigned index = std::numeric_limits<unsigned>::max(), group = std::numeric_limits<unsigned>::max();
    point3 hit(0.0f, 0.0f, 0.0f);
    unsigned long kind = std::numeric_limits<int>::max();
    void* userData = nullptr;
    if (keysDown == 0)
        selectModel(int(event->x), int(event->y), false, index, group, hit, kind, userData);
    else if (keyAlone(KEY_CONTROL))
        selectModel(int(event->x), int(event->y), true, index, group, hit, kind, userData);
    container->onWinMouseLeftButtonClick(this, event, index, group, hit, kind, userData);
}

void gwObjPosition::onWinMouseRightButtonClick(const inputEvent* event)
{
    if (busy() || !container || !event ||
        endsDrag(SYSTEM::INPUT::EVENT_MOUSE_RIGHT_DRAG_END, SYSTEM::INPUT::EVENT_MOUSE_RIGHT_UP))
        return;
    unsigned index = std::numeric_limits<unsigned>::max(), group = std::numeric_limits<unsigned>::max();
    point3 hit(0.0f, 0.0f, 0.0f);
    unsigned long kind = std::numeric_limits<int>::max();
    void* userData = nullptr;
    selectModel(int(event->x), int(event->y), false, index, group, hit, kind, userData);
    container->onWinMouseRightButtonClick(this, event, index, group, hit, kind, userData);
}

void gwObjPosition::onWinMouseLeftButtonDoubleClick(const inputEvent* event)
{
    if (container)
        container->onWinMouseLeftButtonDoubleClick(this, event);
}

void gwObjPosition::onChangeRotationCenter(const inputEvent* event)
{
    if (container)
        container->onChangeRotationCenter(this, event);
}

void gwObjPosition::onWinMouseLeftButtonDragEnter(const inputEvent* event)
{
    if (busy() || !event)
        return;
    if (keyAlone(KEY_SHIFT))
        startTranslationConstrained(int(event->x), int(event->y));
    else if (keyAlone(KEY_CONTROL))
        startRotationConstrained(int(event->x), int(event->y));
}

void gwObjPosition::onWinMouseLeftButtonDrag(const inputEvent* event)
{
    if (busy() || !event)
        return;
    translationConstrained(int(event->x), int(event->y));
    rotationConstrained(int(event->x), int(event->y));
}

void gwObjPosition::onWinMouseLeftButtonDragLeave(const inputEvent* event)
{
    if (busy() || !event)
        return;
    endRotationConstrained(int(event->x), int(event->y));
    endTranslationConstrained(int(event->x), int(event->y));
}

// ---------------------------------------------------------------- constrained moves

void gwObjPosition::setGizmoEnabled(bool on)
{
    if (container)
        container->getManipulator().enabled.setValue(on);
}

bool gwObjPosition::startTranslationConstrained(int x, int y)
{
    unsigned index = 0, group = 0;
    point3 hit(0.0f, 0.0f, 0.0f);
    if (!container || !pickEditable(x, y, index, group, hit))
        return false;
    objPositionData* record = static_cast<objPositionData*>(container->getModelData(index, group));
    if (!container->getManipulator().findObj(record))
        connectToManipulator(index, group, false);
    translating = true;
    setGizmoEnabled(false);
    container->getManipulator().backupManipState();
    translationAnchor = projectWithNode(record->mesh, hit);
    return true;
}

void gwObjPosition::translationConstrained(int x, int y)
{
    if (!translating || !container || container->getManipulator().getConnectionsCount() == 0 || !transformState)
        return;
    setGizmoEnabled(false);
    draw();
    const point3 p(float(x), float(y), translationAnchor.z);
    std::vector<point3> offsets;
    for (objManipulatorPositionData* record : container->getManipulator().getConnections())
    {
        const MESH::EDITING::editMeshNode* node = record->mesh;
        point3 to(0.0f, 0.0f, 0.0f), from(0.0f, 0.0f, 0.0f);
        RENDERING::renderer::unproject(*transformState, node->getCameraState(), node->getViewportState(), p, to);
        RENDERING::renderer::unproject(*transformState, node->getCameraState(), node->getViewportState(),
                                       translationAnchor, from);
        offsets.push_back(to - from);
    }
    container->getManipulator().backupManipState();
    translationAnchor = p;
    container->getManipulator().preMulTranslationMatrix(offsets);
}

void gwObjPosition::endTranslationConstrained(int, int)
{
    endConstrained(translating);
}

void gwObjPosition::endConstrained(bool& moving)
{
    if (!moving)
        return;
    moving = false;
    setGizmoEnabled(manipulatorShown.cV());
    if (container)
        container->workDoneDelegate();
}

bool gwObjPosition::startRotationConstrained(int x, int y)
{
    unsigned index = 0, group = 0;
    point3 hit(0.0f, 0.0f, 0.0f);
    if (!container || container->getManipulator().getConnectionsCount() >= 2 || !pickEditable(x, y, index, group, hit))
        return false;
    connectToManipulator(index, group, false);
    rotating = true;
    setGizmoEnabled(false);
    container->getManipulator().backupManipState();
    rotationStart = point3(float(x), float(y), 0.0f);
    const MESH::EDITING::editMeshNode* node = container->getModel(index, group);
    rotationAxis = normalised(unprojectWithNode(node, point3(float(x), float(y), 0.0f)) -
                              unprojectWithNode(node, point3(float(x), float(y), 1.0f)));
    return true;
}

bool gwObjPosition::rotationSign(const point3& u, const point3& w, float& sign)
{
    const int from = quadrant(u), to = quadrant(w);
    if (from == to)
    {
        const bool rising = w.y > u.y;
        sign = (from == 1 || from == 4) == rising ? 1.0f : -1.0f;
        return true;
    }
    if (to == from + 1)
        sign = 1.0f;
    else if (to == from - 1)
        sign = -1.0f;
    else
        return false;
    return true;
}

void gwObjPosition::rotationConstrained(int x, int y)
{
    if (!rotating || !container || container->getManipulator().getConnectionsCount() == 0)
        return;
    setGizmoEnabled(false);
    draw();
    objManipulatorPositionData* record = *container->getManipulator().getConnections().begin();
    const point3 p = projectWithNode(record->mesh, record->mesh->computedBoundingBoxRef(false).getCenter());
    const point3 u = normalised(rotationStart - p);
    const point3 w = normalised(point3(float(x), float(y), 0.0f) - p);
    float sign = 1.0f;
    if (!rotationSign(u, w, sign))
    {
        container->getManipulator().backupManipState();
        rotationStart = point3(float(x), float(y), 0.0f);
        return;
    }
    const float dot = std::max(-1.0f, std::min(1.0f, u * w));
    const float angle = MATH::mathBase<float>::aCos(dot);
    container->getManipulator().preMulRotationMatrix(M4::IDENTITY().getRotateRad(sign * angle, rotationAxis));
}

void gwObjPosition::endRotationConstrained(int, int)
{
    endConstrained(rotating);
}

// ---------------------------------------------------------------- undo, drawing

void gwObjPosition::refreshContainer()
{
    if (container)
        static_cast<GUI::window*>(container)->refresh();
}

void gwObjPosition::onUndo(const inputEvent* event)
{
    if (container)
        container->onUndo(event);
}

void gwObjPosition::onRedo(const inputEvent* event)
{
    if (container)
        container->onRedo(event);
}

void gwObjPosition::onLastMileRender()
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    if (!context || !container || !transformState || !ownToolsShown() ||
        container->hidden.cV())
        return;
    if (drawDelegate)
    {
        drawDelegate->invoke(transformState);
        return;
    }
    std::set<objPositionData*> selected;
    container->getSelectedModels(selected);
    objManipulator& gizmo = container->getManipulator();
    const bool withGizmo = gizmoShown();
    const M4 world = transformState->world().cV();
    auto groupWorld = [&](std::size_t g) {
        return g < container->groupTransforms.size() ? container->groupTransforms[g] * world : world;
    };
    auto drawAt = [&](const M4& m, winPlugin::modelData* record, bool place) {
        RENDERING::transformState state;
        state.initWorldMatrix(m);
        context->transformStack->pushTransformState(state, true);
        if (place)
            record->mesh->setTransformMatrix(record->getTra());
        if (place || record->mesh->isVisible())
            record->mesh->render(context);
        context->transformStack->popTransformState(true);
    };
    for (std::size_t g = 0; g < container->getGroupCount(); ++g)
        for (std::size_t i = 0; i < container->getModelsCount(g); ++i)
        {
            objPositionData* record = static_cast<objPositionData*>(container->getModelData(i, g));
            if (!(withGizmo && gizmo.findObj(record)))
                drawAt(groupWorld(g), record, true);
        }
    for (std::size_t g = 0; g < container->getGroupCount(); ++g)
        for (std::size_t i = 0; i < container->getAuxModelsCount(g); ++i)
            drawAt(groupWorld(g), container->getAuxModelData(i, g), false);
    if (!withGizmo)
        return;
    drawGizmo(world);
    for (objPositionData* record : selected)
        drawAt(groupWorld(record->group), record, true);
}

bool gwObjPosition::gizmoShown() const
{
    if (!container)
        return false;
    objManipulator& gizmo = container->getManipulator();
    return !busy() && manipulatorShown.cV() && gizmo.getConnectionsCount() > 0 && gizmo.allModelsConnectedAreVisible();
}

void gwObjPosition::drawGizmo(const M4& world)
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    if (!context || !container)
        return;
    objManipulator& gizmo = container->getManipulator();
    bool inGroup0 = false, inGroup1 = false;
    gizmo.findObjGroup01(inGroup0, inGroup1);
    M4 m = M4::IDENTITY();
    if (inGroup0 && !container->groupTransforms.empty())
        m = inGroup1 && container->groupTransforms.size() > 1
                ? container->groupTransforms[0] * container->groupTransforms[1]
                : container->groupTransforms[0];
    else if (inGroup1 && container->groupTransforms.size() > 1)
        m = container->groupTransforms[1];
    RENDERING::transformState placed;
    placed.initWorldMatrix(m * world);
    context->transformStack->pushTransformState(placed, true);
    RENDERING::RENDERSTATE::zbufferstate throughModels(false, RENDERING::RENDERSTATE::zbufferstate::DF_LEQUAL, true,
                                                       false);
    context->renderStateStack->pushState(throughModels.renderStateId(), &throughModels, true);
    gizmo.render(context);
    context->renderStateStack->popState(throughModels.renderStateId(), true);
    gizmo.render(context);
    context->transformStack->popTransformState(true);
}
