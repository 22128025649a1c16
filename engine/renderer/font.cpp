#include "engine/renderer/font.h"

#include "engine/renderer/renderer.h"

namespace RIR
{
namespace GUI
{

font::font(RENDERING::renderer* render) : CORE::resourceBase(render) {}

font::~font()
{
    font::discard();
}

bool font::cache()
{
    return render && render->createFont(this) && render->cacheFont(this);
}

bool font::discard()
{
    if (!render)
        return false;
    if (glyphs)
        render->addFontToDiscardList(this);
    glyphs = nullptr;
    cached = false;
    return true;
}

} // namespace GUI
} // namespace RIR
