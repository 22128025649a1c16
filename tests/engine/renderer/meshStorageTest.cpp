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
    };
}

// The smallest files the file loaders accept.
const char* const asciiStl = "solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n"
                             "vertex 0 1 0\nendloop\nendfacet\nendsolid s\n";
const char* const asciiPly = "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                             "property float z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n"
                             "0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n";
const std::string main3ds("\x4d\x4d\x06\x00\x00\x00", 6);

// The file loaders over files in folder: name, content, loader.
std::vector<loader> fileLoaders(const roveze_test::tempFolder& folder)
{
    const std::string stl = folder.file("a.stl"), ply = folder.file("a.ply"), tds = folder.file("a.3ds");
    roveze_test::writeBytes(stl, asciiStl);
    roveze_test::writeBytes(ply, asciiPly);
    roveze_test::writeBytes(tds, main3ds);
    return {
        {"loadStlFromFile", [stl](meshStorage& s, const std::string& id) { return s.loadStlFromFile(stl, id, 0); }},
        {"loadPlyFromFile", [ply](meshStorage& s, const std::string& id) { return s.loadPlyFromFile(ply, id, 0); }},
        {"load3DSFromFile", [tds](meshStorage& s, const std::string& id) { return s.load3DSFromFile(tds, id); }},
    };
}

std::vector<loader> everyLoader(const roveze_test::tempFolder& folder)
{
    std::vector<loader> all = builders();
    for (const loader& l : fileLoaders(folder))
        all.push_back(l);
    return all;
}

TEST(meshStorage, everyLoaderRefusesAnEmptyOrHeldIdAndKeepsTheFirstMesh)
{
    roveze_test::recordingRenderer render;
    roveze_test::tempFolder folder;
    for (const loader& l : everyLoader(folder))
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
    roveze_test::tempFolder folder;
    for (const loader& l : everyLoader(folder))
        ASSERT_TRUE(l.load(meshes, l.name)) << l.name;
    EXPECT_EQ(meshes.getMesh("loadBox3")->getVertexData().getPos3fSize(), 8u);
    EXPECT_EQ(meshes.getMesh("loadQuad")->getVertexData().getPos3fSize(), 4u);
    EXPECT_TRUE(meshes.getMesh("loadQuad")->getVertexDeclaration().getMaskComponent() & position);
    for (const char* empty : {"loadStlFromFile", "loadPlyFromFile", "load3DSFromFile"})
        EXPECT_EQ(meshes.getMesh(empty)->getVertexData().getPos3fSize(), 0u) << empty;
}

// A missing file, an empty one, and one of another format: nothing is registered and a mesh already
// held under another id stays.
TEST(meshStorage, theFileLoadersRefuseAMissingOrUnreadableFile)
{
    roveze_test::recordingRenderer render;
    roveze_test::tempFolder folder;
    ASSERT_TRUE(roveze_test::writeBytes(folder.file("empty"), ""));
    ASSERT_TRUE(roveze_test::writeBytes(folder.file("text"), "neither a mesh nor a chunk\n"));
    struct source
    {
        const char* name;
        std::string path;
    };
    const source sources[] = {{"missing", folder.file("missing")}, {"empty", folder.file("empty")},
                              {"text", folder.file("text")}};
    struct fileLoader
    {
        const char* name;
        std::function<bool(meshStorage&, const std::string&)> load;
    };
    const fileLoader loaders[] = {
        {"stl", [](meshStorage& s, const std::string& path) { return s.loadStlFromFile(path, "M", 0); }},
        {"ply", [](meshStorage& s, const std::string& path) { return s.loadPlyFromFile(path, "M", 0); }},
        {"3ds", [](meshStorage& s, const std::string& path) { return s.load3DSFromFile(path, "M"); }},
    };
    for (const fileLoader& l : loaders)
        for (const source& from : sources)
        {
            SCOPED_TRACE(std::string(l.name) + " " + from.name);
            meshStorage meshes(&render);
            ASSERT_TRUE(meshes.loadBox3(position, "held", point3<float>(0, 0, 0), point3<float>(1, 1, 1), color()));
            const auto held = meshes.getMesh("held");
            EXPECT_FALSE(l.load(meshes, from.path));
            EXPECT_FALSE(meshes.getMesh("M"));
            EXPECT_EQ(meshes.getEntryCount(), 1);
            EXPECT_EQ(meshes.getMesh("held").get(), held.get());
        }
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
