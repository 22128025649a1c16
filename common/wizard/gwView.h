// Fixed views of a model holder: gwView looks at all models of a holder, or at one model of its first
// group, from a camera its owner places, fitted into the window and drawn with each model's current
// placement; gw6View is itself a holder and shows its models through six such views, one along each
// axis direction, with three captions, visible exactly in one application state.
#pragma once

#include "common/frame/winPlugin.h"
#include "common/wizard/gwAppWindowInterface.h"
#include "common/wizard/stateBoundPanel.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace RIR
{
namespace GUI
{
class label;
class panel;
} // namespace GUI
} // namespace RIR

class gwView : public gwAppWindowInterface
{
public:
    // The model index that stands for every model of the holder.
    static constexpr std::size_t ALL_MODELS = static_cast<std::size_t>(-1);

    gwView(RIR::SYSTEM::winBase* parent, std::size_t modelIndex);

    // Its own graph (no trackball, no keys): a transparent window that draws the holder's models.
    bool init() override;
    void setGuiLanguage() override {}
    // Parallel projection over the window, the chosen models fitted, then the scene graph.
    void draw() override;
    void show() override { gwAppWindowInterface::show(); }
    using gwAppWindowInterface::show;
    void onNew() override {}

    RIR::RENDERING::cameraState* cam = nullptr;
    // Set by the owner before the first draw; not owned.
    winPlugin* modelHolder = nullptr;
    std::size_t modelIndex;

protected:
    bool widgetsInit() override { return widgetsEngineInit(); }
    // The holder's auxiliary models of group 0, then the chosen models of group 0, each at its
    // placement. An index beyond group 0 draws and fits nothing of that group.
    void onLastMileRender() override;

private:
    bool widgetsEngineInit() { return true; }
    bool hasChosenModel() const;
};

class gw6View : public gwAppWindowInterface, public winPlugin, private stateBoundPanel
{
public:
    gw6View(RIR::SYSTEM::winBase* parent, std::uint32_t ownState);
    // Views still alive stop drawing this holder's models.
    ~gw6View() override;

    // The step window's init without logo or trackball gizmo, the visibility rule in place, then onNew.
    bool init() override;
    void setGuiLanguage() override {}
    void resizeUpdate() override;
    // The captions, then the window and its six views shown.
    void show() override;
    using gwAppWindowInterface::show;
    // Every model cleared and the captions emptied.
    void onNew() override;
    void draw() override { winInterface::draw(); }

    std::uint32_t ownState;
    std::array<std::wstring, 3> captions;
    std::array<gwView*, 6> views{};
    RIR::GUI::panel* viewPanel = nullptr;
    std::array<RIR::GUI::label*, 3> captionLabels{};

protected:
    bool widgetsInit() override;

private:
    bool widgetsEngineInit();
    void computeEngineVisibleDelegate(void* computed) override;

    std::array<std::weak_ptr<char>, 6> viewAlive;
};
