#include "common/tools/gwSection2D.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/winPlugin.h"
#include "common/tools/gwSection.h"
#include "common/tools/gwSectionMain.h"
#include "common/tools/gwWizardContainerSection.h"
#include "engine/geometry/intersection.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/widgetgroup.h"
#include "engine/gui/window.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/trackballNode.h"
#include "engine/renderer/transformStack.h"
#include "engine/renderer/transformState.h"

#include <cfloat>
#include <iostream>
#include <sstream>

using namespace RIR;
using MESH::EDITING::editMeshNode;
using MESH::EDITING::MODIFIER::polylineDescriptor;
using L = GUI::layout;

namespace
{
const char* const prefix = "gwSection2D_";
}

gwSection2D::gwSection2D(SYSTEM::winBase* parent, CAM::trackballNode* trackball, gwWizardContainerSection* container)
    : gwAppWindowInterface(parent, trackball, CAM_MODE_TRACKBALL), container(container)
{
}

gwSection2D::~gwSection2D()
{
    rulerModifier.set(nullptr);
    handlers.clear();
}

bool gwSection2D::init()
{
    if (!gwAppWindowInterface::init())
        return false;
    sceneController.getShellNode("customLogoNode")->target = nullptr;
    auto* gui = static_cast<GUI::guiController*>(getGuiController());
    auto* self = static_cast<GUI::window*>(this);
    if (!gui || !gui->openFromResource("gwSection2D.zui", "zui", self, prefix, true))
        return false;
    toolsGroup = gui->getWidgetgroup(std::string(prefix) + "gWidgetgroupTools");
    buttonReset = gui->getItem(std::string(prefix) + "gReset");
    if (!toolsGroup || !buttonReset)
        return false;
    toolsGroup->layout.place(L::HA_RIGHT, 0.0f, L::VA_TOP, 0.0f);
    toolsGroup->setShadow(GUI::WIDGET_SHADOW(3));
    toolsGroup->visible.connect(&visible, true);
    for (int i = 0; i < 3; ++i)
    {
        GUI::panel* box = gui->addPanel(self);
        GUI::label* text = box ? gui->addLabel(self) : nullptr;
        if (!text)
            return false;
        box->setColorNormal(CORE::color(255, 255, 225, 255));
        box->setShadow(GUI::WIDGET_SHADOW(2));
        box->visible.setValue(false);
        text->connect(box, true);
        text->layout.place(L::HA_CENTER, 0.0f, L::VA_CENTER, 0.0f);
        box->setRedirect(self);
        text->setRedirect(box);
        valuePanels[i] = box;
        valueLabels[i] = text;
    }
    valuePanels[OVER_BITE_BOX]->visible.connect(&overBiteMode, true);
    valuePanels[OVER_JET_BOX]->visible.connect(&overBiteMode, true);

    using MESH::EDITING::MANIPULATOR::MANIP_LEFT;
    using MESH::EDITING::MANIPULATOR::MANIP_SHIFT_LEFT;
    rulerModifier.enabled.setValue(true);
    rulerModifier.freehandDrawing.setValue(false);
    rulerModifier.allowMove.setValue(false);
    rulerModifier.minDistance.setValue(0.001f);
    rulerModifier.markerRadius.setValue(0.4f);
    rulerModifier.clearManipWith();
    rulerModifier.manipWith(MANIP_LEFT);
    rulerModifier.manipWith(MANIP_SHIFT_LEFT);
    rulerModifier.registerCallbacks(this);
    rulerModifier.onManipulationEnd = SYSTEM::makeSharedDelegate<&gwSection2D::workDoneDelegate>(this);
    if (trackball)
        trackball->showManipulator.disconnectFromAllMaster();
    onNew();
    handlers.bind<&gwSection2D::onReset>(buttonReset, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    return true;
}

void gwSection2D::setGuiLanguage()
{
    if (!toolsGroup)
        return;
    if (appInterface)
        buttonReset->setToolTip(appInterface->getTranslation(31));
    toolsGroup->autosize();
}

void gwSection2D::show()
{
    gwSection::showKeepingScale(*this);
}

void gwSection2D::draw()
{
    setProjection(getProjection());
    const MATH::axisAlignedBox3<float> box = container->modelsBox(false);
    winPlugin::frameView(transformState, box.getCenter(), box.diag());
    gwAppWindowInterface::draw();
}

void gwSection2D::onNew()
{
    overBiteMode.setValue(false);
    updateMeasure();
}

void gwSection2D::updateMeasure(const polylineDescriptor& measure)
{
    rulerModifier.clear();
    ruler = measure;
    editMeshNode& patch = container->data.planePatch2D;
    ruler.meshes.assign(1, &patch);
    // A stored point whose face the patch does not have is neither shown nor measured.
    for (const polylineDescriptor::polylineControlPoint& p : ruler.controlPoints)
        if (p.meshIndex != 0 || p.face >= patch.fn())
        {
            ruler.controlPoints.clear();
            ruler.currentControlPoint.setValue(0u);
            break;
        }
    ruler.updateControlPoint();
    rulerModifier.set(&ruler);
    if (overBiteMode.cV())
        updateOverBiteSegment();
    refresh();
}

void gwSection2D::updateMeasure()
{
    updateMeasure(polylineDescriptor());
}

void gwSection2D::workDoneDelegate()
{
    const std::vector<editMeshNode>& outlines = container->data.outlines2D;
    polylineDescriptor* edited = rulerModifier.get();
    if (outlines.empty() || !edited || edited->controlPoints.empty())
        return;
    if (ruler.controlPoints.size() > 2)
    {
        const std::size_t kept = std::min<std::size_t>(ruler.currentControlPoint.cV(), ruler.controlPoints.size() - 1);
        const polylineDescriptor::polylineControlPoint point = ruler.controlPoints[kept];
        rulerModifier.clear();
        ruler.controlPoints.assign(1, point);
        ruler.currentControlPoint.setValue(0u);
        rulerModifier.set(&ruler);
    }
    const unsigned last = unsigned(ruler.controlPoints.size() - 1);
    const point3 p = ruler.controlPoints[last].position;
    float best = FLT_MAX;
    point3 nearest = p;
    for (const editMeshNode& outline : outlines)
    {
        const MESH::editMesh& m = outline.getEditMesh();
        for (unsigned e = 0; e < m.en(); ++e)
        {
            const point3 q =
                MATH::intersection<float>::closestPoint3OnLine3(m.vPos(m.E2V(e, 0)), m.vPos(m.E2V(e, 1)), p);
            const float distance = (q - p).length();
            if (distance < best)
            {
                best = distance;
                nearest = q;
            }
        }
    }
    if (best > SNAP_DISTANCE)
        rulerModifier.removeControlPoint(last);
    else if (rulerModifier.isControlPointValid(last))
        // The kept point lands on the outline (the editor itself moves no points by dragging).
        rulerModifier.updateControlPoint(last, nearest, ruler.controlPoints[last].face);
    refresh();
}

bool gwSection2D::raysCross(const point3& o, const point3& d, const point3& o2, const point3& d2, point3& at)
{
    const point3 w = o - o2;
    const float a = d * d, b = d * d2, g = d2 * d2, e = d * w, f = d2 * w;
    const float den = a * g - b * b;
    if (den < FLT_EPSILON)
        return false;
    const float s = (b * f - g * e) / den, t = (a * f - b * e) / den;
    if (s <= 0.0f || t <= 0.0f)
        return false;
    at = o + d * s;
    return true;
}

void gwSection2D::makeSegment(editMeshNode& node, const point3& a, const point3& b)
{
    node.clear();
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    node.setRender(context ? context->renderer : nullptr);
    node.renderFlags.setValue(SYSTEM::flags<int>(MESH::meshInterface::RENDER_EDGES));
    MESH::editMesh& m = node.getEditMesh();
    node.wireframeColor.setValue(CORE::color(0, 0, 0, 255));
    m.edgeColor() = node.wireframeColor.cV();
    m.addVertex(a.x, a.y, a.z);
    m.addVertex(b.x, b.y, b.z);
    m.addEdge(0, 1);
    m.computeVE(true);
    m.invalidateAllRenderFlags();
}

void gwSection2D::updateOverBiteSegment()
{
    const std::vector<editMeshNode>& outlines = container->data.outlines2D;
    if (outlines.size() < 2)
    {
        overBiteSegment.clear();
        for (editMeshNode& mark : overJetMarks)
            mark.clear();
        return;
    }
    const MESH::editMesh& upper = outlines[0].getEditMesh();
    const MESH::editMesh& lower = outlines[1].getEditMesh();
    point3 tip(0.0f, FLT_MAX, 0.0f), lowerTip(0.0f, -FLT_MAX, 0.0f);
    for (unsigned v = 0; v < upper.vn(); ++v)
        if (upper.vPos(v).y < tip.y)
            tip = upper.vPos(v);
    for (unsigned v = 0; v < lower.vn(); ++v)
        if (lower.vPos(v).y > lowerTip.y)
            lowerTip = lower.vPos(v);
    const point3 origin(tip.x, tip.y, 100000.0f), down(0.0f, 0.0f, -1.0f);
    point3 jet = tip;
    float best = FLT_MAX;
    for (unsigned e = 0; e < lower.en(); ++e)
    {
        const point3& h = lower.vPos(lower.E2V(e, 0));
        const point3& t = lower.vPos(lower.E2V(e, 1));
        point3 along = t - h;
        if (along.length() == 0.0f)
            continue;
        along.normalize();
        point3 crossing, unused;
        if (!raysCross(origin, down, h, along, crossing) || !raysCross(origin, down, t, -along, unused))
            continue;
        const float distance = (origin - crossing).length();
        std::cout << "over-jet crossing " << crossing.x << " " << crossing.y << " " << crossing.z << " at "
                  << distance << std::endl;
        if (distance < best)
        {
            jet = crossing;
            best = distance;
        }
    }
    makeSegment(overBiteSegment, point3(tip.x, tip.y, tip.z + 5.0f),
                point3(lowerTip.x, lowerTip.y, std::abs(tip.z - lowerTip.z) + lowerTip.z + 5.0f));
    const point3 tipTick(tip.x, tip.y - 5.0f, tip.z), jetTick(jet.x, jet.y - 5.0f, jet.z);
    makeSegment(overJetMarks[0], tip, tipTick);
    makeSegment(overJetMarks[1], jet, jetTick);
    makeSegment(overJetMarks[2], tipTick, jetTick);
}

std::wstring gwSection2D::lengthText(const point3& a, const point3& b)
{
    std::wostringstream text;
    text << (a - b).length() << L" mm";
    return text.str();
}

void gwSection2D::showValue(VALUE_BOX box, const editMeshNode& mark)
{
    const MESH::editMesh& m = mark.getEditMesh();
    if (m.vn() < 2)
        showValue(box, point3(0, 0, 0), point3(0, 0, 0), true);
    else
        showValue(box, m.vPos(0), m.vPos(1), false);
}

void gwSection2D::showValue(VALUE_BOX box, const point3& a, const point3& b, bool empty)
{
    GUI::panel* panel = valuePanels[box];
    GUI::label* text = valueLabels[box];
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    if (!panel || !text || !context || !context->renderer)
        return;
    text->setCaptionAutosize(empty ? std::wstring() : lengthText(a, b), false);
    const float w = text->getWidth() + 20.0f, h = text->getHeight() + 10.0f;
    panel->setSize(w, h);
    point3 at(0.0f, 0.0f, 0.0f);
    if (!empty)
    {
        // Window positions count from the bottom; the panel's from the top.
        context->renderer->project((a + b) * 0.5f, at);
        at.y = GUI::widget::getHeight() - at.y;
    }
    panel->setPosition(at.x - 0.5f * w, at.y - 0.5f * h);
}

void gwSection2D::onLastMileRender()
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    if (!context || !transformState)
        return;
    sectionData& data = container->data;
    if (container->mainPage && container->mainPage->showGrid())
        gwSection::drawInView(*this, data.planePatch2D);
    for (editMeshNode& outline : data.outlines2D)
        gwSection::drawInView(*this, outline);
    RENDERING::transformState state;
    state.initWorldMatrix(transformState->world().cV());
    context->transformStack->pushTransformState(state, true);
    if (overBiteMode.cV())
    {
        for (editMeshNode& mark : overJetMarks)
            mark.render(context);
        showValue(OVER_BITE_BOX, overBiteSegment);
        showValue(OVER_JET_BOX, overJetMarks[2]);
    }
    rulerModifier.render(context);
    const bool measured = ruler.controlPoints.size() == 2;
    if (measured)
        showValue(RULER_BOX, ruler.controlPoints[0].position, ruler.controlPoints[1].position, false);
    context->transformStack->popTransformState(true);
    if (valuePanels[RULER_BOX])
        valuePanels[RULER_BOX]->visible.setValue(measured);
}
