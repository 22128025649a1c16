#include "app/documents/orthoWorkSheet.h"

#include "platform/messageBox.h"
#include "tests/app/documents/documentsFixtures.h"
#include "tests/support/commandOutput.h"
#include "tests/support/fakeTools.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

using namespace documents_test;

// A case whose model export runs on the test's thread, with the case id the test gives.
class exportingCase : public orthoWorkSheet
{
public:
    using orthoWorkSheet::exportModelsAsStl;
    void setCaseIdText(const std::wstring& text) { cid = text; }
};

class orthoWorkSheetStl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        c.app.translations = {std::vector<std::wstring>(1206)};
        c.app.translations[0][1205] = L"No chooser.";
        c.app.translations[0][9] = L"Folder for";
        c.app.translations[0][10] = L"Written:\n";
        c.app.translations[0][59] = L"Not written.";
        c.app.translations[0][106] = L"Upper arch";
        c.app.translations[0][107] = L"Lower arch";
        sheet.setApplication(&c.app);
        fillCase(sheet, 0);
        sheet.setCaseIdText(L"C-00042");
        folder = c.dir.file("chosen");
        fs::create_directories(folder);
    }
    // Runs the export with the folder dialog answering folder (or cancelled); the boxes it posted.
    std::vector<RIR::PLATFORM::messageBoxRecord> run(bool cancel = false)
    {
        roveze_test::fakeTools tools({"zenity"});
        tools.answer("zenity", folder + "\n", cancel ? 1 : 0);
        sheet.exportModelsAsStl();
        return postedBoxes(c.app);
    }
    std::string text(unsigned id) const { return translationText(c.app, id); }

    caseRoot c;
    exportingCase sheet;
    std::string folder;
};

// The expected size of a binary STL of the mesh: an 84-byte head and 50 bytes a face.
std::uintmax_t stlSize(editMeshNode& mesh)
{
    return 84u + 50u * std::uintmax_t(mesh.fn());
}

int facetsReadByAdmesh(const std::string& path)
{
    const std::string report = roveze_test::commandOutput("admesh '" + path + "'");
    const std::size_t at = report.find("Number of facets");
    const std::size_t colon = at == std::string::npos ? at : report.find(':', at);
    return colon == std::string::npos ? -1 : std::atoi(report.c_str() + colon + 1);
}

// Each export makes a sub-folder of its own: C-00042, then C-00042_1 when a folder of that name exists,
// then C-00042_2 when a file takes C-00042_1 too; what was there stays as it was.
TEST_F(orthoWorkSheetStl, eachExportGoesIntoANewSubFolder)
{
    struct row
    {
        const char* what;
        std::vector<std::string> folders, files, links; // there before the export
        const char* expected;
    };
    const row rows[] = {
        {"nothing there", {}, {}, {}, "C-00042"},
        {"a folder of the name", {"C-00042"}, {}, {}, "C-00042_1"},
        {"a folder and a file", {"C-00042"}, {"C-00042_1"}, {}, "C-00042_2"},
        {"a link to a folder elsewhere", {}, {}, {"C-00042"}, "C-00042_1"},
    };
    fs::create_directories(c.dir.file("elsewhere"));
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const std::string& name : r.folders)
            fs::create_directories(folder + "/" + name + "/kept");
        for (const std::string& name : r.files)
            ASSERT_TRUE(roveze_test::writeBytes(folder + "/" + name, "kept"));
        for (const std::string& name : r.links)
            fs::create_directory_symlink(c.dir.file("elsewhere"), folder + "/" + name);
        const std::map<std::string, std::string> before = listing(folder);

        const std::vector<RIR::PLATFORM::messageBoxRecord> boxes = run();
        const std::string sub = folder + "/" + r.expected;
        const std::string upper = sub + "/" + text(106) + ".stl", lower = sub + "/" + text(107) + ".stl",
                          info = sub + "/C-00042.txt";
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, text(10) + upper + "\n" + lower + "\n" + info);
        EXPECT_EQ(boxes[0].type, unsigned(RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONINFORMATION));
        EXPECT_EQ(outside(listing(folder), sub), before);
        EXPECT_EQ(fs::file_size(upper), stlSize(*sheet.getMesh(0)));
        EXPECT_EQ(fs::file_size(lower), stlSize(*sheet.getMesh(1)));
        EXPECT_EQ(facetsReadByAdmesh(upper), int(sheet.getMesh(0)->fn()))
            << "admesh is missing (scripts/install-deps installs it)";
        EXPECT_NE(roveze_test::readBytes(info).find("C-00042"), std::string::npos);
        EXPECT_TRUE(fs::is_empty(c.dir.file("elsewhere")));
    }
}

// The case's own models are written whatever set is shown: with a stage of the set-up shown (its own
// derived set current, as the set-up toolbar shows a stage) the files hold set 0's arches.
TEST_F(orthoWorkSheetStl, theCasesOwnModelsAreWrittenWhateverSetIsShown)
{
    sheet.addDerivedModelSet(RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>());
    ASSERT_EQ(sheet.getModelSetCount(), 2u);
    fillArches(*sheet.getOrthoModelSet(1), 14, 16);
    sheet.setCurrentModelSet(1);
    editMeshNode& upper = *sheet.getOrthoModelSet(0)->getMesh(0, true);
    editMeshNode& lower = *sheet.getOrthoModelSet(0)->getMesh(1, true);
    ASSERT_NE(sheet.getMesh(0)->fn(), upper.fn());
    ASSERT_NE(sheet.getMesh(1)->fn(), lower.fn());
    run();
    EXPECT_EQ(fs::file_size(folder + "/C-00042/" + text(106) + ".stl"), stlSize(upper));
    EXPECT_EQ(fs::file_size(folder + "/C-00042/" + text(107) + ".stl"), stlSize(lower));
    EXPECT_EQ(facetsReadByAdmesh(folder + "/C-00042/" + text(107) + ".stl"), int(lower.fn()));
}

// A case id that names a path stays one folder inside the chosen one; a cancelled dialog writes nothing
// and says nothing.
TEST_F(orthoWorkSheetStl, theCaseIdNamesOneFolderInside)
{
    EXPECT_TRUE(run(true).empty());
    EXPECT_TRUE(fs::is_empty(folder));

    sheet.setCaseIdText(L"../C-1");
    run();
    EXPECT_TRUE(fs::exists(folder + "/.._C-1/.._C-1.txt"));
    EXPECT_FALSE(fs::exists(c.dir.file("C-1")));
}

// A missing arch has no file and is not listed; a sub-folder that cannot be made is told with 59 and
// nothing else; a machine without a chooser is told with 1205.
TEST_F(orthoWorkSheetStl, failuresAreTold)
{
    sheet.getMesh(1)->getEditMesh().clear();
    std::vector<RIR::PLATFORM::messageBoxRecord> boxes = run();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, text(10) + folder + "/C-00042/" + text(106) + ".stl\n" + folder + "/C-00042/C-00042.txt");
    EXPECT_FALSE(fs::exists(folder + "/C-00042/" + text(107) + ".stl"));

    // Nothing can be made there, whoever runs the test.
    folder = "/proc";
    boxes = run();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, text(59));

    // No chooser on the machine: said so, not taken for a cancel.
    roveze_test::tempFolder empty;
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", empty.path().c_str(), 1);
    sheet.exportModelsAsStl();
    setenv("PATH", path.c_str(), 1);
    boxes = postedBoxes(c.app);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, text(1205));
}

} // namespace
