// A framed body: the widget's 16-vertex quad drawn as a nine-patch of one skin cell (a 4-pixel rim
// around a stretched centre), tinted with the state colour. The base of every framed widget.
#pragma once

#include "engine/gui/widget.h"

namespace RIR
{
namespace GUI
{

class panel : public widget
{
public:
    // Class 4, colour class WCC_PANEL, 200 x 100; its buffers are built at the first draw.
    explicit panel(SYSTEM::winBase* window);
    const std::type_info& holdingClass() const override { return typeid(panel); }

    void render(RENDERING::renderingContext* ctx) override;
    // Chooses the shadow's cell.
    bool config() override;
    // With WFLAGS_SHADOW_ENABLED: the cell of the shadow kind (0, 1, 2, 3); others keep the cell.
    void adjustShadow() override;
    void _adjustVertex() override;
    // The look of a text field: colour class WCC_INPUT_AREA and its cell.
    void setSkinAsTextEdit();
    // Builds the declaration, the 16 vertices and the 54 indices once; a refusal by the renderer leaves
    // the body undrawn.
    virtual void adjustConfig(RENDERING::renderingContext* ctx);
};

} // namespace GUI
} // namespace RIR
