#include "engine/renderer/font.h"
#include "engine/renderer/renderGL.h"
#include "glDrawing.h"
#include "platform/messageBox.h"
#include "tests/support/pngArtefact.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using RIR::GUI::font;
using RIR::RENDERING::renderGL;

namespace
{

std::basic_string<unsigned short> utf16(const char* text)
{
    std::basic_string<unsigned short> out;
    while (*text)
        out.push_back(static_cast<unsigned char>(*text++));
    return out;
}

TEST(renderGLFonts, aFontNeedsANameAndASize)
{
    renderGL render;
    font f(&render);
    EXPECT_TRUE(render.createFont(&f));
    f.setFontSize(0);
    EXPECT_FALSE(render.createFont(&f));
    f.setFontSize(12);
    f.setFontName("");
    EXPECT_FALSE(render.createFont(&f));
    EXPECT_FALSE(render.createFont(nullptr));
}

TEST(renderGLFonts, aMissingTrueTypeFileFailsWithoutLoadingTheGlyphRenderer)
{
    roveze_test::glDrawing gl;
    ASSERT_TRUE(gl.ready);
    // Loading this library would end the process: the file check comes first.
    gl.render.setGlyphRendererLibrary("noSuchGlyphRenderer.dll");
    font f(&gl.render);
    f.setFontName("NoSuchFace");
    EXPECT_FALSE(f.cache());
    EXPECT_FALSE(gl.render.isCachedFont(&f));
    int w = -1, h = -1;
    EXPECT_FALSE(gl.render.getFontBox(&f, utf16("x"), w, h));
    EXPECT_EQ(gl.render.getFontMaxHeight(&f), 0);
}

TEST(renderGLFonts, dejaVuGlyphsDrawInsideTheirBox)
{
    roveze_test::glDrawing gl(RIR::RENDERING::renderer::VERTEXPROCESSING_BUFFER_OBJECTS, 160);
    ASSERT_TRUE(gl.ready);
    font f(&gl.render);
    f.setFontName("DejaVuSans");
    f.setFontSize(20);
    ASSERT_TRUE(f.cache());
    EXPECT_TRUE(gl.render.isCachedFont(&f));
    int width = 0, height = 0;
    ASSERT_TRUE(gl.render.getFontBox(&f, utf16("Hg"), width, height));
    EXPECT_GT(width, 20);
    EXPECT_GT(height, 20);
    EXPECT_EQ(gl.render.getFontMaxHeight(&f), height);
    int wider = 0;
    ASSERT_TRUE(gl.render.getFontBox(&f, utf16("HgHg"), wider, height));
    EXPECT_EQ(wider, 2 * width);

    gl.clearWindow(RIR::CORE::color(0, 0, 0, 255));
    glEnable(GL_BLEND);
    gl.render.renderText(&f, utf16("Hg"), 10, 20, 255, 200, 100, 255);
    const std::vector<std::uint8_t> frame = gl.frame();
    roveze_test::writePngArtefact("renderGL_text", gl.width, gl.height, frame);
    int inside = 0, outside = 0;
    for (int y = 0; y < gl.height; ++y)
        for (int x = 0; x < gl.width; ++x)
        {
            const std::uint8_t* p = &frame[(std::size_t(y) * std::size_t(gl.width) + std::size_t(x)) * 4];
            if (p[0] == 0)
                continue;
            EXPECT_EQ(p[1], 200);
            const bool inBox = x >= 10 && x < 10 + width && y >= 20 && y < 20 + height;
            (inBox ? inside : outside) += 1;
        }
    EXPECT_GT(inside, 60);
    EXPECT_EQ(outside, 0);
    // Blending was off while drawing and is back on afterwards.
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    glDisable(GL_BLEND);
}

TEST(renderGLFonts, glyphRenderersAreReleasedDirectlyOrThroughTheDiscardList)
{
    roveze_test::glDrawing gl;
    ASSERT_TRUE(gl.ready);
    font direct(&gl.render);
    direct.setFontName("DejaVuSans");
    ASSERT_TRUE(direct.cache());
    EXPECT_TRUE(gl.render.discardFont(&direct));
    EXPECT_FALSE(direct.isCached());
    EXPECT_EQ(direct.glyphs, nullptr);
    font queued(&gl.render);
    queued.setFontName("DejaVuSans");
    ASSERT_TRUE(queued.cache());
    ASSERT_TRUE(queued.cache());
    std::thread worker([&] { queued.discard(); });
    worker.join();
    EXPECT_FALSE(queued.isCached());
    gl.render.emptyDiscardList();
    font left(&gl.render);
    left.setFontName("DejaVuSans");
    ASSERT_TRUE(left.cache());
}

// Without a glyph renderer a font stays uncached, draws nothing and the program runs on; the failure
// is told once per renderer, with the box only when the library itself does not load.
TEST(renderGLFonts, aGlyphRendererThatCannotBeObtainedFailsTheFontOnce)
{
    const struct
    {
        const char* library;
        std::size_t boxes;
    } cases[] = {{"noSuchGlyphRenderer.dll", 1}, {"/lib/x86_64-linux-gnu/libz.so.1", 0}};
    for (const auto& c : cases)
    {
        roveze_test::glDrawing gl;
        ASSERT_TRUE(gl.ready);
        gl.render.setGlyphRendererLibrary(c.library);
        RIR::PLATFORM::takeRecordedMessageBoxes();
        testing::internal::CaptureStderr();
        font first(&gl.render), second(&gl.render);
        first.setFontName("DejaVuSans");
        second.setFontName("DejaVuSans");
        EXPECT_FALSE(first.cache()) << c.library;
        EXPECT_FALSE(second.cache()) << c.library;
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(first.isCached() || second.isCached()) << c.library;
        EXPECT_EQ(first.glyphs, nullptr) << c.library;
        int w = -1, h = -1;
        EXPECT_FALSE(gl.render.getFontBox(&first, utf16("x"), w, h)) << c.library;
        gl.clearWindow(RIR::CORE::color(0, 0, 0, 255));
        gl.render.renderText(&first, utf16("Hg"), 10, 20, 255, 200, 100, 255);
        const std::vector<std::uint8_t> frame = gl.frame();
        EXPECT_EQ(std::count(frame.begin(), frame.end(), std::uint8_t(200)), 0) << c.library;
        const std::string line = "Vaz3I: the glyph renderer \"fonts\" could not be obtained; text is not drawn.\n";
        EXPECT_EQ(errors.find(line), errors.rfind(line)) << errors;
        EXPECT_NE(errors.find(line), std::string::npos) << errors;
        const std::vector<RIR::PLATFORM::messageBoxRecord> boxes = RIR::PLATFORM::takeRecordedMessageBoxes();
        ASSERT_EQ(boxes.size(), c.boxes) << c.library;
        for (const RIR::PLATFORM::messageBoxRecord& box : boxes)
            EXPECT_EQ(box.text, "Impossible to initialize fonts.dll");
    }
}

} // namespace
