// The glyph renderer of the engine's fonts: one FreeType face per object, each glyph rasterised once
// as a one-bit bitmap and drawn with glBitmap at window positions.
#include "engine/renderer/glyphRenderer.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <vector>

namespace
{

using RIR::THIRD_PARTY::FONTS::glyphRenderer;
using RIR::THIRD_PARTY::FONTS::utf16String;

struct glyph
{
    int width = 0;
    int height = 0;
    // From the pen position to the bitmap's bottom-left corner.
    int left = 0;
    int bottom = 0;
    int advance = 0;
    // Rows from the bottom, (width + 7) / 8 bytes each.
    std::vector<GLubyte> bits;
};

// The code points of UTF-16 text; a lone surrogate stands for itself.
std::vector<char32_t> codePoints(const utf16String& text)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
        {
            out.push_back(0x10000 + ((c - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        }
        else
            out.push_back(c);
    }
    return out;
}

// C0 and C1 control characters and DEL.
bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

class freeTypeGlyphs : public glyphRenderer
{
public:
    ~freeTypeGlyphs() override { freeTypeGlyphs::release(); }

    bool load(const std::string& path, int pointSize) override
    {
        release();
        if (pointSize <= 0 || FT_Init_FreeType(&library) != 0)
            return false;
        if (FT_New_Face(library, path.c_str(), 0, &face) != 0 || FT_Set_Char_Size(face, 0, pointSize * 64, 96, 96) != 0)
        {
            release();
            return false;
        }
        return true;
    }

    bool textBox(const utf16String& text, int& width, int& height) override
    {
        if (!face)
            return false;
        width = 0;
        for (char32_t c : codePoints(text))
            width += glyphOf(c).advance;
        height = maxHeight();
        return true;
    }

    int maxHeight() override { return face ? int((face->size->metrics.ascender - face->size->metrics.descender + 63) / 64) : 0; }

    void render(const utf16String& text, int x, int y) override
    {
        if (!face)
            return;
        const int baseline = y + int(-face->size->metrics.descender / 64);
        GLint alignment = 4;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glWindowPos2i(x, baseline);
        for (char32_t c : codePoints(text))
        {
            const glyph& g = glyphOf(c);
            static const GLubyte none = 0;
            glBitmap(GLsizei(g.width), GLsizei(g.height), GLfloat(-g.left), GLfloat(-g.bottom), GLfloat(g.advance), 0,
                     g.bits.empty() ? &none : g.bits.data());
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    }

    void release() override
    {
        glyphs.clear();
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
        face = nullptr;
        library = nullptr;
    }

private:
    const glyph& glyphOf(char32_t c)
    {
        auto found = glyphs.find(c);
        if (found != glyphs.end())
            return found->second;
        glyph& g = glyphs[c];
        // A control character (a line end ending a caption, a tab) is no glyph: the face would draw its
        // missing-glyph box for it.
        if (isControl(c) || FT_Load_Char(face, FT_ULong(c), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
            return g;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& b = slot->bitmap;
        g.width = int(b.width);
        g.height = int(b.rows);
        g.left = slot->bitmap_left;
        g.bottom = slot->bitmap_top - int(b.rows);
        g.advance = int(slot->advance.x / 64);
        const int rowBytes = (g.width + 7) / 8;
        g.bits.assign(std::size_t(rowBytes) * std::size_t(g.height), 0);
        for (int row = 0; row < g.height; ++row)
        {
            const unsigned char* source = b.buffer + std::ptrdiff_t(row) * b.pitch;
            for (int i = 0; i < rowBytes; ++i)
                g.bits[std::size_t(g.height - 1 - row) * std::size_t(rowBytes) + std::size_t(i)] =
                    b.pixel_mode == FT_PIXEL_MODE_MONO ? source[i] : 0;
        }
        return g;
    }

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::map<char32_t, glyph> glyphs;
};

} // namespace

extern "C" __attribute__((visibility("default"))) glyphRenderer* createClassInstance()
{
    return new freeTypeGlyphs;
}
