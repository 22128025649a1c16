#include "common/case/workSheet.h"

#include "engine/renderer/cameraState.h"
#include "engine/renderer/transformState.h"
#include "engine/renderer/viewportStates.h"
#include "tests/common/case/caseFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace
{

using namespace case_test;
using P3 = RIR::MATH::point3<float>;
using M4 = RIR::MATH::matrix4<float>;

TEST(workSheet, crownNumbersAndTheirInverse)
{
    struct row
    {
        unsigned long numeration;
        unsigned number;
        unsigned slot;
        unsigned long arch;
    } rows[] = {
        {workSheet::CROWN_NUMERATION_UNIVERSAL, 31, 1, workSheet::CROWN_SET_LOWER},
        {workSheet::CROWN_NUMERATION_UNIVERSAL, 32, 0, workSheet::CROWN_SET_LOWER},
        {workSheet::CROWN_NUMERATION_FDI, 11, 7, workSheet::CROWN_SET_UPPER},
        {workSheet::CROWN_NUMERATION_UNIVERSAL, 11, 10, workSheet::CROWN_SET_UPPER},
        {workSheet::CROWN_NUMERATION_FDI, 38, 15, workSheet::CROWN_SET_LOWER},
        {workSheet::CROWN_NUMERATION_FDI, 0, workSheet::NOT_A_CROWN, workSheet::CROWN_SET_LOWER},
        {workSheet::CROWN_NUMERATION_FDI, 9, workSheet::NOT_A_CROWN, workSheet::CROWN_SET_LOWER},
    };
    for (const row& r : rows)
    {
        unsigned long arch = 99;
        EXPECT_EQ(workSheet::getCrownIndexFromNumber(r.numeration, r.number, arch), r.slot) << r.number;
        EXPECT_EQ(arch, r.arch) << r.number;
        if (r.slot != workSheet::NOT_A_CROWN)
        {
            EXPECT_EQ(workSheet::getCrownNumber(r.arch, r.numeration, r.slot), r.number);
        }
    }
    EXPECT_EQ(workSheet::getCrownNumber(workSheet::CROWN_SET_BOTH, 0, 0), 0u);

    testApplication app;
    testCase sheet;
    sheet.setApplication(&app);
    sheet.crownSet = static_cast<unsigned long>(workSheet::CROWN_SET_LOWER);
    app.ownSettings.CrownNumeration = static_cast<unsigned long>(workSheet::CROWN_NUMERATION_UNIVERSAL);
    EXPECT_EQ(sheet.getCrownNumber(1), 31u);
}

// A square of side 1 in the plane z, at x in [x0, x0 + 1] and y in [0, 1], with the snapshots of a
// frame drawn with identity camera and transform in a 100 x 100 viewport.
void shownSquare(editMeshNode& n, float x0, float z)
{
    const unsigned a = n.addVertex(x0, 0, z), b = n.addVertex(x0 + 1, 0, z), c = n.addVertex(x0 + 1, 1, z),
                   d = n.addVertex(x0, 1, z);
    n.addTriFace(a, b, c);
    n.addTriFace(a, c, d);
    n.getViewportState().set(0, 0, 100, 100, false, RIR::RENDERING::RENDERSTATE::viewportstate::VIEWPORT_AS_DEFINED);
    n.getCameraState().initViewMatrix(M4::IDENTITY());
    n.getCameraState().initProjectionMatrix(M4::IDENTITY());
    n.getTransformState().initWorldMatrix(M4::IDENTITY());
}

TEST(workSheet, pickAllReportsTheNearerAndNeverAHiddenMesh)
{
    editMeshNode far, near, hidden;
    shownSquare(far, 0.0f, 0.5f);
    shownSquare(near, 0.0f, -0.2f);
    shownSquare(hidden, 0.0f, -0.6f);
    hidden.setVisible(false);
    const P3 eye(0.5f, 0.5f, -1.0f);
    std::vector<workSheet::pickData> hits;
    ASSERT_TRUE(workSheet::pickAll(eye, hits, {&far, nullptr, &hidden, &near}, 75, 75));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].mesh, 3u);
    EXPECT_EQ(hits[1].mesh, 0u);
    EXPECT_LT(hits[0].distance, hits[1].distance);
    EXPECT_NEAR(hits[0].weight[0] + hits[0].weight[1] + hits[0].weight[2], 1.0f, 1e-5f);

    P3 hit(7, 7, 7);
    unsigned vertices[3] = {9, 9, 9}, index = 9;
    float weights[3] = {0, 0, 0};
    EXPECT_FALSE(workSheet::pickAll(eye, hit, vertices, weights, index, {&hidden}, 75, 75));
    EXPECT_EQ(hit.x, 7.0f);
    EXPECT_EQ(index, 9u);
    ASSERT_TRUE(workSheet::pickAll(eye, hit, vertices, weights, index, {&far, &near}, 75, 75));
    EXPECT_EQ(index, 1u);
    EXPECT_NEAR(hit.z, -0.2f, 1e-5f);
}

TEST(workSheet, pickOnOneMeshReportsThatMeshIndex)
{
    testApplication app;
    testCase sheet;
    sheet.setApplication(&app);
    sheet.addModelSet();
    modelSet* set = sheet.getCurrentModelSet();
    ASSERT_NE(set, nullptr);
    shownSquare(*set->getMesh(1, false), 0.0f, 0.0f);
    P3 hit;
    unsigned vertices[3], index = 0;
    float weights[3];
    ASSERT_TRUE(sheet.pick(P3(0.5f, 0.5f, -1.0f), hit, vertices, weights, index, 1, 60, 60));
    EXPECT_EQ(index, 1u);
    EXPECT_FALSE(sheet.pick(P3(0, 0, -1), hit, 0, 60, 60));
}

TEST(workSheet, newAndOpenedCasesTakeTheirTextsAndKeepTheModelSets)
{
    testApplication app;
    testCase sheet;
    sheet.setApplication(&app);
    sheet.addModelSet();
    sheet.crownSet = static_cast<unsigned long>(workSheet::CROWN_SET_LOWER);
    sheet.setWorkSheetFilename("C-00001//case.xml");
    sheet.setCaseCounter(5);
    int changes = 0;
    struct counter
    {
        int* n;
        void onChange() { ++*n; }
    } c{&changes};
    sheet.currentModelSet.registerEventOnChangeValue(RIR::SYSTEM::makeSharedDelegate<&counter::onChange>(&c));
    sheet.setNewSheet(L"S1", L"Surgery", L"D1", L"Doctor", L"Dfirst", L"Dsecond", L"P1", L"Patient", L"Pfirst",
                      L"Psecond", L"Street 1", L"City", L"Country", L"2001-02-03", L"CH7", L"F");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(sheet.getSID(), L"S1");
    EXPECT_EQ(sheet.getPatientAddress(), L"Street 1");
    EXPECT_EQ(sheet.getDateBorn(), L"2001-02-03");
    EXPECT_EQ(sheet.getChartNumber(), L"CH7");
    EXPECT_EQ(sheet.getSex(), L"F");
    EXPECT_TRUE(sheet.getCID().empty());
    EXPECT_EQ(sheet.getCaseCounter(), 0u);
    EXPECT_TRUE(sheet.getWorkSheetFilename().empty());
    EXPECT_EQ(sheet.getModelSetCount(), 1u);
    EXPECT_EQ(sheet.crownSet.cV(), static_cast<unsigned long>(workSheet::CROWN_SET_LOWER));
    // Every case mesh follows the settings' shading.
    app.ownSettings.meshShading = 0ul;
    EXPECT_EQ(sheet.getOriginalModelSet()->getMesh(0, false)->shading.cV(), 0ul);

    sheet.buildCaseNameFromId();
    EXPECT_TRUE(sheet.setOpenSheet(L"S2", L"", L"", L"", L"", L"", L"", L"Other", L"", L"", L"", L"", L"",
                                   "C-00002//case.xml", L"", L"", L"M"));
    EXPECT_EQ(sheet.getPatientName(), L"Other");
    EXPECT_EQ(sheet.getSex(), L"M");
    EXPECT_TRUE(sheet.getCID().empty());
    EXPECT_TRUE(sheet.getWorkSheetFilename().empty());

    const workSheet copy(sheet);
    EXPECT_EQ(copy.getPatientName(), L"Other");
    EXPECT_EQ(copy.getModelSetCount(), 1u);
}

// A case whose import records how many of its jobs run at once. The first job keeps model set 0 until
// the second job starts or a second has passed, whichever comes first: a second import that does not
// wait for it overlaps it.
class overlapCase : public testCase
{
public:
    int started = 0;
    bool overlapped = false;
    std::mutex lock;
    std::condition_variable changed;

protected:
    bool setNewModels(const std::vector<std::string>*) override
    {
        std::unique_lock<std::mutex> hold(lock);
        const int job = started++;
        overlapped = overlapped || running > 0;
        ++running;
        changed.notify_all();
        if (job == 0)
            changed.wait_for(hold, std::chrono::seconds(1), [this] { return started > 1; });
        --running;
        return false;
    }

private:
    int running = 0;
};

TEST(workSheetImport, aSecondImportWaitsForTheFirst)
{
    testApplication app;
    overlapCase sheet;
    sheet.setApplication(&app);
    const std::vector<std::string> files[workSheet::IMPORT_SLOTS];
    sheet.importNewModels(files, 0);
    {
        std::unique_lock<std::mutex> hold(sheet.lock);
        sheet.changed.wait(hold, [&sheet] { return sheet.started == 1; });
    }
    sheet.importNewModels(files, 0);
    sheet.waitForImport();
    std::lock_guard<std::mutex> hold(sheet.lock);
    EXPECT_EQ(sheet.started, 2);
    EXPECT_FALSE(sheet.overlapped);
}

} // namespace
