#include "app/documents/orthoWorkSheet.h"

#include "app/documents/orthoModelSet.h"
#include "engine/system/textEncoding.h"
#include "platform/messageBox.h"
#include "tests/app/documents/documentsFixtures.h"
#include "tests/engine/io/fileSizeLimit.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{

using namespace documents_test;
using members = std::vector<std::pair<std::string, std::string>>;

const unsigned long NEXT_STATE = 1098;

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Member files of hand-made archives, an application with its scratch folder, and a case to open them.
class caseArchive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sheet.setApplication(&c.app);
        ASSERT_TRUE(c.app.getScratchFolder(scratch));
        fs::create_directories(c.dir.path() + "/members");
        editMeshNode upper, lower;
        torus(upper, 8, 6, 0.0f);
        torus(lower, 10, 6, 40.0f);
        ASSERT_TRUE(upper.writeEm2ToFile(member("upper.m"), false, false, false, false, false, nullptr));
        ASSERT_TRUE(lower.writeEm2ToFile(member("lower.m"), false, false, false, false, false, nullptr));
        ASSERT_TRUE(upper.writePlyToFile(member("u.m"), false, true, nullptr));
        ASSERT_TRUE(lower.writePlyToFile(member("l.m"), false, true, nullptr));
        ASSERT_TRUE(roveze_test::writeBytes(member("info.xml"), "<?xml version=\"1.0\" ?><CASE ID=\"C-7\" "
                                                                "SURGERY=\"Studio\" DOCTOR=\"Rossi\" PATIENT=\"Anna "
                                                                "Bianchi\" PATIENT_CITY=\"Z&#252;rich\"/>"));
        // Whole as a save writes it (an archive may hold no set-ups), and lacking parts.
        ASSERT_TRUE(roveze_test::writeBytes(
            member("case.xml"),
            "<CASE Id=\"7\" Version=\"2\"><ModelSets><ModelSet0 LocalOrigo=\"1\" VirtualBase=\"0\">"
            "<Date Day=\"2\" Month=\"3\" Year=\"2024\"/><Meshes>"
            "<Mesh0 MeshFilename=\"upper.m\"><MeasurementTeeth/><MeasurementArch/></Mesh0>"
            "<Mesh1 MeshFilename=\"lower.m\"><MeasurementTeeth/><MeasurementArch/></Mesh1>"
            "<Sections/><FreeMeasures/></Meshes></ModelSet0></ModelSets></CASE>"));
        ASSERT_TRUE(roveze_test::writeBytes(
            member("partial.xml"), "<CASE Id=\"7\" Version=\"2\"><ModelSets><ModelSet0 LocalOrigo=\"1\"><Meshes>"
                                   "<Mesh0 MeshFilename=\"upper.m\"/><Mesh1 MeshFilename=\"lower.m\"/></Meshes>"
                                   "</ModelSet0></ModelSets></CASE>"));
        c.app.translations = {std::vector<std::wstring>(1262)};
        const std::map<unsigned, std::wstring> texts = {
            {3, L"Not opened."}, {60, L"Opened."}, {106, L"Upper arch"}, {107, L"Lower arch"}, {1261, L"Incomplete:"}};
        for (const auto& t : texts)
            c.app.translations[0][t.first] = t.second;
        ASSERT_TRUE(roveze_test::writeBytes(member("garbage"), "not a model"));
    }
    std::string member(const std::string& name) const { return c.dir.path() + "/members/" + name; }
    members newLayout() const
    {
        return {{"info.xml", member("info.xml")},
                {"upper.m", member("upper.m")},
                {"lower.m", member("lower.m")},
                {"case.xml", member("case.xml")}};
    }
    std::vector<RIR::PLATFORM::messageBoxRecord> shown() { return postedBoxes(c.app); }
    std::string text(unsigned id) const { return translationText(c.app, id); }

    caseRoot c;
    orthoWorkSheet sheet;
    std::string scratch;
};

enum DAMAGE
{
    NONE,
    FLIPPED_CRC,
    TRUNCATED,
    NOT_A_ZIP,
};

// Both copies of the first member's checksum (local header at 14, central header at 16) lose a bit.
std::string damaged(std::string bytes, DAMAGE damage)
{
    if (damage == FLIPPED_CRC)
    {
        bytes[14] = char(bytes[14] ^ 0x01);
        bytes[bytes.find("PK\x01\x02") + 16] ^= 0x01;
    }
    else if (damage == TRUNCATED)
        bytes.resize(bytes.size() / 2);
    else if (damage == NOT_A_ZIP)
        bytes = "PK\x03\x04 not an archive";
    return bytes;
}

// Every archive, good or not, is opened with nothing left behind in the scratch folder and nothing
// written or deleted elsewhere; a failure shows message 3 and leaves an empty case.
TEST_F(caseArchive, archivesOfBothLayoutsOpenAndBadOnesLeaveNothing)
{
    // Files where hostile member names point, from the unpack folder or from the scratch folder itself.
    const std::string absolute = c.dir.file("absolute.txt");
    for (const std::string& planted : {scratch + "/x", scratch + "/b", c.scratchParent + "/x", absolute})
        ASSERT_TRUE(roveze_test::writeBytes(planted, "planted"));
    members hostile[3] = {newLayout(), newLayout(), newLayout()};
    members partial = newLayout();
    partial.back().second = member("partial.xml");
    hostile[0].insert(hostile[0].begin() + 1, {"../x", member("garbage")});
    hostile[1].insert(hostile[1].begin() + 1, {absolute, member("garbage")});
    hostile[2].insert(hostile[2].begin() + 1, {"a\\..\\b", member("garbage")});
    struct row
    {
        const char* what;
        members content;
        DAMAGE damage;
        unsigned answer;
        unsigned upperFaces, lowerFaces;
        const wchar_t* city;
        const char* missing; // the lines after 1261
    };
    const row rows[] = {
        {"the archive layout", newLayout(), NONE, 60, 96, 120, L"Z\u00fcrich", ""},
        {"an archive whose case file lacks parts", partial, NONE, 1261, 96, 120, L"Z\u00fcrich",
         "\nModelSet0/Date\nModelSet0/Meshes/Mesh0/MeasurementTeeth (Upper arch)\n"
         "ModelSet0/Meshes/Mesh0/MeasurementArch (Upper arch)\nModelSet0/Meshes/Mesh1/MeasurementTeeth (Lower arch)\n"
         "ModelSet0/Meshes/Mesh1/MeasurementArch (Lower arch)\nModelSet0/Meshes/Sections\n"
         "ModelSet0/Meshes/FreeMeasures"},
        {"the older layout",
         {{"u.m", member("u.m")}, {"l.m", member("l.m")}, {"c.xml", member("info.xml")}},
         NONE,
         60,
         96,
         120,
         L"Z\u00fcrich",
         ""},
        // It opens, and names the model it could not read.
        {"the older layout with an unreadable upper model",
         {{"u.m", member("garbage")}, {"l.m", member("l.m")}, {"c.xml", member("info.xml")}},
         NONE,
         1261,
         0,
         120,
         L"Z\u00fcrich",
         "\nu.m (Upper arch)"},
        {"u.m and l.m without c.xml", {{"u.m", member("u.m")}, {"l.m", member("l.m")}}, NONE, 3, 0, 0, L"", ""},
        {"a member ../x", hostile[0], NONE, 3, 0, 0, L"", ""},
        {"an absolute member", hostile[1], NONE, 3, 0, 0, L"", ""},
        {"a member a\\..\\b", hostile[2], NONE, 3, 0, 0, L"", ""},
        {"a flipped checksum byte", newLayout(), FLIPPED_CRC, 3, 0, 0, L"", ""},
        {"a truncated archive", newLayout(), TRUNCATED, 3, 0, 0, L"", ""},
        {"no archive", newLayout(), NOT_A_ZIP, 3, 0, 0, L"", ""},
    };
    const std::string archive = c.dir.file("case.ortho");
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(zipWithPython(c.dir, archive, r.content));
        ASSERT_TRUE(roveze_test::writeBytes(archive, damaged(roveze_test::readBytes(archive), r.damage)));
        c.app.ownStates.changes.clear();
        newSheet(sheet);
        const auto before = listing(c.dir.path());

        EXPECT_EQ(sheet.openOrthoFile(archive, NEXT_STATE), r.answer);
        EXPECT_EQ(listing(c.dir.path()), before);
        const std::vector<RIR::PLATFORM::messageBoxRecord> boxes = shown();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, text(r.answer) + r.missing);
        EXPECT_EQ(boxes[0].type, unsigned(RIR::PLATFORM::MB_OK | (r.answer == 1261 ? RIR::PLATFORM::MB_ICONEXCLAMATION
                                                                                  : RIR::PLATFORM::MB_ICONINFORMATION)));
        if (r.answer == 3)
        {
            expectEmpty(sheet);
            EXPECT_TRUE(c.app.ownStates.changes.empty());
            continue;
        }
        EXPECT_EQ(c.app.ownStates.changes, std::vector<unsigned long>{NEXT_STATE});
        orthoModelSet* set = sheet.getOrthoModelSet(0);
        EXPECT_EQ(set->getMesh(0, false)->fn(), r.upperFaces);
        EXPECT_EQ(set->getMesh(1, false)->fn(), r.lowerFaces);
        EXPECT_TRUE(set->isLoaded());
        EXPECT_TRUE(set->isLocalOrigoDone());
        // The files read are gone: the case names none of them and has no case file yet.
        EXPECT_TRUE(set->getFilename(0).empty());
        EXPECT_TRUE(set->getFilename(1).empty());
        EXPECT_TRUE(sheet.getWorkSheetFilename().empty());
        EXPECT_EQ(sheet.getCID(), L"C-7");
        EXPECT_EQ(sheet.getPatientName(), L"Anna Bianchi");
        EXPECT_EQ(sheet.getPatientCity(), r.city);
        EXPECT_TRUE(sheet.getPatientFirstName().empty());
    }
}

TEST_F(caseArchive, theDefaultNameIsDoctorPatientAndDate)
{
    fillCase(sheet, 1);
    EXPECT_EQ(sheet.defaultDocumentName(".ortho"), "Rossi_Anna_Bianchi_2013_04_07.ortho");
    sheet.setDoctorSecondName(L"Ro/ss\\i");
    sheet.setPatientFirstName(L"\u00c5sa");
    EXPECT_EQ(sheet.defaultDocumentName(".orthoipad"), "Ro_ss_i_\xC3\x85sa_Bianchi_2013_04_07.orthoipad");
}

// The members in their order, named in UTF-8 and flagged so, pass the unzip tool; case.xml and info.xml
// are well-formed; the case reads back with its set-ups; nothing stays in the scratch folder.
TEST_F(caseArchive, aWrittenArchiveHoldsItsMembersInOrderAndOpensAgain)
{
    fillCase(sheet, 3);
    const std::string archive = c.dir.file("Rossi.ortho");
    for (bool withSetups : {false, true})
    {
        SCOPED_TRACE(withSetups);
        const auto before = listing(scratch);
        ASSERT_TRUE(sheet.writeOrthoFile(archive, withSetups));
        EXPECT_EQ(listing(scratch), before);

        bool ended0 = false;
        const std::vector<std::string> names = lines(roveze_test::commandOutput("zipinfo -1 '" + archive + "'", &ended0));
        ASSERT_TRUE(ended0);
        // info.xml, the two models, three teeth, three plugs and the gum, case.xml.
        ASSERT_EQ(names.size(), withSetups ? 11u : 4u);
        EXPECT_EQ(names.front(), "info.xml");
        EXPECT_EQ(names[1].rfind("ORTH_M0", 0), 0u) << names[1];
        EXPECT_EQ(names[2].rfind("ORTH_M1", 0), 0u) << names[2];
        EXPECT_EQ(names.back(), "case.xml");
        const std::string flags = roveze_test::commandOutput(
            "python3 -c \"import sys, zipfile; print(all(i.flag_bits & 0x800 for i in "
            "zipfile.ZipFile(sys.argv[1]).infolist()))\" '" + archive + "'");
        EXPECT_EQ(flags, "True\n");
        roveze_test::commandOutput("unzip -tq '" + archive + "'", &ended0);
        EXPECT_TRUE(ended0);
        for (const char* document : {"case.xml", "info.xml"})
        {
            roveze_test::commandOutput("unzip -p '" + archive + "' " + document + " | xmllint --noout -", &ended0);
            EXPECT_TRUE(ended0) << document;
        }

        orthoWorkSheet opened;
        opened.setApplication(&c.app);
        EXPECT_EQ(opened.openOrthoFile(archive, NEXT_STATE), 60u);
        EXPECT_EQ(listing(scratch), before);
        EXPECT_EQ(opened.getMesh(0)->fn(), 96u);
        EXPECT_EQ(opened.getMesh(1)->fn(), 120u);
        EXPECT_EQ(opened.getPatientName(), L"Patient");
        EXPECT_EQ(opened.getOrthoModelSet(0)->getCreationTime2String(), "2013_04_07");
        toothSegmentationDescriptor& read = opened.getOrthoModelSet(0)->setups[0].segmentation;
        EXPECT_EQ(read.isComputed(), withSetups);
        // Read from the archive's EM2 members, kept as a case folder's PLY stores.
        EXPECT_EQ(read.teeth.getType(), int(modelDataBase::STORE_PLY));
        if (withSetups)
        {
            EXPECT_EQ(read.teeth.getModel(2)->fn(), 240u);
            // The plugs take the gum's colour.
            const RIR::CORE::color gum = c.app.settings->FaceMaterialGengiva.frontAmbient.cV();
            EXPECT_EQ(read.plugs.getModel(0)->vCol(0), gum);
        }
    }
    shown();
}

// Whatever stops the write (here a file-size limit, as a full disk would), the archive there before
// keeps every byte and nothing is left beside it or in the scratch folder.
TEST_F(caseArchive, aFailedWriteKeepsTheArchiveThatWasThere)
{
    // Models that outweigh case.xml, which packs far better.
    fillCase(sheet, 14, 60);
    const std::string archive = c.dir.file("Rossi.ortho");
    ASSERT_TRUE(sheet.writeOrthoFile(archive, true));
    const std::string existing = roveze_test::readBytes(archive);
    // A limit that every member file fits under but the archive does not.
    std::size_t largest = 0;
    for (const std::string& line :
         lines(roveze_test::commandOutput("python3 -c \"import sys, zipfile; [print(i.file_size) for i in "
                                          "zipfile.ZipFile(sys.argv[1]).infolist()]\" '" + archive + "'")))
        largest = std::max<std::size_t>(largest, std::stoul(line));
    ASSERT_LT(2 * largest, existing.size());
    const rlim_t limit = rlim_t(largest + existing.size()) / 2;
    const auto before = listing(c.dir.path());
    EXPECT_EXIT(
        {
            roveze_test::fileSizeLimit full(limit);
            const bool written = sheet.writeOrthoFile(archive, true);
            std::_Exit(!written && listing(c.dir.path()) == before ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(roveze_test::readBytes(archive), existing);
}

// The cases registered with the database, in listing order.
std::vector<std::wstring> registeredCases(caseRoot& c)
{
    struct collector
    {
        std::vector<std::wstring> paths;
        RIR::THIRD_PARTY::DB::dbInterface* db;
        void row() { paths.push_back(db->record.name); }
    } rows{{}, c.app.database.get()};
    c.app.database->listCases(0, RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>(new RIR::SYSTEM::delegate(
                                     RIR::SYSTEM::delegate::create<&collector::row>(&rows))));
    return rows.paths;
}

// A case opened from an archive becomes a new case at its first save: a folder of its own (its case id,
// or a CASE_ folder when that is taken), registered once; nothing goes into the cases root.
TEST_F(caseArchive, anArchiveOpenedCaseIsSavedAsANewCase)
{
    ASSERT_TRUE(c.openDatabase());
    const std::string archive = c.dir.file("case.ortho");
    ASSERT_TRUE(zipWithPython(c.dir, archive, newLayout()));
    ASSERT_EQ(sheet.openOrthoFile(archive, NEXT_STATE), 60u);
    // Its set-up stores are saved as a case folder's.
    for (setupDescriptor& setup : sheet.getOrthoModelSet(0)->setups)
        for (modelDataBase* store : {&setup.segmentation.teeth, &setup.segmentation.gingiva,
                                     &setup.segmentation.plugs, &setup.segmentation.rootedTeeth})
            EXPECT_EQ(store->getType(), int{modelDataBase::STORE_PLY});
    ASSERT_TRUE(sheet.saveCaseXml());
    EXPECT_EQ(sheet.getWorkSheetFilename(), "C-7//case.xml");
    ASSERT_TRUE(sheet.saveCaseXml());

    orthoWorkSheet second;
    second.setApplication(&c.app);
    ASSERT_EQ(second.openOrthoFile(archive, NEXT_STATE), 60u);
    ASSERT_TRUE(second.saveCaseXml());
    EXPECT_EQ(second.getWorkSheetFilename().rfind("CASE_", 0), 0u) << second.getWorkSheetFilename();

    const std::vector<std::wstring> cases = registeredCases(c);
    ASSERT_EQ(cases.size(), 2u);
    EXPECT_EQ(cases[0], L"C-7//case.xml");
    EXPECT_FALSE(fs::exists(c.root() + "/case.xml"));
    for (orthoWorkSheet* saved : {&sheet, &second})
    {
        orthoWorkSheet reopened;
        reopened.setApplication(&c.app);
        reopened.setWorkSheetFilename(saved->getWorkSheetFilename());
        ASSERT_TRUE(reopened.openCaseXml(reopened.buildOrthoCasePathFilenameFrom(saved->getWorkSheetFilename())));
        EXPECT_EQ(reopened.getMesh(0)->fn(), 96u);
        EXPECT_EQ(reopened.getMesh(1)->fn(), 120u);
    }
    shown();
}

} // namespace
