#include "engine/io/ioFile.h"
#include "engine/renderer/renderGL.h"
#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderTargetOnTexture.h"
#include "engine/renderer/renderTargetStorage.h"
#include "engine/renderer/textureInstance.h"
#include "engine/renderer/textureStorage.h"
#include "glDrawing.h"
#include "pictureFixtures.h"
#include "platform/resources.h"
#include "tests/support/pngArtefact.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <thread>

using RIR::CORE::color;
using RIR::CORE::textureServer;
using RIR::CORE::textureStorage;
using RIR::RENDERING::renderTargetOnTexture;
using RIR::CORE::renderTargetServer;
using RIR::CORE::renderTargetStorage;
using RIR::RENDERING::INSTANCING::renderTargetInstance;
using RIR::RENDERING::RENDERSTATE::renderStateStack;
using RIR::RENDERING::INSTANCING::textureInstance;
using RIR::TEXTURE::texture;

namespace
{

struct texturedWindow : ::testing::Test
{
    void SetUp() override { ASSERT_TRUE(gl.ready); }

    // A texture under id in the storage, filled with the test pattern.
    texture& add(const std::string& id, int width, int height, int bits,
                 RIR::TEXTURE::FILTER filter = RIR::TEXTURE::FILTER_NEAREST)
    {
        EXPECT_TRUE(storage.loadEmptyTexture(unsigned(width), unsigned(height), unsigned(bits), id, filter, 1.0f,
                                             textureServer::SRS_MANUAL));
        texture& t = *storage.getTexture(id);
        roveze_test::fillPattern(t);
        return t;
    }
    // A unit-0 state replacing the colour with the texture's.
    textureInstance state(const std::string& id, textureInstance::WRAP_MODE wrap = textureInstance::WM_CLAMP)
    {
        textureInstance s(&storage);
        s.set(true, 0, id, s.AM_REPLACE, wrap, wrap, color(), s.CF_REPLACE, s.CF_REPLACE, s.CS_TEXTURE, s.CS_TEXTURE,
              s.CS_TEXTURE, s.CS_TEXTURE, s.CS_TEXTURE, s.CS_TEXTURE, s.CO_SRC_COLOR, s.CO_SRC_COLOR, s.CO_SRC_COLOR,
              s.CO_SRC_ALPHA, s.CO_SRC_ALPHA, s.CO_SRC_ALPHA, s.CSC_1, s.CSC_1);
        return s;
    }
    // The bound texture over the viewport (width x height at the origin), texel centres on pixel centres.
    void drawQuad(int width, int height)
    {
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(-1, -1);
        glTexCoord2f(1, 0);
        glVertex2f(1, -1);
        glTexCoord2f(1, 1);
        glVertex2f(1, 1);
        glTexCoord2f(0, 1);
        glVertex2f(-1, 1);
        glEnd();
    }

    roveze_test::glDrawing gl{RIR::RENDERING::renderer::VERTEXPROCESSING_BUFFER_OBJECTS, 300};
    textureStorage storage{&gl.render};
};

TEST_F(texturedWindow, aTwentyFourBitTextureOfWidth101DrawsPixelForPixel)
{
    texture& t = add("npot", 101, 37, 24);
    ASSERT_TRUE(t.cache());
    EXPECT_NE(t.getTextureName(), 0u);
    gl.clearWindow(color(0, 0, 0, 255));
    gl.render.setTextureState(state("npot"));
    drawQuad(101, 37);
    const std::vector<std::uint8_t> frame = gl.frame();
    roveze_test::writePngArtefact("renderGL_texture101", gl.width, gl.height, frame);
    int wrong = 0;
    for (int y = 0; y < 37; ++y)
        for (int x = 0; x < 101; ++x)
        {
            const std::uint8_t* p = &frame[(std::size_t(y) * std::size_t(gl.width) + std::size_t(x)) * 4];
            const color want = roveze_test::patternColor(x, y);
            wrong += p[0] != want.r || p[1] != want.g || p[2] != want.b;
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(texturedWindow, theProbeSkinDrawsEveryCellInItsOwnColour)
{
    RIR::PLATFORM::HINSTANCE module = RIR::PLATFORM::getModuleHandle();
    void* probe = nullptr;
    unsigned long size = 0;
    ASSERT_TRUE(RIR::IO::ioFile::readFromResource(RIR::PLATFORM::findResource(module, "skinProbe.zip", "zip"), module,
                                                  probe, size));
    ASSERT_TRUE(storage.loadDefaultTexture(probe, std::uint32_t(size)));
    ASSERT_GE(gl.width, 256);
    ASSERT_GE(gl.height, 256);
    gl.clearWindow(color(0, 0, 0, 255));
    gl.render.setTextureState(state("GUI_XP_SKIN"));
    drawQuad(256, 256);
    roveze_test::writePngArtefact("renderGL_probeSkin", gl.width, gl.height, gl.frame());
    // Cell rows are counted from the top of the picture, which is the last row uploaded (the top of
    // the quad); the xp skin is the third of the pack.
    for (int cellY = 0; cellY < 16; ++cellY)
        for (int cellX = 0; cellX < 16; ++cellX)
        {
            const int x = cellX * 16 + 8, y = 255 - (cellY * 16 + 8);
            ASSERT_EQ(gl.pixel(x, y), (std::array<int, 4>{cellX * 16 + 2, cellY * 16 + 8, 140, 255}))
                << cellX << "," << cellY;
        }
}

TEST_F(texturedWindow, updatesReachTheCardOnlyThroughUpdateTexture)
{
    texture& t = add("u", 4, 4, 32);
    ASSERT_TRUE(t.cache());
    t.setPixel(color(10, 200, 30, 255), 0, 0);
    gl.render.setTextureState(state("u"));
    drawQuad(4, 4);
    EXPECT_NE(gl.pixel(0, 0)[1], 200);
    ASSERT_TRUE(t.updateTexture());
    // The update leaves no texture bound.
    gl.render.setTextureState(state("u"));
    drawQuad(4, 4);
    EXPECT_EQ(gl.pixel(0, 0), (std::array<int, 4>{10, 200, 30, 255}));
    texture other(&gl.render, 4, 4, 24);
    EXPECT_TRUE(other.updateTexture());
    EXPECT_TRUE(other.isCached());
}

TEST_F(texturedWindow, theTextureCounterFollowsCachingAndEveryRelease)
{
    const unsigned int start = gl.render.getTextureMemoryUsed();
    texture& flat = add("flat", 256, 256, 24);
    ASSERT_TRUE(flat.cache());
    EXPECT_EQ(gl.render.getTextureMemoryUsed() - start, 196608u);
    ASSERT_TRUE(flat.cache());
    EXPECT_EQ(gl.render.getTextureMemoryUsed() - start, 196608u);
    texture& mip = add("mip", 256, 256, 24, RIR::TEXTURE::FILTER_LINEAR_MIPMAP_NEAREST);
    ASSERT_TRUE(mip.cache());
    EXPECT_EQ(gl.render.getTextureMemoryUsed() - start, 196608u + 262144u);
    EXPECT_TRUE(gl.render.discardTexture(&flat));
    EXPECT_FALSE(flat.isCached());
    EXPECT_FALSE(gl.render.discardTexture(&flat));
    EXPECT_EQ(gl.render.getTextureMemoryUsed() - start, 262144u);
    // Queued from another thread, released by the GL thread.
    std::thread worker([&] { mip.discard(); });
    worker.join();
    EXPECT_FALSE(mip.isCached());
    EXPECT_EQ(gl.render.getTextureMemoryUsed() - start, 262144u);
    gl.render.emptyDiscardList();
    EXPECT_EQ(gl.render.getTextureMemoryUsed(), start);
    texture eightBit(&gl.render, 4, 4, 8);
    EXPECT_FALSE(eightBit.cache());
    texture empty(&gl.render);
    EXPECT_FALSE(empty.cache());
    EXPECT_EQ(gl.render.getTextureMemoryUsed(), start);
}

GLint texParameter(GLenum name)
{
    GLint v = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &v);
    return v;
}

GLint texEnv(GLenum name)
{
    GLint v = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, name, &v);
    return v;
}

TEST_F(texturedWindow, wrapModesFollowTheTextureStatesNumbering)
{
    add("w", 8, 8, 24);
    const struct
    {
        textureInstance::WRAP_MODE mode;
        GLint gl;
    } cases[] = {{textureInstance::WM_CLAMP, GL_CLAMP},
                 {textureInstance::WM_REPEAT, GL_REPEAT},
                 {textureInstance::WM_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE},
                 {textureInstance::WM_CLAMP_TO_BORDER, GL_CLAMP_TO_BORDER}};
    for (const auto& c : cases)
    {
        gl.render.setTextureState(state("w", c.mode));
        EXPECT_EQ(texParameter(GL_TEXTURE_WRAP_S), c.gl) << c.mode;
        EXPECT_EQ(texParameter(GL_TEXTURE_WRAP_T), c.gl) << c.mode;
        EXPECT_EQ(gl.render.getCurrentTextureState(0).wrapS, c.mode);
    }
}

TEST_F(texturedWindow, applyModesCombineSettingsAndFiltersReachTheUnit)
{
    add("a", 8, 8, 32, RIR::TEXTURE::FILTER_LINEAR_MIPMAP_LINEAR);
    const struct
    {
        textureInstance::APPLY_MODE mode;
        GLint gl;
    } applies[] = {{textureInstance::AM_REPLACE, GL_REPLACE}, {textureInstance::AM_DECAL, GL_DECAL},
                   {textureInstance::AM_MODULATE, GL_MODULATE}, {textureInstance::AM_BLEND, GL_BLEND},
                   {textureInstance::AM_ADD, GL_ADD}, {textureInstance::AM_COMBINE, GL_COMBINE}};
    for (const auto& c : applies)
    {
        textureInstance s = state("a");
        s.applyMode = c.mode;
        gl.render.setTextureState(s);
        EXPECT_EQ(texEnv(GL_TEXTURE_ENV_MODE), c.gl) << c.mode;
    }
    EXPECT_EQ(texParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(texParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);

    textureInstance s(&storage);
    s.set(true, 0, "a", s.AM_COMBINE, s.WM_REPEAT, s.WM_CLAMP, color(255, 0, 0, 255), s.CF_INTERPOLATE, s.CF_ADD,
          s.CS_PRIMARY_COLOR, s.CS_CONSTANT, s.CS_PREVIOUS, s.CS_TEXTURE, s.CS_PREVIOUS, s.CS_CONSTANT,
          s.CO_ONE_MINUS_SRC_COLOR, s.CO_SRC_ALPHA, s.CO_ONE_MINUS_SRC_ALPHA, s.CO_SRC_ALPHA, s.CO_ONE_MINUS_SRC_ALPHA,
          s.CO_SRC_ALPHA, s.CSC_2, s.CSC_4);
    gl.render.setTextureState(s);
    const struct
    {
        GLenum name;
        GLint value;
    } envs[] = {{GL_COMBINE_RGB, GL_INTERPOLATE},       {GL_COMBINE_ALPHA, GL_ADD},
                {GL_SOURCE0_RGB, GL_PRIMARY_COLOR},     {GL_SOURCE1_RGB, GL_CONSTANT},
                {GL_SOURCE2_RGB, GL_PREVIOUS},          {GL_SOURCE0_ALPHA, GL_TEXTURE},
                {GL_SOURCE1_ALPHA, GL_PREVIOUS},        {GL_SOURCE2_ALPHA, GL_CONSTANT},
                {GL_OPERAND0_RGB, GL_ONE_MINUS_SRC_COLOR}, {GL_OPERAND1_RGB, GL_SRC_ALPHA},
                {GL_OPERAND2_RGB, GL_ONE_MINUS_SRC_ALPHA}, {GL_OPERAND0_ALPHA, GL_SRC_ALPHA},
                {GL_OPERAND1_ALPHA, GL_ONE_MINUS_SRC_ALPHA}, {GL_OPERAND2_ALPHA, GL_SRC_ALPHA}};
    for (const auto& e : envs)
        EXPECT_EQ(texEnv(e.name), e.value) << std::hex << e.name;
    GLfloat scales[2] = {};
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_RGB_SCALE, &scales[0]);
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_ALPHA_SCALE, &scales[1]);
    EXPECT_FLOAT_EQ(scales[0], 2.0f);
    EXPECT_FLOAT_EQ(scales[1], 4.0f);
    GLfloat colour[4] = {};
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 1.0f);
    EXPECT_FLOAT_EQ(colour[1], 0.0f);

    storage.getTexture("a")->setFilter(RIR::TEXTURE::FILTER_NEAREST);
    gl.render.setTextureState(state("a"));
    EXPECT_EQ(texParameter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_EQ(texParameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
}

TEST_F(texturedWindow, aDisabledUnitIsSwitchedOffWithNoTextureBound)
{
    add("d", 8, 8, 24);
    gl.render.setTextureState(state("d"));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    textureInstance off = state("d");
    off.enable = false;
    gl.render.setTextureState(off);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(bound, 0);
    EXPECT_FALSE(gl.render.getCurrentTextureState(0).enable);
}

TEST_F(texturedWindow, initKeepsAStatePerUnitForAtLeastSixteenUnits)
{
    const unsigned int units = gl.render.getMaxTextureUnits();
    ASSERT_GE(units, 2u);
    for (unsigned int i = 0; i < std::max(units, 16u); ++i)
    {
        EXPECT_EQ(gl.render.getCurrentTextureState(i).unit, int(i));
        EXPECT_FALSE(gl.render.getCurrentTextureState(i).enable);
    }
    for (unsigned int i = 0; i + 1 < units; ++i)
    {
        glActiveTextureARB(GLenum(GL_TEXTURE0_ARB + i));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << i;
    }
    glActiveTextureARB(GL_TEXTURE0_ARB);
    textureInstance far(&storage);
    far.unit = 40;
    gl.render.setTextureState(far);
    EXPECT_EQ(gl.render.getCurrentTextureState(40).unit, 0);
}

TEST_F(texturedWindow, aSceneDrawnIntoATextureIsSampledOnTheScreen)
{
    ASSERT_TRUE(gl.render.isSupportRenderTargetOnTexture());
    renderTargetStorage targets(&storage);
    ASSERT_TRUE(targets.addRenderTargetOnTexture("offscreen", 32, 16, "target", RIR::TEXTURE::FILTER_NEAREST, 1.0f));
    EXPECT_EQ(storage.getTexture("target")->getColorBits(), 32);
    EXPECT_TRUE(storage.getTexture("target")->isRenderTarget());
    renderTargetInstance into(&targets);
    into.set(into.RT_TEXTURE, "offscreen", 0, 32, 0, 16, color(20, 220, 90, 255), 1.0f, 0, true, true, false, true,
             true);
    renderTargetOnTexture* onTexture = into.getRenderTargetOnTexture();
    ASSERT_NE(onTexture, nullptr);
    EXPECT_FALSE(onTexture->isCached());
    // Pushing the target caches it, draws into its texture and clears it there.
    renderStateStack stack(&gl.render);
    EXPECT_TRUE(stack.pushState(79, &into, true));
    EXPECT_TRUE(onTexture->isCached());
    stack.popState(79, true);

    renderTargetInstance screen;
    screen.set(screen.RT_SCREEN, "", 0, gl.width, 0, gl.height, color(0, 0, 0, 255), 1.0f, 0, true, true, false, true,
               true);
    ASSERT_TRUE(gl.render.beginScene(screen));
    gl.render.clear(screen);
    textureInstance s = state("target");
    // The render-target texture is drawn with its z flipped; a 2-D quad is unaffected.
    gl.render.setTextureState(s);
    drawQuad(32, 16);
    roveze_test::writePngArtefact("renderGL_renderToTexture", gl.width, gl.height, gl.frame());
    EXPECT_EQ(gl.pixel(5, 5), (std::array<int, 4>{20, 220, 90, 255}));
    EXPECT_EQ(gl.pixel(31, 15), (std::array<int, 4>{20, 220, 90, 255}));
    EXPECT_EQ(gl.pixel(40, 40), (std::array<int, 4>{0, 0, 0, 255}));

    EXPECT_TRUE(onTexture->discard());
    EXPECT_FALSE(onTexture->isCached());
    // Removing the target leaves its texture in the texture storage.
    EXPECT_TRUE(targets.erase("offscreen"));
    EXPECT_TRUE(into.isNull());
    EXPECT_TRUE(storage.isValid("target"));
}

// Mipmap levels are built when level 0 changes (an upload, a scene drawn into a render target), not at
// every bind: a texture drawn small many times gives the picture of rebuilding them at each bind, and
// the small picture follows each change of level 0.
TEST_F(texturedWindow, mipmapsFollowLevelZeroWithoutARebuildAtEveryBind)
{
    texture& t = add("mip", 64, 64, 32, RIR::TEXTURE::FILTER_LINEAR_MIPMAP_LINEAR);
    ASSERT_TRUE(t.cache());
    // Twenty draws of the 64 x 64 texture into 8 x 8 pixels, read from its smaller levels.
    auto drawSmall = [&](const std::string& id)
    {
        gl.clearWindow(color(0, 0, 0, 255));
        for (int i = 0; i < 20; ++i)
        {
            gl.render.setTextureState(state(id));
            drawQuad(8, 8);
        }
        std::vector<std::uint8_t> small(8 * 8 * 4);
        gl.render.readPixels(0, 0, 8, 8, RIR::RENDERING::renderer::PD_RGBA, RIR::RENDERING::renderer::DT_UNSIGNED_BYTE,
                             small.data());
        return small;
    };
    gl.render.mipmapsAtEveryBind = true;
    const std::vector<std::uint8_t> everyBind = drawSmall("mip");
    gl.render.mipmapsAtEveryBind = false;
    EXPECT_EQ(drawSmall("mip"), everyBind);
    EXPECT_FALSE(t.mipmapsStale());

    // A new level 0 through updateTexture shows in the small picture.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            t.setPixel(color(200, 40, 10, 255), x, y);
    ASSERT_TRUE(t.updateTexture());
    const std::vector<std::uint8_t> updated = drawSmall("mip");
    EXPECT_EQ((std::vector<std::uint8_t>(updated.begin(), updated.begin() + 4)), (std::vector<std::uint8_t>{200, 40, 10, 255}));

    // A mipmapped render target: each scene drawn into it (here its clear colour) shows small.
    renderTargetStorage targets(&storage);
    ASSERT_TRUE(targets.addRenderTargetOnTexture("mipTarget", 64, 64, "mipTargetTexture",
                                                 RIR::TEXTURE::FILTER_LINEAR_MIPMAP_LINEAR, 1.0f));
    renderStateStack stack(&gl.render);
    for (const color& c : {color(20, 220, 90, 255), color(230, 30, 160, 255)})
    {
        SCOPED_TRACE(int(c.r));
        renderTargetInstance into(&targets);
        into.set(into.RT_TEXTURE, "mipTarget", 0, 64, 0, 64, c, 1.0f, 0, true, true, false, true, true);
        ASSERT_TRUE(stack.pushState(79, &into, true));
        stack.popState(79, true);
        EXPECT_TRUE(storage.getTexture("mipTargetTexture")->mipmapsStale());
        renderTargetInstance screen;
        screen.set(screen.RT_SCREEN, "", 0, gl.width, 0, gl.height, color(0, 0, 0, 255), 1.0f, 0, true, true, false,
                   true, true);
        ASSERT_TRUE(gl.render.beginScene(screen));
        const std::vector<std::uint8_t> small = drawSmall("mipTargetTexture");
        EXPECT_EQ((std::vector<std::uint8_t>(small.begin() + 4 * 27, small.begin() + 4 * 28)),
                  (std::vector<std::uint8_t>{c.r, c.g, c.b, 255}));
        EXPECT_FALSE(storage.getTexture("mipTargetTexture")->mipmapsStale());
    }
    EXPECT_TRUE(targets.erase("mipTarget"));
}

TEST_F(texturedWindow, aTargetWithoutAnUploadableTextureIsRefused)
{
    ASSERT_TRUE(storage.loadEmptyTexture(8, 8, 8, "grey", RIR::TEXTURE::FILTER_NEAREST, 1.0f, textureServer::SRS_MANUAL));
    renderTargetOnTexture onGrey(&storage);
    ASSERT_TRUE(onGrey.set("grey"));
    EXPECT_FALSE(onGrey.cache());
    EXPECT_EQ(onGrey.framebufferName, 0u);
    renderTargetOnTexture unset(&storage);
    EXPECT_FALSE(unset.cache());
    renderTargetStorage targets(&storage);
    ASSERT_TRUE(targets.addEntry(
        "onGrey", RIR::SYSTEM::sharedPointer<renderTargetServer>(new renderTargetServer(
                      RIR::CORE::renderTargetPointer(new renderTargetOnTexture(&storage, "grey"))))));
    renderTargetInstance into(&targets);
    into.set(into.RT_TEXTURE, "onGrey", 0, 8, 0, 8, color(), 1.0f, 0, false, false, false, true, true);
    ASSERT_NE(into.getRenderTargetOnTexture(), nullptr);
    EXPECT_FALSE(gl.render.beginScene(into));
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
    EXPECT_EQ(bound, 0);
    renderTargetOnTexture half(&storage);
    half.framebufferName = 3;
    EXPECT_FALSE(half.isCached());
    half.framebufferName = 0;
}

} // namespace

namespace
{

TEST_F(texturedWindow, aSnapshotHoldsTheRectangleOfTheShownFrame)
{
    RIR::TEXTURE::img shot;
    EXPECT_FALSE(shot.takeSnapShot(gl.window.dc, 0, 0, 0, 10));
    EXPECT_EQ(shot.getMemStart(), nullptr);
    // Red below, the top 20 rows blue; the rectangle straddles the border.
    auto drawFrame = [&] {
        gl.clearWindow(color(255, 0, 0, 255));
        renderTargetInstance top;
        top.set(top.RT_SCREEN, "", 0, gl.width, gl.height - 20, 20, color(0, 0, 255, 255), 1.0f, 0, true, false,
                false, true, true);
        gl.render.clear(top);
        glFinish();
        gl.render.swapBuffers();
    };
    bool seen = false;
    // The display shows a swapped frame a moment later: draw again until the snapshot sees it. The
    // snapshot reads the screen, where the windows of tests running beside this one may lie over the
    // window for as long as they run: it is raised above them before each frame.
    for (int i = 0; i < 200 && !seen; ++i)
    {
        ASSERT_TRUE(RIR::PLATFORM::setForegroundWindow(gl.window.hwnd));
        drawFrame();
        seen = shot.takeSnapShot(gl.window.dc, 10, 15, 30, 10) && shot.getPixelMemStart(0, 9)[0] == 255 &&
               shot.getPixelMemStart(0, 0)[2] == 255;
    }
    ASSERT_TRUE(seen);
    EXPECT_EQ(shot.getWidth(), 30);
    EXPECT_EQ(shot.getHeight(), 10);
    EXPECT_EQ(shot.getColorBits(), 24);
    // Rows 15 to 19 from the top are blue, 20 to 24 red; row 0 of the image is the bottom one.
    for (int row = 0; row < 10; ++row)
    {
        const unsigned char* p = shot.getPixelMemStart(29, unsigned(row));
        EXPECT_EQ(p[0], row >= 5 ? 255 : 0) << row;
        EXPECT_EQ(p[2], row >= 5 ? 0 : 255) << row;
    }
}

} // namespace
