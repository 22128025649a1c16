// The measures tool: straight distances (polylines of two control points) and angles (three points,
// the angle at the middle one) placed on the models with the multi-polyline editor. Every frame the
// measures are read back from the polylines into a list of the panel and into small value labels
// floating next to them in the 3-D view, in millimetres or inches and degrees or radians.
#pragma once

#include "common/frame/boundHandlers.h"
#include "common/tools/gwToolStep.h"
#include "engine/editing/modifiers/polylineControlPointPositionModifierManager.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace RIR
{
namespace GUI
{
class item;
class label;
class panel;
class radiobutton;
class tab;
class toolbox;
class treeview;
} // namespace GUI
} // namespace RIR

class gwWizardContainerMeasures;

class gwMeasures : public gwToolStep
{
public:
    gwMeasures(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);

    // The trackball on this window, visible and laid out, onNew, the trackball gizmo hidden, the view
    // framed on every model of the holder.
    void show() override;
    using gwToolStep::show;
    // The measures keep no undo.
    void onUndo(const RIR::SYSTEM::INPUT::inputEvent*) override {}
    void onRedo(const RIR::SYSTEM::INPUT::inputEvent*) override {}
    // The step stays visible as long as its container is.
    bool widgetsEngineInit() override { return true; }
    RIR::GUI::widget* getToolboxWidget() const override;

    gwWizardContainerMeasures* measures = nullptr;

protected:
    // The container draws the models and the measures into this window.
    void onLastMileRender() override;
};

class gwWizardContainerMeasures : public gwModelToolContainer
{
public:
    static constexpr std::uint32_t TOOL_STATE = 1093;
    static constexpr const char* DISTANCE_ICON = "RES_MEASURES_DISTANCE16";
    static constexpr const char* ANGLE_ICON = "RES_MEASURES_ANGLE16";
    // Translation ids of the captions, units, tooltips and the Clear question.
    enum TEXT : unsigned
    {
        TEXT_CLEAR = 4,
        TEXT_DELETE = 121,
        TEXT_MEASURES = 280,
        TEXT_DISTANCE = 281,
        TEXT_ANGLE = 282,
        TEXT_MM = 283,
        TEXT_INCHES = 284,
        TEXT_DEGREES = 285,
        TEXT_RADIANS = 286,
        TEXT_CLEAR_QUESTION = 608,
    };
    using manager = RIR::MESH::EDITING::MODIFIER::polylineControlPointPositionModifierManager;
    using point3 = RIR::MATH::point3<float>;

    // The value of a measure and its text: a distance for two points, the angle at the middle one for
    // three; false (nothing written) for any other count.
    struct measureValue
    {
        bool isAngle = false;
        float value = 0.0f;
        std::wstring text;
    };
    // inches: a distance in inches instead of millimetres; radians: an angle in radians instead of
    // degrees. The number has at most six significant digits, then a space and the unit text.
    static bool measureOf(const std::vector<point3>& points, bool inches, bool radians, const std::wstring& unit,
                          measureValue& out);
    static std::wstring numberText(float value);

    gwWizardContainerMeasures(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);
    ~gwWizardContainerMeasures() override;

    void setGuiLanguage() override;
    // On the main thread: the container and its step shown, the measures dropped, the models' meshes
    // given to the editor with markers sized to the models, the next measure a distance.
    void show() override;
    using gwModelToolContainer::show;
    void onNew() override;
    bool update() override;

    // Draws every main and auxiliary model, the auxiliary ones once more over the others (depth test
    // without depth writes), then the measures.
    virtual void renderScene(RIR::RENDERING::renderingContext* ctx);

    // The list items and the value labels brought up to date from the polylines.
    void measureWorkDoneDelegate();
    // The trackball may start drags only while no marker of the editor is under the mouse.
    void delegateHighlightManipulator();
    void onChangeTab(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onSectionSelect(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onSectionDeSelect(const RIR::SYSTEM::INPUT::inputEvent* event);
    // Deletes the first selected measure in list order.
    void onDel(const RIR::SYSTEM::INPUT::inputEvent* event);
    // Asks, then removes every measure.
    void onClear(const RIR::SYSTEM::INPUT::inputEvent* event);

    gwMeasures* getStep() const { return measureStep; }
    // Indices of the polylines that are measures (two or three control points), in polyline order.
    std::vector<std::size_t> measurePolylines() const;

    std::vector<std::pair<RIR::GUI::panel*, RIR::GUI::label*>> valueLabels;
    manager measureManager;
    RIR::SYSTEM::field<unsigned int> sectionSelect{0u};
    RIR::GUI::item* rootItem = nullptr;
    RIR::GUI::toolbox* toolbox = nullptr;
    RIR::GUI::panel* panelTools = nullptr;
    RIR::GUI::tab* tabControl = nullptr;
    RIR::GUI::panel* distancePanel = nullptr;
    RIR::GUI::panel* anglePanel = nullptr;
    RIR::GUI::radiobutton* inches = nullptr;
    RIR::GUI::radiobutton* millimetres = nullptr;
    RIR::GUI::radiobutton* degrees = nullptr;
    RIR::GUI::radiobutton* radians = nullptr;
    RIR::GUI::item* clearItem = nullptr;
    RIR::GUI::item* delItem = nullptr;
    RIR::GUI::treeview* tree = nullptr;
    RIR::GUI::panel* panelAddRemove = nullptr;

protected:
    bool widgetsInit() override;
    gwToolStep* makeStep() override;
    void onPrev(const RIR::SYSTEM::INPUT::inputEvent*) override {}
    void onNext(const RIR::SYSTEM::INPUT::inputEvent*) override {}
    // On Yes: onNew, the main window's trackball back to free rotation, then state 0.
    void onCancel(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    virtual void renderPolyline(RIR::RENDERING::renderingContext* ctx);

private:
    bool loadPanel();
    void configureManager();
    void computeDeleteRule();
    void eraseLabel(std::size_t i);
    void resizeList(std::size_t n);
    void resizeLabels(std::size_t n);
    void showMeasure(std::size_t index, const measureValue& m, const point3& labelAt);
    std::wstring text(unsigned id) const;

    gwMeasures* measureStep = nullptr;
    std::unique_ptr<RIR::SYSTEM::engine<bool>> deleteRule;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> highlightListener;
    boundHandlers handlers;
    boundHandlers itemHandlers;
};
