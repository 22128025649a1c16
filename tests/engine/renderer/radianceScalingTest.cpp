#include "engine/renderer/framebufferObject.h"
#include "engine/renderer/gpuProgram.h"
#include "engine/renderer/radianceScalingRenderer.h"
#include "engine/renderer/radianceScalingSources.h"
#include "glDrawing.h"
#include "tests/support/pngArtefact.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using RIR::RENDERING::bufferPassFragmentSource;
using RIR::RENDERING::bufferPassVertexSource;
using RIR::RENDERING::FramebufferObject;
using RIR::RENDERING::GPUProgram;
using RIR::RENDERING::GPUShader;
using RIR::RENDERING::radianceScalingRendererPlugin;
using RIR::RENDERING::renderingContext;
using RIR::RENDERING::scalingPassFragmentSource;
using RIR::RENDERING::scalingPassVertexSource;
using RIR::RENDERING::shaderSupport;
using RIR::RENDERING::shaderTexture;

namespace
{

const int windowSize = 128;

// A lit sphere in front of a flat wall facing the eye, in an orthographic view down -z; one white
// directional light without ambient or specular parts, so that plain lighting is Kd (n . l).
struct sphereScene
{
    explicit sphereScene(roveze_test::glDrawing& gl)
    {
        glViewport(0, 0, gl.width, gl.height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1.0, 1.0, -1.0, 1.0, 1.0, 10.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_COLOR_MATERIAL);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        const GLfloat none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        const GLfloat direction[4] = {0.3f, 0.4f, 1.0f, 0.0f};
        const GLfloat diffuse[4] = {0.9f, 0.7f, 0.5f, 1.0f};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
        glLightfv(GL_LIGHT0, GL_AMBIENT, none);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
        glLightfv(GL_LIGHT0, GL_SPECULAR, none);
        glLightfv(GL_LIGHT0, GL_POSITION, direction);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, none);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, none);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClearDepth(1.0);
    }

    // What the mesh interface's draw does for this scene.
    void draw(renderingContext*)
    {
        ++draws;
        glBegin(GL_QUADS);
        glNormal3f(0.0f, 0.0f, 1.0f);
        glVertex3f(-1.0f, -1.0f, -7.0f);
        glVertex3f(1.0f, -1.0f, -7.0f);
        glVertex3f(1.0f, 1.0f, -7.0f);
        glVertex3f(-1.0f, 1.0f, -7.0f);
        glEnd();
        const int rings = 32, segments = 64;
        const float pi = 3.14159265f, radius = 0.6f;
        for (int i = 0; i < rings; ++i)
        {
            glBegin(GL_TRIANGLE_STRIP);
            for (int j = 0; j <= segments; ++j)
                for (int k : {i, i + 1})
                {
                    const float theta = pi * float(k) / float(rings), phi = 2.0f * pi * float(j) / float(segments);
                    const float x = std::sin(theta) * std::cos(phi), y = std::cos(theta),
                                z = std::sin(theta) * std::sin(phi);
                    glNormal3f(x, y, z);
                    glVertex3f(radius * x, radius * y, radius * z - 4.0f);
                }
            glEnd();
        }
    }

    int draws = 0;
};

std::vector<std::uint8_t> clearedFrame(roveze_test::glDrawing& gl)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return gl.frame();
}

int channelDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, std::size_t pixel)
{
    int most = 0;
    for (std::size_t c = 0; c < 3; ++c)
        most = std::max(most, std::abs(int(a[pixel * 4 + c]) - int(b[pixel * 4 + c])));
    return most;
}

shaderSupport everything()
{
    shaderSupport s;
    s.vertexShader = s.fragmentShader = s.framebufferObjects = s.floatTextures = s.drawBuffers = true;
    return s;
}

GLint minFilterOf(unsigned int texture)
{
    GLint filter = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    glBindTexture(GL_TEXTURE_2D, 0);
    return filter;
}

} // namespace

TEST(gpuProgram, theEffectSourcesCompileAndLinkOnThisDriver)
{
    roveze_test::glDrawing gl;
    ASSERT_TRUE(gl.ready);
    ASSERT_TRUE(shaderSupport::query().radianceScaling());
    for (const std::string* s : {&bufferPassVertexSource, &bufferPassFragmentSource, &scalingPassVertexSource,
                                 &scalingPassFragmentSource})
        EXPECT_EQ(s->rfind("#version 120\n", 0), 0u);
    GPUProgram buffers(bufferPassVertexSource, bufferPassFragmentSource, "", 0, 0, 0);
    GPUProgram scaling(scalingPassVertexSource, scalingPassFragmentSource, "", 0, 0, 0);
    for (const GPUProgram* p : {&buffers, &scaling})
    {
        EXPECT_TRUE(p->isLinked()) << p->getInfoLog();
        EXPECT_NE(p->getProgramName(), 0u);
        EXPECT_TRUE(p->getShader(GPUShader::ST_VERTEX)->isCompiled());
        EXPECT_TRUE(p->getShader(GPUShader::ST_FRAGMENT)->isCompiled());
        EXPECT_EQ(p->getShader(GPUShader::ST_GEOMETRY), nullptr);
    }
    for (const char* name : {"sw", "sh", "enhancement", "enabled", "invert", "display", "grad", "norm"})
        EXPECT_GE(scaling.uniformLocation(name), 0) << name;
    EXPECT_EQ(scaling.uniformLocation("noSuchUniform"), -1);
    EXPECT_TRUE(scaling.reload());
    EXPECT_GE(scaling.uniformLocation("grad"), 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(gpuProgram, aSourceThatFailsReportsTheDriversLogAndNeverAborts)
{
    roveze_test::glDrawing gl;
    ASSERT_TRUE(gl.ready);
    struct row
    {
        const char* vertex;
        const char* fragment;
        bool vertexCompiles, fragmentCompiles;
    };
    const char* goodVertex = "#version 120\nvoid main() { gl_Position = ftransform(); }\n";
    const char* goodFragment = "#version 120\nvoid main() { gl_FragColor = vec4(1.0); }\n";
    const char* unresolved = "#version 120\nvec4 colour();\nvoid main() { gl_FragColor = colour(); }\n";
    for (const row& r : {row{goodVertex, "#version 120\nvoid main() { gl_FragColor = 1.0 }\n", true, false},
                         row{"#version 120\nvoid main() { gl_Position = undeclared; }\n", goodFragment, false, true},
                         row{goodVertex, unresolved, true, true}})
    {
        testing::internal::CaptureStdout();
        GPUProgram p(r.vertex, r.fragment, "", 0, 0, 0);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(p.isLinked());
        EXPECT_FALSE(p.getInfoLog().empty());
        EXPECT_EQ(p.getShader(GPUShader::ST_VERTEX)->isCompiled(), r.vertexCompiles);
        EXPECT_EQ(p.getShader(GPUShader::ST_FRAGMENT)->isCompiled(), r.fragmentCompiles);
        const GPUShader* failed = p.getShader(r.vertexCompiles ? GPUShader::ST_FRAGMENT : GPUShader::ST_VERTEX);
        if (!failed->isCompiled())
        {
            EXPECT_FALSE(failed->getInfoLog().empty());
            EXPECT_NE(printed.find("InfoLog --->"), std::string::npos);
            EXPECT_NE(printed.find(failed->getInfoLog()), std::string::npos);
        }
        // An unlinked program neither enables nor takes textures.
        p.enable();
        GLint current = -1;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        EXPECT_EQ(current, 0);
        p.disable();
    }
}

TEST(gpuProgram, aStageTheDriverLacksIsReportedAndNeverCreated)
{
    roveze_test::glDrawing gl;
    ASSERT_TRUE(gl.ready);
    struct row
    {
        int type;
        bool shaderSupport::*missing;
        const char* warning;
    };
    for (const row& r : {row{0, &shaderSupport::vertexShader, "Warning : vertex shader not supported !\n"},
                         row{1, &shaderSupport::fragmentShader, "Warning : fragment shader not supported !\n"},
                         row{2, &shaderSupport::geometryShader, "Warning : geometry shader not supported !\n"},
                         row{5, nullptr, "Warning : unknown shader type !\n"}})
    {
        shaderSupport support = everything();
        support.geometryShader = true;
        if (r.missing)
            support.*r.missing = false;
        testing::internal::CaptureStdout();
        GPUShader s("#version 120\nvoid main() {}\n", r.type, true, support);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), r.warning);
        EXPECT_FALSE(s.isCreated());
        EXPECT_FALSE(s.isCompiled());
        EXPECT_EQ(s.getShaderName(), 0u);
    }
    shaderSupport noFragment = everything();
    noFragment.fragmentShader = false;
    testing::internal::CaptureStdout();
    GPUProgram p(scalingPassVertexSource, scalingPassFragmentSource, "", 0, 0, 0, noFragment);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(p.isLinked());
    EXPECT_TRUE(p.getShader(GPUShader::ST_VERTEX)->isCompiled());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(gpuProgram, aTextureAddedTwiceKeepsItsFirstUnit)
{
    roveze_test::glDrawing gl;
    ASSERT_TRUE(gl.ready);
    GPUProgram p(scalingPassVertexSource, scalingPassFragmentSource, "", 0, 0, 0);
    ASSERT_TRUE(p.isLinked());
    GLuint names[2] = {0, 0};
    glGenTextures(2, names);
    p.enable();
    p.addTexture("grad", 0, GL_TEXTURE_2D, names[0]);
    p.addTexture("norm", 1, GL_TEXTURE_2D, names[1]);
    p.addTexture("convexLS", 1, GL_TEXTURE_2D, names[0]);
    p.disable();
    EXPECT_EQ(p.getTextureUnit(names[0]), unsigned(GL_TEXTURE0));
    EXPECT_EQ(p.getTextureUnit(names[1]), unsigned(GL_TEXTURE1));
    EXPECT_EQ(p.getTextureUnit(12345u), 0u);
    GLint unit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    EXPECT_EQ(unit, GL_TEXTURE0);
    glDeleteTextures(2, names);
}

TEST(framebufferObject, incompleteStatusesAreNamedOnTheErrorStream)
{
    struct row
    {
        unsigned int status;
        const char* text;
    };
    for (const row& r : {row{GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT, "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT\n"},
                         row{GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT,
                             "GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT\n"},
                         row{GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT, "GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT\n"},
                         row{GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT, "GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT\n"},
                         row{GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT, "GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT\n"},
                         row{GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT, "GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT\n"},
                         row{GL_FRAMEBUFFER_UNSUPPORTED_EXT, "GL_FRAMEBUFFER_UNSUPPORTED_EXT\n"},
                         row{0x1234u, "Unknown ERROR\n"}})
        EXPECT_EQ(FramebufferObject::statusText(r.status), r.text);

    roveze_test::glDrawing gl;
    ASSERT_TRUE(gl.ready);
    FramebufferObject empty;
    EXPECT_NE(empty.getFramebufferName(), 0u);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(empty.checkStatus());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "glift::CheckFramebufferStatus() ERROR:\n\tGL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT\n");

    // A complete one; every operation leaves the window's framebuffer bound.
    const shaderTexture::textureFormat f = {GL_TEXTURE_2D, 16, 16, GL_RGBA16F_ARB, GL_RGBA, GL_FLOAT};
    const shaderTexture::textureParameters p = {0, 0, 0, GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE};
    shaderTexture colour(f, p);
    FramebufferObject fbo;
    fbo.attachTexture(GL_TEXTURE_2D, colour.getTextureName(), GL_COLOR_ATTACHMENT0_EXT);
    EXPECT_TRUE(fbo.checkStatus());
    fbo.detachAll();
    EXPECT_FALSE(fbo.checkStatus());
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
    EXPECT_EQ(bound, 0);
    EXPECT_GE(FramebufferObject::colorAttachments().size(), 2u);
    EXPECT_EQ(FramebufferObject::colorAttachments()[1], unsigned(GL_COLOR_ATTACHMENT1_EXT));
}

// Plain lighting, the effect with scaling, and the curvature the effect sees: where that curvature is
// zero (the flat wall) the shaded frame equals plain lighting; on the sphere it departs from it.
TEST(radianceScaling, twoPassesOverASphereDifferFromPlainLightingOnlyWhereCurvatureIsNonZero)
{
    roveze_test::glDrawing gl(RIR::RENDERING::renderer::VERTEXPROCESSING_BUFFER_OBJECTS, windowSize);
    ASSERT_TRUE(gl.ready);
    sphereScene scene(gl);
    radianceScalingRendererPlugin effect;
    ASSERT_TRUE(effect.isAvailable());
    effect.enhancement = 1.0f;

    clearedFrame(gl);
    scene.draw(nullptr);
    const std::vector<std::uint8_t> plain = gl.frame();

    clearedFrame(gl);
    effect.render(&scene, nullptr);
    const std::vector<std::uint8_t> shaded = gl.frame();
    EXPECT_EQ(scene.draws, 2);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    effect.displayMode = radianceScalingRendererPlugin::DM_GREY_CURVATURE;
    clearedFrame(gl);
    effect.render(&scene, nullptr);
    const std::vector<std::uint8_t> curvature = gl.frame();

    roveze_test::writePngArtefact("radianceScaling_plain", gl.width, gl.height, plain);
    roveze_test::writePngArtefact("radianceScaling_shaded", gl.width, gl.height, shaded);
    roveze_test::writePngArtefact("radianceScaling_curvature", gl.width, gl.height, curvature);

    int flat = 0, flatDiffering = 0, curved = 0, curvedDiffering = 0;
    for (std::size_t i = 0; i < plain.size() / 4; ++i)
    {
        const int k = int(curvature[i * 4]) - 128;
        const int d = channelDifference(plain, shaded, i);
        if (std::abs(k) <= 1)
        {
            ++flat;
            flatDiffering += d > 2;
        }
        else if (std::abs(k) >= 6)
        {
            ++curved;
            curvedDiffering += d > 2;
        }
    }
    EXPECT_GT(flat, windowSize * windowSize / 2);
    EXPECT_EQ(flatDiffering, 0);
    EXPECT_GT(curved, windowSize * windowSize / 8);
    EXPECT_GT(curvedDiffering, curved * 3 / 4);
    // The middle of the wall and of the sphere.
    EXPECT_LE(channelDifference(plain, shaded, 4 * windowSize + 4), 2);
    EXPECT_GT(channelDifference(plain, shaded, (windowSize / 2) * windowSize + windowSize / 2 + 10), 2);

    // The other displays: the flat wall in the flat colour of the ramp; empty lit spheres give black.
    effect.displayMode = radianceScalingRendererPlugin::DM_COLOURED_CURVATURE;
    clearedFrame(gl);
    effect.render(&scene, nullptr);
    const std::array<int, 4> wall = gl.pixel(4, 4);
    EXPECT_NEAR(wall[0], 178, 1);
    EXPECT_NEAR(wall[1], 178, 1);
    EXPECT_NEAR(wall[2], 51, 1);
    effect.displayMode = radianceScalingRendererPlugin::DM_LIT_SPHERE;
    clearedFrame(gl);
    effect.render(&scene, nullptr);
    EXPECT_EQ(gl.pixel(gl.width / 2, gl.height / 2), (std::array<int, 4>{0, 0, 0, 255}));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(radianceScaling, withoutFloatTexturesOrDrawBuffersTheMeshDrawsUnshaded)
{
    roveze_test::glDrawing gl(RIR::RENDERING::renderer::VERTEXPROCESSING_BUFFER_OBJECTS, windowSize);
    ASSERT_TRUE(gl.ready);
    sphereScene scene(gl);
    clearedFrame(gl);
    scene.draw(nullptr);
    const std::vector<std::uint8_t> plain = gl.frame();
    for (bool shaderSupport::*missing : {&shaderSupport::floatTextures, &shaderSupport::drawBuffers,
                                         &shaderSupport::framebufferObjects, &shaderSupport::fragmentShader})
    {
        radianceScalingRendererPlugin effect;
        shaderSupport support = shaderSupport::query();
        support.*missing = false;
        effect.forceSupport(support);
        EXPECT_FALSE(effect.isAvailable());
        clearedFrame(gl);
        effect.render(&scene, nullptr);
        EXPECT_EQ(gl.frame(), plain);
        EXPECT_EQ(effect.getFramebuffer(), nullptr);
        EXPECT_EQ(effect.getScalingProgram(), nullptr);
        effect.clearForcedSupport();
        EXPECT_TRUE(effect.isAvailable());
    }
    radianceScalingRendererPlugin effect;
    effect.render(static_cast<sphereScene*>(nullptr), nullptr);
    effect.render(radianceScalingRendererPlugin::meshDraw(), nullptr);
    EXPECT_EQ(effect.getFramebuffer(), nullptr);
}

// The buffers follow the viewport: made once while its size stays, made again (the old ones deleted)
// after a resize or invalidate.
TEST(radianceScaling, theFloatBuffersAreMadeOncePerSizeAndReleasedOnResize)
{
    roveze_test::glDrawing gl(RIR::RENDERING::renderer::VERTEXPROCESSING_BUFFER_OBJECTS, windowSize);
    ASSERT_TRUE(gl.ready);
    sphereScene scene(gl);
    radianceScalingRendererPlugin effect;
    effect.render(&scene, nullptr);
    ASSERT_NE(effect.getGradientTexture(), nullptr);
    EXPECT_EQ(effect.getWidth(), gl.width);
    // A mark the creation would overwrite.
    const unsigned int first = effect.getGradientTexture()->getTextureName();
    glBindTexture(GL_TEXTURE_2D, first);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    effect.render(&scene, nullptr);
    EXPECT_EQ(effect.getGradientTexture()->getTextureName(), first);
    EXPECT_EQ(minFilterOf(first), GL_NEAREST);

    effect.invalidate();
    effect.render(&scene, nullptr);
    EXPECT_EQ(minFilterOf(effect.getGradientTexture()->getTextureName()), GL_LINEAR);

    const unsigned int before[3] = {effect.getDepthTexture()->getTextureName(),
                                    effect.getGradientTexture()->getTextureName(),
                                    effect.getNormalTexture()->getTextureName()};
    glViewport(0, 0, gl.width / 2, gl.height / 2);
    effect.render(&scene, nullptr);
    EXPECT_EQ(effect.getWidth(), gl.width / 2);
    EXPECT_EQ(effect.getHeight(), gl.height / 2);
    const unsigned int after[3] = {effect.getDepthTexture()->getTextureName(),
                                   effect.getGradientTexture()->getTextureName(),
                                   effect.getNormalTexture()->getTextureName()};
    for (unsigned int old : before)
    {
        bool reused = false;
        for (unsigned int now : after)
            reused = reused || now == old;
        EXPECT_TRUE(reused || !glIsTexture(old)) << old;
    }
    GLint w = 0;
    glBindTexture(GL_TEXTURE_2D, after[1]);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(w, gl.width / 2);

    const unsigned int framebuffer = effect.getFramebuffer()->getFramebufferName();
    effect.discard();
    EXPECT_EQ(effect.getFramebuffer(), nullptr);
    EXPECT_EQ(effect.getBufferPassProgram(), nullptr);
    EXPECT_FALSE(glIsFramebufferEXT(framebuffer));
    for (unsigned int now : after)
        EXPECT_FALSE(glIsTexture(now));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(radianceScaling, theRendererMakesItsEffectAndReleasesItWithTheContext)
{
    roveze_test::glDrawing gl(RIR::RENDERING::renderer::VERTEXPROCESSING_BUFFER_OBJECTS, windowSize);
    ASSERT_TRUE(gl.ready);
    auto* effect = dynamic_cast<radianceScalingRendererPlugin*>(gl.render.getRadianceScalingRenderer());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getFramebuffer(), nullptr);
    EXPECT_TRUE(effect->invert);
    EXPECT_TRUE(effect->enabled);
    EXPECT_FALSE(effect->twoLitSpheres);
    EXPECT_FLOAT_EQ(effect->enhancement, 0.2f);
    EXPECT_FLOAT_EQ(effect->transition, 0.5f);
    EXPECT_EQ(effect->displayMode, 0);
    sphereScene scene(gl);
    gl.render.getRadianceScalingRenderer()->render(&scene, nullptr);
    ASSERT_NE(effect->getFramebuffer(), nullptr);
    const unsigned int program = effect->getScalingProgram()->getProgramName();
    EXPECT_TRUE(glIsProgram(program));
    EXPECT_TRUE(gl.render.deleteContext());
    EXPECT_EQ(effect->getFramebuffer(), nullptr);
    EXPECT_EQ(effect->getScalingProgram(), nullptr);
}
