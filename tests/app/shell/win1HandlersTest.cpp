#include "app/shell/win1.h"

#include "app/documents/orthoModelSet.h"
#include "app/shell/gwGWizardContainerMeasures.h"
#include "app/shell/gwLocalOrigo.h"
#include "app/shell/gwWizardContainerLO.h"
#include "app/shell/gwOrthoWizardContainerSection.h"
#include "common/case/gwDB.h"
#include "common/wizard/gwView.h"
#include "engine/geometry/axisAlignedBox3.h"
#include "engine/gui/buttongroup.h"
#include "engine/gui/item.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/trackballNode.h"
#include "engine/system/inputEvent.h"
#include "engine/system/textEncoding.h"
#include "tests/app/shell/win1Fixture.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

using RIR::MATH::axisAlignedBox3;
using RIR::MATH::matrix4;
using RIR::PLATFORM::IDNO;
using RIR::PLATFORM::IDYES;
using shell_test::boxTexts;
using shell_test::choose;
using shell_test::click;
using shell_test::openCase;
using shell_test::translation;

// The tools that work in the case's frame ask first whether to define the local origin; Yes starts its
// guess on the upper arch, No leaves everything as it was. The others never ask.
TEST(win1Handlers, theLocalOriginGuardAsksBeforeTheToolsThatNeedIt)
{
    openCase p(false);
    ASSERT_TRUE(p.opened);
    struct guardCase
    {
        const char* item;
        int exportEntry; // -1: a click on the item
        bool asks;
        unsigned long stateWithoutQuestion;
    };
    const guardCase cases[] = {
        {"gItemSection", -1, true, 0},
        {"gItemMeasures", -1, true, 0},
        {"gItemArticulator", -1, true, 0},
        {"gItemVirtualBase", -1, true, 0},
        {"gItemSculpt", -1, true, 0},
        {"g6View", -1, true, 0},
        {"gItemExportOrtho", 1, true, 0},
        {"gItemExportOrthoipad", 2, true, 0},
        {"gItemArcMeasures", -1, false, 9},
        {"gItemGlobalMeasures", -1, false, 1093},
        {"gItemOcclusionInspection", -1, false, 6},
        {"gItemExportSTL", 0, false, 0},
    };
    const auto run = [&p](const guardCase& c)
    {
        RIR::GUI::widget* item = dynamic_cast<RIR::GUI::guiController*>(p.window.getGuiController())->getWidget(c.item);
        ASSERT_NE(item, nullptr);
        if (c.exportEntry >= 0)
            choose(p.window.gButtongroupExport, c.exportEntry);
        else
            click(item);
    };
    for (const guardCase& c : cases)
        for (const int answer : {IDYES, IDNO})
        {
            SCOPED_TRACE(std::string(c.item) + (answer == IDYES ? ", Yes" : ", No"));
            p.enter(0);
            // One arch, so that the single-arch tools can be clicked.
            p.sheet().showModelMode.setValue(1);
            RIR::PLATFORM::queueMessageBoxAnswers({answer});
            run(c);
            RIR::PLATFORM::clearMessageBoxAnswers();
            if (c.asks)
            {
                const std::vector<RIR::PLATFORM::messageBoxRecord> boxes = RIR::PLATFORM::takeRecordedMessageBoxes();
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_EQ(boxes[0].text, p.text(336));
                EXPECT_EQ(boxes[0].caption, "Roveze");
                EXPECT_EQ(boxes[0].type, unsigned(RIR::PLATFORM::MB_YESNO | RIR::PLATFORM::MB_ICONQUESTION |
                                                  RIR::PLATFORM::MB_DEFBUTTON2));
                EXPECT_EQ(p.state(), answer == IDYES ? 4ul : 0ul);
                EXPECT_EQ(p.sheet().showModelMode.cV(), answer == IDYES ? 0ul : 1ul);
            }
            else
            {
                EXPECT_TRUE(boxTexts().empty());
                EXPECT_EQ(p.state(), c.stateWithoutQuestion);
            }
        }
}

// New and Open ask before they close an open case; without one they go straight to the database window.
TEST(win1Handlers, newAndOpenAskOnlyWhileACaseIsOpen)
{
    openCase p(true);
    ASSERT_TRUE(p.opened);
    struct newCase
    {
        const char* what;
        bool open;
        unsigned long state;
        int answer;
        bool asks;
        bool goesOn;
    };
    const newCase cases[] = {
        {"New without a case", false, 1000, IDNO, false, true},
        {"New, No", false, 0, IDNO, true, false},
        {"New, Yes", false, 0, IDYES, true, true},
        {"Open without a case", true, 1000, IDNO, false, true},
        {"Open, No", true, 0, IDNO, true, false},
        {"Open, Yes", true, 0, IDYES, true, true},
    };
    for (const newCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        p.states().changeTo(c.state, nullptr);
        p.sheet().setPatientName(L"Patient");
        p.window.databaseStep->setDbGuiMode(c.open ? gwDB::DB_GUI_MODE_NEW : gwDB::DB_GUI_MODE_OPEN);
        RIR::PLATFORM::queueMessageBoxAnswers({c.answer});
        click(c.open ? p.window.gItemOpen : p.window.gItemNew);
        RIR::PLATFORM::clearMessageBoxAnswers();
        EXPECT_EQ(boxTexts(), c.asks ? std::vector<std::string>{p.text(14)} : std::vector<std::string>{});
        EXPECT_EQ(p.state(), c.goesOn ? 1097ul : c.state);
        EXPECT_EQ(p.sheet().getPatientName().empty(), c.goesOn);
        EXPECT_EQ(p.window.databaseStep->getDbGuiMode() == gwDB::DB_GUI_MODE_OPEN, c.open == c.goesOn);
    }
}

// Defining a done local origin again asks first; the guess shows the upper arch, the placement both.
TEST(win1Handlers, aDoneLocalOriginIsDefinedAgainOnlyAfterAQuestion)
{
    openCase p(true);
    ASSERT_TRUE(p.opened);
    struct againCase
    {
        int entry;
        int answer;
        unsigned long state;
        unsigned long arches;
    };
    const againCase cases[] = {{0, IDNO, 0, 1}, {0, IDYES, 4, 0}, {1, IDNO, 0, 1}, {1, IDYES, 5, 2}};
    for (const againCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.entry) + (c.answer == IDYES ? ", Yes" : ", No"));
        p.states().changeTo(0, nullptr);
        p.sheet().showModelMode.setValue(1);
        p.sheet().openMouth.setValue(true);
        RIR::MATH::matrix4<float> moved;
        moved.setIdentity();
        moved(3, 0) = 5.0f;
        p.window.localOrigoContainer->placementStep->guessMatrix = moved;
        RIR::PLATFORM::queueMessageBoxAnswers({c.answer});
        choose(p.window.gButtongroupLocalOrigo, c.entry);
        RIR::PLATFORM::clearMessageBoxAnswers();
        EXPECT_EQ(boxTexts(), std::vector<std::string>{p.text(481) + "\n" + p.text(479)});
        EXPECT_EQ(p.state(), c.state);
        EXPECT_EQ(p.sheet().showModelMode.cV(), c.arches);
        EXPECT_EQ(p.sheet().openMouth.cV(), c.answer == IDNO);
        // The placement chosen directly starts from identity; the guess leaves the matrix to its step.
        RIR::MATH::matrix4<float> identity;
        identity.setIdentity();
        EXPECT_EQ(p.window.localOrigoContainer->placementStep->guessMatrix == identity, c.entry == 1 && c.answer == IDYES);
    }
}

// The third entry swaps the arches after its question; the state stays.
TEST(win1Handlers, theArchesAreSwappedOnlyOnYes)
{
    openCase p(true);
    ASSERT_TRUE(p.opened);
    auto& sheet = dynamic_cast<orthoWorkSheet&>(p.sheet());
    for (const int answer : {IDNO, IDYES})
    {
        axisAlignedBox3<float> before;
        sheet.getModelSet(0)->computedBoundingBoxRef(0, before);
        RIR::PLATFORM::queueMessageBoxAnswers({answer});
        choose(p.window.gButtongroupLocalOrigo, 2);
        RIR::PLATFORM::clearMessageBoxAnswers();
        EXPECT_EQ(boxTexts(), std::vector<std::string>{p.text(607)});
        axisAlignedBox3<float> after;
        sheet.getModelSet(0)->computedBoundingBoxRef(0, after);
        EXPECT_EQ(after.dimZ(), answer == IDYES ? 10.0f : 12.0f);
        EXPECT_EQ(p.state(), 0ul);
    }
}

// The six-view item opens the six-view with the current arches and the case's names, and a second
// click returns to the work state.
TEST(win1Handlers, theSixViewOpensWithTheArchesAndASecondClickLeavesIt)
{
    openCase p(true);
    ASSERT_TRUE(p.opened);
    p.sheet().setSurgeryName(L"Surgery A");
    p.sheet().setDoctorName(L"Doctor B");
    p.sheet().setPatientName(L"Patient C");
    click(p.window.g6View);
    EXPECT_EQ(p.state(), 30ul);
    EXPECT_TRUE(p.window.g6View->isSelected());
    ASSERT_EQ(p.window.sixViewStep->getModelsCount(0), 2u);
    EXPECT_EQ(p.window.sixViewStep->getModel(0, 0)->fn(), 12u);
    EXPECT_EQ(shell_test::utf8(p.window.sixViewStep->captions[0]), p.text(199) + ": Surgery A");
    EXPECT_EQ(shell_test::utf8(p.window.sixViewStep->captions[1]), p.text(200) + ": Doctor B");
    EXPECT_EQ(shell_test::utf8(p.window.sixViewStep->captions[2]), p.text(201) + ": Patient C");
    click(p.window.g6View);
    EXPECT_EQ(p.state(), 0ul);
    EXPECT_FALSE(p.window.g6View->isSelected());
    EXPECT_TRUE(boxTexts().empty());
}

// The arch items choose the arches shown; one arch alone closes the open mouth.
TEST(win1Handlers, theArchItemsChooseTheArchesShown)
{
    openCase p(true);
    ASSERT_TRUE(p.opened);
    struct archCase
    {
        RIR::GUI::item* item;
        unsigned long arches;
        bool mouthStaysOpen;
    };
    const archCase cases[] = {{p.window.gShowUp, 0, false}, {p.window.gShowDown, 1, false}, {p.window.gShowUpDown, 2, true}};
    for (const archCase& c : cases)
    {
        p.sheet().showModelMode.setValue(c.arches == 2 ? 0 : 2);
        p.sheet().openMouth.setValue(true);
        click(c.item);
        EXPECT_EQ(p.sheet().showModelMode.cV(), c.arches);
        EXPECT_EQ(p.sheet().openMouth.cV(), c.mouthStaysOpen);
        EXPECT_EQ(p.state(), 0ul);
    }
}

// The open mouth turns the upper arch over and moves the arches apart by the taller one's height and
// 15 mm, into every model set; a virtual base's transforms on model set 0 are kept.
TEST(win1Handlers, theOpenMouthMovesTheArchesApartInEveryModelSet)
{
    struct mouthCase
    {
        const char* what;
        bool virtualBase;
        bool fromOpen;
    };
    const mouthCase cases[] = {{"open", false, true}, {"close", false, false}, {"open with a virtual base", true, true}};
    for (const mouthCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        openCase p(true);
        ASSERT_TRUE(p.opened);
        auto& sheet = dynamic_cast<orthoWorkSheet&>(p.sheet());
        const matrix4<float> kept = translation(1, 2, 3);
        if (c.virtualBase)
            sheet.getModelSet(0)->setOpenMouthTransforms(kept, kept);
        sheet.setCurrentModelSet(1);
        sheet.currentModelSet.setValue(1);
        sheet.showModelMode.setValue(0);
        p.window.setView(winInterface::CAM_VIEW_REAR, false);
        click(c.fromOpen ? p.window.gOpenMouth : p.window.gCloseMouth);
        EXPECT_TRUE(boxTexts().empty());
        EXPECT_EQ(sheet.showModelMode.cV(), 2ul);
        EXPECT_EQ(sheet.openMouth.cV(), c.fromOpen);
        // The open mouth is seen from the top, the closed one from the front.
        const matrix4<float> seen = p.window.trackball->view().cV();
        p.window.setView(c.fromOpen ? winInterface::CAM_VIEW_TOP : winInterface::CAM_VIEW_FRONT, false);
        EXPECT_EQ(seen, p.window.trackball->view().cV());
        for (unsigned index = 0; index < sheet.getModelSetCount(); ++index)
        {
            SCOPED_TRACE(index);
            modelSet* set = sheet.getModelSet(index);
            if (c.virtualBase)
            {
                EXPECT_EQ(set->getOpenMouthUpperTransform(), index == 0 ? kept : matrix4<float>::IDENTITY());
                continue;
            }
            // h = 12 (the upper arch) + 15.
            matrix4<float> turnOver;
            turnOver.setRotateDeg(180.0f, -1.0f, 0.0f, 0.0f);
            EXPECT_EQ(set->getOpenMouthUpperTransform(), turnOver * translation(0, 0, -13.5f));
            EXPECT_EQ(set->getOpenMouthLowerTransform(), translation(0, 0, 13.5f));
            axisAlignedBox3<float> upper, lower;
            getArchBoundingBox(upper, set->getMesh(0, true), nullptr, set->getOpenMouthUpperTransform(),
                               set->getOpenMouthLowerTransform(), workSheet::CROWN_SET_UPPER, true);
            getArchBoundingBox(lower, nullptr, set->getMesh(1, true), set->getOpenMouthUpperTransform(),
                               set->getOpenMouthLowerTransform(), workSheet::CROWN_SET_LOWER, true);
            EXPECT_NEAR(upper.max.z, -11.5f, 1e-4f);
            EXPECT_NEAR(lower.min.z, 5.5f, 1e-4f);
            EXPECT_LT(upper.max.z, lower.min.z);
        }
    }
}

// Without the local origin of the scans the mouth is not opened: the question comes first.
TEST(win1Handlers, theMouthOpensOnlyWithTheLocalOrigin)
{
    for (const int answer : {IDNO, IDYES})
    {
        openCase p(false);
        ASSERT_TRUE(p.opened);
        p.sheet().showModelMode.setValue(1);
        RIR::PLATFORM::queueMessageBoxAnswers({answer});
        click(p.window.gOpenMouth);
        RIR::PLATFORM::clearMessageBoxAnswers();
        EXPECT_EQ(boxTexts(), std::vector<std::string>{p.text(336)});
        EXPECT_EQ(p.state(), answer == IDYES ? 4ul : 0ul);
        EXPECT_FALSE(p.sheet().openMouth.cV());
        EXPECT_EQ(p.sheet().getModelSet(1)->getOpenMouthUpperTransform(), matrix4<float>::IDENTITY());
    }
}

// The section and measures tools are handed the current model set's arches before their state starts;
// the section shows both arches, the upper green and the lower red, with the mouth closed.
TEST(win1Handlers, theToolsAreGivenTheArchesBeforeTheirStateStarts)
{
    openCase p(true);
    ASSERT_TRUE(p.opened);
    p.sheet().showModelMode.setValue(0);
    p.sheet().openMouth.setValue(true);
    click(p.window.gItemSection);
    EXPECT_EQ(p.state(), 1091ul);
    EXPECT_EQ(p.sheet().showModelMode.cV(), 2ul);
    EXPECT_FALSE(p.sheet().openMouth.cV());
    ASSERT_EQ(p.window.sectionContainer->models.size(), 2u);
    ASSERT_EQ(p.window.sectionContainer->modelColors.size(), 2u);
    EXPECT_EQ(p.window.sectionContainer->modelColors[0], RIR::CORE::color(0, 255, 0, 255));
    EXPECT_EQ(p.window.sectionContainer->modelColors[1], RIR::CORE::color(255, 0, 0, 255));

    p.enter(0);
    click(p.window.gItemGlobalMeasures);
    EXPECT_EQ(p.state(), 1093ul);
    ASSERT_EQ(p.window.measuresContainer->getModelsCount(0), 2u);
    EXPECT_EQ(p.window.measuresContainer->getModel(1, 0)->fn(), 12u);
    EXPECT_TRUE(boxTexts().empty());
}
