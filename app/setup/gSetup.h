// The set-up tools of the main window: the set-up toolbar on the ribbon, its layer lists, its rules and
// the set-up animation. The main window keeps one gSetup and calls it at fixed points (building its
// widgets, New, language, resize, rules); gSetup hands each call to the set-up toolset attached to it.
// Until the set-up toolbar exists none is attached, and every call is answered as by a toolbar with
// nothing selected: no layer (-1), init succeeds, the rest does nothing.
#pragma once

#include "engine/geometry/axisAlignedBox3.h"
#include "engine/math/matrix4.h"

#include <array>
#include <string>
#include <vector>

class applicationInterface;
class gWinInterface;

namespace RIR
{
namespace CAM
{
class trackballNode;
}
namespace GUI
{
class guiController;
class panel;
class tab;
} // namespace GUI
namespace MESH
{
namespace EDITING
{
class editMeshNode;
}
} // namespace MESH
} // namespace RIR

// One set-up layer of an arch as a tool shows it: the file of its gingiva model and its sixteen teeth.
struct setupLayerGum
{
    static constexpr unsigned TEETH = 16;
    struct tooth
    {
        // Null when the layer has no such tooth; owned by the set-up.
        const RIR::MESH::EDITING::editMeshNode* mesh = nullptr;
        // The tooth is shown in one colour of its own (an extracted tooth in the gum's).
        bool vertexColour = false;
    };

    // The gingiva's EM2 file name, inside the case folder.
    std::string gumFile;
    // Identity matrices are used when the layer's are not valid.
    bool matricesValid = false;
    std::array<RIR::MATH::matrix4<float>, TEETH> toothMatrices;
    std::array<tooth, TEETH> teeth;
};

// What the main window asks of its set-up tools.
class setupToolset
{
public:
    virtual ~setupToolset() = default;
    virtual void setApplication(applicationInterface* app) = 0;
    // Builds the toolbar on the tab control and its containers under the main panel, beside the steps.
    virtual bool init(RIR::GUI::guiController* gui, RIR::GUI::panel* mainPanel, std::vector<gWinInterface*>& steps,
                      RIR::CAM::trackballNode* trackball, RIR::GUI::tab* tabs) = 0;
    virtual void onNew() = 0;
    virtual void setGuiLanguage() = 0;
    // Both layer lists select their current entry again, so that their handlers run.
    virtual void refreshLayerCombos() = 0;
    // The layer index selected in the upper (0) or lower (1) list; -1 when none is.
    virtual int getSelectedLayer0() const = 0;
    virtual int getSelectedLayer1() const = 0;
    // The layer of arch (0 upper, 1 lower) with its gum and teeth; false, gum untouched, when the arch has
    // no such layer.
    virtual bool getLayerGum(unsigned, int, setupLayerGum&) const { return false; }
    // The enable rules of the toolbar's widgets.
    virtual void registerStateVariables() = 0;
    // The toolbar laid out again after the main window's size changed.
    virtual void resizeToolbar() = 0;
    // Stores the set-up being edited into the case before the case is saved; false when it could not
    // be stored (the toolset has told the person why).
    virtual bool storeSetup() { return true; }
    // While the set-up animation plays: true, with the boxes of the upper and the lower arch as the
    // animation shows them; false otherwise, the boxes untouched.
    virtual bool getAnimationArchBoxes(RIR::MATH::axisAlignedBox3<float>&, RIR::MATH::axisAlignedBox3<float>&) const
    {
        return false;
    }
};

class gSetup
{
public:
    gSetup() = default;
    gSetup(const gSetup&) = delete;
    gSetup& operator=(const gSetup&) = delete;

    // Every later call goes to toolset (not owned; null detaches). The application already given is
    // handed to it at once.
    void attach(setupToolset* toolset);
    setupToolset* attached() const { return tools; }

    void setApplication(applicationInterface* app);
    applicationInterface* getApplication() const { return appInterface; }
    // True without a toolset.
    bool init(RIR::GUI::guiController* gui, RIR::GUI::panel* mainPanel, std::vector<gWinInterface*>& steps,
              RIR::CAM::trackballNode* trackball, RIR::GUI::tab* tabs);
    void onNew();
    void setGuiLanguage();
    void refreshLayerCombos();
    // -1 without a toolset.
    int getSelectedLayer0() const;
    int getSelectedLayer1() const;
    // False without a toolset.
    bool getLayerGum(unsigned arch, int layer, setupLayerGum& gum) const;
    // The toolbar's enable rules; the main window builds them last among its own.
    void registerStateVariables();
    void widgetsEngineInit() { registerStateVariables(); }
    void resizeToolbar();
    // True without a toolset.
    bool storeSetup();
    // False without a toolset.
    bool getAnimationArchBoxes(RIR::MATH::axisAlignedBox3<float>& upper, RIR::MATH::axisAlignedBox3<float>& lower) const;

private:
    setupToolset* tools = nullptr;
    applicationInterface* appInterface = nullptr;
};
