#include "app/documents/orthoWorkSheet.h"

#include "app/documents/orthoModelSet.h"
#include "platform/messageBox.h"
#include "tests/app/documents/documentsFixtures.h"
#include "tests/support/commandOutput.h"
#include "tests/support/languageTables.h"

#include <gtest/gtest.h>

namespace
{

using namespace documents_test;
using matrix4 = RIR::MATH::matrix4<float>;
using box3 = RIR::MATH::axisAlignedBox3<float>;
using point3 = RIR::MATH::point3<float>;
using polylineDescriptor = RIR::MESH::EDITING::MODIFIER::polylineDescriptor;

bool openSheet(orthoWorkSheet& sheet, const std::string& caseFile)
{
    return sheet.setOpenSheet(L"S", L"Surgery", L"D", L"Doctor", L"", L"Rossi", L"P-1", L"Patient", L"Anna",
                              L"Bianchi", L"", L"", L"", caseFile, L"2000-01-02", L"7", L"F");
}

// A case with one patient in the database, each listed case a case.xml of that Id.
class databaseCase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(c.openDatabase());
        RIR::THIRD_PARTY::DB::dbRecord patient;
        patient.id = L"P-1";
        ASSERT_TRUE(c.app.database->insertPatient(patient));
        sheet.setApplication(&c.app);
    }
    void listCase(const std::string& folder, int id)
    {
        fs::create_directories(c.root() + "/" + folder);
        ASSERT_TRUE(roveze_test::writeBytes(c.root() + "/" + folder + "/case.xml",
                                            "<CASE Id=\"" + std::to_string(id) + "\" Version=\"2\"/>"));
        std::wstring path;
        for (char ch : folder + "//case.xml")
            path += wchar_t(ch);
        ASSERT_TRUE(c.app.database->addCase(0, path, L"P-1"));
    }
    std::vector<std::wstring> casesOfPatient()
    {
        struct collector
        {
            std::vector<std::wstring> paths;
            RIR::THIRD_PARTY::DB::dbInterface* db;
            void row() { paths.push_back(db->record.name); }
        } rows{{}, c.app.database.get()};
        c.app.database->listCasesOfPatient(
            0, L"P-1",
            RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>(
                new RIR::SYSTEM::delegate(RIR::SYSTEM::delegate::create<&collector::row>(&rows))));
        return rows.paths;
    }
    caseRoot c;
    orthoWorkSheet sheet;
};

TEST(orthoWorkSheet, constructionAndNewLeaveOneEmptySet)
{
    orthoWorkSheet sheet;
    EXPECT_EQ(sheet.getVersion(), 2);
    EXPECT_TRUE(sheet.keepLargestPiece.cV());
    expectEmpty(sheet);
    sheet.addModelSet();
    sheet.addModelSet();
    sheet.addModelSet();
    torus(*sheet.getModelSet(2)->getMesh(0, false), 6, 6, 0.0f);
    sheet.showModelMode = 0ul;
    sheet.currentModelSet = 3u;
    sheet.setWorkingSetIndex(3);
    sheet.openMouth = true;
    sheet.onNew();
    expectEmpty(sheet);
    EXPECT_FALSE(sheet.openMouth.cV());
}

TEST_F(databaseCase, aNewCaseTakesTheHighestListedIdPlusOne)
{
    newSheet(sheet);
    EXPECT_EQ(sheet.getCaseId(), 1);
    EXPECT_EQ(sheet.getCID(), L"C-00001");
    EXPECT_TRUE(sheet.getWorkSheetFilename().empty());
    listCase("C-00041", 41);
    listCase("A", 7);
    listCase("CASE_x", 3);
    newSheet(sheet);
    EXPECT_EQ(sheet.getCaseId(), 42);
    EXPECT_EQ(sheet.getCID(), L"C-00042");
    EXPECT_EQ(sheet.getPatientFirstName(), L"Anna");
}

// A case saved into the database, opened again; without its lower model it does not open.
TEST_F(databaseCase, aSavedCaseOpensAndACaseWithoutItsLowerModelDoesNot)
{
    newSheet(sheet);
    fillArches(*sheet.getOrthoModelSet(0), 8, 10);
    ASSERT_TRUE(sheet.saveCaseXml());
    const std::string relative = sheet.getWorkSheetFilename();
    EXPECT_EQ(relative, "C-00001//case.xml");
    // Registered once, under the patient, however often it is saved.
    ASSERT_TRUE(sheet.saveCaseXml());
    EXPECT_EQ(casesOfPatient(), std::vector<std::wstring>{L"C-00001//case.xml"});

    // Opening reads this case's file only: no new case id is drawn from the other cases.
    struct countingCase : orthoWorkSheet
    {
        bool getCaseIdFromFile(const std::string& path, int& id) override
        {
            ++idsRead;
            return orthoWorkSheet::getCaseIdFromFile(path, id);
        }
        int idsRead = 0;
    } opened;
    opened.setApplication(&c.app);
    ASSERT_TRUE(openSheet(opened, relative));
    EXPECT_EQ(opened.idsRead, 0);
    EXPECT_EQ(opened.getCID(), L"C-00001");
    EXPECT_EQ(opened.getCaseId(), 1);
    EXPECT_EQ(opened.getPatientSecondName(), L"Bianchi");
    EXPECT_EQ(opened.getMesh(0)->fn(), 96u);
    EXPECT_EQ(opened.getMesh(1)->fn(), 120u);

    ASSERT_TRUE(fs::remove(c.caseFolder("C-00001") + sheet.getOrthoModelSet(0)->getFilename(1)));
    orthoWorkSheet missing;
    missing.setApplication(&c.app);
    EXPECT_FALSE(openSheet(missing, relative));
    expectEmpty(missing);
}

// Letters whose low bytes are separators (U+012F, U+015C) stay letters in the case folder's name.
TEST(orthoWorkSheet, aCaseIdNamesItsFolderInUtf8)
{
    caseRoot c;
    orthoWorkSheet sheet;
    sheet.setApplication(&c.app);
    const std::string id = "C-\xC4\xAF" "a\xC5\x9C" "b";
    ASSERT_TRUE(roveze_test::writeBytes(c.dir.file("info.xml"), "<CASE ID=\"" + id + "\"/>"));
    ASSERT_TRUE(sheet.openInfoFromXMLFile(c.dir.file("info.xml")));
    ASSERT_EQ(sheet.getCID(), L"C-\u012Fa\u015Cb");
    fillArches(*sheet.getOrthoModelSet(0), 6, 6);
    ASSERT_TRUE(sheet.saveCaseXml());
    EXPECT_EQ(sheet.getWorkSheetFilename(), id + "//case.xml");
    EXPECT_TRUE(fs::exists(c.root() + "/" + id + "/case.xml"));
    EXPECT_EQ(std::distance(fs::directory_iterator(c.root()), fs::directory_iterator()), 1);
}

// Per arch of a set: what a swap must carry across.
struct archState
{
    unsigned faces;
    polylineDescriptor arch;
    polylineDescriptor firstMeasure;
    std::vector<int> toothIds;
    matrix4 openMouth;
    bool operator==(const archState& o) const
    {
        return faces == o.faces && arch == o.arch && firstMeasure == o.firstMeasure && toothIds == o.toothIds &&
               openMouth == o.openMouth;
    }
};

archState stateOf(orthoModelSet& set, unsigned arch)
{
    return {set.getMesh(arch, false)->fn(), set.archPolylines[arch],
            (arch == 0 ? set.teethMeasures.upperMeasures : set.teethMeasures.lowerMeasures)[0],
            set.setups[arch].segmentation.toothIds, set.getOpenMouthTransform(arch)};
}

TEST(orthoWorkSheet, swapExchangesEveryArchOfEverySet)
{
    orthoWorkSheet sheet;
    sheet.addModelSet();
    sheet.addModelSet();
    std::vector<std::vector<archState>> before;
    for (unsigned k = 0; k < 3; ++k)
    {
        orthoModelSet& set = *sheet.getOrthoModelSet(k);
        const float f = float(k);
        torus(*set.getMesh(0, false), 6 + k, 6, 0.0f);
        torus(*set.getMesh(1, false), 12 + k, 6, 0.0f);
        set.archPolylines[0] = polyline(f, 1);
        set.archPolylines[1] = polyline(10 + f, 2);
        set.teethMeasures.upperMeasures[0] = polyline(20 + f, 2);
        set.teethMeasures.lowerMeasures[0] = polyline(30 + f, 2);
        set.setups[0].segmentation.toothIds = {int(k)};
        set.setups[1].segmentation.toothIds = {int(k) + 8};
        set.setOpenMouthTransforms(translation(f, 0, 0), translation(0, f, 0));
        set.setFilename(0, "u" + std::to_string(k) + ".m");
        set.setFilename(1, "l" + std::to_string(k) + ".m");
        set.getFlags().setFlag(modelSet::MODELS_LOADED);
        before.push_back({stateOf(set, 0), stateOf(set, 1)});
    }
    sheet.swap();
    ASSERT_EQ(sheet.getModelSetCount(), 3u);
    for (unsigned k = 0; k < 3; ++k)
    {
        SCOPED_TRACE(k);
        orthoModelSet& set = *sheet.getOrthoModelSet(k);
        EXPECT_TRUE(stateOf(set, 0) == before[k][1]);
        EXPECT_TRUE(stateOf(set, 1) == before[k][0]);
        EXPECT_TRUE(set.hasOpenMouthTransforms());
        EXPECT_TRUE(set.getFilename(0).empty());
        EXPECT_TRUE(set.getFilename(1).empty());
        EXPECT_EQ(set.getFilenamesToDeleteAfterSave(),
                  (std::vector<std::string>{"u" + std::to_string(k) + ".m", "l" + std::to_string(k) + ".m"}));
    }
    sheet.swap();
    for (unsigned k = 0; k < 3; ++k)
    {
        orthoModelSet& set = *sheet.getOrthoModelSet(k);
        EXPECT_TRUE(stateOf(set, 0) == before[k][0]) << k;
        EXPECT_TRUE(stateOf(set, 1) == before[k][1]) << k;
        EXPECT_EQ(set.getFilenamesToDeleteAfterSave().size(), 2u);
    }
}

// A case file that lacks parts (here the lower arch's teeth measures and set-up) opens with message 1261
// naming each; the next save asks first (1262, the parts, 1263, No by default) and a No writes nothing.
// After Yes the case is saved whole and the next save asks nothing.
TEST_F(databaseCase, anIncompleteCaseOpensNamingWhatIsMissingAndIsOverwrittenOnlyAfterYes)
{
    c.app.translations = {std::vector<std::wstring>(1264)};
    const std::map<unsigned, std::wstring> texts = {{106, L"Upper arch"}, {107, L"Lower arch"}, {1261, L"Incomplete:"},
                                                    {1262, L"Lost when saved:"}, {1263, L"Save anyway?"}};
    for (const auto& t : texts)
        c.app.translations[0][t.first] = t.second;
    newSheet(sheet);
    fillArches(*sheet.getOrthoModelSet(0), 8, 10);
    ASSERT_TRUE(sheet.saveCaseXml());
    const std::string caseFile = c.caseFolder("C-00001") + "case.xml";
    bool edited = false;
    roveze_test::commandOutput(
        "python3 -c \"import sys, xml.etree.ElementTree as E; t = E.parse(sys.argv[1]); "
        "m = t.getroot().find('ModelSets/ModelSet0/Meshes/Mesh1'); "
        "[m.remove(k) for k in list(m) if k.tag in ('MeasurementTeeth', 'Setup')]; t.write(sys.argv[1])\" '" +
            caseFile + "'",
        &edited);
    ASSERT_TRUE(edited);
    const std::string text = roveze_test::readBytes(caseFile);
    ASSERT_NE(text.find("<Setup"), std::string::npos);
    ASSERT_EQ(text.find("<Setup"), text.rfind("<Setup")) << "only the upper arch's set-up is left";
    postedBoxes(c.app);

    orthoWorkSheet opened;
    opened.setApplication(&c.app);
    ASSERT_TRUE(openSheet(opened, "C-00001//case.xml"));
    const std::string missing =
        "\nModelSet0/Meshes/Mesh1/MeasurementTeeth (Lower arch)\nModelSet0/Meshes/Mesh1/Setup (Lower arch)";
    std::vector<RIR::PLATFORM::messageBoxRecord> boxes = postedBoxes(c.app);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Incomplete:" + missing);
    EXPECT_EQ(boxes[0].type, unsigned(RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONEXCLAMATION));
    EXPECT_EQ(opened.getMesh(1)->fn(), 120u) << "what the file holds is read";

    const auto before = listing(c.root());
    EXPECT_EQ(opened.saveCase(), orthoWorkSheet::SAVE_DECLINED);
    boxes = postedBoxes(c.app);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Lost when saved:" + missing + "\nSave anyway?");
    EXPECT_EQ(boxes[0].type, unsigned(RIR::PLATFORM::MB_YESNO | RIR::PLATFORM::MB_ICONQUESTION |
                                      RIR::PLATFORM::MB_DEFBUTTON2));
    EXPECT_EQ(listing(c.root()), before) << "nothing was written";
    EXPECT_FALSE(opened.saveCaseXml());
    EXPECT_EQ(listing(c.root()), before);
    postedBoxes(c.app);

    RIR::PLATFORM::queueMessageBoxAnswers({RIR::PLATFORM::IDYES});
    EXPECT_EQ(opened.saveCase(), orthoWorkSheet::SAVE_WRITTEN);
    RIR::PLATFORM::clearMessageBoxAnswers();
    EXPECT_EQ(postedBoxes(c.app).size(), 1u) << "the question";
    EXPECT_TRUE(opened.getMissingOnOpen().empty());
    EXPECT_EQ(opened.saveCase(), orthoWorkSheet::SAVE_WRITTEN);
    EXPECT_TRUE(postedBoxes(c.app).empty()) << "a whole case saves without asking";
    orthoWorkSheet again;
    again.setApplication(&c.app);
    ASSERT_TRUE(openSheet(again, "C-00001//case.xml"));
    EXPECT_TRUE(again.getMissingOnOpen().empty());
    EXPECT_EQ(again.getMesh(1)->fn(), 120u);
    EXPECT_TRUE(postedBoxes(c.app).empty());
    roveze_test::expectTextsInEveryLanguageTable({1261, 1262, 1263});
}

// After a swap the next save writes new model files and only then deletes the old ones; a case file
// that cannot be written keeps them.
TEST_F(databaseCase, aSaveAfterASwapDeletesTheOldModelsOnlyOnceTheCaseFileIsWritten)
{
    newSheet(sheet);
    fillArches(*sheet.getOrthoModelSet(0), 8, 10);
    ASSERT_TRUE(sheet.saveCaseXml());
    const std::string folder = c.caseFolder("C-00001");
    const std::string oldUpper = sheet.getOrthoModelSet(0)->getFilename(0);
    sheet.swap();
    fs::remove(folder + "case.xml");
    fs::create_directory(folder + "case.xml");
    EXPECT_FALSE(sheet.saveCaseXml());
    EXPECT_TRUE(fs::exists(folder + oldUpper));
    fs::remove(folder + "case.xml");
    ASSERT_TRUE(sheet.saveCaseXml());
    EXPECT_FALSE(fs::exists(folder + oldUpper));
    orthoWorkSheet opened;
    opened.setApplication(&c.app);
    ASSERT_TRUE(openSheet(opened, "C-00001//case.xml"));
    EXPECT_EQ(opened.getMesh(0)->fn(), 120u);
    EXPECT_EQ(opened.getMesh(1)->fn(), 96u);
}

// Case paths from the database that lead out of the cases root are neither counted nor opened, though
// a readable case with its models lies there.
TEST_F(databaseCase, listedCasePathsThatLeaveTheCasesRootAreNotRead)
{
    const std::string away = c.dir.path() + "/outside";
    fs::create_directories(away);
    editMeshNode model;
    torus(model, 6, 6, 0.0f);
    ASSERT_TRUE(model.writePlyToFile(away + "/u.m", false, true, nullptr));
    ASSERT_TRUE(model.writePlyToFile(away + "/l.m", false, true, nullptr));
    ASSERT_TRUE(roveze_test::writeBytes(away + "/case.xml", "<CASE Id=\"99\" Mesh0=\"u.m\" Mesh1=\"l.m\"/>"));
    fs::create_directory_symlink(away, c.root() + "/link");
    const std::string names[] = {"../../outside/case.xml", away + "/case.xml", "a/b/../../../../outside/case.xml",
                                 "link/case.xml"};
    for (const std::string& name : names)
    {
        std::wstring path(name.begin(), name.end());
        ASSERT_TRUE(c.app.database->addCase(0, path, L"P-1"));
    }
    const auto before = listing(c.dir.path());
    newSheet(sheet);
    EXPECT_EQ(sheet.getCaseId(), 1);
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(openSheet(sheet, name));
        expectEmpty(sheet);
    }
    EXPECT_EQ(outside(listing(c.dir.path()), c.dir.path() + "/db.dat"), outside(before, c.dir.path() + "/db.dat"));
}

TEST(orthoWorkSheet, caseFilesOfBothFormsAreRead)
{
    struct row
    {
        const char* name;
        const char* text;
        bool opens;
        unsigned sets;
        const char* upper;
    };
    const row rows[] = {
        {"older form", "<CASE Id=\"5\" Version=\"1\" Mesh0=\"a.m\" Mesh1=\"b.m\" VirtualBase0=\"1\"/>", true, 1, "a.m"},
        {"older form without Version", "<CASE Id=\"5\" Mesh0=\"a.m\" Mesh1=\"b.m\"/>", true, 1, "a.m"},
        {"older form without Mesh1", "<CASE Id=\"5\" Version=\"1\" Mesh0=\"a.m\" Mesh1=\"\"/>", false, 1, ""},
        {"older form, missing model", "<CASE Id=\"5\" Version=\"1\" Mesh0=\"c.m\" Mesh1=\"b.m\"/>", false, 1, "c.m"},
        {"older form leaving the folder", "<CASE Id=\"5\" Mesh0=\"../a.m\" Mesh1=\"b.m\"/>", false, 1, ""},
        {"two sets",
         "<CASE Id=\"5\" Version=\"2\"><ModelSets><ModelSet0><Meshes><Mesh0 MeshFilename=\"x.m\"/></Meshes>"
         "</ModelSet0><ModelSet1/></ModelSets></CASE>",
         true, 2, "x.m"},
        {"a set out of place", "<CASE Id=\"5\" Version=\"2\"><ModelSets><ModelSet0/><ModelSet5/></ModelSets></CASE>",
         true, 1, ""},
        {"no ModelSets", "<CASE Id=\"5\" Version=\"2\"/>", true, 1, ""},
        {"no Id", "<CASE Version=\"2\"/>", false, 1, ""},
        {"no CASE", "<OTHER Id=\"5\"/>", false, 1, ""},
        {"not XML", "<CASE Id=\"5\"", false, 1, ""},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        caseRoot c;
        const std::string folder = c.caseFolder("K");
        fs::create_directories(folder);
        ASSERT_TRUE(roveze_test::writeBytes(folder + "a.m", "model"));
        ASSERT_TRUE(roveze_test::writeBytes(folder + "case.xml", r.text));
        orthoWorkSheet sheet;
        sheet.setApplication(&c.app);
        sheet.setWorkSheetFilename("K//case.xml");
        EXPECT_EQ(sheet.openCaseXml(folder + "case.xml"), r.opens);
        EXPECT_EQ(sheet.getModelSetCount(), r.sets);
        EXPECT_EQ(sheet.getModelSet(0)->getFilename(0), r.upper);
        if (r.opens)
        {
            EXPECT_EQ(sheet.getCaseId(), 5);
            EXPECT_EQ(sheet.getModelSet(0)->getCasePath(), folder);
        }
        // Through the framework's hooks, as the case list calls them.
        workSheet& hooks = sheet;
        int id = -1, version = -1, idOnly = -1;
        std::vector<std::string> upper, lower, upperOnly, lowerOnly;
        const bool informed = hooks.getCaseInfoFromFile(folder + "case.xml", id, version, upper, lower);
        EXPECT_EQ(informed, r.opens || std::string(r.name) == "older form, missing model");
        EXPECT_EQ(hooks.getCaseInfoFromFile(folder + "case.xml", idOnly, upperOnly, lowerOnly), informed);
        EXPECT_EQ(upperOnly, upper);
        if (informed)
        {
            EXPECT_EQ(id, 5);
            EXPECT_EQ(idOnly, 5);
            EXPECT_EQ(version, std::string(r.name).rfind("older", 0) == 0 ? 1 : 2);
            EXPECT_EQ(upper.empty() ? std::string() : upper[0], r.upper);
        }
        int caseId = -1;
        EXPECT_EQ(sheet.getCaseIdFromFile(folder + "case.xml", caseId), std::string(r.text).find("Id=") !=
                                                                             std::string::npos &&
                                                                         r.name != std::string("not XML") &&
                                                                         r.name != std::string("no CASE"));
    }
}

TEST(orthoWorkSheet, theArchBoxHoldsTheArchesTheSelectionShows)
{
    editMeshNode upper, lower;
    torus(upper, 8, 6, 0.0f);
    torus(lower, 8, 6, 100.0f);
    const box3 upperBox = upper.computedBoundingBoxRef(true), lowerBox = lower.computedBoundingBoxRef(true);
    const matrix4 lift = translation(0, 0, 50);
    struct row
    {
        const char* name;
        editMeshNode* upper;
        editMeshNode* lower;
        unsigned long selection;
        bool apply;
        float minX, maxX, minZ;
    };
    const row rows[] = {
        {"lower only, no lower node", &upper, nullptr, 1, false, 1, -1, 0},
        {"upper", &upper, &lower, 0, false, upperBox.min.x, upperBox.max.x, upperBox.min.z},
        {"lower", &upper, &lower, 1, false, lowerBox.min.x, lowerBox.max.x, lowerBox.min.z},
        {"both, lifted", &upper, &lower, 2, true, upperBox.min.x, lowerBox.max.x, upperBox.min.z + 50},
        {"no such selection", &upper, &lower, 3, false, 1, -1, 0},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        for (bool fromBoxes : {false, true})
        {
            if (fromBoxes && !r.lower)
                continue;
            box3 box;
            box.add(point3(-500, -500, -500));
            if (fromBoxes)
                getArchBoundingBox(box, upperBox, lowerBox, lift, lift, r.selection, r.apply);
            else
                getArchBoundingBox(box, r.upper, r.lower, lift, lift, r.selection, r.apply);
            if (r.minX > r.maxX)
            {
                EXPECT_TRUE(box.isNull());
                continue;
            }
            EXPECT_FLOAT_EQ(box.min.x, r.minX);
            EXPECT_FLOAT_EQ(box.max.x, r.maxX);
            EXPECT_FLOAT_EQ(box.min.z, r.minZ);
        }
    }
}

class presetCounter : public case_test::testApplication
{
public:
    void changeMeshRenderingToToothWithVertexColor(meshInterface*) const override { ++toothPresets; }
    mutable int toothPresets = 0;
};

TEST(orthoWorkSheet, theWorkingSetsStagedMeshesGetTheToothLook)
{
    struct row
    {
        int workingSet;
        int upperStage;
        int normal, tooth;
    };
    const row rows[] = {{1, 3, 1, 1}, {1, -1, 2, 0}, {0, 3, 2, 0}, {-1, 3, 2, 0}};
    for (const row& r : rows)
    {
        presetCounter app;
        orthoWorkSheet sheet;
        sheet.setApplication(&app);
        sheet.addModelSet();
        sheet.currentModelSet = 1u;
        sheet.setWorkingSetIndex(r.workingSet);
        sheet.getModelSet(1)->getMesh(0, false)->stageMarker = r.upperStage;
        app.normalPresets = 0;
        sheet.updateMeshRendering();
        EXPECT_EQ(app.normalPresets, r.normal) << r.workingSet << " " << r.upperStage;
        EXPECT_EQ(app.toothPresets, r.tooth) << r.workingSet << " " << r.upperStage;
    }
}

} // namespace
