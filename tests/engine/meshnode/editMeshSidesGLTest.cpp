// Two-sided lighting drawn as a front and a back pass gives the one pass's picture on an open bowl whose
// inside (back faces) and outside (front faces) both show, in a real window (Xvfb in the test runs): byte
// for byte, but where a front and a back face meet at the very same depth (which of the two shows there
// follows the order of drawing).
#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/renderGL.h"
#include "engine/renderer/renderingContext.h"
#include "tests/engine/renderer/glDrawing.h"
#include "tests/support/framePixels.h"
#include "tests/support/pngArtefact.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace RIR::RENDERING::RENDERSTATE;
using RIR::CORE::color;
using RIR::MATH::matrix4;
using RIR::MATH::point3;
using RIR::MESH::EDITING::editMeshNode;
using RIR::MESH::meshInterface;

namespace
{

// Counts the front passes the renderer agreed to.
struct sidesGL : RIR::RENDERING::renderGL
{
    bool beginFrontSides() override
    {
        const bool apart = renderGL::beginFrontSides();
        passes += apart ? 1 : 0;
        return apart;
    }
    int passes = 0;
};

// Half a sphere of radius 1 about the origin, open at its rim (z = 0), with a jagged rim as a scan's
// border and grey-blue vertex colours.
void bowl(editMeshNode& n)
{
    const int rings = 24, segments = 48;
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s < segments; ++s)
        {
            const float jag = r == rings && s % 3 == 0 ? 0.12f : 0.0f;
            const float polar = (float(r) / rings) * 1.5707963f - jag, around = float(s) / segments * 6.2831853f;
            n.addVertex(std::sin(polar) * std::cos(around), std::sin(polar) * std::sin(around), std::cos(polar));
        }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s)
        {
            const unsigned a = unsigned(r * segments + s), b = unsigned(r * segments + (s + 1) % segments);
            n.addTriFace(a, b + unsigned(segments), a + unsigned(segments));
            n.addTriFace(a, b, b + unsigned(segments));
        }
    n.checkState();
    n.setVertexColor(color(90, 110, 160, 255));
}

struct sidesCase
{
    std::string name;
    meshInterface::MESH_SHADING shading;
    bool vertexColours;
    float tilt;
    bool blended;
    bool shaded = false;
};

// A shader program drawing every fragment in one colour; 0 when it cannot be made.
GLuint flatColourProgram()
{
    const char* vertex = "void main() { gl_Position = ftransform(); }";
    const char* fragment = "void main() { gl_FragColor = vec4(0.8, 0.7, 0.1, 1.0); }";
    const GLuint program = glCreateProgram();
    for (auto [type, text] : {std::pair<GLenum, const char*>{GL_VERTEX_SHADER, vertex}, {GL_FRAGMENT_SHADER, fragment}})
    {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked == GL_TRUE ? program : 0;
}

const materialstate::MATERIAL_TYPE FRONT = materialstate::MT_RED_PLASTIC, BACK = materialstate::MT_GREEN_RUBBER;

struct sidesWindow : roveze_test::glDrawingWith<sidesGL>
{
    sidesWindow() : glDrawingWith(RIR::RENDERING::renderer::VERTEXPROCESSING_BUFFER_OBJECTS, 160) {}

    // The depth buffer after drawing only the front faces (or only the back faces) in one pass.
    std::vector<GLuint> depthOfSide(editMeshNode& n, const sidesCase& c, bool frontFaces)
    {
        // Culling the back faces of the other winding culls the front ones.
        n.cullState.set(true, frontFaces ? cullstate::FF_CCW : cullstate::FF_CW);
        draw(n, c, false);
        n.cullState.set(false, cullstate::FF_CCW);
        std::vector<GLuint> depth(std::size_t(width) * std::size_t(height));
        glReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, depth.data());
        return depth;
    }
    std::vector<std::uint8_t> draw(editMeshNode& n, const sidesCase& c, bool apart,
                                   materialstate::MATERIAL_TYPE front = FRONT, materialstate::MATERIAL_TYPE back = BACK)
    {
        render.drawSidesApart = apart;
        matrix4<float> projection, view, tilt, spin;
        projection.setPerspectiveLHDeg(45.0f, float(width) / float(height), 0.5f, 10.0f);
        tilt.setRotateDeg(c.tilt, 1.0f, 0.0f, 0.0f);
        spin.setRotateDeg(27.0f, 0.0f, 0.0f, 1.0f);
        view = spin * tilt * matrix4<float>().setTranslate(0.0f, 0.0f, 3.2f);
        render.setCameraState(projection, view);
        render.setTransformState(matrix4<float>().setIdentity());
        render.setLightingState(lightingstate(true, true));
        lightstate light(0, lightstate::LT_DIRECTIONAL, true, color(40, 40, 40, 255), color(230, 220, 210, 255),
                         color(255, 255, 255, 255), point3<float>(0.3f, -0.5f, -0.8f), point3<float>(0, 0, 0), 0.0f,
                         180.0f, 1.0f, 0.0f, 0.0f, matrix4<float>().setIdentity(), matrix4<float>().setIdentity(),
                         false);
        render.setLightState(light);
        render.setZbufferState(zbufferstate(true, zbufferstate::DF_LESS, true, true));
        n.shading.setValue(static_cast<unsigned long>(c.shading));
        n.material.setFrontAndBackMaterialType(front, back);
        n.colorMaterial.set(c.vertexColours ? colorMaterialstate::CM_AMBIENT : colorMaterialstate::CM_OFF,
                            colorMaterialstate::FM_FRONT_AND_BACK);
        setRenderFlag(n, meshInterface::RENDER_VERTEX_COLORS, c.vertexColours);
        n.blendState.set(c.blended, blendstate::SB_SRC_ALPHA, blendstate::DB_ONE_MINUS_SRC_ALPHA);
        clearWindow(color(20, 20, 30, 255));
        const GLuint program = c.shaded ? flatColourProgram() : 0;
        EXPECT_EQ(program != 0, c.shaded);
        glUseProgram(program);
        n.render(&ctx);
        glUseProgram(0);
        glDeleteProgram(program);
        return frame();
    }
    static void setRenderFlag(editMeshNode& n, int bit, bool on)
    {
        auto bits = n.renderFlags.cV();
        bits.setFlag(bit, on);
        n.renderFlags.setValue(bits);
    }

    RIR::RENDERING::renderingContext ctx{&render, nullptr};
};

} // namespace

TEST(editMeshSidesGL, frontAndBackPassesDrawTheOnePassPicture)
{
    sidesWindow gl;
    ASSERT_TRUE(gl.ready);
    const std::vector<sidesCase> cases = {
        {"smooth", meshInterface::SMOOTH_SHADING, false, 60.0f, false},
        {"flat", meshInterface::FLAT_SHADING, false, 75.0f, false},
        {"smoothVertexColours", meshInterface::SMOOTH_SHADING, true, 65.0f, false},
        {"flatVertexColours", meshInterface::FLAT_SHADING, true, 70.0f, false},
        {"blendedKeepsOnePass", meshInterface::SMOOTH_SHADING, false, 60.0f, true},
        {"shaderKeepsOnePass", meshInterface::SMOOTH_SHADING, false, 60.0f, false, true},
    };
    for (const sidesCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        editMeshNode n(&gl.render);
        bowl(n);
        const std::vector<std::uint8_t> onePass = gl.draw(n, c, false);
        gl.render.passes = 0;
        const std::vector<std::uint8_t> apart = gl.draw(n, c, true);
        const bool keepsOnePass = c.blended || c.shaded;
        EXPECT_EQ(gl.render.passes, keepsOnePass ? 0 : 1) << "the front and back passes where the states allow them";
        EXPECT_FALSE(roveze_test::writePngArtefact("editMeshSides_" + c.name, gl.width, gl.height, apart).empty());
        // Every pixel that differs is one where the front and the back faces lie at the same depth.
        const std::vector<GLuint> frontDepth = gl.depthOfSide(n, c, true), backDepth = gl.depthOfSide(n, c, false);
        int differing = 0, ties = 0;
        for (std::size_t p = 0; p < frontDepth.size(); ++p)
            if (apart[4 * p] != onePass[4 * p] || apart[4 * p + 1] != onePass[4 * p + 1] ||
                apart[4 * p + 2] != onePass[4 * p + 2])
            {
                ++differing;
                ties += frontDepth[p] == backDepth[p] && frontDepth[p] != 0xFFFFFFFFu ? 1 : 0;
            }
        EXPECT_EQ(differing, ties);
        EXPECT_LE(differing, 3);
        // Both sides show: each side's material changes the picture (not the shader's, which ignores them).
        if (!c.shaded)
        {
            EXPECT_GT(roveze_test::differingPixels(apart, gl.draw(n, c, true, BACK, BACK)), 200) << "the outside shows";
            EXPECT_GT(roveze_test::differingPixels(apart, gl.draw(n, c, true, FRONT, FRONT)), 200) << "the inside shows";
        }
        EXPECT_TRUE(n.discard());
        gl.render.emptyDiscardList();
    }
}
