#include "engine/renderer/geometryStates.h"
#include "engine/renderer/lightingStates.h"
#include "engine/renderer/pixelStates.h"
#include "engine/renderer/viewportStates.h"
#include "rendererTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace RIR::RENDERING::RENDERSTATE;
using RIR::CORE::color;
using RIR::MATH::matrix4;
using RIR::MATH::point3;
using roveze_test::isColor;

namespace
{

struct enumRow
{
    long long value;
    long long expected;
};

void expectValues(const std::vector<enumRow>& rows)
{
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].value, rows[i].expected) << "row " << i;
}

} // namespace

TEST(renderStates, enumerationValues)
{
    expectValues({
        {renderstate::RS_ALPHA, 0},
        {renderstate::RS_BLEND, 1},
        {renderstate::RS_CULL, 2},
        {renderstate::RS_LIGHTING, 3},
        {renderstate::RS_FOG, 4},
        {renderstate::RS_LIGHT, 10},
        {renderstate::RS_COLOR_MATERIAL, 34},
        {renderstate::RS_MATERIAL, 35},
        {renderstate::RS_POINT_SIZE, 36},
        {renderstate::RS_TEXTURE, 40},
        {renderstate::RS_COLOR_BUFFER, 73},
        {renderstate::RS_ZBUFFER, 74},
        {renderstate::RS_VIEWPORT, 75},
        {renderstate::RS_SCISSOR, 76},
        {renderstate::RS_WIREFRAME, 77},
        {renderstate::RS_RENDER_TARGET, 79},
        {renderstate::RS_CLIP_PLANE, 180},
    });
    expectValues({
        {alphastate::AF_NEVER, 0},
        {alphastate::AF_LESS, 1},
        {alphastate::AF_EQUAL, 2},
        {alphastate::AF_LEQUAL, 3},
        {alphastate::AF_GREATER, 4},
        {alphastate::AF_NOTEQUAL, 5},
        {alphastate::AF_GEQUAL, 6},
        {alphastate::AF_ALWAYS, 7},
    });
    expectValues({
        {zbufferstate::DF_NEVER, 0},
        {zbufferstate::DF_LESS, 1},
        {zbufferstate::DF_LEQUAL, 2},
        {zbufferstate::DF_EQUAL, 3},
        {zbufferstate::DF_GREATER, 4},
        {zbufferstate::DF_NOTEQUAL, 5},
        {zbufferstate::DF_GEQUAL, 6},
        {zbufferstate::DF_ALWAYS, 7},
    });
    expectValues({
        {blendstate::SB_ZERO, 0},
        {blendstate::SB_ONE, 1},
        {blendstate::SB_DST_COLOR, 2},
        {blendstate::SB_ONE_MINUS_DST_COLOR, 3},
        {blendstate::SB_SRC_ALPHA, 4},
        {blendstate::SB_ONE_MINUS_SRC_ALPHA, 5},
        {blendstate::SB_DST_ALPHA, 6},
        {blendstate::SB_ONE_MINUS_DST_ALPHA, 7},
        {blendstate::SB_SRC_ALPHA_SATURATE, 8},
        {blendstate::DB_ZERO, 0},
        {blendstate::DB_ONE, 1},
        {blendstate::DB_SRC_COLOR, 2},
        {blendstate::DB_ONE_MINUS_SRC_COLOR, 3},
        {blendstate::DB_SRC_ALPHA, 4},
        {blendstate::DB_ONE_MINUS_SRC_ALPHA, 5},
        {blendstate::DB_DST_ALPHA, 6},
        {blendstate::DB_ONE_MINUS_DST_ALPHA, 7},
    });
    expectValues({
        {cullstate::FF_CCW, 0},
        {cullstate::FF_CW, 1},
        {clipPlanestate::CP_PLANE0, 0},
        {clipPlanestate::CP_PLANE5, 5},
        {lightstate::LT_DIRECTIONAL, 0},
        {lightstate::LT_SPOT, 1},
        {colorMaterialstate::CM_EMISSIVE, 0},
        {colorMaterialstate::CM_AMBIENT, 1},
        {colorMaterialstate::CM_DIFFUSE, 2},
        {colorMaterialstate::CM_SPECULAR, 3},
        {colorMaterialstate::CM_AMBIENT_AND_DIFFUSE, 4},
        {colorMaterialstate::CM_OFF, 5},
        {colorMaterialstate::FM_FRONT, 0},
        {colorMaterialstate::FM_BACK, 1},
        {colorMaterialstate::FM_FRONT_AND_BACK, 2},
        {wireframestate::FILL_FACES, 0},
        {wireframestate::FILL_LINES, 1},
        {wireframestate::FILL_POINTS, 2},
        {fogState::FOG_LINEAR, 0},
        {fogState::FOG_EXP, 1},
        {fogState::FOG_EXP2, 2},
        {fogState::FOG_FASTEST, 0},
        {fogState::FOG_NICEST, 1},
        {viewportstate::VIEWPORT_AS_DEFINED, 0},
        {materialstate::MT_EMERALD, 0},
        {materialstate::MT_SILVER, 11},
        {materialstate::MT_BLACK_PLASTIC, 12},
        {materialstate::MT_YELLOW_RUBBER, 23},
    });
}

TEST(renderStates, stackSlotOfEachState)
{
    lightstate light;
    light.lightIndex = 7;
    clipPlanestate plane;
    plane.plane = clipPlanestate::CP_PLANE3;
    expectValues({
        {alphastate().renderStateId(), 0},
        {blendstate().renderStateId(), 1},
        {cullstate().renderStateId(), 2},
        {lightingstate().renderStateId(), 3},
        {fogState().renderStateId(), 4},
        {lightstate().renderStateId(), 10},
        {light.renderStateId(), 17},
        {colorMaterialstate().renderStateId(), 34},
        {materialstate().renderStateId(), 35},
        {pointSizestate().renderStateId(), 36},
        {colorbufferstate().renderStateId(), 73},
        {zbufferstate().renderStateId(), 74},
        {viewportstate().renderStateId(), 75},
        {scissorstate().renderStateId(), 76},
        {wireframestate().renderStateId(), 77},
        {clipPlanestate().renderStateId(), 180},
        {plane.renderStateId(), 183},
    });
}

TEST(renderStates, defaultsOfThePixelAndGeometryStates)
{
    const alphastate alpha;
    EXPECT_FALSE(alpha.enable);
    EXPECT_EQ(alpha.func, alphastate::AF_ALWAYS);
    EXPECT_EQ(alpha.ref, 0.0f);
    const blendstate blend;
    EXPECT_FALSE(blend.enable);
    EXPECT_EQ(blend.src, blendstate::SB_SRC_ALPHA);
    EXPECT_EQ(blend.dst, blendstate::DB_ONE_MINUS_SRC_ALPHA);
    const zbufferstate z;
    EXPECT_TRUE(z.enable.cV());
    EXPECT_EQ(z.func, zbufferstate::DF_LEQUAL);
    EXPECT_TRUE(z.writeEnable.cV());
    EXPECT_FALSE(z.clearOnApply.cV());
    EXPECT_EQ(z.depthNear.cV(), 0.0f);
    EXPECT_EQ(z.depthFar.cV(), 1.0f);
    EXPECT_TRUE(colorbufferstate().colorWrite.cV());
    EXPECT_FALSE(colorbufferstate(false).colorWrite.cV());
    const cullstate cull;
    EXPECT_FALSE(cull.enable.cV());
    EXPECT_EQ(cull.frontFace, cullstate::FF_CCW);
    EXPECT_EQ(wireframestate().mode, wireframestate::FILL_FACES);
    EXPECT_EQ(pointSizestate().size.cV(), 1.0f);
    const clipPlanestate clip;
    EXPECT_FALSE(clip.enable.cV());
    EXPECT_EQ(clip.plane, clipPlanestate::CP_PLANE0);
    for (const auto* f : {&clip.a, &clip.b, &clip.c, &clip.d})
        EXPECT_EQ(f->cV(), 0.0f);
}

TEST(renderStates, defaultsOfTheShadingStates)
{
    const lightingstate lighting;
    EXPECT_TRUE(lighting.enable.cV());
    EXPECT_FALSE(lighting.twoSided.cV());

    const lightstate l;
    EXPECT_EQ(l.lightIndex, 0u);
    EXPECT_EQ(l.lightType, lightstate::LT_DIRECTIONAL);
    EXPECT_FALSE(l.enable);
    EXPECT_TRUE(isColor(l.ambient, 150, 150, 150, 255));
    EXPECT_TRUE(isColor(l.diffuse, 200, 200, 200, 255));
    EXPECT_TRUE(isColor(l.specular, 0, 0, 0, 255));
    EXPECT_EQ(l.direction, point3<float>(0, 0, 1));
    EXPECT_EQ(l.position, point3<float>(0, 1, 0));
    EXPECT_EQ(l.spotExponent, 0.0f);
    EXPECT_EQ(l.spotCutoff, 180.0f);
    EXPECT_EQ(l.constantAttenuation, 1.0f);
    EXPECT_EQ(l.linearAttenuation, 0.0f);
    EXPECT_EQ(l.quadraticAttenuation, 0.0f);
    EXPECT_EQ(l.positionMatrix.cV(), matrix4<float>::IDENTITY());
    EXPECT_FALSE(l.placementFlag.cV());
    EXPECT_EQ(l.directionMatrix.cV(), matrix4<float>::IDENTITY());
    EXPECT_EQ(l.getCameraSpaceDirection(), point3<float>(0, 0, 1));
    EXPECT_EQ(l.getCameraSpacePosition(), point3<float>(0, 0, 0));

    const colorMaterialstate cm;
    EXPECT_EQ(cm.mode, colorMaterialstate::CM_AMBIENT_AND_DIFFUSE);
    EXPECT_EQ(cm.face, colorMaterialstate::FM_FRONT_AND_BACK);

    const materialstate m;
    for (const auto* face : {&m.frontEmissive, &m.backEmissive})
        EXPECT_TRUE(isColor(face->cV(), 10, 10, 10, 10));
    for (const auto* face : {&m.frontAmbient, &m.backAmbient})
        EXPECT_TRUE(isColor(face->cV(), 50, 50, 50, 50));
    for (const auto* face : {&m.frontDiffuse, &m.backDiffuse})
        EXPECT_TRUE(isColor(face->cV(), 150, 150, 150, 255));
    for (const auto* face : {&m.frontSpecular, &m.backSpecular})
        EXPECT_TRUE(isColor(face->cV(), 255, 255, 255, 255));
    EXPECT_EQ(m.frontShininess.cV(), 0.0f);
    EXPECT_EQ(m.backShininess.cV(), 0.0f);

    const fogState fog;
    EXPECT_FALSE(fog.enable.cV());
    EXPECT_EQ(fog.fogType, fogState::FOG_FASTEST);
    EXPECT_EQ(fog.mode, fogState::FOG_LINEAR);
    EXPECT_TRUE(isColor(fog.fogColor, 100, 100, 100, 255));
    EXPECT_EQ(fog.start.cV(), 0.0f);
    EXPECT_EQ(fog.end.cV(), 1.0f);
    EXPECT_EQ(fog.density.cV(), 0.35f);
}

TEST(renderStates, setAndCloneOfThePlainStates)
{
    alphastate alpha, alphaCopy;
    alpha.set(true, alphastate::AF_GEQUAL, 0.25f);
    alpha.clone(alphaCopy);
    for (const alphastate* s : {&alpha, &alphaCopy})
    {
        EXPECT_TRUE(s->enable);
        EXPECT_EQ(s->func, alphastate::AF_GEQUAL);
        EXPECT_EQ(s->ref, 0.25f);
    }
    blendstate blend, blendCopy;
    blend.set(true, blendstate::SB_SRC_ALPHA_SATURATE, blendstate::DB_ONE);
    blend.clone(blendCopy);
    for (const blendstate* s : {&blend, &blendCopy})
    {
        EXPECT_TRUE(s->enable);
        EXPECT_EQ(s->src, blendstate::SB_SRC_ALPHA_SATURATE);
        EXPECT_EQ(s->dst, blendstate::DB_ONE);
    }
    colorMaterialstate cm, cmCopy;
    cm.set(colorMaterialstate::CM_OFF, colorMaterialstate::FM_BACK);
    cm.clone(cmCopy);
    EXPECT_EQ(cmCopy.mode, colorMaterialstate::CM_OFF);
    EXPECT_EQ(cmCopy.face, colorMaterialstate::FM_BACK);
    wireframestate w, wCopy;
    w.set(wireframestate::FILL_POINTS);
    w.clone(wCopy);
    EXPECT_EQ(wCopy.mode, wireframestate::FILL_POINTS);
}

TEST(renderStates, setAndCloneNotifyEveryProperty)
{
    roveze_test::notificationCounter counter;

    cullstate cull, cullCopy;
    const int& cullSet = counter.watch(cull.enable);
    const int& cullCloned = counter.watch(cullCopy.enable);
    cull.set(true, cullstate::FF_CW);
    cull.clone(cullCopy);
    EXPECT_EQ(cullSet, 1);
    EXPECT_EQ(cullCloned, 1);
    EXPECT_TRUE(cullCopy.enable.cV());
    EXPECT_EQ(cullCopy.frontFace, cullstate::FF_CW);

    lightingstate lighting, lightingCopy;
    const int& twoSidedCloned = counter.watch(lightingCopy.twoSided);
    lighting.set(false, true);
    lighting.clone(lightingCopy);
    EXPECT_FALSE(lightingCopy.enable.cV());
    EXPECT_TRUE(lightingCopy.twoSided.cV());
    EXPECT_EQ(twoSidedCloned, 1);

    pointSizestate point, pointCopy;
    const int& sizeCloned = counter.watch(pointCopy.size);
    point.set(4.5f);
    point.clone(pointCopy);
    EXPECT_EQ(pointCopy.size.cV(), 4.5f);
    EXPECT_EQ(sizeCloned, 1);

    colorbufferstate colorBuffer, colorBufferCopy;
    const int& writeCloned = counter.watch(colorBufferCopy.colorWrite);
    colorBuffer.set(false);
    colorBuffer.clone(colorBufferCopy);
    EXPECT_FALSE(colorBufferCopy.colorWrite.cV());
    EXPECT_EQ(writeCloned, 1);

    clipPlanestate clip, clipCopy;
    const int& dSet = counter.watch(clip.d);
    const int& dCloned = counter.watch(clipCopy.d);
    clip.set(true, clipPlanestate::CP_PLANE5, 1.0f, -2.0f, 3.0f, -4.0f);
    clip.clone(clipCopy);
    EXPECT_EQ(dSet, 1);
    EXPECT_EQ(dCloned, 1);
    EXPECT_TRUE(clipCopy.enable.cV());
    EXPECT_EQ(clipCopy.plane, clipPlanestate::CP_PLANE5);
    EXPECT_EQ(clipCopy.a.cV(), 1.0f);
    EXPECT_EQ(clipCopy.b.cV(), -2.0f);
    EXPECT_EQ(clipCopy.c.cV(), 3.0f);
    EXPECT_EQ(clipCopy.d.cV(), -4.0f);
}

TEST(renderStates, depthBufferSetKeepsTheRangeAndCloneCopiesIt)
{
    zbufferstate z;
    z.depthNear.setValue(0.25f);
    z.depthFar.setValue(0.75f);
    roveze_test::notificationCounter counter;
    const int& nearSet = counter.watch(z.depthNear);
    z.set(false, zbufferstate::DF_GREATER, false, true);
    EXPECT_FALSE(z.enable.cV());
    EXPECT_EQ(z.func, zbufferstate::DF_GREATER);
    EXPECT_FALSE(z.writeEnable.cV());
    EXPECT_TRUE(z.clearOnApply.cV());
    EXPECT_EQ(z.depthNear.cV(), 0.25f);
    EXPECT_EQ(z.depthFar.cV(), 0.75f);
    EXPECT_EQ(nearSet, 0);

    zbufferstate copy;
    const int& farCloned = counter.watch(copy.depthFar);
    z.clone(copy);
    EXPECT_FALSE(copy.enable.cV());
    EXPECT_EQ(copy.func, zbufferstate::DF_GREATER);
    EXPECT_FALSE(copy.writeEnable.cV());
    EXPECT_TRUE(copy.clearOnApply.cV());
    EXPECT_EQ(copy.depthNear.cV(), 0.25f);
    EXPECT_EQ(copy.depthFar.cV(), 0.75f);
    EXPECT_EQ(farCloned, 1);
}

TEST(renderStates, lightSetAndCloneCarryEveryParameterAndTheCameraSpaceVectors)
{
    lightstate l;
    l.set(3, lightstate::LT_SPOT, true, color(1, 2, 3, 4), color(5, 6, 7, 8), color(9, 10, 11, 12),
          point3<float>(0, -1, 0), point3<float>(1, 2, 3), 8.0f, 30.0f, 0.5f, 0.25f, 0.125f,
          roveze_test::sampleMatrix(1), roveze_test::sampleMatrix(2), true);
    l.setCameraSpaceDirection(point3<float>(0, 0, -1));
    l.setCameraSpacePosition(point3<float>(4, 5, 6));

    lightstate copy;
    roveze_test::notificationCounter counter;
    const int& positionCloned = counter.watch(copy.positionMatrix);
    const int& flagCloned = counter.watch(copy.placementFlag);
    const int& directionCloned = counter.watch(copy.directionMatrix);
    l.clone(copy);
    for (const lightstate* s : {&l, &copy})
    {
        EXPECT_EQ(s->lightIndex, 3u);
        EXPECT_EQ(s->lightType, lightstate::LT_SPOT);
        EXPECT_TRUE(s->enable);
        EXPECT_TRUE(isColor(s->ambient, 1, 2, 3, 4));
        EXPECT_TRUE(isColor(s->diffuse, 5, 6, 7, 8));
        EXPECT_TRUE(isColor(s->specular, 9, 10, 11, 12));
        EXPECT_EQ(s->direction, point3<float>(0, -1, 0));
        EXPECT_EQ(s->position, point3<float>(1, 2, 3));
        EXPECT_EQ(s->spotExponent, 8.0f);
        EXPECT_EQ(s->spotCutoff, 30.0f);
        EXPECT_EQ(s->constantAttenuation, 0.5f);
        EXPECT_EQ(s->linearAttenuation, 0.25f);
        EXPECT_EQ(s->quadraticAttenuation, 0.125f);
        EXPECT_EQ(s->positionMatrix.cV(), roveze_test::sampleMatrix(1));
        EXPECT_EQ(s->directionMatrix.cV(), roveze_test::sampleMatrix(2));
        EXPECT_TRUE(s->placementFlag.cV());
        EXPECT_EQ(s->getCameraSpaceDirection(), point3<float>(0, 0, -1));
        EXPECT_EQ(s->getCameraSpacePosition(), point3<float>(4, 5, 6));
    }
    EXPECT_EQ(positionCloned, 1);
    EXPECT_EQ(flagCloned, 1);
    EXPECT_EQ(directionCloned, 1);
}

TEST(renderStates, materialSetAndClone)
{
    materialstate m;
    m.set(color(1, 1, 1, 1), color(2, 2, 2, 2), color(3, 3, 3, 3), color(4, 4, 4, 4), 5.0f, color(6, 6, 6, 6),
          color(7, 7, 7, 7), color(8, 8, 8, 8), color(9, 9, 9, 9), 10.0f);
    materialstate copy;
    roveze_test::notificationCounter counter;
    std::vector<const int*> counts;
    for (RIR::SYSTEM::fieldBase* f : std::initializer_list<RIR::SYSTEM::fieldBase*>{
             &copy.frontEmissive, &copy.frontAmbient, &copy.frontDiffuse, &copy.frontSpecular,
             &copy.frontShininess, &copy.backEmissive, &copy.backAmbient, &copy.backDiffuse,
             &copy.backSpecular, &copy.backShininess})
        counts.push_back(&counter.watch(*f));
    m.clone(copy);
    for (const materialstate* s : {&m, &copy})
    {
        EXPECT_TRUE(isColor(s->frontEmissive.cV(), 1, 1, 1, 1));
        EXPECT_TRUE(isColor(s->frontAmbient.cV(), 2, 2, 2, 2));
        EXPECT_TRUE(isColor(s->frontDiffuse.cV(), 3, 3, 3, 3));
        EXPECT_TRUE(isColor(s->frontSpecular.cV(), 4, 4, 4, 4));
        EXPECT_EQ(s->frontShininess.cV(), 5.0f);
        EXPECT_TRUE(isColor(s->backEmissive.cV(), 6, 6, 6, 6));
        EXPECT_TRUE(isColor(s->backAmbient.cV(), 7, 7, 7, 7));
        EXPECT_TRUE(isColor(s->backDiffuse.cV(), 8, 8, 8, 8));
        EXPECT_TRUE(isColor(s->backSpecular.cV(), 9, 9, 9, 9));
        EXPECT_EQ(s->backShininess.cV(), 10.0f);
    }
    for (size_t i = 0; i < counts.size(); ++i)
        EXPECT_EQ(*counts[i], 1) << "member " << i;
}

TEST(renderStates, cloneIntoLinkedTargetWritesTheTargetsOwnValues)
{
    RIR::SYSTEM::field<color> masterDiffuse(color(7, 7, 7, 7));
    RIR::SYSTEM::field<float> masterShininess(99.0f);
    materialstate source, target;
    source.frontDiffuse.setValue(color(1, 2, 3, 4));
    source.frontShininess.setValue(12.0f);
    target.frontDiffuse.connect(&masterDiffuse, true);
    target.frontShininess.connect(&masterShininess, true);
    source.clone(target);
    EXPECT_TRUE(isColor(target.frontDiffuse.V(), 1, 2, 3, 4));
    EXPECT_TRUE(isColor(target.frontDiffuse.cV(), 7, 7, 7, 7));
    EXPECT_EQ(target.frontShininess.V(), 12.0f);
    EXPECT_EQ(target.frontShininess.cV(), 99.0f);
    EXPECT_TRUE(isColor(masterDiffuse.cV(), 7, 7, 7, 7));

    // A source linked by value hands on its effective value.
    RIR::SYSTEM::field<float> masterSize(6.0f);
    pointSizestate linkedSource, plainTarget;
    linkedSource.size.connect(&masterSize, true);
    linkedSource.clone(plainTarget);
    EXPECT_EQ(plainTarget.size.cV(), 6.0f);
}

TEST(renderStates, cloneLeavesTheTargetsNodeAlone)
{
    RIR::SG::node parent;
    alphastate source, target;
    target.setId("alpha");
    target.connect(&parent, false);
    source.set(true, alphastate::AF_LESS, 0.5f);
    source.clone(target);
    EXPECT_EQ(target.getId(), "alpha");
    EXPECT_TRUE(target.isConnectTo(&parent));
    EXPECT_TRUE(target.enable);
}

TEST(renderStates, fogSetTakesTheCurrentValuesOfThePropertiesPassed)
{
    fogState fog;
    roveze_test::notificationCounter counter;
    const int& enableSet = counter.watch(fog.enable);
    const int& densitySet = counter.watch(fog.density);
    RIR::SYSTEM::field<float> master(0.8f);
    RIR::SYSTEM::field<float> linkedDensity(0.1f, &master, true);
    fog.set(true, fogState::FOG_NICEST, fogState::FOG_EXP2, color(1, 2, 3, 4), linkedDensity, 5.0f, 50.0f);
    EXPECT_TRUE(fog.enable.cV());
    EXPECT_EQ(fog.fogType, fogState::FOG_NICEST);
    EXPECT_EQ(fog.mode, fogState::FOG_EXP2);
    EXPECT_TRUE(isColor(fog.fogColor, 1, 2, 3, 4));
    EXPECT_EQ(fog.density.cV(), 0.8f);
    EXPECT_EQ(fog.start.cV(), 5.0f);
    EXPECT_EQ(fog.end.cV(), 50.0f);
    EXPECT_EQ(enableSet, 1);
    EXPECT_EQ(densitySet, 1);
    // The argument was a copy: the state is not linked to the master.
    master.setValue(0.9f);
    EXPECT_EQ(fog.density.cV(), 0.8f);

    fogState copy;
    const int& endCloned = counter.watch(copy.end);
    fog.clone(copy);
    EXPECT_TRUE(copy.enable.cV());
    EXPECT_EQ(copy.fogType, fogState::FOG_NICEST);
    EXPECT_EQ(copy.mode, fogState::FOG_EXP2);
    EXPECT_TRUE(isColor(copy.fogColor, 1, 2, 3, 4));
    EXPECT_EQ(copy.density.cV(), 0.8f);
    EXPECT_EQ(copy.start.cV(), 5.0f);
    EXPECT_EQ(copy.end.cV(), 50.0f);
    EXPECT_EQ(endCloned, 1);
}
