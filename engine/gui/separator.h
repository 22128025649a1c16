// A panel 16 pixels thick: horizontal (orientation 0, fixed height) or vertical (fixed width).
#pragma once

#include "engine/gui/panel.h"

namespace RIR
{
namespace GUI
{

class separator : public panel
{
public:
    // Class 9, colour class WCC_SEPARATOR, no shadow, 100 x 16, both sides fixed until configured.
    explicit separator(SYSTEM::winBase* window);
    const std::type_info& holdingClass() const override { return typeid(separator); }

    // The cell, the fixed side and the size bounds of the orientation, then the size brought within
    // the bounds.
    void setOrientation(WIDGET_ORIENTATION o) override;
    // Sizes without bounds: a fixed side is always 16.
    void setRect2D(float x, float y, float width, float height) override;
    void setSize(float width, float height) override;
    void setWidth(float width) override;
    void setHeight(float height) override;
    // Horizontal.
    bool config() override;
};

} // namespace GUI
} // namespace RIR
