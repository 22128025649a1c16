// Marks faces of one mesh with free-hand lassos drawn over the view: a Shift + left drag draws a
// closed polyline on an invisible square facing the camera; at release every front face (every face
// with the back-faces button down) with a corner inside the lasso is marked, or unmarked with Ctrl
// held. The marked faces are shown as a mesh of their own; Delete, Clear and Invert act on the marks.
#pragma once

#include "common/frame/boundHandlers.h"
#include "engine/editing/modifiers/polylineControlPointPositionModifier.h"
#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/geometry/plane3.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/postprocessing/triMesh.h"
#include "engine/system/field.h"
#include "engine/system/inputEvent.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace RIR
{
namespace GUI
{
class button;
class guiController;
class item;
class widgetgroup;
} // namespace GUI
namespace SYSTEM
{
class winBase;
}
} // namespace RIR

class applicationInterface;

class sel2DModifier
{
public:
    using editMeshNode = RIR::MESH::EDITING::editMeshNode;
    using point3 = RIR::MATH::point3<float>;

    // The lasso's polyline editor: a double click neither adds nor removes a point.
    class lassoPolylineEditor : public RIR::MESH::EDITING::MODIFIER::polylineControlPointPositionModifier
    {
    public:
        lassoPolylineEditor() : polylineControlPointPositionModifier(false) {}
        using polylineControlPointPositionModifier::onMouseDoubleClick;
        void onMouseDoubleClick(int, int, RIR::MATH::ray3<float>&) override {}
    };

    sel2DModifier();
    ~sel2DModifier();
    sel2DModifier(const sel2DModifier&) = delete;
    sel2DModifier& operator=(const sel2DModifier&) = delete;

    // Loads "sel2DModifier.zui" into controller and wires the buttons, the lasso editor and the
    // window's drag events; false when the descriptor is missing.
    bool registerCallbacks(RIR::SYSTEM::winBase* window, RIR::GUI::guiController* controller);
    void setGuiLanguage();
    // Inactive, no target, no lasso, no marks.
    void onNew();

    void onMouseLeftDragEnter(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onMouseLeftDragLeave(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onDelSelection(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onClearSelection(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onInvertSelection(const RIR::SYSTEM::INPUT::inputEvent* event);
    // The marked faces, then the lasso, with the main window's rendering context.
    void renderMarker();

    RIR::SYSTEM::field<bool> active{false};
    editMeshNode* target = nullptr;
    applicationInterface* application = nullptr;
    RIR::GUI::widgetgroup* toolbox = nullptr;
    RIR::MATH::plane3<float> lassoPlane;
    RIR::MESH::POSTPROCESSING::triMesh lassoPlaneMesh;
    lassoPolylineEditor lassoEditor;
    RIR::MESH::EDITING::MODIFIER::polylineDescriptor lasso;
    std::vector<std::uint32_t> faceMarks;
    editMeshNode markerNode;
    RIR::GUI::item* buttonDelete = nullptr;
    RIR::GUI::item* buttonClear = nullptr;
    RIR::GUI::item* buttonInvert = nullptr;
    RIR::GUI::button* buttonBackFaces = nullptr;

private:
    bool keyHeld(int key) const;
    RIR::SYSTEM::winBase* keyWindow() const;
    // The lasso square of side 200 round the origin on lassoPlane, one axis towards towards (or up
    // when towards is the origin).
    void buildLassoSquare(const point3& normal, const point3& towards, const point3& up);
    // Faces of target selected by the screen rectangle round the lasso with a corner inside it.
    std::vector<unsigned> facesInsideLasso();
    void rebuildMarkerNode();
    void dropLasso();
    void dropWindowHandlers();

    RIR::SYSTEM::winBase* window = nullptr;
    std::weak_ptr<const void> windowAlive;
    RIR::SYSTEM::INPUT::inputEventDelegate dragEnterHandler;
    RIR::SYSTEM::INPUT::inputEventDelegate dragLeaveHandler;
    boundHandlers handlers;
};
