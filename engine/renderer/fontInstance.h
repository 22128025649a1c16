// A caption with its font of the font storage, rectangle, alignment, cut mode and colour: laid out
// lazily (every change but the colour marks the layout out of date) and drawn by the GUI toolkit's
// widgets. Descriptors store it as an element named "FONT_ISTANCE".
#pragma once

#include "engine/core/color.h"
#include "engine/math/point4.h"
#include "engine/renderer/fontStorage.h"
#include "engine/renderer/resourceInstance.h"
#include "engine/system/field.h"

#include <string>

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
namespace RENDERING
{
class renderingContext;

namespace INSTANCING
{

using fontResourceInstance = CORE::resourceInstance<CORE::fontStorage, CORE::fontClient, CORE::fontPointer>;

class fontInstance : public fontResourceInstance
{
public:
    using text = GUI::font::text;

    // Opaque black, empty caption, rectangle 0, 0, 200 x 32, centred both ways, cut at the end with
    // "..."; storage may be null (nothing connects).
    explicit fontInstance(CORE::fontStorage* storage);
    fontInstance(const fontInstance& other);
    // Copies the colour (notifying), texts, layout and settings, then connects to other's font id.
    fontInstance& operator=(const fontInstance& other);
    ~fontInstance() override = default;

    bool setCaption(const text& caption);
    // Stores the caption, then connects to the font id; the result of connecting.
    bool setCaption(const text& caption, const std::string& fontId);
    void setAppendString(const text& append);
    bool connectToResourceStorage(const std::string& id) override;
    using fontResourceInstance::connectToResourceStorage;

    // Lays out first when out of date; then draws the render caption at the rectangle's corner plus the
    // text offsets (plus dx, dy) in the colour when a font is connected. The context is not used.
    void render(renderingContext* context);
    void render(renderingContext* context, int dx, int dy);

    // The same copy as operator= into target.
    void clone(fontInstance& target) const;
    // "RESOURCE_ID" (the font id), "CAPTION", "HORIZONTAL_ALIGNMENT", "VERTICAL_ALIGNMENT", "CUT_TYPE" and
    // the children "TEXT_RECT" (X, Y, Z, W) and "COLOR" (Red, Green, Blue, Alpha); missing values keep
    // the current ones. Always true.
    bool openFromXML(const IO::XML::xmlElement& element);
    // The same element under parent ("CAPTION" when there is one; "FONT_NAME" and "FONT_SIZE" when a
    // font is connected). False only for a null parent.
    bool saveToXML(IO::XML::xmlNode* parent, const std::string& elementName) const;

    const text& getCaption() const { return caption; }
    const text& getRenderCaption() const { return renderCaption; }
    const text& getCutCaption() const { return cutCaption; }
    const text& getAppendString() const { return appendString; }
    const MATH::point4<int>& getTextRect() const { return textRect; }
    void setTextRect(int x, int y, int width, int height);
    void setTextRect(const MATH::point4<int>& rect);
    void setHorizontalAlign(GUI::font::TEXT_ALIGNMENT_HORIZONTAL a);
    GUI::font::TEXT_ALIGNMENT_HORIZONTAL getHorizontalAlign() const { return horizontalAlign; }
    void setVerticalAlign(GUI::font::TEXT_ALIGNMENT_VERTICAL a);
    GUI::font::TEXT_ALIGNMENT_VERTICAL getVerticalAlign() const { return verticalAlign; }
    void setCutTextType(GUI::font::TEXT_CUT_TYPE t);
    GUI::font::TEXT_CUT_TYPE getCutTextType() const { return cutType; }
    int getTextWidth() const { return textWidth; }
    int getTextOffsetX() const { return textOffsetX; }
    int getTextOffsetY() const { return textOffsetY; }
    bool isLayoutOutOfDate() const { return layoutOutOfDate; }
    // Lays the caption out again before the next draw.
    void markLayoutOutOfDate() { layoutOutOfDate = true; }

    SYSTEM::field<CORE::color> color{CORE::color(0, 0, 0, 255)};

protected:
    fontInstance();
    // The layout: render caption, cut caption, text width and offsets.
    void computeFontText();

private:
    void copySettingsTo(fontInstance& target) const;

    text caption;
    text renderCaption;
    text cutCaption;
    int textWidth = 0;
    MATH::point4<int> textRect{0, 0, 200, 32};
    GUI::font::TEXT_ALIGNMENT_HORIZONTAL horizontalAlign = GUI::font::TAH_CENTER;
    GUI::font::TEXT_ALIGNMENT_VERTICAL verticalAlign = GUI::font::TAV_CENTER;
    GUI::font::TEXT_CUT_TYPE cutType = GUI::font::TCT_END;
    text appendString{'.', '.', '.'};
    int textOffsetX = 0;
    int textOffsetY = 0;
    bool layoutOutOfDate = true;
};

} // namespace INSTANCING
} // namespace RENDERING
} // namespace RIR
