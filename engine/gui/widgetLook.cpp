#include "engine/gui/canvas.h"
#include "engine/gui/guiController.h"
#include "engine/gui/widget.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/inputContext.h"
#include "engine/system/updateContext.h"
#include "engine/system/winBase.h"

#include <cstdlib>
#include <limits>
#include <locale>
#include <sstream>

namespace RIR
{
namespace GUI
{

using VC = RENDERING::vertexDeclaration::VERTEX_COMPONENTS;

namespace
{

// A colour transition lasts this long.
const float TRANSITION_MS = 250.0f;
// Texel steps of the nine-patch grid inside a 16-texel skin cell.
const float CELL_STEPS[4] = {0.0f, 4.0f, 12.0f, 16.0f};
const float SKIN_SIDE = 256.0f;

std::wstring decimal(float number)
{
    std::wostringstream out;
    out.imbue(std::locale::classic());
    out << number;
    return out.str();
}

std::wstring grouped(int number, wchar_t separator)
{
    // The magnitude in 64 bits: the most negative int has no positive int.
    long long magnitude = number;
    const bool negative = magnitude < 0;
    if (negative)
        magnitude = -magnitude;
    std::wstring digits = std::to_wstring(magnitude);
    for (std::size_t i = digits.size(); i > 3; i -= 3)
        digits.insert(i - 3, 1, separator);
    return negative ? L"-" + digits : digits;
}

} // namespace

RENDERING::renderer* widget::getRenderer() const
{
    RENDERING::renderingContext* ctx = window ? window->getRenderingContext() : nullptr;
    return ctx ? ctx->renderer : nullptr;
}

void widget::refreshWindow()
{
    if (window)
        window->refresh();
}

MATH::point3<float> widget::getParentSize()
{
    guiController* gui = getGuiController();
    if (!gui || !gui->getDesktop())
        return MATH::point3<float>(0.0f, 0.0f, 0.0f);
    if (widget* parent = getParent())
        return MATH::point3<float>(parent->getWidth(), parent->getHeight(), 1.0f);
    const canvas* desk = gui->getDesktop();
    return MATH::point3<float>(static_cast<float>(desk->renderTarget.width.cV()),
                               static_cast<float>(desk->renderTarget.height.cV()), 0.0f);
}

MATH::point3<float> widget::getAbsoluteParentPos()
{
    const MATH::point3<float> at = getAbsolutePos();
    return MATH::point3<float>(at.x - position.x, at.y - position.y, at.z);
}

void widget::setOrientation(WIDGET_ORIENTATION o)
{
    setFlag(WFLAGS_ORIENTATION_DIRTY, true);
    orientation = o;
    refreshWindow();
}

void widget::computeOrientation()
{
    setFlag(WFLAGS_ORIENTATION_DIRTY, false);
    refreshWindow();
}

void widget::setShadow(WIDGET_SHADOW s)
{
    shadow = s;
    adjustShadow();
    refreshWindow();
}

void widget::setValues(WIDGET_VALUE_TYPE type, float v, float min, float max)
{
    valueType = type;
    value.V() = v;
    value.touch();
    valueMin.V() = min;
    valueMin.touch();
    valueMax.V() = max;
    valueMax.touch();
    refreshWindow();
}

// Captions --------------------------------------------------------------------------------------------

bool widget::setCaption(const std::wstring& s, bool notify)
{
    caption = s;
    text.setCaption(font::toText(s));
    if (notify)
        onCaptionChange();
    if (captionWidget)
        captionWidget->setCaption(s, notify);
    return true;
}

bool widget::setCaption(int number, wchar_t separator, bool notify)
{
    return setCaption(grouped(number, separator), notify);
}

bool widget::setCaption(int number, bool notify)
{
    return setCaption(std::to_wstring(number), notify);
}

bool widget::setCaption(float number, bool notify)
{
    return setCaption(decimal(number), notify);
}

void widget::setCaptionAutosize(const std::wstring& s, bool notify)
{
    caption = s;
    text.setCaption(font::toText(s));
    onCaptionAutosize(notify);
    if (captionWidget)
        captionWidget->setCaptionAutosize(s, notify);
}

bool widget::setCaptionAutosize(int number, wchar_t separator, bool notify)
{
    setCaptionAutosize(grouped(number, separator), notify);
    return true;
}

bool widget::setCaptionAutosize(int number, bool notify)
{
    setCaptionAutosize(std::to_wstring(number), notify);
    return true;
}

bool widget::setCaptionAutosize(float number, bool notify)
{
    setCaptionAutosize(decimal(number), notify);
    return true;
}

void widget::onCaptionAutosize(bool notify)
{
    const CORE::fontPointer f = text.getSharedResource();
    int width = 0;
    if (f && f->getTextWidth(text.getCaption(), width))
        setSize(static_cast<float>(width) + margin.x + margin.y,
                static_cast<float>(f->getFontMaxHeight()) + margin.z + margin.w);
    if (notify)
        onCaptionChange();
}

int widget::getCaption2Int(int) const
{
    const long long v = std::wcstoll(caption.c_str(), nullptr, 10);
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return v > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(v);
}

double widget::getCaption2Double(double def, unsigned) const
{
    std::wistringstream in(caption);
    in.imbue(std::locale::classic());
    double v = 0.0;
    return in >> v ? v : def;
}

float widget::getCaption2Float(float def, unsigned p) const
{
    return static_cast<float>(getCaption2Double(def, p));
}

// Font and alignment ------------------------------------------------------------------------------------

void widget::setIdFont(const std::string& id, bool notify)
{
    text.connectToResourceStorage(id);
    if (notify)
        onIdFontChange();
    if (captionWidget)
        captionWidget->setIdFont(id, notify);
    for (widget* follower : std::list<widget*>(fontFollowers))
        follower->setIdFont(id, notify);
}

const std::string& widget::getIdFont() const
{
    return text.getResourceId();
}

void widget::setTextHorizontalAlign(font::TEXT_ALIGNMENT_HORIZONTAL a)
{
    text.setHorizontalAlign(a);
    if (captionWidget)
        captionWidget->setTextHorizontalAlign(a);
}

font::TEXT_ALIGNMENT_HORIZONTAL widget::getTextHorizontalAlign() const
{
    return text.getHorizontalAlign();
}

void widget::setTextVerticalAlign(font::TEXT_ALIGNMENT_VERTICAL a)
{
    text.setVerticalAlign(a);
    if (captionWidget)
        captionWidget->setTextVerticalAlign(a);
}

font::TEXT_ALIGNMENT_VERTICAL widget::getTextVerticalAlign() const
{
    return text.getVerticalAlign();
}

void widget::renderText()
{
    text.render(window ? window->getRenderingContext() : nullptr, static_cast<int>(contentOffset.x),
                static_cast<int>(contentOffset.y));
}

// Colours -----------------------------------------------------------------------------------------------

void widget::startColorTransition(const CORE::color& c, const CORE::color& t)
{
    setFlag(WFLAGS_COLOR_TRANSITION, true);
    transitionTime = 0.0f;
    colorFrom = currentColor;
    textColorFrom = text.color.cV();
    colorTo = c;
    textColorTo = t;
    refreshWindow();
}

void widget::setStateColor(CORE::color& member, const CORE::color& c)
{
    member = c;
    onEnabledChange();
}

void widget::setTextColor(CORE::color& member, const CORE::color& c, void (widget::*passOn)(const CORE::color&))
{
    member = c;
    onEnabledChange();
    onCaptionChange();
    if (captionWidget)
        (captionWidget->*passOn)(c);
    for (widget* follower : std::list<widget*>(textColorFollowers))
        (follower->*passOn)(c);
}

void widget::setColorNormal(const CORE::color& c)
{
    setStateColor(colorNormal, c);
}

void widget::setColorHighlighted(const CORE::color& c)
{
    setStateColor(colorHighlighted, c);
}

void widget::setColorDisabled(const CORE::color& c)
{
    setStateColor(colorDisabled, c);
}

void widget::setColorDown(const CORE::color& c)
{
    setStateColor(colorDown, c);
}

void widget::setTextColorNormal(const CORE::color& c)
{
    setTextColor(textColorNormal, c, &widget::setTextColorNormal);
}

void widget::setTextColorHighlighted(const CORE::color& c)
{
    setTextColor(textColorHighlighted, c, &widget::setTextColorHighlighted);
}

void widget::setTextColorDisabled(const CORE::color& c)
{
    setTextColor(textColorDisabled, c, &widget::setTextColorDisabled);
}

void widget::setTextColorDown(const CORE::color& c)
{
    setTextColor(textColorDown, c, &widget::setTextColorDown);
}

void widget::setjustColor(WIDGET_CLASS_COLOR cls)
{
    classColor = cls;
    if (guiController* gui = getGuiController())
    {
        colorNormal = gui->getColor(cls, 0);
        colorHighlighted = gui->getColor(cls, 1);
        colorDisabled = gui->getColor(cls, 2);
        colorDown = gui->getColor(cls, 3);
        textColorNormal = gui->getColor(WCC_TEXT, 0);
        textColorHighlighted = gui->getColor(WCC_TEXT, 1);
        textColorDisabled = gui->getColor(WCC_TEXT, 2);
        textColorDown = gui->getColor(WCC_TEXT, 3);
    }
    colorFrom = colorTo = currentColor = colorNormal;
    textColorFrom = textColorTo = textColorNormal;
    text.color.setValue(textColorNormal);
    setFlag(WFLAGS_COLOR_DIRTY | WFLAGS_COLOR_TRANSITION, true);
    onEnabledChange();
}

bool widget::preUpdate(RENDERING::renderingContext*, SYSTEM::updateContext* update)
{
    // A rule mastering the field computes lazily: read at every pass, a change of its inputs reaches
    // onEnabledChange (and so the colours) at the next pass, not at the next click.
    (void)enabled.cV();
    if (hasFlag(WFLAGS_COLOR_TRANSITION))
    {
        transitionTime += update ? static_cast<float>(update->updateElapsedTime.cV()) : 0.0f;
        float t = transitionTime / TRANSITION_MS;
        if (transitionTime > TRANSITION_MS)
        {
            setFlag(WFLAGS_COLOR_TRANSITION, false);
            transitionTime = 0.0f;
            t = 1.0f;
        }
        currentColor = colorFrom;
        currentColor.lerp(colorTo, t);
        CORE::color shown = textColorFrom;
        text.color.setValue(shown.lerp(textColorTo, t));
        setFlag(WFLAGS_COLOR_DIRTY, true);
        refreshWindow();
    }
    return true;
}

const std::string& widget::iconToIdTexture(GUI_ICON icon)
{
    static const char* const ids[] = {
        "GUI_AXIS_ICON",       "GUI_BUNNY_ICON",       "GUI_COPY_ICON",        "GUI_CUT_ICON",
        "GUI_PASTE_ICON",      "GUI_EXIT_ICON",        "GUI_FILE_NEW_ICON",    "GUI_FILE_OPEN_ICON",
        "GUI_FILE_SAVE_ICON",  "GUI_FILE_SAVE_AS_ICON", "GUI_FULLSCREEN_ICON", "GUI_HELP_ICON",
        "GUI_LIST_ADD_ICON",   "GUI_LIST_REMOVE_ICON", "GUI_MOUSE_ICON",       "GUI_PRINT_ICON",
        "GUI_REDO_ICON",       "GUI_UNDO_ICON",        "GUI_REFRESH_ICON",     "GUI_SEARCH_ICON",
        "GUI_TOOLS_ICON",      "GUI_TRACKBALL_ICON",   "GUI_ARROW_LEFT_ICON",  "GUI_ARROW_RIGHT_ICON",
        "GUI_ARROW_UP_ICON",   "GUI_ARROW_DOWN_ICON",  "GUI_NULL_ICON"};
    const int count = static_cast<int>(sizeof(ids) / sizeof(ids[0]));
    iconTextureId = icon >= 0 && icon < count ? ids[icon] : "";
    return iconTextureId;
}

// The quad --------------------------------------------------------------------------------------------

bool widget::adjustUV(float u, float v)
{
    uvOrigin[0] = u;
    uvOrigin[1] = v;
    setFlag(WFLAGS_UV_DIRTY, true);
    return true;
}

bool widget::_adjustUV()
{
    setFlag(WFLAGS_UV_DIRTY, false);
    RENDERING::renderer* r = getRenderer();
    void* data = nullptr;
    if (!r || !r->lockVertexBufferElement(&vertexBuffer, VC::VC_TC02F, data) || !data)
        return false;
    float* uv = static_cast<float*>(data);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            *uv++ = (uvOrigin[0] + CELL_STEPS[column]) / SKIN_SIDE;
            *uv++ = (uvOrigin[1] + CELL_STEPS[row]) / SKIN_SIDE;
        }
    if (!r->unlockVertexBufferElement(&vertexBuffer, VC::VC_TC02F))
        return false;
    refreshWindow();
    return true;
}

bool widget::adjustColor(const CORE::color& c)
{
    setFlag(WFLAGS_COLOR_DIRTY, false);
    RENDERING::renderer* r = getRenderer();
    void* data = nullptr;
    if (!r || vertexBuffer.getNum(VC::VC_COL4B) == 0 ||
        !r->lockVertexBufferElement(&vertexBuffer, VC::VC_COL4B, data) || !data)
        return false;
    const int g = gradient.cV();
    auto raise = [g](unsigned char channel) { return static_cast<unsigned char>(std::min(255, channel + g)); };
    const CORE::color raised(raise(c.r), raise(c.g), raise(c.b), c.a);
    const bool rgba = r->getRenderType() == 0;
    unsigned char* out = static_cast<unsigned char*>(data);
    for (int vertex = 0; vertex < 16; ++vertex, out += 4)
    {
        const CORE::color& k = vertex < 8 ? raised : c;
        out[0] = rgba ? k.r : k.b;
        out[1] = k.g;
        out[2] = rgba ? k.b : k.r;
        out[3] = k.a;
    }
    if (!r->unlockVertexBufferElement(&vertexBuffer, VC::VC_COL4B))
        return false;
    refreshWindow();
    return true;
}

void widget::discardQuad()
{
    RENDERING::renderer* r = getRenderer();
    if (!r || (vertexDeclaration.getMaskComponent() == 0 && vertexBuffer.getMaskComponent() == 0 &&
               indexBuffer.getIndexNumber() == 0))
        return;
    r->addVertexDeclarationToDiscardList(&vertexDeclaration);
    r->addVertexBufferToDiscardList(&vertexBuffer);
    r->addIndexBufferToDiscardList(&indexBuffer);
}

} // namespace GUI
} // namespace RIR
