#include "common/case/gInfo.h"

#include "engine/gui/label.h"
#include "engine/gui/window.h"
#include "platform/fileSystem.h"
#include "tests/common/case/databaseWindowFixture.h"

#include <gtest/gtest.h>

namespace
{

struct infoPanel
{
    infoPanel() : app("")
    {
        host = h.gui().addWindow("HOST");
        host->setRect2D(0, 0, 600, 400);
        info.application = &app;
    }
    roveze_test::guiHarness h{800, 600};
    roveze_test::dbApplication app;
    RIR::GUI::window* host = nullptr;
    gInfo info;
};

} // namespace

TEST(gInfo, showsTheCaseInTenRowsAndClearKeepsTheCaptions)
{
    infoPanel p;
    ASSERT_NE(p.host, nullptr);
    ASSERT_TRUE(p.info.init(p.host));
    const std::wstring captions[] = {L"T199:",          L"T200:",          L"T236:",          L"T201:",
                                     L"T238:",          L"T201 T229:",     L"T201 T214:",     L"T201 T215:",
                                     L"T202  ID:",      L"T85:"};
    for (int r = 0; r < gInfo::ROW_COUNT; ++r)
    {
        EXPECT_EQ(p.info.rows[r].caption->getCaption(), captions[r]) << r;
        EXPECT_EQ(p.info.rows[r].value->getCaption(), L"") << r;
    }
    const roveze_test::sampleCase sheet;
    p.info.setData(&sheet);
    const std::wstring values[] = {L"Smile Clinic", L"Ann Lee", L"C7", L"Tom Ray", std::to_wstring(RIR::PLATFORM::localTimeNow().year - 2001),
                                   L"Male", L"Town", L"Italy", L"C-00001", L"05/03/2012"};
    for (int r = 0; r < gInfo::ROW_COUNT; ++r)
        EXPECT_EQ(p.info.rows[r].value->getCaption(), values[r]) << r;
    p.info.clear();
    for (int r = 0; r < gInfo::ROW_COUNT; ++r)
    {
        EXPECT_EQ(p.info.rows[r].value->getCaption(), L"") << r;
        EXPECT_EQ(p.info.rows[r].caption->getCaption(), captions[r]) << r;
    }
}

TEST(gInfo, yearsOfLifeAreWholeCalendarYears)
{
    EXPECT_EQ(gInfo::yearsOfLife(L"2001-12-31", 2012), L"11");
    EXPECT_EQ(gInfo::yearsOfLife(L"2001-01-01", 2012), L"11");
    EXPECT_EQ(gInfo::yearsOfLife(L"31/12/2001", 2012), L"");
    EXPECT_EQ(gInfo::yearsOfLife(L"2001-12-3", 2012), L"");
    EXPECT_EQ(gInfo::yearsOfLife(L"", 2012), L"");
}

TEST(gInfo, aWindowWithoutItsDescriptorFailsInit)
{
    gInfo info;
    EXPECT_FALSE(info.init(nullptr));
}

TEST(gInfo, aCaseWithoutModelSetsLeavesTheDateEmptyAndNoCaseChangesNothing)
{
    infoPanel p;
    ASSERT_TRUE(p.info.init(p.host));
    const roveze_test::sampleCase sheet;
    p.info.setData(&sheet);
    p.info.setData(nullptr);
    EXPECT_EQ(p.info.rows[gInfo::ROW_PATIENT].value->getCaption(), L"Tom Ray");
    workSheet bare(2, 0);
    bare.setPatientName(L"Ann Bee");
    p.info.setData(&bare);
    EXPECT_EQ(p.info.rows[gInfo::ROW_PATIENT].value->getCaption(), L"Ann Bee");
    EXPECT_EQ(p.info.rows[gInfo::ROW_DATE].value->getCaption(), L"");
    EXPECT_EQ(p.info.rows[gInfo::ROW_YEARS].value->getCaption(), L"");
}
