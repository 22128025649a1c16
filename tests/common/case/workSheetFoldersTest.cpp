#include "common/case/workSheet.h"

#include "engine/system/fileUtilities.h"
#include "platform/fileSystem.h"
#include "tests/common/case/caseFixtures.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace
{

using namespace case_test;
namespace fs = std::filesystem;

// Every path under root, symbolic links not followed.
std::set<std::string> listing(const std::string& root)
{
    std::set<std::string> paths;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
        paths.insert(it->path().string());
    return paths;
}

class caseFolders : public ::testing::Test
{
protected:
    caseFolders() : app(dir.path() + "/data")
    {
        fs::create_directories(dir.path() + "/data/OrthoData");
        sheet.setApplication(&app);
    }
    std::string root() const { return dir.path() + "/data//OrthoData//"; }
    roveze_test::tempFolder dir;
    testApplication app;
    testCase sheet;
};

TEST_F(caseFolders, caseFolderOfARelativePath)
{
    EXPECT_EQ(sheet.getOrthoCaseFolderFrom("C-00012//case.xml"), root() + "C-00012//");
    EXPECT_EQ(sheet.getOrthoCaseFolderFrom("C-00012//CASE.XML"), root() + "C-00012//");
    EXPECT_EQ(sheet.getOrthoCaseFolderFrom("C-00012//info.xml"), root());
    EXPECT_EQ(sheet.buildOrthoCasePathFilenameFrom("C-1//case.xml"), root() + "C-1//case.xml");
    testCase alone;
    EXPECT_TRUE(alone.getOrthoCaseFolderFrom("C-00012//case.xml").empty());
}

TEST_F(caseFolders, newCaseFolders)
{
    sheet.setCaseCounter(12);
    sheet.buildCaseNameFromId();
    ASSERT_EQ(sheet.getCID(), L"C-00012");
    std::string full, relative;
    ASSERT_TRUE(sheet.generateNewOrthoCasePathFilename(full, relative));
    EXPECT_EQ(relative, "C-00012//case.xml");
    EXPECT_EQ(full, root() + "C-00012//case.xml");
    EXPECT_TRUE(fs::is_directory(dir.path() + "/data/OrthoData/C-00012"));

    ASSERT_TRUE(sheet.generateNewOrthoCasePathFilename(full, relative));
    EXPECT_EQ(relative.rfind("CASE_", 0), 0u) << relative;
    EXPECT_TRUE(fs::is_directory(root() + relative.substr(0, relative.size() - 10)));

    sheet.onNew();
    sheet.generateNewOrthoCasePathFilename(full, relative);
    EXPECT_EQ(relative.rfind("CASE_", 0), 0u) << relative;
}

// A cases root that is a file, or that is missing: no folder can be made, so none is handed out.
TEST(workSheetFolders, aCaseFolderThatCannotBeMadeIsReported)
{
    struct row
    {
        const char* name;
        bool casesRootIsAFile;
    };
    for (const row& r : {row{"cases root is a file", true}, row{"cases root is missing", false}})
        for (const wchar_t* id : {L"C-00012", L""})
        {
            SCOPED_TRACE(r.name);
            roveze_test::tempFolder dir;
            fs::create_directories(dir.path() + "/data");
            if (r.casesRootIsAFile)
            {
                ASSERT_TRUE(roveze_test::writeBytes(dir.path() + "/data/OrthoData", "x"));
            }
            testApplication app(dir.path() + "/data");
            struct namedCase : testCase
            {
                void setId(const std::wstring& text) { cid = text; }
            } sheet;
            sheet.setApplication(&app);
            sheet.setId(id);
            std::string full = "kept", relative = "kept";
            EXPECT_FALSE(sheet.generateNewOrthoCasePathFilename(full, relative));
            EXPECT_EQ(full, "kept");
            EXPECT_EQ(relative, "kept");
        }
}

TEST_F(caseFolders, theCaseListingRaisesTheHighestCaseNumber)
{
    const std::string exe = RIR::PLATFORM::executablePath();
    ASSERT_TRUE(app.database.init(exe.substr(0, exe.rfind('/')) + "/db.so"));
    ASSERT_TRUE(app.database->openDatabase(dir.file("db.dat")));
    RIR::THIRD_PARTY::DB::dbRecord patient;
    patient.id = L"P-1";
    ASSERT_TRUE(app.database->insertPatient(patient));
    // Crafted entries that lead out of the cases root are not read.
    fs::create_directories(dir.path() + "/C-00097");
    fs::create_directory_symlink(dir.path() + "/C-00097", root() + "C-00096");
    for (const wchar_t* path : {L"C-00004//case.xml", L"C-00002//case.xml", L"other//case.xml",
                                L"..//..//C-00099//case.xml", L"/tmp/C-00098/case.xml", L"C-00096//case.xml"})
        ASSERT_TRUE(app.database->addCase(0, path, L"P-1"));
    int highest = 3;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> perCase(new RIR::SYSTEM::delegate1(
        RIR::SYSTEM::delegate1::create<&testCase::delegateGetCaseAll>(&sheet, static_cast<void*>(&highest))));
    ASSERT_TRUE(app.database->listCases(0, perCase));
    EXPECT_EQ(highest, 4);
    EXPECT_EQ(sheet.readPaths, (std::vector<std::string>{root() + "C-00002//case.xml", root() + "C-00004//case.xml",
                                                          root() + "other//case.xml"}));
}

TEST(workSheetNames, caseNamesHaveAtLeastFiveDigits)
{
    const std::pair<int, const wchar_t*> rows[] = {
        {0, L"C-00000"}, {9, L"C-00009"}, {10, L"C-00010"}, {99999, L"C-99999"}, {100000, L"C-100000"}};
    for (const auto& r : rows)
        EXPECT_EQ(workSheet::buildCaseNameFromId(r.first), r.second) << r.first;
}

TEST_F(caseFolders, infoFilesRoundTrip)
{
    sheet.setNewSheet(L"S", L"Surgery \u00e8", L"D", L"Doctor", L"", L"", L"P", L"Patient", L"", L"", L"Address",
                      L"City", L"Country", L"2000-01-02", L"42", L"F");
    sheet.setCaseCounter(3);
    sheet.buildCaseNameFromId();
    const std::string info = dir.file("info.xml");
    ASSERT_TRUE(sheet.saveInfoToXMLFile(info));
    testCase other;
    other.setSID(L"kept");
    ASSERT_TRUE(other.openInfoFromXMLFile(info));
    EXPECT_EQ(other.getCID(), L"C-00003");
    EXPECT_EQ(other.getSurgeryName(), L"Surgery \u00e8");
    EXPECT_EQ(other.getPatientCountry(), L"Country");
    EXPECT_EQ(other.getDateBorn(), L"2000-01-02");
    EXPECT_EQ(other.getSex(), L"F");
    EXPECT_EQ(other.getSID(), L"kept");
    const std::string text = roveze_test::readBytes(info);
    EXPECT_NE(text.find("Test - Case"), std::string::npos);

    // The first top-level element is not "CASE"; a later one is read.
    ASSERT_TRUE(roveze_test::writeBytes(dir.file("later.xml"),
                                        "<?xml version=\"1.0\"?>\n<OTHER ID=\"x\"/>\n<CASE ID=\"C-7\" SEX=\"\"/>\n"));
    ASSERT_TRUE(other.openInfoFromXMLFile(dir.file("later.xml")));
    EXPECT_EQ(other.getCID(), L"C-7");
    EXPECT_TRUE(other.getSurgeryName().empty());
    ASSERT_TRUE(roveze_test::writeBytes(dir.file("none.xml"), "<OTHER ID=\"x\"/>\n"));
    EXPECT_FALSE(other.openInfoFromXMLFile(dir.file("none.xml")));
    EXPECT_EQ(other.getCID(), L"C-7");

    EXPECT_TRUE(sheet.saveInfoToTextFile(dir.file("case.txt")));
    const std::string lines = roveze_test::readBytes(dir.file("case.txt"));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 10);
    EXPECT_NE(lines.find(" ID: C-00003\n\n"), std::string::npos);
    EXPECT_NE(lines.find(": Surgery \xc3\xa8\n"), std::string::npos);
    EXPECT_FALSE(sheet.saveInfoToTextFile(dir.file("missing/case.txt")));
}

// Names read from cases and documents never reach outside the folder they are joined to.
TEST_F(caseFolders, hostileNamesStayInsideTheirFolders)
{
    const std::string cases = dir.path() + "/data/OrthoData";
    fs::create_directories(dir.path() + "/outside");
    ASSERT_TRUE(roveze_test::writeBytes(dir.path() + "/victim.ply", "victim"));
    ASSERT_TRUE(roveze_test::writeBytes(dir.path() + "/outside/model.ply", "outside"));
    fs::create_directory_symlink(dir.path() + "/outside", cases + "/linked");
    const std::set<std::string> before = listing(dir.path());

    for (const wchar_t* id : {L"../x", L"/etc", L"a/b", L"..", L"linked"})
    {
        struct namedCase : testCase
        {
            void setId(const std::wstring& id) { cid = id; }
        };
        namedCase named;
        named.setApplication(&app);
        named.setId(id);
        std::string full, relative;
        ASSERT_TRUE(named.generateNewOrthoCasePathFilename(full, relative));
        EXPECT_EQ(relative.rfind("CASE_", 0), 0u) << relative;
        fs::remove(root() + relative.substr(0, relative.size() - 10));
    }

    const std::string caseFolder = cases + "/C-00001/";
    fs::create_directories(caseFolder);
    for (const std::string& name : {std::string("../../victim.ply"), dir.path() + "/victim.ply",
                                    std::string("../linked/model.ply"), std::string("./x.ply")})
    {
        fileModelSet set(2, caseFolder);
        set.setFilename(0, name);
        EXPECT_EQ(set.getMesh(0, true)->fn(), 0u) << name;
        EXPECT_EQ(set.reads, 0) << name;
        set.addFilenameToDeleteAfterSave({name});
        set.deleteFileAfterSave();
    }
    fileModelSet linked(2, cases + "/linked/");
    linked.setFilename(0, "model.ply");
    linked.getMesh(0, true);
    EXPECT_EQ(linked.reads, 1); // the folder itself was given; its own files are inside it
    fileModelSet throughLink(2, cases + "/");
    throughLink.setFilename(0, "linked/model.ply");
    throughLink.getMesh(0, true);
    EXPECT_EQ(throughLink.reads, 0);
    throughLink.addFilenameToDeleteAfterSave({"linked/model.ply"});
    throughLink.deleteFileAfterSave();

    fs::remove(caseFolder);
    EXPECT_EQ(listing(dir.path()), before);
}

} // namespace
