#include "app/shell/interprocessComunication.h"

#include "common/case/gwLoadModels.h"
#include "engine/meshnode/editMeshNode.h"
#include "platform/copyData.h"
#include "platform/sdlMessages.h"
#include "platform/sdlWindow.h"
#include "tests/support/commandOutput.h"
#include "tests/support/environmentSetting.h"
#include "tests/support/hostMainWindow.h"
#include "tests/support/meshFixtures.h"
#include "tests/support/panelApplication.h"
#include "tests/support/panelHost.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using roveze_test::environmentSetting;
using roveze_test::tempFolder;

namespace
{

// The receiver with the loading of the load-models step recorded instead.
class recordingReceiver : public interprocessComunication
{
public:
    std::vector<std::pair<std::string, std::string>> loads;

protected:
    void loadHandedOverModels(const std::string& first, const std::string& second) override
    {
        loads.emplace_back(first, second);
    }
};

// A main window served by the engine's loop, its sockets in a runtime folder of the test's own, and the
// data folder <temp>/data with a link "out" that leads out of it.
struct handOverFixture
{
    handOverFixture()
    {
        chmod(runtime.path().c_str(), 0700);
        fs::create_directories(dataFolder());
        fs::create_directory_symlink(folder.path(), dataFolder() + "/out");
        loop.main = &window;
        loop.settingsObject.setZelvarFolderData(dataFolder());
        window.capture = false;
        opened = window.openIn(loop, 320, 240);
        receiver.init(&loop);
    }
    std::string dataFolder() const { return folder.file("data"); }

    // What the independent sender printed, while this thread dispatches the messages it causes; the
    // receiver's trace meanwhile in traced.
    std::string send(const std::string& arguments)
    {
        const std::string command = "python3 " ROVEZE_SOURCE_DIR "/tests/app/shell/handOver.py '" +
                                    RIR::PLATFORM::copyDataSocketPath(interprocessComunication::listenName()) +
                                    "' " + arguments;
        std::string printed;
        std::atomic<bool> done{false};
        testing::internal::CaptureStdout();
        std::thread sender(
            [&]
            {
                printed = roveze_test::commandOutput(command);
                done = true;
            });
        RIR::PLATFORM::MSG m;
        while (!done)
            if (RIR::PLATFORM::waitMessage(m, 10))
                RIR::PLATFORM::dispatchMessage(m);
        sender.join();
        traced = testing::internal::GetCapturedStdout();
        return printed;
    }

    tempFolder runtime;
    environmentSetting runtimeDir{"XDG_RUNTIME_DIR", runtime.path().c_str()};
    tempFolder folder;
    roveze_test::frameApplication loop;
    roveze_test::hostMainWindow window{&loop, {40, 40, 40}};
    recordingReceiver receiver;
    bool opened = false;
    std::string traced;
};

} // namespace

// Each row is one record from the sender; only a record that passes every check, in the load-models
// state, reaches the load-models step, with both names joined to the data folder.
TEST(interprocessComunication, onlyACheckedRecordInTheLoadModelsStateLoads)
{
    ASSERT_TRUE(RIR::PLATFORM::isVideoAvailable());
    handOverFixture f;
    ASSERT_TRUE(f.opened);
    ASSERT_TRUE(f.receiver.isListening());

    enum TRACE
    {
        SILENT,
        DROPPED,
        LOADED
    };
    struct Case
    {
        const char* what;
        unsigned long state;
        std::string arguments;
        TRACE trace;
        std::string first, second; // the loaded paths below the data folder
    };
    const Case cases[] = {
        {"valid", 1098, "u.ply l.ply", LOADED, "u.ply", "l.ply"},
        {"in a subfolder", 1098, "'scans\\u.ply' scans/l.ply", LOADED, "scans/u.ply", "scans/l.ply"},
        {"longer block", 1098, "u.ply l.ply --size 200", LOADED, "u.ply", "l.ply"},
        {"fifteen characters", 1098, "abcdefghijk.ply l.ply", LOADED, "abcdefghijk.ply", "l.ply"},
        {"state 0", 0, "u.ply l.ply", DROPPED, "", ""},
        {"tag + 1", 1098, "u.ply l.ply --tag 0x9A3609F", SILENT, "", ""},
        {"tag - 1", 1098, "u.ply l.ply --tag 0x9A3609D", SILENT, "", ""},
        {"91 bytes", 1098, "u.ply l.ply --size 91", DROPPED, "", ""},
        {"92 promised, 91 sent", 1098, "u.ply l.ply --size 91 --claim 92", DROPPED, "", ""},
        {"length 16", 1098, "abcdefghijkl.ply l.ply", DROPPED, "", ""},
        {"capacity 16", 1098, "u.ply l.ply --capacity 16", DROPPED, "", ""},
        {"parent", 1098, "../x.ply l.ply", DROPPED, "", ""},
        {"second parent", 1098, "u.ply ../l.ply", DROPPED, "", ""},
        {"absolute", 1098, "/tmp/x.ply l.ply", DROPPED, "", ""},
        {"through a link out", 1098, "out/x.ply l.ply", DROPPED, "", ""},
        {"empty", 1098, "'' l.ply", DROPPED, "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        f.loop.states.currentState.setValue(c.state);
        f.receiver.loads.clear();
        EXPECT_EQ(f.send(c.arguments), "delivered 0\n");
        switch (c.trace)
        {
        case SILENT:
            EXPECT_EQ(f.traced, "");
            EXPECT_TRUE(f.receiver.loads.empty());
            break;
        case DROPPED:
            EXPECT_NE(f.traced.find("hand-over: dropped"), std::string::npos) << f.traced;
            EXPECT_TRUE(f.receiver.loads.empty());
            break;
        case LOADED:
            EXPECT_EQ(f.traced.find("dropped"), std::string::npos) << f.traced;
            ASSERT_EQ(f.receiver.loads.size(), 1u);
            EXPECT_EQ(f.receiver.loads[0].first, f.dataFolder() + "/" + c.first);
            EXPECT_EQ(f.receiver.loads[0].second, f.dataFolder() + "/" + c.second);
            EXPECT_NE(f.traced.find("hand-over: 7\n"), std::string::npos) << f.traced;
            break;
        }
    }
}

// A used record empties the load-models window and loads the two files into the previews of slots 0 and 1;
// a file that cannot be read leaves its preview empty.
TEST(interprocessComunication, aUsedRecordLoadsBothPreviewsOfTheLoadModelsWindow)
{
    struct loadingReceiver : interprocessComunication
    {
        using interprocessComunication::loadHandedOverModels;
    };
    tempFolder folder;
    RIR::MESH::EDITING::editMeshNode arch;
    roveze_test::box(arch, 0);
    ASSERT_TRUE(arch.writePlyToFile(folder.file("u.ply"), false, true, nullptr));
    ASSERT_TRUE(arch.writePlyToFile(folder.file("l.ply"), false, true, nullptr));
    ASSERT_TRUE(arch.writeStlToFile(folder.file("other.stl"), true, nullptr));

    roveze_test::panelHost host{800, 600};
    host.app.settingsObject.setZelvarFolderData(folder.path());
    auto* window = new gwLoadModels(&host.harness.win, 0, 4);
    window->appInterface = &host.app;
    window->setRect2D(0, 0, 800, 600);
    ASSERT_EQ(host.gui().addWidget("gwLoadModels", window), window);
    host.enter(gwLoadModels::LOAD_MODELS_STATE);
    ASSERT_TRUE(window->getPreview(2)->loadStlModel(folder.file("other.stl")));

    loadingReceiver receiver;
    receiver.setLoadModelsWindow(window);
    receiver.loadHandedOverModels(folder.file("u.ply"), folder.file("l.ply"));
    for (unsigned slot = 0; slot < 2; ++slot)
    {
        gwPreview* preview = window->getPreview(slot);
        const std::string path = folder.file(slot == 0 ? "u.ply" : "l.ply");
        EXPECT_EQ(preview->getVModelsFilename(), std::vector<std::string>{path}) << slot;
        ASSERT_NE(preview->getModel(0), nullptr) << slot;
        EXPECT_EQ(preview->getModel(0)->fn(), 12u) << slot;
    }
    EXPECT_TRUE(window->getPreview(2)->getVModelsFilename().empty());

    receiver.loadHandedOverModels(folder.file("u.ply"), folder.file("missing.ply"));
    EXPECT_EQ(window->getPreview(0)->getVModelsFilename(), std::vector<std::string>{folder.file("u.ply")});
    EXPECT_TRUE(window->getPreview(1)->getVModelsFilename().empty());
    const RIR::MESH::EDITING::editMeshNode* unread = window->getPreview(1)->getModel(0);
    EXPECT_TRUE(!unread || unread->fn() == 0);
}

namespace
{

// A record that carries the tag but stops short of 92 bytes: each registered receiver traces it once.
std::size_t droppedTraces(roveze_test::panelApplication& app)
{
    std::vector<unsigned char> block(88, 0);
    const std::uint32_t tag = 0x9A3609E;
    for (int i = 0; i < 4; ++i)
        block[80 + i] = static_cast<unsigned char>(tag >> (8 * i));
    RIR::PLATFORM::COPYDATASTRUCT data{};
    data.cbData = static_cast<std::uint32_t>(block.size());
    data.lpData = block.data();
    testing::internal::CaptureStdout();
    app.windowProc(nullptr, nullptr, RIR::PLATFORM::WM_COPYDATA, 0, reinterpret_cast<RIR::PLATFORM::LPARAM>(&data));
    const std::string traced = testing::internal::GetCapturedStdout();
    std::size_t count = 0;
    for (std::size_t at = traced.find("dropped"); at != std::string::npos; at = traced.find("dropped", at + 1))
        ++count;
    return count;
}

} // namespace

TEST(interprocessComunication, initRegistersTheReceiverOnceAndItLeavesWithTheReceiver)
{
    roveze_test::panelApplication app;
    {
        interprocessComunication receiver;
        EXPECT_EQ(receiver.getApplication(), nullptr);
        EXPECT_TRUE(receiver.init(&app));
        EXPECT_EQ(receiver.getApplication(), &app);
        EXPECT_EQ(droppedTraces(app), 1u);
        EXPECT_TRUE(receiver.init(&app));
        EXPECT_EQ(droppedTraces(app), 1u);
    }
    EXPECT_EQ(droppedTraces(app), 0u);
    interprocessComunication next;
    EXPECT_TRUE(next.init(&app));
    EXPECT_EQ(droppedTraces(app), 1u);
}
