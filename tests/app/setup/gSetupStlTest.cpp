#include "app/setup/gSetup.h"

#include "app/documents/exportNames.h"

#include "tests/app/setup/stageExportFixture.h"
#include "tests/support/languageTables.h"
#include "tests/support/fakeTools.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace
{

using namespace setup_test;

std::vector<std::string> namesOf(const std::vector<const char*>& names, const std::string& folder = std::string(),
                                 const std::string& extension = ".stl")
{
    std::vector<std::string> out;
    for (const char* name : names)
        out.push_back((folder.empty() ? std::string() : folder + "/") + name + extension);
    return out;
}

// Stages after the first are numbered by kind: a stage of kind 1 keeps its number for the next one and
// ends in " -  " and its own text; from 10 on the number has no leading 0.
TEST(gSetupStl, stagesAreNumberedByKind)
{
    struct row
    {
        const char* what;
        std::vector<int> kinds;
        std::vector<const char*> names;
    };
    const row rows[] = {
        {"one stage", {0}, {}},
        {"kinds 2, 1, 2, 2",
         {0, 2, 1, 2, 2},
         {"F - Upper - 01 - Stage", "F - Upper - 02 -  Attachments", "F - Upper - 02 - Stage", "F - Upper - 03 - Stage"}},
        {"ten stages",
         {0, 2, 2, 2, 2, 2, 2, 2, 2, 0, 2},
         {"F - Upper - 01 - Stage", "F - Upper - 02 - Stage", "F - Upper - 03 - Stage", "F - Upper - 04 - Stage",
          "F - Upper - 05 - Stage", "F - Upper - 06 - Stage", "F - Upper - 07 - Stage", "F - Upper - 08 - Stage",
          "F - Upper - 09 - Stage", "F - Upper - 10 - Stage"}},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        stageCase k;
        for (int kind : r.kinds)
            k.addStage(0, kind);
        stageParts parts;
        parts.labels = true;
        for (setupStageRecord& stage : k.tools.stages[0])
            stage.labels = {{k.tools.keep(cubeNode()), shifted(0.0f), 0xFFFFFFFFu}};
        std::vector<std::string> entries{"kept"}, paths{"kept"};
        std::wstring message = L"M\n";
        k.setup.exportSetupStl(k.out, L"F - Upper", 0, entries, paths, message, L".ocd", parts);

        std::vector<std::string> expectedEntries{"kept"}, expectedPaths{"kept"};
        std::string expectedMessage = "M\n";
        for (const std::string& e : namesOf(r.names))
            expectedEntries.push_back(e);
        for (const std::string& p : namesOf(r.names, k.out, ".ocd"))
        {
            expectedPaths.push_back(p);
            expectedMessage += p + "\n";
            EXPECT_EQ(readStl(p).facets, 12u) << p;
        }
        EXPECT_EQ(entries, expectedEntries);
        EXPECT_EQ(paths, expectedPaths);
        std::string written;
        RIR::GUI::convertUnicodeToUtf8(message, written);
        EXPECT_EQ(written, expectedMessage);
        EXPECT_EQ(std::size_t(std::distance(fs::directory_iterator(k.out), fs::directory_iterator())),
                  r.names.size());
    }
}

// Each part the options choose, placed as the stage shows it: the gum as read, the teeth by the stage's
// tooth matrices in the order found (teeth 2 and 5: matrices 0 and 1), a label by its own matrix and the
// tooth matrix it follows or its own alone, attachments and brackets of the stage's layer with faces.
// With every option off there is no file, and none is listed.
TEST(gSetupStl, eachStageHoldsTheChosenPartsWherePlaced)
{
    stageCase k;
    k.tools.addTooth(0, 2, cubeNode());
    k.tools.addTooth(0, 5, cubeNode());
    std::unique_ptr<editMeshNode> gum = cubeNode();
    gum->transform(shifted(-500.0f));
    ASSERT_TRUE(gum->writeEm2ToFile(k.caseFolder + "/gum1.em2", nullptr));
    k.addStage(0, 0);
    setupStageRecord& stage = k.addStage(0, 2);
    stage.modelFile = "gum1.em2";
    stage.labels = {{k.tools.keep(cubeNode()), shifted(1000.0f), 1}, {k.tools.keep(cubeNode()), shifted(3000.0f), 0xFFFFFFFFu}};
    std::unique_ptr<editMeshNode> faceless(new editMeshNode);
    roveze_test::build(faceless->getEditMesh(), 3, roveze_test::Faces{});
    k.tools.attachments[{0, 1}] = {{k.tools.keep(cubeNode()), shifted(4000.0f), 0},
                                   {k.tools.keep(std::move(faceless)), shifted(6000.0f), 0}};
    k.tools.attachments[{0, 2}] = {{k.tools.keep(cubeNode()), shifted(7000.0f), 0}};
    k.tools.brackets[{0, 1}] = {{k.tools.keep(cubeNode()), shifted(5000.0f), 1}};

    struct row
    {
        const char* what;
        stageParts parts;
        std::map<int, unsigned> facetsAtHundred; // empty: no file
    };
    const row rows[] = {
        {"nothing", {}, {}},
        {"gum", {true, false, false, false, false, false}, {{-5, 12}}},
        {"teeth", {false, true, false, false, false, false}, {{1, 12}, {2, 12}}},
        {"labels", {false, false, false, false, false, true}, {{12, 12}, {30, 12}}},
        {"attachments", {false, false, false, true, false, false}, {{41, 12}}},
        {"brackets", {false, false, false, false, true, false}, {{52, 12}}},
        {"everything", {true, true, true, true, true, true},
         {{-5, 12}, {1, 12}, {2, 12}, {12, 12}, {30, 12}, {41, 12}, {52, 12}}},
        // Last: the attachment with faces is taken away first.
        {"a face-less attachment alone", {false, false, false, true, false, false}, {}},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        if (std::string(r.what) == "a face-less attachment alone")
            k.tools.attachments[{0, 1}].erase(k.tools.attachments[{0, 1}].begin());
        fs::remove_all(k.out);
        fs::create_directories(k.out);
        std::vector<std::string> entries, paths;
        std::vector<gSetup::stageFile> failed;
        std::wstring message;
        k.setup.exportSetupStl(k.out, L"F", 0, entries, paths, message, L".stl", r.parts, &failed);
        EXPECT_TRUE(failed.empty());
        EXPECT_EQ(fs::exists(k.out + "/F - 01 - Stage.stl"), !r.facetsAtHundred.empty());
        if (r.facetsAtHundred.empty())
        {
            EXPECT_TRUE(paths.empty());
            EXPECT_TRUE(entries.empty());
            EXPECT_TRUE(message.empty());
            continue;
        }
        ASSERT_EQ(paths, namesOf({"F - 01 - Stage"}, k.out));
        const stlContent c = readStl(paths[0]);
        EXPECT_TRUE(c.read);
        EXPECT_EQ(c.facetsAtHundred, r.facetsAtHundred);
    }
    EXPECT_TRUE(k.tools.lastWithRoot);
}

// A gum file that cannot be read, or names a file outside the case folder, leaves the stage without a
// gum; the stage is still written.
TEST(gSetupStl, aStageWithoutItsGumIsStillWritten)
{
    stageCase k;
    k.tools.addTooth(0, 0, cubeNode());
    ASSERT_TRUE(cubeNode()->writeEm2ToFile(k.dir.file("outside.em2"), nullptr));
    k.addStage(0, 0);
    k.addStage(0, 2).modelFile = "missing.em2";
    k.addStage(0, 2).modelFile = "../outside.em2";
    stageParts parts;
    parts.gum = parts.teeth = true;
    std::vector<std::string> entries, paths;
    std::wstring message;
    k.setup.exportSetupStl(k.out, L"F", 0, entries, paths, message, L".stl", parts);
    ASSERT_EQ(paths.size(), 2u);
    for (const std::string& path : paths)
        EXPECT_EQ(readStl(path).facetsAtHundred, (std::map<int, unsigned>{{1, 12}})) << path;
}

// The job: a folder is asked for, both arches written (an arch of one stage adds nothing but its line
// break), their paths shown under text 10; typed names stay inside the folder. A cancel writes and
// shows nothing. Either way the job ends with progress 100 and "BUSY" cleared.
TEST(gSetupStl, theJobWritesBothArchesAndTellsTheirPaths)
{
    struct row
    {
        const char* what;
        std::wstring fileName;
        unsigned upperStages, lowerStages;
        bool cancel;
        const char* upperFirst; // the first upper file; null for none
    };
    const row rows[] = {
        {"two arches", L"P12 Ann", 3, 2, false, "P12 Ann - Upper - 01 - Stage.stl"},
        {"an upper arch of one stage", L"P12", 0, 1, false, nullptr},
        {"a name that climbs", L"../x", 1, 1, false, ".._x - Upper - 01 - Stage.stl"},
        {"a name that is a path in 8 bits", L"a\u012Fb", 1, 0, false, "a\xC4\xAF" "b - Upper - 01 - Stage.stl"},
        {"cancelled", L"P12", 1, 1, true, nullptr},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        stageCase k;
        k.tools.addTooth(0, 0, cubeNode());
        k.tools.addTooth(1, 0, cubeNode());
        k.addStages(0, r.upperStages);
        k.addStages(1, r.lowerStages);
        roveze_test::fakeTools tools({"zenity"});
        tools.answer("zenity", k.out + "\n", r.cancel ? 1 : 0);
        k.app.stateManager->setBusy(true);
        stageParts parts;
        parts.teeth = true;
        k.setup.exportStagesStl(r.fileName, parts);

        const std::vector<RIR::PLATFORM::messageBoxRecord> boxes = k.boxes();
        EXPECT_FALSE(k.busy());
        EXPECT_EQ(k.progress(), 100.0f);
        EXPECT_NE(tools.arguments("zenity").find("--title=Choose a folder"), std::string::npos);
        const std::size_t files = r.cancel ? 0 : r.upperStages + r.lowerStages;
        EXPECT_EQ(std::size_t(std::distance(fs::directory_iterator(k.out), fs::directory_iterator())), files);
        std::set<std::string> top;
        for (const auto& entry : fs::directory_iterator(k.dir.path()))
            top.insert(entry.path().filename().string());
        EXPECT_EQ(top, (std::set<std::string>{"case", "out", "tmp"}));
        if (r.cancel)
        {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        std::string expected = "Written:";
        for (unsigned arch = 0; arch < 2; ++arch)
        {
            if (arch == 1)
                expected += "\n";
            const std::string prefix = EXPORTS::namePart(r.fileName) + (arch == 0 ? " - Upper - 0" : " - Lower - 0");
            for (unsigned s = 1; s <= (arch == 0 ? r.upperStages : r.lowerStages); ++s)
                expected += k.out + "/" + prefix + std::to_string(s) + " - Stage.stl\n";
        }
        EXPECT_EQ(boxes[0].text, expected);
        EXPECT_EQ(boxes[0].type, unsigned(RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONINFORMATION));
        if (r.upperFirst)
        {
            EXPECT_TRUE(fs::exists(k.out + "/" + r.upperFirst));
        }
    }
}

// Only files that exist are listed. A stage file that cannot be written (a folder stands at its path,
// which fails as root too) is told with its path in a box of its own (1259, error icon) and left out of
// the list under 10; with every part left out no file is written and 1260 says so, not 10.
TEST(gSetupStl, aFileThatCannotBeWrittenIsToldAndNotListed)
{
    struct row
    {
        const char* what;
        bool teeth;
        const char* blocked; // a folder at this file's place; null for none
        std::vector<const char*> listed;
        std::vector<const char*> failed;
    };
    const row rows[] = {
        {"a folder at the second upper stage", true, "P - Upper - 02 - Stage.stl",
         {"P - Upper - 01 - Stage", "P - Upper - 03 - Stage", "P - Lower - 01 - Stage"},
         {"P - Upper - 02 - Stage"}},
        {"every part left out", false, nullptr, {}, {}},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        stageCase k;
        k.tools.addTooth(0, 0, cubeNode());
        k.tools.addTooth(1, 0, cubeNode());
        k.addStages(0, 3);
        k.addStages(1, 1);
        if (r.blocked)
        {
            ASSERT_TRUE(fs::create_directories(k.out + "/" + r.blocked + "/inside"));
        }
        roveze_test::fakeTools tools({"zenity"});
        tools.answer("zenity", k.out + "\n", 0);
        stageParts parts;
        parts.teeth = r.teeth;
        k.setup.exportStagesStl(L"P", parts);

        const std::vector<RIR::PLATFORM::messageBoxRecord> boxes = k.boxes();
        ASSERT_EQ(boxes.size(), r.failed.empty() ? 1u : 2u);
        if (r.listed.empty())
        {
            EXPECT_EQ(boxes[0].text, k.text(1260));
        }
        else
        {
            std::string expected = k.text(10);
            for (const std::string& path : namesOf(r.listed, k.out))
                expected += (path.find("Lower - 01") != std::string::npos ? "\n" : "") + path + "\n";
            EXPECT_EQ(boxes[0].text, expected);
        }
        EXPECT_EQ(boxes[0].type, unsigned(RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONINFORMATION));
        for (const std::string& path : namesOf(r.listed, k.out))
            EXPECT_EQ(readStl(path).facets, 12u) << path;
        std::size_t files = 0;
        for (const auto& entry : fs::directory_iterator(k.out))
            files += entry.is_regular_file() ? 1 : 0;
        EXPECT_EQ(files, r.listed.size()) << "every file listed exists, and only those";
        if (r.failed.empty())
            continue;
        std::string told = k.text(1259);
        for (const std::string& path : namesOf(r.failed, k.out))
            told += "\n" + path;
        EXPECT_EQ(boxes[1].text, told);
        EXPECT_EQ(boxes[1].type, unsigned(RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONERROR));
        EXPECT_TRUE(fs::exists(k.out + "/" + r.blocked + "/inside")) << "what stood there stays";
    }
}

// What an arch's stage files came to: the lists, the message with the folder left out, the failed
// files, and the bytes of each file written.
struct stageFilesWritten
{
    std::vector<std::string> entries, paths, failedEntries, failedPaths, bytes;
    std::string message;
};

stageFilesWritten writeStageFiles(stageCase& k, const std::string& folder, unsigned threads)
{
    k.setup.setStageThreads(threads);
    stageParts parts;
    parts.gum = parts.teeth = parts.attachments = parts.labels = true;
    stageFilesWritten w;
    std::wstring message;
    std::vector<gSetup::stageFile> failed;
    for (unsigned arch = 0; arch < 2; ++arch)
        k.setup.exportSetupStl(folder, arch == 0 ? L"F - Upper" : L"F - Lower", arch, w.entries, w.paths,
                               message, L".stl", parts, &failed);
    RIR::GUI::convertUnicodeToUtf8(message, w.message);
    for (std::size_t at = w.message.find(folder); at != std::string::npos; at = w.message.find(folder, at))
        w.message.erase(at, folder.size());
    for (std::string& path : w.paths)
    {
        w.bytes.push_back(roveze_test::readBytes(path));
        path = fs::relative(path, folder).string();
    }
    for (const gSetup::stageFile& file : failed)
    {
        w.failedEntries.push_back(file.entry);
        w.failedPaths.push_back(fs::relative(file.path, folder).string());
    }
    return w;
}

// Stages built and written on several threads give the files, bytes, lists and message of the same stages
// written one after the other: two arches of a dozen stages of every kind, gums read or missing, teeth
// moving from stage to stage, labels and attachments, and a file that cannot be written.
TEST(gSetupStl, severalThreadsWriteTheSameFiles)
{
    stageCase k;
    std::unique_ptr<editMeshNode> gum = cubeNode();
    gum->transform(shifted(-500.0f));
    ASSERT_TRUE(gum->writeEm2ToFile(k.caseFolder + "/gum1.em2", nullptr));
    for (unsigned arch = 0; arch < 2; ++arch)
    {
        for (unsigned tooth : {3u, 1u, 4u})
        {
            std::unique_ptr<editMeshNode> node(new editMeshNode);
            node->getEditMesh().makeSphere(6 + tooth, 5 + tooth);
            k.tools.addTooth(arch, tooth, std::move(node));
        }
        k.tools.attachments[{arch, 1}] = {{k.tools.keep(cubeNode()), shifted(40.0f), 1}};
        k.addStage(arch, 0);
        for (unsigned s = 1; s <= 12 - 3 * arch; ++s)
        {
            setupStageRecord& stage = k.addStage(arch, s % 4 == 2 ? 1 : 2);
            stage.modelFile = s % 3 == 0 ? "missing.em2" : "gum1.em2";
            for (std::size_t t = 0; t < setupStageRecord::TOOTH_COUNT; ++t)
                stage.toothMatrices[t] = shifted(100.0f * float(t + 1) + 1.5f * float(s));
            stage.labels = {{k.tools.keep(cubeNode()), shifted(10.0f * float(s)), 0}};
        }
    }
    const std::string one = k.dir.file("one"), several = k.dir.file("several");
    for (const std::string& folder : {one, several})
    {
        ASSERT_TRUE(fs::create_directories(folder + "/F - Upper - 05 - Stage.stl/inside"));
    }
    const stageFilesWritten expected = writeStageFiles(k, one, 1);
    ASSERT_EQ(expected.paths.size(), 20u);
    ASSERT_EQ(expected.failedPaths, (std::vector<std::string>{"F - Upper - 05 - Stage.stl"}));
    const stageFilesWritten got = writeStageFiles(k, several, 4);
    EXPECT_EQ(got.entries, expected.entries);
    EXPECT_EQ(got.paths, expected.paths);
    EXPECT_EQ(got.message, expected.message);
    EXPECT_EQ(got.failedEntries, expected.failedEntries);
    EXPECT_EQ(got.failedPaths, expected.failedPaths);
    ASSERT_EQ(got.bytes.size(), expected.bytes.size());
    for (std::size_t i = 0; i < got.bytes.size(); ++i)
        EXPECT_TRUE(got.bytes[i] == expected.bytes[i]) << got.paths[i];
}

// Without a chooser on the machine the job says so (a cancel says nothing) and writes nothing.
TEST(gSetupStl, aMachineWithoutAChooserIsTold)
{
    stageCase k;
    k.tools.addTooth(0, 0, cubeNode());
    k.addStages(0, 2);
    roveze_test::tempFolder empty;
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", empty.path().c_str(), 1);
    k.app.stateManager->setBusy(true);
    stageParts parts;
    parts.teeth = true;
    k.setup.exportStagesStl(L"P12", parts);
    setenv("PATH", path.c_str(), 1);

    const std::vector<RIR::PLATFORM::messageBoxRecord> boxes = k.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "No chooser.");
    EXPECT_FALSE(k.busy());
    EXPECT_TRUE(fs::is_empty(k.out));
}

} // namespace

namespace
{

// The STL and ZIP exports' texts stand in every language table.
TEST(stageExportTexts, standInEveryLanguageTable)
{
    roveze_test::expectTextsInEveryLanguageTable(
        {9u, 10u, 59u, 106u, 107u, 147u, 148u, 363u, 383u, 478u, 1205u, 1259u, 1260u, 1400u});
}

// A segmentation that lists its teeth out of number order: each tooth takes the stage's matrix of its
// own position (tooth 5 first, at 100; tooth 2 second, at 200), not the next one in number order.
TEST(gSetupStl, eachToothTakesTheMatrixOfItsPosition)
{
    stageCase k;
    std::unique_ptr<editMeshNode> first = cubeNode(), second = cubeNode(), two(new editMeshNode);
    two->buildFrom({first.get(), second.get()}, {RIR::MATH::matrix4<float>::IDENTITY(), shifted(10.0f)});
    k.tools.addTooth(0, 5, std::move(two));
    k.tools.addTooth(0, 2, cubeNode());
    k.addStage(0, 0);
    k.addStage(0, 2);
    stageParts parts;
    parts.teeth = true;
    std::vector<std::string> entries, paths;
    std::wstring message;
    k.setup.exportSetupStl(k.out, L"F", 0, entries, paths, message, L".stl", parts);
    ASSERT_EQ(paths.size(), 1u);
    const stlContent c = readStl(paths[0]);
    ASSERT_TRUE(c.read);
    EXPECT_EQ(c.facetsAtHundred, (std::map<int, unsigned>{{1, 24}, {2, 12}}));
}

} // namespace
