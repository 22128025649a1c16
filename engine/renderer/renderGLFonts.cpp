#include "engine/renderer/renderGL.h"

#include "engine/renderer/font.h"
#include "engine/system/fileUtilities.h"
#include "engine/system/pathUtilities.h"
#include "platform/messageBox.h"

#include <GL/glew.h>

#include <cstdio>

namespace RIR
{
namespace RENDERING
{

using THIRD_PARTY::FONTS::glyphRenderer;

bool renderGL::createFont(GUI::font* f)
{
    return f && !f->getFontName().empty() && f->getFontSize() != 0;
}

bool renderGL::cacheFont(GUI::font* f)
{
    if (!f)
        return false;
    contextReady();
    std::string path;
    SYSTEM::getApplicationPath(path);
    path += "fonts/" + f->getFontName() + ".ttf";
    if (!SYSTEM::fileExists(path))
        return false;
    glyphRenderer* glyphs = fontLoader.create();
    if (!glyphs)
    {
        // The font stays uncached and its text is not drawn; the person hears of it once.
        if (!glyphRendererMissingReported)
        {
            glyphRendererMissingReported = true;
            if (fontLoader.loadFailed())
                PLATFORM::messageBox(nullptr, "Impossible to initialize fonts.dll", "Vaz3I", PLATFORM::MB_ICONERROR);
            std::fprintf(stderr, "Vaz3I: the glyph renderer \"fonts\" could not be obtained; text is not drawn.\n");
        }
        return false;
    }
    // A font cached again gives up its former glyph renderer.
    discardFont(f);
    glyphs->load(path, f->getFontSize());
    f->glyphs = glyphs;
    f->cached = true;
    return true;
}

bool renderGL::isCachedFont(const GUI::font* f) const
{
    return f && f->cached;
}

bool renderGL::discardFont(GUI::font* f)
{
    if (!f)
        return false;
    contextReady();
    if (f->glyphs)
    {
        f->glyphs->release();
        delete f->glyphs;
        f->glyphs = nullptr;
        f->cached = false;
    }
    return true;
}

bool renderGL::getFontBox(GUI::font* f, const std::basic_string<unsigned short>& text, int& width, int& height)
{
    return f && f->glyphs && f->glyphs->textBox(text, width, height);
}

int renderGL::getFontMaxHeight(GUI::font* f)
{
    return f && f->glyphs ? f->glyphs->maxHeight() : 0;
}

void renderGL::renderText(GUI::font* f, const std::basic_string<unsigned short>& text, int x, int y, int red,
                          int green, int blue, int alpha) const
{
    if (!f || !f->glyphs || !const_cast<renderGL*>(this)->contextReady())
        return;
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_LIST_BIT | GL_TEXTURE_BIT);
    glColor4ub(GLubyte(red), GLubyte(green), GLubyte(blue), GLubyte(alpha));
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    f->glyphs->render(text, x, y);
    glPopAttrib();
}

void renderGL::addFontToDiscardList(GUI::font* f)
{
    if (!f)
        return;
    fontListMutex.wait(0xFFFFFFFFul);
    if (f->glyphs)
        fontDiscardList.push_back(f->glyphs);
    fontListMutex.release();
    f->glyphs = nullptr;
    f->cached = false;
}

void renderGL::releaseQueuedFonts()
{
    fontListMutex.wait(0xFFFFFFFFul);
    std::list<glyphRenderer*> queued;
    queued.swap(fontDiscardList);
    fontListMutex.release();
    for (glyphRenderer* g : queued)
    {
        g->release();
        delete g;
    }
}

} // namespace RENDERING
} // namespace RIR
