#include "app/setup/gwWizardContainerClearAlignerViewer.h"

#include "app/documents/orthoModelSet.h"
#include "tests/app/setup/stageExportFixture.h"
#include "tests/support/fakeTools.h"

#include <gtest/gtest.h>

namespace
{

using namespace setup_test;

// The aligners of both arches, numbered with two digits up to the ninth ("_09") and plainly from the
// tenth ("_10"); each path and a line break are listed, the lower arch after one more break.
TEST(gwWizardContainerClearAlignerViewer, theAlignersOfBothArchesAreWritten)
{
    stageCase k;
    orthoModelSet* first = k.app.sheet.getOrthoModelSet(0);
    first->setups[0].clearAligner.models.resetTo(10);
    for (unsigned j = 0; j < 10; ++j)
        first->setups[0].clearAligner.models.getModel(j)->getEditMesh().makeCube();
    first->setups[1].clearAligner.models.resetTo(1);
    first->setups[1].clearAligner.models.getModel(0)->getEditMesh().makeCube();
    roveze_test::fakeTools tools({"zenity"});
    tools.answer("zenity", k.out + "\n", 0);
    gwWizardContainerClearAlignerViewer viewer(&k.app);
    viewer.exportAlignersStl();

    std::string expected = "Written:";
    for (unsigned j = 1; j <= 10; ++j)
        expected += k.out + "/Aligner Upper_" + (j < 10 ? "0" : "") + std::to_string(j) + ".stl\n";
    expected += "\n" + k.out + "/Aligner Lower_01.stl\n";
    const std::vector<RIR::PLATFORM::messageBoxRecord> boxes = k.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, expected);
    EXPECT_EQ(readStl(k.out + "/Aligner Upper_09.stl").facets, 12u);
    EXPECT_EQ(readStl(k.out + "/Aligner Upper_10.stl").facets, 12u);
    EXPECT_EQ(readStl(k.out + "/Aligner Lower_01.stl").facets, 12u);
    EXPECT_EQ(std::size_t(std::distance(fs::directory_iterator(k.out), fs::directory_iterator())), 11u);
}

// The export button runs the export on the set-up's worker with "BUSY" raised, and the job ends with
// progress 100 and "BUSY" cleared; a cancel writes and shows nothing.
TEST(gwWizardContainerClearAlignerViewer, theButtonRunsTheExportOnTheWorker)
{
    stageCase k;
    roveze_test::fakeTools tools({"zenity"});
    tools.answer("zenity", "", 1);
    gwWizardContainerClearAlignerViewer viewer(&k.app);
    ASSERT_TRUE(viewer.startExportAligners(k.setup));
    k.setup.waitForExportJob();
    EXPECT_FALSE(k.busy());
    EXPECT_EQ(k.progress(), 100.0f);
    EXPECT_TRUE(k.boxes().empty());
    EXPECT_TRUE(fs::is_empty(k.out));
}

} // namespace
