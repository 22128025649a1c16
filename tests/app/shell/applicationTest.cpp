#include "app/shell/application.h"

#include "app/documents/exporterSettings.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/shell/applicationSettings.h"
#include "app/shell/applicationStateManager.h"
#include "app/shell/orthoCadEngine.h"
#include "common/frame/programFolder.h"
#include "engine/meshnode/editMeshNode.h"
#include "tests/support/colorCompare.h"
#include "tests/support/environmentSetting.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

using RIR::MESH::meshInterface;
using RIR::MESH::EDITING::editMeshNode;
using RIR::RENDERING::RENDERSTATE::blendstate;
using RIR::RENDERING::RENDERSTATE::colorMaterialstate;
using RIR::RENDERING::RENDERSTATE::cullstate;
using RIR::RENDERING::RENDERSTATE::materialstate;
using roveze_test::environmentSetting;
using roveze_test::tempFolder;

namespace
{

// A first start: an empty program folder with its config folder, and the data and temporary folders
// of the user in folders of their own.
struct firstStart
{
    firstStart()
    {
        setProgramFolder(program.path());
        mkdir(program.file("config").c_str(), 0755);
    }
    ~firstStart() { setProgramFolder(""); }
    std::string dataFolder() const { return data.file("ZelvarData"); }

    tempFolder program, data, temp;
    environmentSetting dataHome{"XDG_DATA_HOME", data.path().c_str()};
    environmentSetting tmpdir{"TMPDIR", temp.path().c_str()};
};

// The permission bits of a folder; -1 when it is none.
int folderMode(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return -1;
    return int(st.st_mode & 07777);
}

bool exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

} // namespace

TEST(application, firstStartInAnEmptyProgramFolder)
{
    firstStart f;
    application app("", L"Roveze");
    EXPECT_EQ(folderMode(f.dataFolder()), 0700);
    EXPECT_EQ(folderMode(f.dataFolder() + "/OrthoData"), 0700);
    EXPECT_NE(folderMode(f.program.file("config/exporter")), -1);

    applicationSettings written;
    written.BackgroundTheme.setValue("other.png");
    EXPECT_TRUE(written.readFromXmlFile(f.program.file(application::SETTINGS_FILE)));
    EXPECT_EQ(written.BackgroundTheme.cV(), "bk1.png");
    exporterSettings exporter;
    EXPECT_TRUE(exporter.readFromXmlFile(f.program.file("config/exporter/settings.xml")));
    EXPECT_EQ(exporter.CompanyName, L"Company Name");

    ASSERT_NE(app.getSettings(), nullptr);
    EXPECT_EQ(app.settings, app.getSettings());
    ASSERT_NE(app.getStateManager(), nullptr);
    EXPECT_EQ(app.stateManager, app.getStateManager());
    EXPECT_EQ(app.stateManager->owner, &app);
    EXPECT_EQ(app.stateManager->getCurrentStateToDword(), 1000ul);
    EXPECT_EQ(app.stateManager->previousState.cV(), 0x7FFFFFFFul);
    ASSERT_NE(app.getWorkSheet(), nullptr);
    EXPECT_EQ(app.getWorkSheet(), app.getOrthoWorkSheet());
    EXPECT_NE(app.getCadEngine(), nullptr);
    EXPECT_EQ(app.getWinMainInterface(), nullptr);
    EXPECT_EQ(app.dialogWindow, nullptr);
    std::string data;
    app.getZelvarFolderData(data);
    EXPECT_EQ(data, f.dataFolder());
}

// A new user's data home does not exist yet: the data folder is made with every folder above it.
TEST(application, firstStartOfANewUserMakesTheDataHome)
{
    firstStart f;
    const std::string home = f.data.file("home");
    environmentSetting noDataHome{"XDG_DATA_HOME", nullptr};
    environmentSetting homeFolder{"HOME", home.c_str()};
    application app("", L"Roveze");
    std::string data;
    app.getZelvarFolderData(data);
    EXPECT_EQ(data, home + "/.local/share/ZelvarData");
    EXPECT_EQ(folderMode(home + "/.local"), 0700);
    EXPECT_EQ(folderMode(home + "/.local/share"), 0700);
    EXPECT_EQ(folderMode(data), 0700);
    EXPECT_EQ(folderMode(data + "/OrthoData"), 0700);
}

// New deletes the program's temporary files in the application's scratch folder and nowhere else: the
// program folder may hold other programs' files of those names.
TEST(application, newDeletesTheScratchFilesOnly)
{
    firstStart f;
    application app("", L"Roveze");
    std::string scratch;
    ASSERT_TRUE(app.getScratchFolder(scratch));
    const char* const names[] = {"a.ocd", "trash_1", "b.tmp", "c.ortho"};
    for (const std::string& folder : {scratch, f.program.path()})
        for (const char* name : names)
            ASSERT_TRUE(roveze_test::writeBytes(folder + "/" + name, "x"));
    app.stateManager->changeTo(103, nullptr);
    app.settings->trackballVisible.setValue(true);
    app.getOrthoWorkSheet()->setPatientName(L"Patient");

    app.onNew();
    EXPECT_TRUE(app.getOrthoWorkSheet()->getPatientName().empty());
    EXPECT_EQ(app.stateManager->getCurrentStateToDword(), 1000ul);
    EXPECT_EQ(app.stateManager->previousState.cV(), 0x7FFFFFFFul);
    EXPECT_FALSE(app.settings->trackballVisible.cV());
    for (const char* name : names)
    {
        EXPECT_EQ(exists(scratch + "/" + name), std::string(name) == "c.ortho") << name;
        EXPECT_TRUE(exists(f.program.file(name))) << name;
    }
}

TEST(application, renderPresets)
{
    using S = applicationSettings;
    using preset = std::function<void(const application&, meshInterface*)>;
    const int own = -1;
    enum cullRule
    {
        CULL_OFF,
        CULL_ON,
        CULL_KEPT
    };
    struct presetCase
    {
        const char* name;
        preset apply;
        materialstate S::*material;
        int alpha; // own: the material's
        bool blend;
        cullRule cull;
        bool clearsSelection;
        bool flatSortedFaces;
    };
    const presetCase cases[] = {
        {"normal", [](auto& a, meshInterface* m) { a.changeMeshRenderingToNormal(m); }, &S::FaceMaterial, own, false,
         CULL_OFF, true, false},
        {"normal blend 255", [](auto& a, meshInterface* m) { a.changeMeshRenderingToNormalBlend(m, 255); },
         &S::FaceMaterial, 255, false, CULL_OFF, true, false},
        {"normal blend 128", [](auto& a, meshInterface* m) { a.changeMeshRenderingToNormalBlend(m, 128); },
         &S::FaceMaterial, 128, true, CULL_ON, true, false},
        {"normal blend", [](auto& a, meshInterface* m) { a.changeMeshRenderingToNormalBlend(m); }, &S::FaceMaterial,
         own, true, CULL_ON, true, false},
        {"antagonist blend 255", [](auto& a, meshInterface* m) { a.changeMeshRenderingToAntagonistBlend(m, 255); },
         &S::MATERIAL_BLEND_ANTAGONIST, 255, false, CULL_OFF, true, false},
        {"antagonist blend 128", [](auto& a, meshInterface* m) { a.changeMeshRenderingToAntagonistBlend(m, 128); },
         &S::MATERIAL_BLEND_ANTAGONIST, 128, true, CULL_ON, true, false},
        {"antagonist blend", [](auto& a, meshInterface* m) { a.changeMeshRenderingToAntagonistBlend(m); },
         &S::MATERIAL_BLEND_ANTAGONIST, own, true, CULL_ON, false, false},
        {"blend base", [](auto& a, meshInterface* m) { a.setBlendBaseRenderState(m); }, &S::MATERIAL_BLEND_BASE, own,
         true, CULL_KEPT, false, true},
        {"selected tooth", [](auto& a, meshInterface* m) { a.setSelectedToothRenderState(m); },
         &S::FaceMaterialSelectedTooth, own, false, CULL_OFF, true, false},
    };
    firstStart f;
    application app("", L"Roveze");
    S& settings = *app.getSettings();
    settings.EdgeColor = RIR::CORE::color(1, 2, 3, 4);
    settings.PointColor = RIR::CORE::color(5, 6, 7, 8);
    const int selection = editMeshNode::RENDER_SELECTED_FACES;
    for (const presetCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        settings.meshRenderFlags.setValue(RIR::SYSTEM::flags<int>(meshInterface::RENDER_FACES | selection));
        editMeshNode mesh;
        mesh.renderFlags.setValue(RIR::SYSTEM::flags<int>(meshInterface::RENDER_EDGES));
        mesh.shading.setValue(1ul);
        mesh.colorMaterial.set(colorMaterialstate::CM_AMBIENT, colorMaterialstate::FM_FRONT);
        mesh.blendState.set(!c.blend, blendstate::SB_ONE, blendstate::DB_ONE);
        mesh.cullState.set(true, cullstate::FF_CW);
        c.apply(app, &mesh);

        const materialstate& source = settings.*c.material;
        const auto expect = [&](const RIR::CORE::color& got, const RIR::CORE::color& from) {
            EXPECT_TRUE(roveze_test::isColor(got, from.r, from.g, from.b, c.alpha == own ? from.a : c.alpha));
        };
        expect(mesh.material.frontAmbient.cV(), source.frontAmbient.cV());
        expect(mesh.material.frontDiffuse.cV(), source.frontDiffuse.cV());
        expect(mesh.material.backAmbient.cV(), source.backAmbient.cV());
        expect(mesh.material.backDiffuse.cV(), source.backDiffuse.cV());
        EXPECT_TRUE(mesh.material.frontEmissive.cV() == source.frontEmissive.cV());
        EXPECT_TRUE(mesh.material.backSpecular.cV() == source.backSpecular.cV());
        EXPECT_EQ(mesh.material.frontShininess.cV(), source.frontShininess.cV());
        EXPECT_EQ(mesh.material.backShininess.cV(), source.backShininess.cV());
        EXPECT_EQ(mesh.blendState.enable, c.blend);
        EXPECT_EQ(mesh.blendState.src, blendstate::SB_SRC_ALPHA);
        EXPECT_EQ(mesh.blendState.dst, blendstate::DB_ONE_MINUS_SRC_ALPHA);
        EXPECT_EQ(mesh.cullState.enable.cV(), c.cull != CULL_OFF);
        EXPECT_EQ(mesh.cullState.frontFace, c.cull == CULL_KEPT ? cullstate::FF_CW : cullstate::FF_CCW);
        EXPECT_EQ(mesh.colorMaterial.mode, colorMaterialstate::CM_OFF);
        EXPECT_EQ(mesh.colorMaterial.face, colorMaterialstate::FM_FRONT_AND_BACK);
        EXPECT_TRUE(mesh.wireframeColor.cV() == settings.EdgeColor);
        EXPECT_TRUE(mesh.pointColor.cV() == settings.PointColor);
        EXPECT_EQ(settings.meshRenderFlags.cV().isFlagSet(selection), !c.clearsSelection);
        EXPECT_TRUE(settings.meshRenderFlags.cV().isFlagSet(meshInterface::RENDER_FACES));
        EXPECT_EQ(mesh.renderFlags.cV().getMask(),
                  c.flatSortedFaces ? meshInterface::RENDER_FACES | meshInterface::RENDER_DEPTH_SORTED
                                    : int(meshInterface::RENDER_EDGES));
        EXPECT_EQ(mesh.shading.cV(), c.flatSortedFaces ? 0ul : 1ul);
    }
    // Without a mesh nothing happens.
    app.changeMeshRenderingToNormal(nullptr);
}
