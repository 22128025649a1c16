// Every kind of save of the program against a small file system: the save reports the failure, the
// file it would have replaced keeps its bytes and nothing is left beside it. Here with the frame's
// tests because the settings dialog is one of the writers.
#include "common/case/workSheet.h"
#include "common/frame/programFolder.h"
#include "engine/io/ioAvi.h"
#include "engine/io/ioFile.h"
#include "engine/io/safeFile.h"
#include "engine/mesh/editMesh.h"
#include "engine/system/thread.h"
#include "platform/messageBox.h"
#include "tests/common/case/caseFixtures.h"
#include "tests/common/frame/settingsDialogHost.h"
#include "tests/engine/io/fileSizeLimit.h"
#include "tests/support/meshFixtures.h"
#include "tests/support/panelApplication.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace fs = std::filesystem;
using roveze_test::readBytes;
using roveze_test::tempFolder;
using roveze_test::writeBytes;

namespace
{

// Every path under root with its size, so that a file left behind or grown shows.
std::set<std::string> listing(const std::string& root)
{
    std::set<std::string> entries;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root))
        entries.insert(e.path().string() + (e.is_regular_file() ? " " + std::to_string(e.file_size()) : "/"));
    return entries;
}

// Settings that write their file as the program's do: an XML document through the safe writer.
class fileSettings : public applicationSettingsInterface
{
public:
    bool writeToXmlFile(const std::string& path) const override { return writeCommonFile(path, "SETTINGS"); }
};

// OK in the settings dialog of a program whose folder is folder; true when it confirmed the save.
bool confirmSettings(roveze_test::panelApplication& app, const std::string& folder)
{
    setProgramFolder(folder + "/");
    RIR::PLATFORM::takeRecordedMessageBoxes();
    {
        roveze_test::settingsDialog dialog(&app);
        dialog.takeValuesFrom(*app.settings);
        if (dialog.widgetsInit())
            roveze_test::clickOn(dialog.gOK);
    }
    setProgramFolder("");
    const std::vector<RIR::PLATFORM::messageBoxRecord> boxes = RIR::PLATFORM::takeRecordedMessageBoxes();
    return boxes.size() == 1 && boxes[0].type == unsigned(RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONINFORMATION);
}

// Records four frames of 64 x 64 pixels after the black one; true when all reached the file and it
// was put in place.
bool recordFourFrames(const std::string& path)
{
    RIR::IO::aviFrameQueue queue;
    RIR::SYSTEM::mutex named("AVI_MUTEX");
    RIR::IO::aviWrite writer(nullptr, &queue);
    writer.width.setValue(64);
    writer.height.setValue(64);
    if (!writer.create(path, false) || !RIR::SYSTEM::thread::wait("AVI_MUTEX", -1))
        return false;
    for (unsigned char shade : {40, 80, 120, 160})
    {
        RIR::PLATFORM::HBITMAP frame = RIR::PLATFORM::createDIBSection24(64, 64);
        std::memset(frame->bits.data(), shade, frame->bits.size());
        queue.push_back(frame);
    }
    writer.stopFlag.setValue(true);
    RIR::SYSTEM::thread::release("AVI_MUTEX");
    // The writer lets go of the file once it has written the queue and closed it.
    for (int i = 0; i < 10000 && writer.hasOpenFile(); ++i)
        RIR::SYSTEM::thread::sleep(2);
    return !writer.hasOpenFile() && !writer.hasFailed() && writer.getFramesWritten() == 4;
}

struct writer
{
    const char* what;
    const char* file;
    // Saves the file into folder; true when the save says it succeeded.
    std::function<bool(const std::string& folder)> save;
};

} // namespace

TEST(savesUnderFault, everyWriterReportsTheFailureAndKeepsTheOldFile)
{
    tempFolder inputs;
    std::string packed(20000, '\0');
    for (size_t i = 0; i < packed.size(); ++i)
        packed[i] = char((i * 2654435761u) >> 13);
    ASSERT_TRUE(writeBytes(inputs.file("model.bin"), packed));
    RIR::MESH::editMesh mesh = roveze_test::twoTriangleMesh();
    roveze_test::panelApplication app;
    fileSettings settings;
    app.settings = &settings;
    case_test::testCase sheet;

    const writer writers[] = {
        {"safe writer", "block.bin",
         [&](const std::string& folder)
         { return RIR::IO::saveFileSafely(folder + "/block.bin", packed.data(), packed.size()); }},
        {"ZIP archive", "case.zip",
         [&](const std::string& folder) {
             return RIR::IO::ioFile::writeToZipFile(folder + "/case.zip", {"model.bin"}, {inputs.file("model.bin")},
                                                    nullptr);
         }},
        {"AVI recording", "movie.avi", [&](const std::string& folder) { return recordFourFrames(folder + "/movie.avi"); }},
        {"OBJ mesh", "model.obj", [&](const std::string& folder) { return mesh.saveMeshToObj(folder + "/model.obj"); }},
        {"settings", "application.settings.xml", [&](const std::string& folder) { return confirmSettings(app, folder); }},
        {"case info text", "case.txt",
         [&](const std::string& folder) { return sheet.saveInfoToTextFile(folder + "/case.txt"); }},
    };
    for (const writer& w : writers)
    {
        SCOPED_TRACE(w.what);
        // Without a fault the save goes through; its size places the second fault in its middle.
        tempFolder roomy;
        ASSERT_TRUE(w.save(roomy.path()));
        const auto fullSize = fs::file_size(roomy.file(w.file));
        ASSERT_GT(fullSize, 1u);
        const struct
        {
            const char* what;
            rlim_t limit;
        } faults[] = {{"the first write fails", 0}, {"a later write fails", rlim_t(fullSize / 2)}};
        for (const auto& fault : faults)
        {
            SCOPED_TRACE(fault.what);
            tempFolder dir;
            ASSERT_TRUE(writeBytes(dir.file(w.file), "the user's old file"));
            const std::set<std::string> before = listing(dir.path());
            {
                roveze_test::fileSizeLimit full(fault.limit);
                EXPECT_FALSE(w.save(dir.path()));
            }
            EXPECT_EQ(readBytes(dir.file(w.file)), "the user's old file");
            EXPECT_EQ(listing(dir.path()), before);
        }
    }
}
