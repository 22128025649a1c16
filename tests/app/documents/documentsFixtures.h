// A data folder with its cases root, a scratch folder and an application for the tests of the ortho case
// and its model sets, a patient database in the program folder, a listing of a folder tree, a complete
// tooth segmentation, ZIP archives made by an outside writer and the check of an emptied case.
#pragma once

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "engine/system/pathUtilities.h"
#include "engine/system/textEncoding.h"
#include "platform/fileSystem.h"
#include "platform/messageBox.h"
#include "tests/app/documents/segmentationFixture.h"
#include "tests/common/case/caseFixtures.h"
#include "tests/support/commandOutput.h"
#include "tests/support/environmentSetting.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace documents_test
{

namespace fs = std::filesystem;
using case_test::torus;
using RIR::MESH::EDITING::editMeshNode;

// Every path under root (links not followed) with the bytes of each file ("<dir>" for a folder, the
// target for a link).
inline std::map<std::string, std::string> listing(const std::string& root)
{
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
    {
        const fs::path& p = it->path();
        if (fs::is_symlink(fs::symlink_status(p)))
            entries[p.string()] = "-> " + fs::read_symlink(p).string();
        else if (fs::is_directory(p))
            entries[p.string()] = "<dir>";
        else
            entries[p.string()] = roveze_test::readBytes(p.string());
    }
    return entries;
}

// The listing without what lies under folder.
inline std::map<std::string, std::string> outside(std::map<std::string, std::string> entries,
                                                  const std::string& folder)
{
    for (auto it = entries.begin(); it != entries.end();)
        it = it->first.rfind(folder, 0) == 0 ? entries.erase(it) : std::next(it);
    return entries;
}

// <temp>/data/OrthoData is the cases root, <temp>/tmp the parent of the scratch folder.
class caseRoot
{
public:
    caseRoot()
        : scratchParent((fs::create_directories(dir.path() + "/tmp"), dir.path() + "/tmp")),
          tmpdir("TMPDIR", scratchParent.c_str()), app(dir.path() + "/data")
    {
        fs::create_directories(root());
    }
    std::string root() const { return dir.path() + "/data/OrthoData"; }
    // The case folder of a relative "<name>//case.xml", as the case builds it.
    std::string caseFolder(const std::string& name) const { return dir.path() + "/data//OrthoData//" + name + "//"; }
    // Loads the database plug-in beside the test program and opens a fresh database file.
    bool openDatabase()
    {
        const std::string exe = RIR::PLATFORM::executablePath();
        return app.database.init(exe.substr(0, exe.rfind('/')) + "/db.so") &&
               app.database->openDatabase(dir.file("db.dat"));
    }

    roveze_test::tempFolder dir;
    std::string scratchParent;
    roveze_test::environmentSetting tmpdir;
    case_test::testApplication app;
};

inline RIR::MATH::matrix4<float> translation(float x, float y, float z)
{
    RIR::MATH::matrix4<float> m = RIR::MATH::matrix4<float>::IDENTITY();
    m.setTranslate(x, y, z);
    return m;
}

// A polyline of points on no mesh, at x.
inline RIR::MESH::EDITING::MODIFIER::polylineDescriptor polyline(float x, unsigned points)
{
    RIR::MESH::EDITING::MODIFIER::polylineDescriptor p;
    for (unsigned i = 0; i < points; ++i)
        p.controlPoints.emplace_back(RIR::MATH::point3<float>(x, float(i), 0.5f), i, 0u);
    return p;
}

// A set whose arches are tori of the given sizes, counted as loaded.
inline void fillArches(orthoModelSet& set, unsigned upperSize, unsigned lowerSize)
{
    torus(*set.getMesh(0, false), upperSize, 6, 0.0f);
    torus(*set.getMesh(1, false), lowerSize, 6, 40.0f);
    set.getFlags().setFlag(modelSet::MODELS_LOADED);
}

// A translation's text in UTF-8, as a message box shows it.
inline std::string translationText(const applicationInterface& app, unsigned id)
{
    std::string out;
    RIR::GUI::convertUnicodeToUtf8(app.getTranslation(id), out);
    return out;
}

// The message boxes handed to the main loop so far, shown (and recorded) by running its jobs.
inline std::vector<RIR::PLATFORM::messageBoxRecord> postedBoxes(applicationInterface& app)
{
    app.runPostedJobs();
    return RIR::PLATFORM::takeRecordedMessageBoxes();
}

// A new case of the patient Anna Bianchi, doctor Rossi.
inline void newSheet(orthoWorkSheet& sheet, const wchar_t* pid = L"P-1")
{
    sheet.setNewSheet(L"S", L"Surgery", L"D", L"Doctor", L"", L"Rossi", pid, L"Patient", L"Anna", L"Bianchi", L"",
                      L"", L"", L"2000-01-02", L"7", L"F");
}

// The empty state every failed open and every New leaves.
inline void expectEmpty(orthoWorkSheet& sheet)
{
    EXPECT_EQ(sheet.getModelSetCount(), 1u);
    EXPECT_TRUE(sheet.getWorkSheetFilename().empty());
    EXPECT_TRUE(sheet.getPatientName().empty());
    EXPECT_TRUE(sheet.getCID().empty());
    EXPECT_EQ(sheet.getCaseId(), 0);
    EXPECT_EQ(sheet.getWorkingSetIndex(), -1);
    EXPECT_EQ(sheet.showModelMode.cV(), 2ul);
    EXPECT_EQ(sheet.currentModelSet.cV(), 0u);
    orthoModelSet* set = sheet.getOrthoModelSet(0);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->getMesh(0, false)->fn() + set->getMesh(1, false)->fn(), 0u);
    EXPECT_TRUE(set->getFilename(0).empty());
    EXPECT_TRUE(set->getFilename(1).empty());
}

// A case with both arches, a creation date and, on the upper arch, with teeth, a complete segmentation (tooth and
// plug tori of 2 x toothRings x 20 faces).
inline void fillCase(orthoWorkSheet& sheet, unsigned teeth, unsigned toothRings = 6)
{
    newSheet(sheet);
    orthoModelSet* set = sheet.getOrthoModelSet(0);
    fillArches(*set, 8, 10);
    segment(set->setups[0].segmentation, teeth, toothRings, 2, 0.0f);
    RIR::PLATFORM::SYSTEMTIME date{};
    date.wYear = 2013;
    date.wMonth = 4;
    date.wDay = 7;
    set->setCreationTime(date);
}

// A ZIP archive written by Python's zipfile, each member deflated under exactly the given name (no
// clean-up of "..", a backslash or a leading '/') from the bytes of the given file.
inline bool zipWithPython(const roveze_test::tempFolder& dir, const std::string& archive,
                          const std::vector<std::pair<std::string, std::string>>& members)
{
    std::string manifest;
    for (const auto& m : members)
        manifest += m.first + "\t" + m.second + "\n";
    const std::string script = "import sys, zipfile\n"
                               "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                               "    for line in open(sys.argv[2], encoding='utf-8').read().splitlines():\n"
                               "        name, path = line.split('\\t')\n"
                               "        z.writestr(zipfile.ZipInfo(name), open(path, 'rb').read(), zipfile.ZIP_DEFLATED)\n";
    bool ended0 = false;
    if (!roveze_test::writeBytes(dir.file("zip.py"), script) || !roveze_test::writeBytes(dir.file("zip.txt"), manifest))
        return false;
    roveze_test::commandOutput("python3 '" + dir.file("zip.py") + "' '" + archive + "' '" + dir.file("zip.txt") + "'",
                               &ended0);
    return ended0;
}

} // namespace documents_test
