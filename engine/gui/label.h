// A text without a body: the caption in its font, sized to the caption when configured.
#pragma once

#include "engine/gui/widget.h"

namespace RIR
{
namespace GUI
{

class label : public widget
{
public:
    // Class 2, no margins, font "ID_FONT1", caption "label", 100 x 24, colour class WCC_CUSTOM_WIDGET.
    explicit label(SYSTEM::winBase* window);
    const std::type_info& holdingClass() const override { return typeid(label); }

    // Sized to its caption (notifying), then everything marked for the next draw.
    bool config() override;
    // Pending recomputation, then the text.
    void render(RENDERING::renderingContext* ctx) override;
};

} // namespace GUI
} // namespace RIR
