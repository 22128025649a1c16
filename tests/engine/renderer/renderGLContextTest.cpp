#include "engine/renderer/renderGL.h"
#include "engine/renderer/renderingContext.h"
#include "glTestWindow.h"
#include "platform/sdlMessages.h"
#include "platform/sdlWindow.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

using namespace RIR;
using namespace RIR::PLATFORM;
using RIR::RENDERING::renderer;
using RIR::RENDERING::renderGL;
using roveze_test::glWindow;

namespace
{

// The red byte of the back buffer's pixel at (4, 4) after clearing it to red = value.
int clearAndReadRed(renderGL& r, float value)
{
    EXPECT_TRUE(r.makeCurrentContext());
    glClearColor(value, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    unsigned char pixel[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(4, 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return pixel[0];
}

class countingRenderer : public renderGL
{
public:
    void drewTriangles(unsigned int n) { triangleCount += n; }
};

} // namespace

TEST(renderGLContext, createInitDrawSwapDelete)
{
    ASSERT_TRUE(isVideoAvailable());
    glWindow w;
    ASSERT_NE(w.dc, nullptr);
    countingRenderer r;
    EXPECT_EQ(r.getRenderName(), "RenderGL");
    EXPECT_EQ(r.getRenderType(), 0);
    EXPECT_EQ(r.getTriangleCount(), 0u);
    EXPECT_EQ(r.getMemoryUsed(), 0u);

    bool recreate = true;
    EXPECT_FALSE(r.createContext(nullptr, w.hwnd, recreate));
    EXPECT_FALSE(recreate);
    recreate = true;
    ASSERT_TRUE(r.createContext(w.dc, w.hwnd, recreate));
    EXPECT_FALSE(recreate);
    EXPECT_EQ(r.getDC(), w.dc);
    ASSERT_TRUE(r.init());
    EXPECT_GT(r.getPointSizeMax(), 0.0f);
    EXPECT_GT(r.getMaxTextureSize(), 0u);
    EXPECT_GT(r.getMaxLight(), 0u);

    EXPECT_EQ(clearAndReadRed(r, 1.0f), 255);
    r.drewTriangles(12);
    EXPECT_EQ(r.getTriangleCount(), 12u);
    r.swapBuffers();
    EXPECT_EQ(r.getTriangleCount(), 0u);

    // The type is chosen before the context exists.
    EXPECT_FALSE(r.setCurrentMultiSampleType(renderer::MULTISAMPLE_4));
    EXPECT_EQ(r.getCurrentMultiSampleType(), renderer::MULTISAMPLE_NONE);
    EXPECT_FALSE(r.setCurrentVertexProcessingType(renderer::VERTEXPROCESSING_CLIENT_MEMORY));

    EXPECT_TRUE(r.deleteContext());
    EXPECT_EQ(r.getDC(), nullptr);
    EXPECT_FALSE(r.deleteContext());
    EXPECT_TRUE(r.setCurrentVertexProcessingType(renderer::VERTEXPROCESSING_CLIENT_MEMORY));
}

TEST(renderGLContext, eachRendererDrawsIntoItsOwnWindow)
{
    glWindow a, b;
    renderGL ra, rb;
    bool recreate = false;
    ASSERT_TRUE(ra.createContext(a.dc, a.hwnd, recreate));
    ASSERT_TRUE(rb.createContext(b.dc, b.hwnd, recreate));
    // Clearing one and then the other: the first keeps its own colour.
    EXPECT_EQ(clearAndReadRed(ra, 1.0f), 255);
    EXPECT_EQ(clearAndReadRed(rb, 0.0f), 0);
    EXPECT_TRUE(ra.makeCurrentContext());
    unsigned char pixel[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(4, 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
}

TEST(renderGLContext, aMultisampleRequestIsLoweredToWhatTheDriverOffers)
{
    renderGL r;
    ASSERT_TRUE(r.setCurrentMultiSampleType(renderer::MULTISAMPLE_16));
    bool recreate = false;
    renderer::MULTISAMPLE_TYPE offered;
    {
        glWindow first;
        ASSERT_TRUE(r.createContext(first.dc, first.hwnd, recreate));
        offered = r.getMaxMultiSampleType();
        EXPECT_EQ(r.getCurrentMultiSampleType(), offered);
        EXPECT_EQ(recreate, offered != renderer::MULTISAMPLE_NONE);
        // The window is made again for the new format; the request survives the old context.
        EXPECT_TRUE(r.deleteContext());
    }
    EXPECT_EQ(r.getCurrentMultiSampleType(), offered);
    if (!recreate)
        return;
    glWindow second;
    ASSERT_NE(second.hwnd, nullptr);
    EXPECT_EQ(getPixelFormatSamples(second.hwnd), static_cast<int>(offered));
    ASSERT_TRUE(r.createContext(second.dc, second.hwnd, recreate));
    EXPECT_FALSE(recreate);
    EXPECT_TRUE(glIsEnabled(GL_MULTISAMPLE));
    // Windows made later are ordinary again.
    glWindow third;
    EXPECT_EQ(getPixelFormatSamples(third.hwnd), 0);
    EXPECT_TRUE(r.deleteContext());
    EXPECT_EQ(r.getCurrentMultiSampleType(), renderer::MULTISAMPLE_NONE);
}

TEST(renderGLContext, resetDeviceTakesTheClientSize)
{
    renderGL r;
    RIR::RENDERING::renderingContext context(&r, nullptr);
    context.width.setValue(640);
    context.height.setValue(1);
    r.resetDevice(&context);
    EXPECT_EQ(r.getContextWidth(), 640);
    EXPECT_EQ(r.getContextHeight(), 1);
    r.resetDevice(nullptr);
    EXPECT_EQ(r.getContextWidth(), 640);
}
