#include "engine/renderer/lightingStates.h"
#include "rendererTestSupport.h"

#include <gtest/gtest.h>

using RIR::CORE::color;
using RIR::RENDERING::RENDERSTATE::materialstate;

namespace
{

struct presetRow
{
    int type;
    int ambient[3];
    int diffuse[3];
    int specular[3];
    float shininess;
};

// Each channel is trunc(constant * 255); alpha is always 255.
const presetRow presets[] = {
    {0, {5, 44, 5}, {19, 156, 19}, {161, 185, 161}, 76.8f},
    {1, {34, 56, 40}, {137, 226, 160}, {80, 80, 80}, 12.8f},
    {2, {13, 12, 16}, {46, 43, 57}, {84, 83, 88}, 38.4f},
    {3, {63, 52, 52}, {255, 211, 211}, {75, 75, 75}, 11.264f},
    {4, {44, 2, 2}, {156, 10, 10}, {185, 159, 159}, 76.8f},
    {5, {25, 47, 44}, {100, 189, 176}, {75, 78, 78}, 12.8f},
    {6, {84, 56, 7}, {198, 144, 28}, {253, 239, 205}, 27.897436f},
    {7, {54, 32, 13}, {182, 109, 46}, {100, 69, 42}, 25.6f},
    {8, {63, 63, 63}, {102, 102, 102}, {197, 197, 197}, 76.8f},
    {9, {48, 18, 5}, {179, 68, 21}, {65, 35, 21}, 12.8f},
    {10, {63, 50, 18}, {191, 154, 57}, {160, 141, 93}, 51.2f},
    {11, {49, 49, 49}, {129, 129, 129}, {129, 129, 129}, 51.2f},
    {12, {0, 0, 0}, {2, 2, 2}, {127, 127, 127}, 32.0f},
    {13, {0, 25, 15}, {0, 130, 130}, {128, 128, 128}, 32.0f},
    {14, {0, 0, 0}, {25, 89, 25}, {114, 140, 114}, 32.0f},
    {15, {0, 0, 0}, {127, 0, 0}, {178, 153, 153}, 32.0f},
    {16, {0, 0, 0}, {140, 140, 140}, {178, 178, 178}, 32.0f},
    {17, {0, 0, 0}, {127, 127, 0}, {153, 153, 127}, 32.0f},
    {18, {5, 5, 5}, {2, 2, 2}, {102, 102, 102}, 10.0f},
    {19, {0, 12, 12}, {102, 127, 127}, {10, 178, 178}, 10.0f},
    {20, {0, 12, 0}, {102, 127, 102}, {10, 178, 10}, 10.0f},
    {21, {12, 0, 0}, {127, 102, 102}, {178, 10, 10}, 10.0f},
    {22, {12, 12, 12}, {127, 127, 127}, {178, 178, 178}, 10.0f},
    {23, {12, 12, 0}, {127, 127, 102}, {178, 178, 10}, 10.0f},
};

::testing::AssertionResult isOpaque(const color& c, const int (&rgb)[3])
{
    if (c.r == rgb[0] && c.g == rgb[1] && c.b == rgb[2] && c.a == 255)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a)
           << "), expected (" << rgb[0] << ", " << rgb[1] << ", " << rgb[2] << ", 255)";
}

bool isEmissiveOff(const color& c)
{
    return c == color(0, 0, 0, 0);
}

bool isDefaultFace(const RIR::SYSTEM::field<color>& emissive, const RIR::SYSTEM::field<color>& ambient,
                   const RIR::SYSTEM::field<color>& diffuse, const RIR::SYSTEM::field<color>& specular,
                   const RIR::SYSTEM::field<float>& shininess)
{
    return emissive.cV() == color(10, 10, 10, 10) && ambient.cV() == color(50, 50, 50, 50) &&
           diffuse.cV() == color(150, 150, 150, 255) && specular.cV() == color(255, 255, 255, 255) &&
           shininess.cV() == 0.0f;
}

} // namespace

TEST(materialPresets, everyPresetOnTheFrontLeavesTheBack)
{
    ASSERT_EQ(int(materialstate::MT_COUNT), 24);
    for (const presetRow& row : presets)
    {
        SCOPED_TRACE(row.type);
        materialstate m;
        m.setFrontMaterialType(materialstate::MATERIAL_TYPE(row.type));
        EXPECT_TRUE(isEmissiveOff(m.frontEmissive.cV()));
        EXPECT_TRUE(isOpaque(m.frontAmbient.cV(), row.ambient));
        EXPECT_TRUE(isOpaque(m.frontDiffuse.cV(), row.diffuse));
        EXPECT_TRUE(isOpaque(m.frontSpecular.cV(), row.specular));
        EXPECT_EQ(m.frontShininess.cV(), row.shininess);
        EXPECT_TRUE(
            isDefaultFace(m.backEmissive, m.backAmbient, m.backDiffuse, m.backSpecular, m.backShininess));
    }
}

TEST(materialPresets, backAndBothFaces)
{
    materialstate m;
    m.setBackMaterialType(materialstate::MT_GOLD);
    EXPECT_TRUE(
        isDefaultFace(m.frontEmissive, m.frontAmbient, m.frontDiffuse, m.frontSpecular, m.frontShininess));
    EXPECT_TRUE(isEmissiveOff(m.backEmissive.cV()));
    EXPECT_TRUE(isOpaque(m.backDiffuse.cV(), presets[10].diffuse));
    EXPECT_EQ(m.backShininess.cV(), 51.2f);

    materialstate both;
    both.setFrontAndBackMaterialType(materialstate::MT_EMERALD, materialstate::MT_RED_RUBBER);
    EXPECT_TRUE(isOpaque(both.frontSpecular.cV(), presets[0].specular));
    EXPECT_TRUE(isOpaque(both.backSpecular.cV(), presets[21].specular));
    EXPECT_EQ(both.frontShininess.cV(), 76.8f);
    EXPECT_EQ(both.backShininess.cV(), 10.0f);
}

TEST(materialPresets, eachMemberIsWrittenWithNotification)
{
    materialstate m;
    roveze_test::notificationCounter counter;
    const int& emissive = counter.watch(m.frontEmissive);
    const int& ambient = counter.watch(m.frontAmbient);
    const int& diffuse = counter.watch(m.frontDiffuse);
    const int& specular = counter.watch(m.frontSpecular);
    const int& shininess = counter.watch(m.frontShininess);
    const int& backDiffuse = counter.watch(m.backDiffuse);
    m.setFrontMaterialType(materialstate::MT_PEARL);
    EXPECT_EQ(emissive, 1);
    EXPECT_EQ(ambient, 1);
    EXPECT_EQ(diffuse, 1);
    EXPECT_EQ(specular, 1);
    EXPECT_EQ(shininess, 1);
    EXPECT_EQ(backDiffuse, 0);
}

TEST(materialPresets, aTypeOutsideThePresetsChangesNothing)
{
    for (int type : {-1, 24, 1000})
    {
        materialstate m;
        roveze_test::notificationCounter counter;
        const int& diffuse = counter.watch(m.frontDiffuse);
        m.setFrontMaterialType(materialstate::MATERIAL_TYPE(type));
        m.setBackMaterialType(materialstate::MATERIAL_TYPE(type));
        EXPECT_TRUE(
            isDefaultFace(m.frontEmissive, m.frontAmbient, m.frontDiffuse, m.frontSpecular, m.frontShininess))
            << type;
        EXPECT_TRUE(
            isDefaultFace(m.backEmissive, m.backAmbient, m.backDiffuse, m.backSpecular, m.backShininess))
            << type;
        EXPECT_EQ(diffuse, 0);
    }
}
