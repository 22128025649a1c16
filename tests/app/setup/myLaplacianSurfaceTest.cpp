#include "app/setup/myLaplacianSurface.h"

#include "common/frame/programFolder.h"
#include "engine/meshnode/editMeshNode.h"
#include "platform/dynamicLibrary.h"
#include "platform/fileSystem.h"
#include "tests/support/meshFixtures.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <string>

using RIR::MESH::EDITING::editMeshNode;
using RIR::THIRD_PARTY::ILE::myLaplacianSurface;

namespace
{

std::string executableFolder()
{
    const std::string exe = RIR::PLATFORM::executablePath();
    return exe.substr(0, exe.rfind('/') + 1);
}

// The program folder points elsewhere for one scope.
struct programFolderAt
{
    explicit programFolderAt(const std::string& folder) { setProgramFolder(folder); }
    ~programFolderAt() { setProgramFolder(""); }
};

} // namespace

TEST(myLaplacianSurface, loadsThePluginOfTheProgramFolderByItsPathAndReleasesItAll)
{
    const std::string library = executableFolder() + "ile.so";
    EXPECT_EQ(myLaplacianSurface::libraryPath(), library);
    editMeshNode node;
    roveze_test::box(node, 0.0f);
    myLaplacianSurface surface;
    EXPECT_FALSE(surface.isLoaded());
    EXPECT_EQ(surface.query(0), -1);
    ASSERT_TRUE(surface.load());
    EXPECT_TRUE(RIR::PLATFORM::isLibraryLoaded(library));
    EXPECT_TRUE(surface.setMesh(&node, true));
    EXPECT_EQ(surface.getMesh(), &node);
    EXPECT_GT(node.getEditMesh().en(), 0u);
    surface.handleVertices = {0};
    surface.fixedVertices = {7};
    ASSERT_TRUE(surface.run());
    EXPECT_EQ(surface.query(0), 6);
    surface.unload();
    EXPECT_FALSE(surface.isLoaded());
    EXPECT_FALSE(RIR::PLATFORM::isLibraryLoaded(library));
    EXPECT_TRUE(surface.handleVertices.empty());
    EXPECT_TRUE(surface.fixedVertices.empty());
    EXPECT_EQ(surface.getMesh(), nullptr);
    {
        myLaplacianSurface withMesh(&node, false);
        EXPECT_TRUE(withMesh.isLoaded());
        EXPECT_EQ(withMesh.getMesh(), &node);
    }
    EXPECT_FALSE(RIR::PLATFORM::isLibraryLoaded(library));
}

TEST(myLaplacianSurface, aMissingLibraryExportOrEngineLeavesNothingLoaded)
{
    struct refusal
    {
        const char* what;
        const char* standIn; // copied in as ile.so; none when null
    };
    const refusal cases[] = {
        {"no library", nullptr},
        {"a library without the export", "noExport.so"},
        {"an export that makes no engine", "nullExport.so"},
    };
    editMeshNode node;
    roveze_test::box(node, 0.0f);
    for (const refusal& c : cases)
    {
        roveze_test::tempFolder folder;
        if (c.standIn)
        {
            ASSERT_TRUE(roveze_test::writeBytes(folder.file("ile.so"),
                                                roveze_test::readBytes(executableFolder() + c.standIn)))
                << c.what;
        }
        programFolderAt program(folder.path() + "/");
        myLaplacianSurface surface;
        surface.handleVertices = {1, 2};
        EXPECT_FALSE(surface.load()) << c.what;
        EXPECT_FALSE(surface.isLoaded()) << c.what;
        EXPECT_FALSE(RIR::PLATFORM::isLibraryLoaded(folder.file("ile.so"))) << c.what;
        EXPECT_EQ(surface.handleVertices.size(), 2u) << c.what;
        EXPECT_FALSE(surface.run()) << c.what;
        EXPECT_EQ(surface.query(0), -1) << c.what;
        myLaplacianSurface withMesh(&node, false);
        EXPECT_FALSE(withMesh.isLoaded()) << c.what;
        EXPECT_EQ(withMesh.getMesh(), nullptr) << c.what;
    }
}
