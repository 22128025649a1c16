// A reference plane in a step's 3-D view: a translucent green plane fitted to a box, or a square
// textured with an image chosen from the list of the current application state. Six value boxes turn
// the plane about its normal, scale it along x and z in percent and move it. Shown in the states the
// tools list (each with the folder of its images); the controls follow the application's busy flag.
#pragma once

#include "common/wizard/gSetValue.h"
#include "common/wizard/stateBoundPanel.h"
#include "engine/geometry/axisAlignedBox3.h"
#include "engine/math/matrix4.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/mesh.h"
#include "engine/renderer/pixelStates.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace RIR
{
namespace GUI
{
class combobox;
class item;
class toolbox;
class widgetgroup;
} // namespace GUI
namespace RENDERING
{
class renderer;
class renderingContext;
namespace INSTANCING
{
class textureInstance;
}
} // namespace RENDERING
} // namespace RIR

class gToolboxPlane : public stateBoundPanel
{
public:
    gToolboxPlane();
    ~gToolboxPlane() override;

    bool widgetInit(RIR::GUI::guiController* controller, applicationInterface* app);
    // Lists the state and loads the images of its folder (relative to the program folder).
    void addVisibleState(uint32_t state, RIR::GUI::guiController* controller, RIR::RENDERING::renderingContext* context,
                         const std::string& folder);
    // The box and normal the plane is fitted to; the plane is rebuilt for the current choice.
    void set(const RIR::MATH::axisAlignedBox3<float>& box, const RIR::MATH::point3<float>& normal);
    // Draws the plane while the show item is selected, under the parent transform.
    void render(RIR::RENDERING::renderingContext* context, const RIR::MATH::matrix4<float>& parent);
    // The world matrix the plane is drawn with (turn, scale, move, then the parent transform).
    RIR::MATH::matrix4<float> placement(const RIR::MATH::matrix4<float>& parent) const;
    void setGuiLanguage(const std::wstring& caption);
    void onNew();

    RIR::GUI::toolbox* toolbox = nullptr;
    applicationInterface* application = nullptr;
    RIR::MESH::EDITING::editMeshNode planeNode;
    std::unique_ptr<RIR::MESH::mesh> planeQuad;
    bool textured = false;
    RIR::MATH::axisAlignedBox3<float> planeBox;
    RIR::MATH::point3<float> planeNormal{0, 1, 0};
    std::unique_ptr<RIR::RENDERING::INSTANCING::textureInstance> planeTexture;
    RIR::RENDERING::RENDERSTATE::alphastate alpha;
    RIR::RENDERING::RENDERSTATE::blendstate blend;
    gSetValue rotate;
    gSetValue scaleX;
    gSetValue scaleZ;
    gSetValue translateX;
    gSetValue translateY;
    gSetValue translateZ;
    RIR::GUI::widgetgroup* widgetgroupPlane = nullptr;
    RIR::GUI::item* itemShowPlane = nullptr;
    RIR::GUI::combobox* combobox = nullptr;
    std::map<uint32_t, std::vector<std::string>> texturesByState;

protected:
    void onShowHide(const RIR::SYSTEM::INPUT::inputEvent* e);
    void onCombo(const RIR::SYSTEM::INPUT::inputEvent* e);
    void makePlane(const RIR::MATH::axisAlignedBox3<float>& box, const RIR::MATH::point3<float>& normal,
                   RIR::RENDERING::renderer* r, bool texturedPlane);
    void buildList(uint32_t state, RIR::GUI::guiController* controller, const std::string& folder,
                   RIR::RENDERING::renderingContext* context);
    RIR::GUI::item* addItem(RIR::GUI::guiController* controller, const std::wstring& caption,
                            const std::wstring& userString);
    void computeEngineVisibleDelegate(void* computed) override;

private:
    gSetValue* boxes[6];
    RIR::GUI::guiController* controller = nullptr;
    boundHandlers handlers;
};
