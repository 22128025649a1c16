// The rubber band of the face selection tool: a closed red rectangle from start to end, in window
// pixels with y measured from the bottom, drawn over the scene. The node's disabled flag hides it
// (hidden after construction).
#pragma once

#include "engine/math/point2.h"
#include "engine/renderer/cameraState.h"
#include "engine/renderer/lightingStates.h"
#include "engine/renderer/node.h"
#include "engine/renderer/pixelStates.h"
#include "engine/renderer/transformState.h"
#include "engine/renderer/vertexBuffer.h"
#include "engine/renderer/vertexDeclaration.h"
#include "engine/system/flags.h"

class selectionTool : public RIR::SG::node
{
public:
    // Bit of dragState while a rectangle is being dragged.
    static constexpr int DRAGGING = 1;

    selectionTool();
    ~selectionTool() override;

    // Nothing while hidden; otherwise the rectangle, then the children.
    void render(RIR::RENDERING::renderingContext* context) override;
    bool isHidden() const { return disabled.cV(); }
    void setHidden(bool hidden) { disabled.setValue(hidden); }

    RIR::MATH::point2<float> start{0.0f, 0.0f};
    RIR::MATH::point2<float> end{0.0f, 0.0f};
    RIR::SYSTEM::flags<int> dragState;
    RIR::RENDERING::vertexDeclaration declaration;
    RIR::RENDERING::vertexBuffer buffer;
    RIR::RENDERING::cameraState camera;
    RIR::RENDERING::transformState transform;
    RIR::RENDERING::RENDERSTATE::lightingstate lighting;
    RIR::RENDERING::RENDERSTATE::zbufferstate depth;

};
