#include "engine/renderer/meshStorage.h"
#include "engine/renderer/renderTargetStorage.h"
#include "engine/renderer/textureStorage.h"
#include "tests/support/recordingRenderer.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using RIR::CORE::color;
using RIR::CORE::meshStorage;
using RIR::MATH::point3;
using RIR::MATH::point4;

namespace
{

const int position = RIR::RENDERING::vertexDeclaration::VC_POS3F;

struct loader
{
    const char* name;
    std::function<bool(meshStorage&, const std::string&)> load;
};

std::vector<loader> builders()
{
    static const point4<float> corners[4] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {1, 1, 0, 1}, {0, 1, 0, 1}};
    return {
        {"loadQuad", [](meshStorage& s, const std::string& id) { return s.loadQuad(position, id, corners, nullptr); }},
        {"loadBox3",
         [](meshStorage& s, const std::string& id) {
             return s.loadBox3(position, id, point3<float>(0, 0, 0), point3<float>(1, 2, 3), color());
         }},
        {"loadNormalMappedBox3",
         [](meshStorage& s, const std::string& id) {
             return s.loadNormalMappedBox3(id, point3<float>(0, 0, 0), point3<float>(1, 1, 1));
         }},
        {"makeSkyPlane",
         [](meshStorage& s, const std::string& id) { return s.makeSkyPlane(position, id, 4, 1, 2, 1, 1, color()); }},
        {"makeSkyDome",
         [](meshStorage& s, const std::string& id) { return s.makeSkyDome(position, id, 10, 30, 30, 1, 1, color()); }},
        {"loadStlFromFile",
         [](meshStorage& s, const std::string& id) { return s.loadStlFromFile("/no/such/file.stl", id, 0); }},
        {"loadPlyFromFile",
         [](meshStorage& s, const std::string& id) { return s.loadPlyFromFile("/no/such/file.ply", id, 0); }},
        {"load3DSFromFile",
         [](meshStorage& s, const std::string& id) { return s.load3DSFromFile("/no/such/file.3ds", id); }},
    };
}

TEST(meshStorage, everyLoaderRefusesAnEmptyOrHeldIdAndKeepsTheFirstMesh)
{
    roveze_test::recordingRenderer render;
    for (const loader& l : builders())
    {
        SCOPED_TRACE(l.name);
        meshStorage meshes(&render);
        EXPECT_FALSE(l.load(meshes, ""));
        EXPECT_EQ(meshes.getEntryCount(), 0);
        ASSERT_TRUE(l.load(meshes, "M"));
        const auto first = meshes.getMesh("M");
        ASSERT_TRUE(first);
        EXPECT_FALSE(l.load(meshes, "M"));
        EXPECT_EQ(meshes.getEntryCount(), 1);
        EXPECT_EQ(meshes.getMesh("M").get(), first.get());
    }
}

TEST(meshStorage, theShapesAreBuiltAndTheFileLoadersRegisterEmptyMeshes)
{
    roveze_test::recordingRenderer render;
    meshStorage meshes(&render);
    for (const loader& l : builders())
        ASSERT_TRUE(l.load(meshes, l.name)) << l.name;
    EXPECT_EQ(meshes.getMesh("loadBox3")->getVertexData().getPos3fSize(), 8u);
    EXPECT_EQ(meshes.getMesh("loadQuad")->getVertexData().getPos3fSize(), 4u);
    EXPECT_TRUE(meshes.getMesh("loadQuad")->getVertexDeclaration().getMaskComponent() & position);
    for (const char* empty : {"loadStlFromFile", "loadPlyFromFile", "load3DSFromFile"})
        EXPECT_EQ(meshes.getMesh(empty)->getVertexData().getPos3fSize(), 0u) << empty;
}

TEST(meshStorage, theOwnFormatLoadersCheckTheirSource)
{
    roveze_test::recordingRenderer render;
    meshStorage meshes(&render);
    roveze_test::tempFolder folder;
    void* none = nullptr;
    EXPECT_FALSE(meshes.loadRIRMeshFromMemory(none, 10, "A"));
    char byte = 1;
    void* data = &byte;
    EXPECT_FALSE(meshes.loadRIRMeshFromMemory(data, 0, "A"));
    EXPECT_TRUE(meshes.loadRIRMeshFromMemory(data, 1, "A"));
    EXPECT_FALSE(meshes.loadRIRMeshFromFile(folder.file("missing.m"), "B"));
    ASSERT_TRUE(roveze_test::writeBytes(folder.file("empty.m"), ""));
    EXPECT_FALSE(meshes.loadRIRMeshFromFile(folder.file("empty.m"), "B"));
    ASSERT_TRUE(roveze_test::writeBytes(folder.file("some.m"), "bytes"));
    EXPECT_TRUE(meshes.loadRIRMeshFromFile(folder.file("some.m"), "B"));
    EXPECT_FALSE(meshes.loadRIRMeshFromZipFile(folder.file("missing.zip"), "entry", "C"));
    EXPECT_FALSE(meshes.loadRIRMeshFromMesh(*meshes.getMesh("A"), "D"));
    EXPECT_EQ(meshes.getEntryCount(), 2);
}

TEST(renderTargetStorage, aTargetMakesItsThirtyTwoBitTextureWhichOutlivesIt)
{
    roveze_test::recordingRenderer render;
    RIR::CORE::textureStorage textures(&render);
    RIR::CORE::renderTargetStorage targets(&textures);
    EXPECT_EQ(targets.getRender(), &render);
    EXPECT_FALSE(targets.addRenderTargetOnTexture("", 8, 8, "T", RIR::TEXTURE::FILTER_NEAREST, 1.0f));
    ASSERT_TRUE(targets.addRenderTargetOnTexture("R", 16, 8, "T", RIR::TEXTURE::FILTER_NEAREST, 1.0f));
    const auto texture = textures.getTexture("T");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getColorBits(), 32);
    EXPECT_EQ(texture->getWidth(), 16);
    EXPECT_EQ(texture->getHeight(), 8);
    EXPECT_TRUE(texture->isRenderTarget());
    // A held id, and a texture id already held, are refused.
    EXPECT_FALSE(targets.addRenderTargetOnTexture("R", 8, 8, "U", RIR::TEXTURE::FILTER_NEAREST, 1.0f));
    EXPECT_FALSE(targets.addRenderTargetOnTexture("S", 8, 8, "T", RIR::TEXTURE::FILTER_NEAREST, 1.0f));
    EXPECT_EQ(targets.getEntryCount(), 1);
    EXPECT_TRUE(targets.erase("R"));
    EXPECT_TRUE(textures.isValid("T"));
}

} // namespace
