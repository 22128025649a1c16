// How a widget is sized and placed inside its parent's inner area (the parent's size less its margins):
// each edge free, pinned to a side or centred, each size fixed, the inner size or half of it, every one
// with an offset in pixels or in percent of the inner size. The widget runs update when it recomputes
// its geometry; the layout writes the widget's position and size directly, so the values last set
// through the widget's setters stay remembered and come back when an edge returns to free or fixed.
#pragma once

#include "engine/math/point3.h"
#include "engine/system/field.h"

#include <cstdint>
#include <tuple>

namespace RIR
{
namespace IO
{
namespace XML
{
class xmlElement;
class xmlNode;
} // namespace XML
} // namespace IO

namespace GUI
{

class widget;

class layout
{
public:
    enum HORIZONTAL_ALIGNMENT : std::int32_t
    {
        HA_LEFT = 0,
        HA_RIGHT = 1,
        HA_CENTER = 2,
        HA_FREE = 3,
    };
    enum VERTICAL_ALIGNMENT : std::int32_t
    {
        VA_TOP = 0,
        VA_BOTTOM = 1,
        VA_CENTER = 2,
        VA_FREE = 3,
    };
    enum WIDTH_SIZE_LAYOUT : std::int32_t
    {
        WSL_FILL = 0,
        WSL_FIXED = 1,
        WSL_HALF = 2,
    };
    enum HEIGHT_SIZE_LAYOUT : std::int32_t
    {
        HSL_FILL = 0,
        HSL_FIXED = 1,
        HSL_HALF = 2,
    };

    // Free position, fixed size, no offsets.
    explicit layout(widget* owner);
    virtual ~layout() = default;
    layout(const layout&) = delete;
    layout& operator=(const layout&) = delete;

    // Size first (then the size bounds), then the position; nothing while locked or all free and fixed.
    virtual void update();

    // Each setter remembers the widget's free value when the edge leaves free (or fixed) placement and
    // restores it when the edge comes back, stores the settings, updates and marks the widget's subtree.
    void setHorizontalAlignment(HORIZONTAL_ALIGNMENT mode, float offset, bool percent);
    void setVerticalAlignment(VERTICAL_ALIGNMENT mode, float offset, bool percent);
    void setWidthSizeLayout(WIDTH_SIZE_LAYOUT mode, float offset, bool percent);
    void setHeightSizeLayout(HEIGHT_SIZE_LAYOUT mode, float offset, bool percent);
    // Both alignments, or both size rules, with offsets in pixels.
    void place(HORIZONTAL_ALIGNMENT h, float hOffset, VERTICAL_ALIGNMENT v, float vOffset);
    void sizeBy(WIDTH_SIZE_LAYOUT w, float wOffset, HEIGHT_SIZE_LAYOUT h, float hOffset);
    void getHorizontalAlignment(HORIZONTAL_ALIGNMENT& mode, float& offset, bool& percent) const;
    void getVerticalAlignment(VERTICAL_ALIGNMENT& mode, float& offset, bool& percent) const;
    void getWidthSizeLayout(WIDTH_SIZE_LAYOUT& mode, float& offset, bool& percent) const;
    void getHeightSizeLayout(HEIGHT_SIZE_LAYOUT& mode, float& offset, bool& percent) const;

    // The "LAYOUT" element's twelve integer attributes; only those present and whole overwrite their
    // fields, nothing is updated. Always true.
    bool openFromXML(const IO::XML::xmlElement& element);
    // Appends a "LAYOUT" element with all twelve (offsets truncated). False only for a null parent.
    bool saveToXML(IO::XML::xmlNode* parent) const;

    // One mode, offset and percent triple of the XML form.
    template <class Mode> struct xmlTriple
    {
        const char* modeName;
        const char* offsetName;
        const char* percentName;
        Mode* mode;
        float* offset;
        bool* percent;
    };

    const MATH::point3<float>& getRememberedSize() const { return rememberedSize; }
    const MATH::point3<float>& getRememberedPosition() const { return rememberedPosition; }

    SYSTEM::field<bool> locked;

    // v raised to low, then lowered to high: a maximum below the minimum wins.
    static float bounded(float v, float low, float high);

protected:
    friend class widget;

    layout();
    void updatePositionLayout();
    void updateSizeLayout();
    static float perc2Pixel(bool percent, float value, float reference);

    widget* ownerWidget = nullptr;
    HORIZONTAL_ALIGNMENT horizontalAlignment = HA_FREE;
    VERTICAL_ALIGNMENT verticalAlignment = VA_FREE;
    float horizontalOffset = 0.0f;
    float verticalOffset = 0.0f;
    WIDTH_SIZE_LAYOUT widthSizeLayout = WSL_FIXED;
    HEIGHT_SIZE_LAYOUT heightSizeLayout = HSL_FIXED;
    float widthOffset = 0.0f;
    float heightOffset = 0.0f;
    bool horizontalPercent = false;
    bool verticalPercent = false;
    bool widthPercent = false;
    bool heightPercent = false;
    MATH::point3<float> rememberedSize;
    MATH::point3<float> rememberedPosition;

private:
    // The parent's inner width and height and its left and bottom margins.
    struct innerArea
    {
        float width, height, left, bottom;
    };
    innerArea parentInnerArea() const;
    std::tuple<xmlTriple<HORIZONTAL_ALIGNMENT>, xmlTriple<VERTICAL_ALIGNMENT>, xmlTriple<WIDTH_SIZE_LAYOUT>,
               xmlTriple<HEIGHT_SIZE_LAYOUT>>
    xmlTriples() const;
};

} // namespace GUI
} // namespace RIR
