#include "engine/renderer/renderStateGL.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <vector>

using namespace RIR::RENDERING::RENDERSTATE;

namespace
{

// Every stored value of an enumeration in order, then the constants it must map to.
template <class E> void expectTable(const std::vector<GLenum>& constants)
{
    for (size_t i = 0; i < constants.size(); ++i)
        EXPECT_EQ(toGL(E(i)), constants[i]) << "value " << i;
    for (long long outside : {-1LL, static_cast<long long>(constants.size()), 1000LL})
        EXPECT_EQ(toGL(E(outside)), GLenum(GL_INVALID_ENUM)) << "value " << outside;
}

} // namespace

TEST(renderStateGL, comparisonFunctions)
{
    expectTable<alphastate::ALPHA_FUNC>(
        {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS});
    // Less-or-equal and equal swap places in the depth function.
    expectTable<zbufferstate::DEPTH_FUNC>(
        {GL_NEVER, GL_LESS, GL_LEQUAL, GL_EQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS});
    EXPECT_EQ(toGL(alphastate::AF_EQUAL), GLenum(GL_EQUAL));
    EXPECT_EQ(toGL(zbufferstate::DF_LEQUAL), GLenum(GL_LEQUAL));
}

TEST(renderStateGL, blendFactors)
{
    expectTable<blendstate::SRC_BLEND>({GL_ZERO, GL_ONE, GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA,
                                        GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
                                        GL_SRC_ALPHA_SATURATE});
    expectTable<blendstate::DST_BLEND>({GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA,
                                        GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA});
    const blendstate defaults;
    EXPECT_EQ(toGL(defaults.src), GLenum(GL_SRC_ALPHA));
    EXPECT_EQ(toGL(defaults.dst), GLenum(GL_ONE_MINUS_SRC_ALPHA));
}

TEST(renderStateGL, facesPlanesAndModes)
{
    expectTable<cullstate::FRONT_FACE_MODE>({GL_CCW, GL_CW});
    expectTable<wireframestate::FILL_MODE>({GL_FILL, GL_LINE, GL_POINT});
    expectTable<clipPlanestate::CLIP_PLANE>(
        {GL_CLIP_PLANE0, GL_CLIP_PLANE1, GL_CLIP_PLANE2, GL_CLIP_PLANE3, GL_CLIP_PLANE4, GL_CLIP_PLANE5});
    expectTable<colorMaterialstate::FACE_MATERIAL>({GL_FRONT, GL_BACK, GL_FRONT_AND_BACK});
    expectTable<fogState::FOG_MODE>({GL_LINEAR, GL_EXP, GL_EXP2});
    expectTable<fogState::FOG_TYPE>({GL_FASTEST, GL_NICEST});
}

TEST(renderStateGL, colorMaterialOffHasNoConstant)
{
    for (int mode = 0; mode < 5; ++mode)
    {
        const GLenum expected[] = {GL_EMISSION, GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_AMBIENT_AND_DIFFUSE};
        EXPECT_EQ(toGL(colorMaterialstate::COLOR_MATERIAL(mode)), expected[mode]) << mode;
    }
    EXPECT_EQ(toGL(colorMaterialstate::CM_OFF), GLenum(GL_INVALID_ENUM));
}

TEST(renderStateGL, lightSources)
{
    for (unsigned int i = 0; i < 8; ++i)
        EXPECT_EQ(glLightSource(i), GLenum(GL_LIGHT0 + i)) << i;
    for (unsigned int outside : {8u, 31u, 0xffffffffu})
        EXPECT_EQ(glLightSource(outside), GLenum(GL_INVALID_ENUM)) << outside;
}
