#include "app/shell/gwOcclusionInspection.h"

#include "app/documents/orthoWorkSheet.h"
#include "app/shell/localOrigoSteps.h"
#include "app/shell/renderArchModels.h"
#include "common/case/modelSet.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/wizard/gToolboxColorRamp.h"
#include "common/wizard/gwWizardContainer.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/layout.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/widgetgroup.h"
#include "engine/renderer/trackballNode.h"
#include "engine/renderer/transformState.h"

#include <algorithm>
#include <sstream>

using namespace RIR;
using RIR::MESH::EDITING::editMeshNode;
using RIR::SYSTEM::INPUT::inputEvent;
using point3 = MATH::point3<float>;

namespace
{
const CORE::color TOOLTIP_COLOUR(255, 255, 225, 255);
const float TOOLTIP_OFFSET = 16.0f;
const float TOOLTIP_PAD_X = 20.0f;
const float TOOLTIP_PAD_Y = 10.0f;
const GUI::WIDGET_SHADOW TOOLTIP_SHADOW = GUI::WIDGET_SHADOW(2);
const GUI::WIDGET_SHADOW LEGEND_SHADOW = GUI::WIDGET_SHADOW(3);

// Every click, drag and wheel turn, the mouse leaving and the focus going hide the tooltip; a left
// double click does not, so that the value stays readable while the view is reset.
const SYSTEM::INPUT::EVENT_TYPE hidingEvents[] = {
    SYSTEM::INPUT::EVENT_MOUSE_MOVE_LEAVE,        SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_BEGIN,
    SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG,         SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_END,
    SYSTEM::INPUT::EVENT_MOUSE_MIDDLE_DRAG_BEGIN, SYSTEM::INPUT::EVENT_MOUSE_MIDDLE_DRAG,
    SYSTEM::INPUT::EVENT_MOUSE_MIDDLE_DRAG_END,   SYSTEM::INPUT::EVENT_MOUSE_RIGHT_DRAG_BEGIN,
    SYSTEM::INPUT::EVENT_MOUSE_RIGHT_DRAG,        SYSTEM::INPUT::EVENT_MOUSE_RIGHT_DRAG_END,
    SYSTEM::INPUT::EVENT_MOUSE_LEFT_DOWN,         SYSTEM::INPUT::EVENT_MOUSE_LEFT_UP,
    SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK,        SYSTEM::INPUT::EVENT_MOUSE_RIGHT_DOWN,
    SYSTEM::INPUT::EVENT_MOUSE_RIGHT_UP,          SYSTEM::INPUT::EVENT_MOUSE_RIGHT_CLICK,
    SYSTEM::INPUT::EVENT_MOUSE_RIGHT_DOUBLE_CLICK, SYSTEM::INPUT::EVENT_MOUSE_MIDDLE_DOWN,
    SYSTEM::INPUT::EVENT_MOUSE_MIDDLE_UP,         SYSTEM::INPUT::EVENT_MOUSE_MIDDLE_CLICK,
    SYSTEM::INPUT::EVENT_MOUSE_MIDDLE_DOUBLE_CLICK, SYSTEM::INPUT::EVENT_MOUSE_WHEEL,
    SYSTEM::INPUT::EVENT_FOCUS_LEAVE};
} // namespace

float interpolatedDistance(const std::vector<float>& perVertex, const unsigned vertices[3], const float weights[3])
{
    float value = 0.0f;
    for (int k = 0; k < 3; ++k)
        if (vertices[k] < perVertex.size())
            value += weights[k] * perVertex[vertices[k]];
    return value;
}

point3 tooltipCorner(float x, float y, float width, float height, float windowWidth, float windowHeight)
{
    point3 at(x + TOOLTIP_OFFSET, std::max(0.0f, y - TOOLTIP_OFFSET - height), 0.0f);
    if (at.x + width > windowWidth)
        at.x -= width;
    if (at.y + height > windowHeight)
        at.y -= height;
    return at;
}

std::wstring distanceText(float millimetres)
{
    std::wostringstream text;
    text << millimetres << L" mm";
    return text.str();
}

void prepareDistanceCopy(editMeshNode& copy, const editMeshNode* source, const CORE::color& base,
                         MESH::ALGO::MEASUREMENT::distance& distances)
{
    copy.clone(source);
    copy.computedBoundingBoxRef(true);
    copy.computeVertexFaceNormalizedNormals(true);
    copy.checkState();
    copy.setVertexColor(base);
    distances.searchReach.setValue(gToolboxColorRamp::proximityPresets[gToolboxColorRamp::PRESETS - 1]);
    distances.addModel(&copy);
}

void colourByDistance(MESH::ALGO::MEASUREMENT::distance& distances, editMeshNode& upper, editMeshNode& lower)
{
    distances.resetDistance();
    distances.updateDistance(&upper, &lower);
    distances.updateDistance(&lower, &upper);
    for (editMeshNode* arch : {&upper, &lower})
        distances.updateColor(arch, distances.aboveColor.cV(), true);
    distances.widenSearches();
}

gwOcclusionInspection::gwOcclusionInspection(SYSTEM::winBase* parent, CAM::trackballNode* trackball)
    : gwAppWindowInterface(parent, trackball, CAM_MODE_TRACKBALL)
{
}

gwOcclusionInspection::~gwOcclusionInspection()
{
    handlers.clear();
}

gToolboxColorRamp* gwOcclusionInspection::colourRamp() const
{
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    return main ? main->toolboxColorRamp : nullptr;
}

orthoWorkSheet* gwOcclusionInspection::openCase() const
{
    return openOrthoCase(appInterface);
}

bool gwOcclusionInspection::widgetsInit()
{
    if (!gwAppWindowInterface::widgetsInit())
        return false;
    auto* gui = static_cast<GUI::guiController*>(getGuiController());
    auto* self = static_cast<GUI::window*>(this);
    if (!gui || !gui->openFromResource("gwocclusionInspection.zui", "zui", self, "", true))
        return false;
    bandGroup = gui->getWidgetgroup("gOIwidgetgroup0");
    for (std::size_t k = 0; k < BANDS; ++k)
    {
        bandPanels[k] = gui->getPanel("gOIsupportPanel" + std::to_string(k));
        bandLabels[k] = gui->getLabel("gOIlabel" + std::to_string(k));
        if (!bandPanels[k] || !bandLabels[k])
            return false;
    }
    if (!bandGroup)
        return false;
    // The descriptor nests the rows as plain children; the group lays them out from the top row down.
    for (std::size_t k = BANDS; k-- > 0;)
        bandGroup->addWidget(bandPanels[k]);
    bandGroup->setShadow(LEGEND_SHADOW);
    bandGroup->autosize();

    tooltipPanel = gui->addPanel("gOIPanelTooltip", self);
    tooltipLabel = tooltipPanel ? gui->addLabel("gOILabelTooltip", self) : nullptr;
    if (!tooltipLabel)
        return false;
    tooltipPanel->setColorNormal(TOOLTIP_COLOUR);
    tooltipPanel->setUseSchemaColor(false);
    tooltipPanel->setShadow(TOOLTIP_SHADOW);
    tooltipPanel->visible.setValue(false);
    tooltipLabel->connect(tooltipPanel, true);
    tooltipLabel->layout.place(GUI::layout::HA_CENTER, 0, GUI::layout::VA_CENTER, 0);
    tooltipPanel->setRedirect(self);
    tooltipLabel->setRedirect(tooltipPanel);
    copyLegend();

    if (gToolboxColorRamp* ramp = colourRamp())
        ramp->addVisibleState(OWN_STATE);
    bandGroup->visible.connect(&visible, true);

    // The view's client area receives the mouse, in its own coordinates.
    GUI::widget* area = getClientArea();
    handlers.bind<&gwOcclusionInspection::onMouseMove>(area, SYSTEM::INPUT::EVENT_MOUSE_MOVE, this);
    for (SYSTEM::INPUT::EVENT_TYPE type : hidingEvents)
        handlers.bind<&gwOcclusionInspection::hideTooltip>(area, type, this);
    for (editMeshNode& arch : arches)
        modelSet::linkToApplication(&arch, appInterface);
    return true;
}

void gwOcclusionInspection::setGuiLanguage()
{
    if (gToolboxColorRamp* ramp = colourRamp())
        ramp->setGuiLanguage();
}

void gwOcclusionInspection::copyLegend()
{
    const gToolboxColorRamp* ramp = colourRamp();
    if (!ramp)
        return;
    for (std::size_t k = 0; k < BANDS; ++k)
    {
        if (!bandPanels[k] || !bandLabels[k])
            continue;
        bandPanels[k]->setColorNormal(ramp->getPanelColor(k));
        bandLabels[k]->setCaption(ramp->getLabel(k), true);
    }
}

void gwOcclusionInspection::draw()
{
    orthoWorkSheet* sheet = openCase();
    modelSet* set = sheet ? sheet->getCurrentModelSet() : nullptr;
    if (set)
        frameArchPair(*this, appInterface, &arches[0], &arches[1]);
    gwAppWindowInterface::draw();
}

void gwOcclusionInspection::show()
{
    if (container)
    {
        for (GUI::item* command : {container->getPrev(), container->getNext(), container->getCancel()})
            if (command)
                command->enabled.setValue(false);
        container->refreshGui();
    }
    gwAppWindowInterface::show();
    gToolboxColorRamp* ramp = colourRamp();
    orthoWorkSheet* sheet = openCase();
    modelSet* set = sheet ? sheet->getCurrentModelSet() : nullptr;
    if (!ramp || !set)
        return;
    ramp->hideGuiShowHide();
    ramp->hideGuiDistanceCheckbox();
    ramp->hideGuiIntersect();
    ramp->checkDistanceCheckbox(true);
    const CORE::color base = appInterface && appInterface->settings
                                 ? appInterface->settings->FaceMaterial.frontDiffuse.cV()
                                 : ramp->baseColor.cV();
    ramp->baseColor.setValue(base);
    ramp->distanceMap.belowColor.setValue(base);
    ramp->distanceMap.aboveColor.setValue(CORE::color(0, 0, 0, 0));
    for (unsigned a = 0; a < arches.size(); ++a)
        prepareDistanceCopy(arches[a], set->getMesh(a, true), base, ramp->distanceMap);
    ramp->shown.setValue(true);
}

void gwOcclusionInspection::onNew()
{
    hideTooltip();
    if (gToolboxColorRamp* ramp = colourRamp())
    {
        ramp->distanceMap.clear();
        ramp->onNew();
    }
    for (editMeshNode& arch : arches)
        arch.clear();
}

void gwOcclusionInspection::onLastMileRender()
{
    gToolboxColorRamp* ramp = colourRamp();
    orthoWorkSheet* sheet = openCase();
    modelSet* set = sheet ? sheet->getCurrentModelSet() : nullptr;
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    if (!ramp || !set || !context || !transformState)
        return;
    if (ramp->needsUpdate.cV())
    {
        if (!ramp->shown.cV())
            return;
        ramp->needsUpdate.setValue(false);
        colourByDistance(ramp->distanceMap, arches[0], arches[1]);
        copyLegend();
    }
    if (appInterface)
        for (editMeshNode& arch : arches)
            appInterface->changeMeshRenderingToNormalWithVertexColor(&arch);
    renderArchModels(context, &arches[0], &arches[1], set->getOpenMouthUpperTransform(),
                     set->getOpenMouthLowerTransform(), sheet->showModelMode.cV(), sheet->openMouth.cV(),
                     transformState->world().cV());
}

std::vector<editMeshNode*> gwOcclusionInspection::pickable()
{
    orthoWorkSheet* sheet = openCase();
    const unsigned long shown = sheet ? sheet->showModelMode.cV() : workSheet::CROWN_SET_BOTH;
    if (shown == workSheet::CROWN_SET_BOTH)
        return {&arches[0], &arches[1]};
    if (shown < arches.size())
        return {&arches[shown]};
    return {};
}

void gwOcclusionInspection::onMouseMove(const inputEvent* event)
{
    if (!event || (appInterface && appInterface->stateManager && appInterface->stateManager->busy.cV()))
        return;
    gToolboxColorRamp* ramp = colourRamp();
    if (!ramp || !tooltipPanel || !tooltipLabel)
        return;
    const std::vector<editMeshNode*> meshes = pickable();
    const point3 eye = trackball ? point3(trackball->x.cV(), trackball->y.cV(), trackball->z.cV()) : point3();
    point3 hit;
    unsigned vertices[3] = {0, 0, 0};
    float weights[3] = {0, 0, 0};
    unsigned meshIndex = 0;
    const std::vector<float>* perVertex = nullptr;
    if (workSheet::pickAll(eye, hit, vertices, weights, meshIndex, meshes, int(event->x), int(event->y)) &&
        meshIndex < meshes.size())
        perVertex = ramp->distanceMap.getModelDistPerVert(meshes[meshIndex]);
    const float value = perVertex ? interpolatedDistance(*perVertex, vertices, weights) : 0.0f;
    if (!perVertex || !(value < ramp->distanceMap.rampMax.cV()))
    {
        hideTooltip();
        return;
    }
    tooltipLabel->setCaptionAutosize(distanceText(value), false);
    const float w = tooltipLabel->getWidth() + TOOLTIP_PAD_X, h = tooltipLabel->getHeight() + TOOLTIP_PAD_Y;
    tooltipPanel->setSize(w, h);
    const point3 at = tooltipCorner(event->x, event->y, w, h, getWidth(), getHeight());
    tooltipPanel->setPosition(at.x, at.y);
    tooltipPanel->visible.setValue(true);
}

void gwOcclusionInspection::hideTooltip(const inputEvent*)
{
    if (tooltipPanel)
        tooltipPanel->visible.setValue(false);
}
