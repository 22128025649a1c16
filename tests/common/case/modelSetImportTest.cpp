#include "common/case/modelSet.h"

#include "engine/system/callBack.h"
#include "engine/system/textEncoding.h"
#include "platform/messageBox.h"
#include "tests/common/case/caseFixtures.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace case_test;

// Every value a field is set to, in order.
template <class T, class V = T> class fieldLog
{
public:
    explicit fieldLog(RIR::SYSTEM::field<T>& observed) : observed(observed)
    {
        listener = RIR::SYSTEM::makeSharedDelegate<&fieldLog::onChange>(this);
        observed.registerEventOnChangeValue(listener);
    }
    ~fieldLog() { observed.removeEventOnChangeValue(listener); }
    void onChange() { values.push_back(V(std::lround(double(observed.cV())))); }

    RIR::SYSTEM::field<T>& observed;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> listener;
    std::vector<V> values;
};

class scanImport : public ::testing::Test
{
protected:
    scanImport()
    {
        sheet.setApplication(&app);
        sheet.addModelSet();
        RIR::PLATFORM::takeRecordedMessageBoxes();
    }
    // Writes the node as binary PLY and returns its path.
    std::string write(editMeshNode& node, const std::string& name)
    {
        const std::string path = dir.file(name);
        EXPECT_TRUE(node.writePlyToFile(path, false, true, nullptr));
        return path;
    }
    // Imports the lists on the case's thread and waits for it.
    void import(const std::vector<std::string> (&files)[3], unsigned long next = 1098)
    {
        sheet.importNewModels(files, next);
        sheet.waitForImport();
    }
    editMeshNode& mesh(unsigned i) { return *sheet.getOriginalModelSet()->getMesh(i, false); }

    roveze_test::tempFolder dir;
    testApplication app;
    testCase sheet;
};

TEST_F(scanImport, twoSlotsOfOneFileRunTheProgressAndChangeTheState)
{
    editMeshNode upper, lower, third;
    torus(upper, 30, 20, 0.0f);
    torus(lower, 20, 30, 0.0f);
    torus(third, 10, 10, 0.0f);
    const std::vector<std::string> files[3] = {{write(upper, "u.ply")}, {write(lower, "l.ply")}, {write(third, "t.ply")}};
    fieldLog<float, int> log(app.ownStates.progress.value);
    fieldLog<bool> busy(app.ownStates.busy);
    import(files);
    EXPECT_EQ(busy.values, (std::vector<bool>{true, false}));
    std::vector<int> expected{1};
    for (int start : {1, 31})
    {
        expected.push_back(start + 10);
        for (int t = 1; t <= 10; ++t)
            expected.push_back(start + 10 + 2 * t);
    }
    expected.push_back(100);
    EXPECT_EQ(log.values, expected);
    EXPECT_FALSE(app.ownStates.busy.cV());
    EXPECT_EQ(app.ownStates.changes, std::vector<unsigned long>{1098});
    EXPECT_EQ(mesh(0).fn(), 1200u);
    EXPECT_EQ(mesh(1).fn(), 1200u);
    EXPECT_TRUE(sheet.getOriginalModelSet()->isLoaded());
    EXPECT_EQ(app.normalPresets, 2);
}

TEST_F(scanImport, piecesWithAndWithoutKeepLargest)
{
    editMeshNode scan;
    torus(scan, 30, 20, 0.0f);
    strip(scan, 900, 20.0f);
    strip(scan, 1001, 30.0f);
    editMeshNode twins;
    torus(twins, 30, 20, 0.0f);
    torus(twins, 30, 20, 40.0f);
    const std::vector<std::string> files[3] = {{write(scan, "s.ply")}, {write(twins, "t.ply")}, {}};
    import(files);
    std::vector<unsigned> sizes = pieceSizes(mesh(0));
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[0], 1200u);
    EXPECT_GE(sizes[1], 1001u);
    EXPECT_EQ(pieceSizes(mesh(1)).size(), 2u);

    sheet.keepLargestPiece = true;
    import(files);
    EXPECT_EQ(pieceSizes(mesh(0)), std::vector<unsigned>{1200u});
    EXPECT_EQ(pieceSizes(mesh(1)), std::vector<unsigned>{1200u});
    EXPECT_LT(mesh(1).computedBoundingBoxRef(true).max.x, 20.0f);
}

TEST_F(scanImport, aSlotOfTwoFilesIsTheirUnionAndAnEmptyListStaysEmpty)
{
    editMeshNode a, b;
    torus(a, 30, 20, 0.0f);
    torus(b, 20, 30, 40.0f);
    const std::vector<std::string> files[3] = {{}, {write(a, "a.ply"), write(b, "b.ply")}, {}};
    import(files);
    EXPECT_EQ(mesh(0).fn(), 0u);
    EXPECT_EQ(mesh(1).fn(), 2400u);
    EXPECT_EQ(app.ownStates.changes.size(), 1u);
}

TEST_F(scanImport, largeScansAreDecimatedToTheFaceLimit)
{
    editMeshNode small, large;
    torus(small, 300, 250, 0.0f);
    torus(large, 500, 400, 0.0f);
    const std::vector<std::string> files[3] = {{write(small, "small.ply")}, {write(large, "large.ply")}, {}};
    import(files);
    EXPECT_EQ(mesh(0).fn(), 150000u);
    editMeshNode reference;
    reference.clone(&large);
    ASSERT_TRUE(reference.decimate(180000, nullptr));
    EXPECT_LE(mesh(1).fn(), 180000u);
    EXPECT_NEAR(double(mesh(1).fn()), double(reference.fn()), 0.01 * reference.fn());
}

TEST_F(scanImport, anUnreadableFileResetsTheSetAndPostsTheMessage)
{
    editMeshNode good;
    torus(good, 30, 20, 0.0f);
    const std::vector<std::string> first[3] = {{write(good, "g.ply")}, {write(good, "h.ply")}, {}};
    import(first);
    ASSERT_EQ(mesh(0).fn(), 1200u);
    ASSERT_TRUE(roveze_test::writeBytes(dir.file("bad.ply"), "not a mesh"));
    editMeshNode empty;
    const std::vector<std::string> cases[][3] = {
        {{write(good, "g2.ply")}, {dir.file("bad.ply")}, {}},
        {{dir.file("nothing.stl")}, {}, {}},
    };
    for (const auto& files : cases)
    {
        import(files);
        EXPECT_EQ(mesh(0).fn(), 0u);
        EXPECT_FALSE(sheet.getOriginalModelSet()->isLoaded());
        EXPECT_FALSE(app.ownStates.busy.cV());
        EXPECT_EQ(app.ownStates.changes.size(), 1u);
        EXPECT_TRUE(RIR::PLATFORM::takeRecordedMessageBoxes().empty()); // not shown by the worker
        app.runPostedJobs();
        const std::vector<RIR::PLATFORM::messageBoxRecord> boxes = RIR::PLATFORM::takeRecordedMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Test");
        std::string text;
        RIR::GUI::convertUnicodeToUtf8(app.getTranslation(3), text);
        EXPECT_EQ(boxes[0].text, text);
        EXPECT_EQ(boxes[0].type, unsigned(RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONINFORMATION));
    }
}

TEST_F(scanImport, theMeshFormSkipsNullNodes)
{
    editMeshNode lower;
    torus(lower, 30, 20, 0.0f);
    sheet.importNewModels(std::vector<editMeshNode*>{nullptr, &lower}, 0);
    sheet.waitForImport();
    EXPECT_EQ(mesh(0).fn(), 0u);
    EXPECT_EQ(mesh(1).fn(), 1200u);
    EXPECT_FALSE(app.ownStates.busy.cV());
    EXPECT_EQ(app.ownStates.changes, std::vector<unsigned long>{0});
}

// Each flaw a scanner leaves is removed and counted under its reason, alone and together; a clean scan
// counts nothing. The slots' counts add up.
TEST_F(scanImport, theFacesRemovedAreCountedByReason)
{
    struct flawCase
    {
        const char* name;
        int flaws;
        unsigned nonManifold, isolated, degenerate;
    };
    const flawCase cases[] = {
        {"clean", 0, 0, 0, 0},
        {"fin", FIN, 1, 0, 0},
        {"lone triangle", LONE_TRIANGLE, 0, 1, 0},
        {"repeated corner", REPEATED_CORNER, 0, 0, 1},
        {"all three", FIN | LONE_TRIANGLE | REPEATED_CORNER, 1, 1, 1},
    };
    for (const bool keepLargest : {false, true})
        for (const flawCase& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + (keepLargest ? ", keep largest piece" : ""));
            sheet.keepLargestPiece = keepLargest;
            editMeshNode scan, clean;
            torus(scan, 30, 20, 0.0f);
            addFlaws(scan, c.flaws);
            torus(clean, 20, 30, 0.0f);
            const std::vector<std::string> files[3] = {{write(scan, "s.ply")}, {write(clean, "c.ply")}, {}};
            import(files);
            const importCleaning& removed = sheet.getOriginalModelSet()->getImportCleaning();
            EXPECT_EQ(removed.nonManifold, c.nonManifold);
            EXPECT_EQ(removed.isolated, c.isolated);
            EXPECT_EQ(removed.degenerate, c.degenerate);
            EXPECT_EQ(removed.any(), c.flaws != 0);
            // What stays is the closed torus.
            EXPECT_EQ(pieceSizes(mesh(0)), std::vector<unsigned>{1200u});
            EXPECT_LT(mesh(0).computedBoundingBoxRef(true).max.x, 20.0f);
            EXPECT_EQ(mesh(1).fn(), 1200u);
        }
    editMeshNode twice;
    torus(twice, 30, 20, 0.0f);
    addFlaws(twice, LONE_TRIANGLE | REPEATED_CORNER);
    const std::vector<std::string> both[3] = {{write(twice, "a.ply")}, {write(twice, "b.ply")}, {}};
    import(both);
    EXPECT_EQ(sheet.getOriginalModelSet()->getImportCleaning().isolated, 2u);
    EXPECT_EQ(sheet.getOriginalModelSet()->getImportCleaning().degenerate, 2u);
}

// The report names each reason with its count, the reasons without faces left out; nothing removed gives
// no report, and the import hands its report over for the info bar and the log.
TEST_F(scanImport, theReportNamesTheReasonsThatRemovedFaces)
{
    for (unsigned id : {1231u, 1232u, 1233u, 1234u})
        ASSERT_FALSE(app.getTranslation(id).empty()) << id;
    const std::wstring lead = app.getTranslation(1231);
    importCleaning removed;
    EXPECT_EQ(modelSet::cleaningReport(app, removed), L"");
    removed.nonManifold = 3;
    removed.degenerate = 12;
    EXPECT_EQ(modelSet::cleaningReport(app, removed),
              lead + L" 3 " + app.getTranslation(1232) + L", 12 " + app.getTranslation(1234) + L".");
    removed = importCleaning();
    removed.isolated = 1;
    EXPECT_EQ(modelSet::cleaningReport(app, removed), lead + L" 1 " + app.getTranslation(1233) + L".");

    editMeshNode scan;
    torus(scan, 30, 20, 0.0f);
    addFlaws(scan, FIN | LONE_TRIANGLE | REPEATED_CORNER);
    const std::vector<std::string> files[3] = {{write(scan, "s.ply")}, {write(scan, "t.ply")}, {}};
    import(files);
    ::testing::internal::CaptureStdout();
    app.runPostedJobs();
    std::string expected;
    RIR::GUI::convertUnicodeToUtf8(lead + L" 2 " + app.getTranslation(1232) + L", 2 " + app.getTranslation(1233) +
                                       L", 2 " + app.getTranslation(1234) + L".",
                                   expected);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), expected + "\n");

    editMeshNode whole;
    torus(whole, 30, 20, 0.0f);
    const std::vector<std::string> clean[3] = {{write(whole, "u.ply")}, {write(whole, "v.ply")}, {}};
    import(clean);
    ::testing::internal::CaptureStdout();
    app.runPostedJobs();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST(applyALotOfFilter, cleansAndReportsThirtyTwoPercent)
{
    editMeshNode node;
    torus(node, 30, 20, 0.0f);
    strip(node, 500, 20.0f);
    RIR::SYSTEM::callBack progress;
    modelSet::applyALotOfFilter(&node, 4294967295u, false, false, 40, 80, 8, 1000, 5, &progress);
    EXPECT_EQ(node.fn(), 1200u);
    EXPECT_FLOAT_EQ(progress.value.cV(), 32.0f);
    modelSet::applyALotOfFilter(nullptr, 1, true, true, 40, 80, 8, 1000, 5, nullptr);
}

} // namespace
