// The windows of the point-pair alignment tool: the step window shows the fixed model with the moving
// one laid over it under the match matrix; across its top half lie two previews, the fixed model on the
// left and the moving one on the right, where Shift and a left double click mark numbered points. Each
// preview picks with the view states it recorded when it drew its own model, since the same meshes
// are drawn by the step window in the same frame.
#pragma once

#include "common/frame/boundHandlers.h"
#include "common/tools/alignMarkers.h"
#include "common/wizard/gwAppWindowInterface.h"
#include "common/wizard/gwPreview.h"
#include "engine/geometry/axisAlignedBox3.h"
#include "engine/postprocessing/triMesh.h"
#include "engine/renderer/cameraState.h"
#include "engine/renderer/viewportStates.h"
#include "engine/renderer/transformState.h"

#include <array>
#include <memory>

namespace RIR
{
namespace GUI
{
class label;
class panel;
} // namespace GUI
} // namespace RIR

class gwWizardContainer123Align;

class gw123AlignPreview : public gwPreview
{
public:
    // The parts of a numbered point on the screen; its position lives in the preview's slots.
    struct markerRecord
    {
        RIR::GUI::panel* numberPanel = nullptr;
        RIR::GUI::label* numberLabel = nullptr;
        std::unique_ptr<RIR::MESH::POSTPROCESSING::triMesh> sphere;
    };

    // index 0 shows the fixed model, 1 the moving one.
    gw123AlignPreview(RIR::SYSTEM::winBase* parent, const std::string& name, unsigned index,
                      gwWizardContainer123Align* container);
    ~gw123AlignPreview() override;

    bool init() override;
    // Loads pending models, frames this side's models, draws the scene graph.
    void draw() override;
    // Every point unset (the overwrite turn is kept).
    void onNew() override;
    void setTrackBallReset() override;
    // A point marked at hit (in model coordinates): removal or placement, then the pairing with the
    // other preview, which sets the container's match when both sides agree in number (at least three).
    void markAt(const RIR::MATH::point3<float>& hit);
    // The model this preview shows (null without a container).
    RIR::MESH::POSTPROCESSING::triMesh* ownModel() const;
    // The view states of this preview's last drawing of its model, which a pick goes through.
    bool pickRayAt(int x, int y, RIR::MATH::point3<float>& origin, RIR::MATH::point3<float>& direction) const;
    // Where a model point appears in this preview's last drawing (viewport pixels, y up); false before it.
    bool projectToPreview(const RIR::MATH::point3<float>& point, RIR::MATH::point3<float>& at) const;

    alignMarkers markers;
    std::array<markerRecord, alignMarkers::COUNT> records;
    const unsigned previewIndex;
    gwWizardContainer123Align* alignContainer;
    RIR::GUI::label* titleLabel = nullptr;

protected:
    void onLastMileRender() override;
    void onUndo(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    void onRedo(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    void renderMarker();
    // Shift and a left double click: the pick on this preview's model, then markAt.
    void onLeftButtonDoubleClick(const RIR::SYSTEM::INPUT::inputEvent* event);

private:
    RIR::RENDERING::RENDERSTATE::viewportstate pickViewport;
    RIR::RENDERING::cameraState pickCamera;
    RIR::RENDERING::transformState pickTransform;
    bool picked = false;
    boundHandlers clickHandlers;
};

class gw123Align : public gwAppWindowInterface
{
public:
    gw123Align(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);
    ~gw123Align() override;

    // The base init, the preview band and the two previews in it.
    bool init() override;
    void setGuiLanguage() override {}
    // Loads pending models and frames all of them (the moving side under the match) unless "BUSY".
    void draw() override;
    void show() override;
    using gwAppWindowInterface::show;
    // Both previews' onNew.
    void onNew() override;
    virtual bool widgetsEngineInit() { return true; }

    gwWizardContainer123Align* alignContainer = nullptr;
    gw123AlignPreview* fixPreview = nullptr;
    gw123AlignPreview* movPreview = nullptr;
    RIR::MATH::axisAlignedBox3<float> viewBox;
    RIR::GUI::panel* previewBand = nullptr;

protected:
    void onLastMileRender() override;
    void onUndo(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    void onRedo(const RIR::SYSTEM::INPUT::inputEvent* event) override;

private:
    bool busy() const;
};
