#include "common/case/gwLoadModels.h"

#include "engine/gui/item.h"
#include "engine/gui/treeview.h"
#include "platform/sdlWindow.h"
#include "tests/engine/gui/guiFrameWindow.h"
#include "tests/support/meshFixtures.h"
#include "tests/support/panelHost.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

using RIR::MESH::EDITING::editMeshNode;

namespace
{

const int width = 800;
const int height = 600;


// Pixels of a widget's rectangle that differ by more than 30 in some channel between two frames.
int changedPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, RIR::GUI::widget* w)
{
    const RIR::MATH::point3<float> at = w->getAbsolutePos();
    int changed = 0;
    for (int y = std::max(0, int(at.y)); y < std::min(height, int(at.y + w->getHeight())); ++y)
        for (int x = std::max(0, int(at.x)); x < std::min(width, int(at.x + w->getWidth())); ++x)
        {
            const std::size_t i = (std::size_t(y) * width + std::size_t(x)) * 4;
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(a[i + c]) - int(b[i + c])) > 30)
                {
                    ++changed;
                    break;
                }
        }
    return changed;
}

// The settings' face material as the meshes' normal look.
class shadedApplication : public roveze_test::panelApplication
{
public:
    void changeMeshRenderingToNormal(meshInterface* mesh) const override
    {
        changeMeshRendering(mesh, settings->FaceMaterial, false, 255);
    }
};

} // namespace

// The window with the scanner data tree in slot 0 and a scanned object previewed in slot 1, drawn
// under Xvfb.
TEST(gwLoadModelsFrame, treeInOneSlotAndAPreviewedPlyInTheOther)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    roveze_test::tempFolder folder;
    const std::string data = folder.file("data");
    std::filesystem::create_directories(data);
    editMeshNode source;
    roveze_test::box(source, 0.0f, 0.5f);
    ASSERT_TRUE(source.writePlyToFile(data + "/upper.ply", false, true, nullptr));
    ASSERT_TRUE(roveze_test::writeBytes(data + "/data.xml", R"(<root>
        <GROUP Caption="Patient"><GROUP Caption="Visit">
          <ARC Caption="Upper arch" FileName="upper.ply"/><ARC Caption="Lower arch" FileName="lower.ply" CrownSet="1"/>
          <GINGIVA Caption="Gingiva" FileName="gum.ply"/></GROUP></GROUP>
        <SB Caption="Scan body" FileName="sb.ply"/></root>)"));

    roveze_test::guiFrameWindow frame(width, height, {40, 40, 40});
    ASSERT_TRUE(frame.ready());
    shadedApplication app;
    app.settingsObject.setZelvarFolderData(data);
    auto* window = new gwLoadModels(&frame.win, 10, 4);
    window->slotTitles = {L"Upper", L"Lower", L"Lower"};
    window->appInterface = &app;
    window->setRect2D(0, 0, width, height);
    ASSERT_EQ(frame.gui().addWidget("gwLoadModels", window), window);
    app.states.currentState.setValue(gwLoadModels::LOAD_MODELS_STATE);
    for (unsigned k = 0; k < 2; ++k)
    {
        lmTree& tree = window->getTree(k);
        RIR::GUI::item* patient = tree.rootItem->getChildItemAtIndex(0);
        patient->setTreeOpen();
        patient->getChildItemAtIndex(0)->setTreeOpen();
    }
    // Colour transitions end within 250 ms of update time: frames are read after they ended.
    auto settle = [&frame] {
        frame.drawFrames();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        frame.drawFrames();
    };
    settle();
    const std::vector<std::uint8_t> empty = frame.gl.pixels;
    roveze_test::writePngArtefact("gwLoadModels_treesOnly", width, height, empty);

    lmTree& slot1 = window->getTree(1);
    RIR::GUI::item* upper = slot1.rootItem->getChildItemAtIndex(0)->getChildItemAtIndex(0)->getChildItemAtIndex(0);
    ASSERT_EQ(upper->getCaption(), L"Upper arch");
    slot1.treeView->setItemSelect(upper);
    ASSERT_EQ(window->getPreview(1)->getVModelsFilename().size(), 1u);
    settle();
    ASSERT_FALSE(frame.gl.pixels.empty());
    roveze_test::writePngArtefact("gwLoadModels_treeAndPreview", width, height, frame.gl.pixels);

    // The box shows in preview 1 and nowhere in preview 0.
    EXPECT_GT(changedPixels(empty, frame.gl.pixels, window->getPreview(1)), 1000);
    EXPECT_LT(changedPixels(empty, frame.gl.pixels, window->getPreview(0)), 50);
}
