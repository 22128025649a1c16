#include "engine/renderer/fontInstance.h"

#include "engine/io/xmlNode.h"

namespace RIR
{
namespace RENDERING
{
namespace INSTANCING
{

fontInstance::fontInstance(CORE::fontStorage* storage) : fontResourceInstance(storage) {}

fontInstance::fontInstance() : fontResourceInstance(nullptr) {}

fontInstance::fontInstance(const fontInstance& other) : fontResourceInstance(other)
{
    other.copySettingsTo(*this);
}

fontInstance& fontInstance::operator=(const fontInstance& other)
{
    if (this != &other)
        other.clone(*this);
    return *this;
}

void fontInstance::copySettingsTo(fontInstance& target) const
{
    target.color.setValue(color.cV());
    target.caption = caption;
    target.renderCaption = renderCaption;
    target.textWidth = textWidth;
    target.cutCaption = cutCaption;
    target.textRect = textRect;
    target.horizontalAlign = horizontalAlign;
    target.verticalAlign = verticalAlign;
    target.cutType = cutType;
    target.appendString = appendString;
    target.textOffsetX = textOffsetX;
    target.textOffsetY = textOffsetY;
    target.layoutOutOfDate = layoutOutOfDate;
}

void fontInstance::clone(fontInstance& target) const
{
    if (&target == this)
        return;
    copySettingsTo(target);
    target.connectToResourceStorage(getResourceId());
}

bool fontInstance::setCaption(const text& newCaption)
{
    caption = newCaption;
    layoutOutOfDate = true;
    return true;
}

bool fontInstance::setCaption(const text& newCaption, const std::string& fontId)
{
    setCaption(newCaption);
    return connectToResourceStorage(fontId);
}

void fontInstance::setAppendString(const text& append)
{
    appendString = append;
    layoutOutOfDate = true;
}

bool fontInstance::connectToResourceStorage(const std::string& id)
{
    layoutOutOfDate = true;
    return fontResourceInstance::connectToResourceStorage(id);
}

void fontInstance::setTextRect(int x, int y, int width, int height)
{
    setTextRect(MATH::point4<int>(x, y, width, height));
}

void fontInstance::setTextRect(const MATH::point4<int>& rect)
{
    textRect = rect;
    layoutOutOfDate = true;
}

void fontInstance::setHorizontalAlign(GUI::font::TEXT_ALIGNMENT_HORIZONTAL a)
{
    horizontalAlign = a;
    layoutOutOfDate = true;
}

void fontInstance::setVerticalAlign(GUI::font::TEXT_ALIGNMENT_VERTICAL a)
{
    verticalAlign = a;
    layoutOutOfDate = true;
}

void fontInstance::setCutTextType(GUI::font::TEXT_CUT_TYPE t)
{
    cutType = t;
    layoutOutOfDate = true;
}

void fontInstance::computeFontText()
{
    layoutOutOfDate = false;
    renderCaption.clear();
    cutCaption.clear();
    if (caption.empty())
        return;
    const CORE::fontPointer f = getSharedResource();
    if (!f || !f->isCached())
        return;
    renderCaption = f->computeText(caption, textRect, horizontalAlign, verticalAlign, cutType, appendString,
                                   textWidth, textOffsetX, textOffsetY);
    if (renderCaption == caption)
        return;
    if (renderCaption.empty())
    {
        cutCaption = caption;
        return;
    }
    const std::size_t drawn =
        renderCaption.size() >= appendString.size() ? renderCaption.size() - appendString.size() : 0;
    if (cutType == GUI::font::TCT_START || cutType == GUI::font::TCT_START_WORDS)
        cutCaption = caption.substr(0, caption.size() - std::min(drawn, caption.size()));
    else if (cutType == GUI::font::TCT_END || cutType == GUI::font::TCT_END_WORDS)
        cutCaption = caption.substr(std::min(drawn, caption.size()));
}

void fontInstance::render(renderingContext* context)
{
    render(context, 0, 0);
}

void fontInstance::render(renderingContext*, int dx, int dy)
{
    if (layoutOutOfDate)
        computeFontText();
    const CORE::fontPointer f = getSharedResource();
    if (!f)
        return;
    const CORE::color& c = color.cV();
    f->fastRenderText(renderCaption, textRect.x + textOffsetX + dx, textRect.y + textOffsetY + dy, c.r, c.g, c.b,
                      c.a);
}

bool fontInstance::openFromXML(const IO::XML::xmlElement& element)
{
    const std::string id = element.getAttributeValue("RESOURCE_ID");
    setCaption(GUI::font::toText(element.getAttributeValueW("CAPTION")));
    connectToResourceStorage(id);
    int value = 0;
    if (element.queryIntValue("HORIZONTAL_ALIGNMENT", value))
        setHorizontalAlign(GUI::font::TEXT_ALIGNMENT_HORIZONTAL(value));
    if (element.queryIntValue("VERTICAL_ALIGNMENT", value))
        setVerticalAlign(GUI::font::TEXT_ALIGNMENT_VERTICAL(value));
    if (element.queryIntValue("CUT_TYPE", value))
        setCutTextType(GUI::font::TEXT_CUT_TYPE(value));
    for (int i = 0; i < element.getSlavesCount(); ++i)
    {
        const auto* child = dynamic_cast<const IO::XML::xmlElement*>(element.getChildNode(i));
        if (!child)
            continue;
        if (child->getValue() == "TEXT_RECT")
        {
            MATH::point4<int> rect = textRect;
            rect.openFromXML(*child, "X", "Y", "Z", "W");
            setTextRect(rect);
        }
        else if (child->getValue() == "COLOR")
            color.V().openFromXML(*child, "Red", "Green", "Blue", "Alpha");
    }
    return true;
}

bool fontInstance::saveToXML(IO::XML::xmlNode* parent, const std::string& elementName) const
{
    if (!parent)
        return false;
    IO::XML::xmlElement e(elementName);
    e.setAttribute("RESOURCE_ID", getResourceId());
    if (!caption.empty())
        e.setAttribute("CAPTION", GUI::font::toWide(caption));
    if (const CORE::fontPointer& f = getSharedResource())
    {
        e.setAttribute("FONT_NAME", f->getFontName());
        e.setAttribute("FONT_SIZE", f->getFontSize());
    }
    e.setAttribute("HORIZONTAL_ALIGNMENT", static_cast<int>(horizontalAlign));
    e.setAttribute("VERTICAL_ALIGNMENT", static_cast<int>(verticalAlign));
    e.setAttribute("CUT_TYPE", static_cast<int>(cutType));
    IO::XML::xmlElement* written = e.connect(parent, true);
    textRect.saveToXML(written, "TEXT_RECT", "X", "Y", "Z", "W");
    color.cV().saveToXML(written, "COLOR", "Red", "Green", "Blue", "Alpha");
    return true;
}

} // namespace INSTANCING
} // namespace RENDERING
} // namespace RIR
