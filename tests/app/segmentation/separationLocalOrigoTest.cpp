#include "tests/app/segmentation/separationFixture.h"

#include "engine/gui/combobox.h"
#include "engine/gui/item.h"
#include "engine/gui/picturebox.h"
#include "engine/system/inputEvent.h"
#include "platform/messageBox.h"
#include "tests/support/meshFixtures.h"

#include <gtest/gtest.h>

namespace
{

using namespace separation_test;
using matrix4 = RIR::MATH::matrix4<float>;
using RIR::MESH::EDITING::editMeshNode;
using RIR::SYSTEM::INPUT::inputEvent;

// S as the segmentation job leaves it: teeth of slots 6 and 7 standing on crowns 1 and 2 of the sheet,
// the sheet as the gum, and a rooted model per tooth (a copy of it).
void segmented(separationCase& c)
{
    toothSegmentationDescriptor& s = c.S();
    s.toothIds = {6, 7};
    for (unsigned k = 0; k < 2; ++k)
    {
        editMeshNode& tooth = *s.teeth.getModel(k);
        roveze_test::box(tooth, 0.0f, 0.6f);
        matrix4 place;
        const P3 at = c.crownCentre(k + 1) + P3(0, 0.5f, 0);
        place.setTranslate(at.x, at.y, at.z);
        tooth.transform(place);
        tooth.computeBBox();
        s.rootedTeeth.getModel(k)->clone(&tooth);
    }
    s.gingiva.getModel(0)->clone(c.ortho().getOrthoModelSet(0)->getMesh(0, false));
    s.roots[6].length.setValue(10.0f);
    s.roots[7].length.setValue(12.0f);
}

// Faces of each of W's rooted models, a mark of which ones were rebuilt.
std::vector<unsigned> rootedFaces(separationCase& c)
{
    std::vector<unsigned> faces;
    for (unsigned k = 0; k < 2; ++k)
        faces.push_back(c.W().rootedTeeth.getModel(k)->getEditMesh().fn());
    return faces;
}

// W's rooted models marked with a one-triangle mesh, so that a rebuild shows.
void markRooted(separationCase& c)
{
    for (unsigned k = 0; k < 2; ++k)
    {
        editMeshNode& rooted = *c.W().rootedTeeth.getModel(k);
        rooted.clear();
        auto& m = rooted.getEditMesh();
        m.addVertex(0, 0, 0);
        m.addVertex(1, 0, 0);
        m.addVertex(0, 1, 0);
        m.addTriFace(0, 1, 2, true);
    }
}

// Events reach a step through its client area, which hands them the area's own coordinates.
void doubleClick(gwCutToothLocalOrigo* step, int x, int y)
{
    RIR::GUI::widget* area = step->getClientArea();
    const P3 at = area->getAbsolutePos();
    inputEvent e(RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_DOUBLE_CLICK, area, nullptr, float(x) + at.x, float(y) + at.y, 0,
                 0, 0);
    area->invokeDelegate(RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_DOUBLE_CLICK, &e);
}

void escape(gwCutToothLocalOrigo* step)
{
    inputEvent e(RIR::SYSTEM::INPUT::EVENT_KEY_UP, step->getClientArea(), nullptr, 0x1B, 0);
    step->getClientArea()->invokeDelegate(RIR::SYSTEM::INPUT::EVENT_KEY_UP, &e);
}

// A window point over mesh index wanted of the step's pick list (rooted teeth, then the gum).
bool pointOver(separationCase& c, int wanted, int& x, int& y)
{
    gwCutToothLocalOrigo* step = c.localOrigo();
    std::vector<editMeshNode*> meshes;
    for (unsigned k = 0; k < 16; ++k)
        meshes.push_back(c.W().rootedTeeth.getModel(k));
    meshes.push_back(c.S().gingiva.getModel(0));
    P3 hit;
    for (y = 4; y < int(step->getHeight()); y += 6)
        for (x = 4; x < int(step->getWidth()); x += 6)
            if (step->pickNearest(meshes, x, y, hit) == wanted)
                return true;
    return false;
}

struct localOrigoCase : separationCase
{
    localOrigoCase()
    {
        segmented(*this);
        show(106);
    }
    gwCutToothLocalOrigo* step() { return localOrigo(); }
};

TEST(separationLocalOrigo, showPutsFiveInTheRootBoxAndChangesNoRoot)
{
    localOrigoCase c;
    ASSERT_TRUE(c.opened);
    EXPECT_FLOAT_EQ(c.step()->rootLengthBox.getValue(), 5.0f);
    EXPECT_FLOAT_EQ(c.W().roots[6].length.cV(), 10.0f);
    EXPECT_FLOAT_EQ(c.W().roots[7].length.cV(), 12.0f);
    EXPECT_EQ(c.step()->selectedTooth, gwCutToothLocalOrigo::NO_TOOTH);
    EXPECT_FALSE(c.step()->frameGizmo.visible.cV());
    ASSERT_EQ(c.step()->toothCombo->getItemCount(), 3);
    EXPECT_EQ(c.W().toothIds, (std::vector<int>{6, 7}));
    c.screenshot("separationLocalOrigo");
}

TEST(separationLocalOrigo, theListSelectsAndItsEmptyEntryAndEscapeDeselect)
{
    localOrigoCase c;
    ASSERT_TRUE(c.opened);
    c.step()->toothCombo->setItemSelect(2, true);
    EXPECT_EQ(c.step()->selectedTooth, 1);
    EXPECT_TRUE(c.step()->frameGizmo.visible.cV());
    EXPECT_TRUE(c.step()->frameGizmo.enabled.cV());
    EXPECT_FLOAT_EQ(c.step()->rootLengthBox.getValue(), 12.0f) << "the tooth's own root length";
    c.screenshot("separationLocalOrigoSelected");

    c.step()->toothCombo->setItemSelect(0, true);
    EXPECT_EQ(c.step()->selectedTooth, gwCutToothLocalOrigo::NO_TOOTH);
    EXPECT_FALSE(c.step()->frameGizmo.visible.cV());

    c.step()->toothCombo->setItemSelect(1, true);
    ASSERT_EQ(c.step()->selectedTooth, 0);
    escape(c.step());
    EXPECT_EQ(c.step()->selectedTooth, gwCutToothLocalOrigo::NO_TOOTH);
    EXPECT_FALSE(c.step()->frameGizmo.enabled.cV());
    EXPECT_EQ(c.step()->toothCombo->getItemSelect(), 0);

    // While a job runs neither the list's handler nor Escape reach the selection.
    c.states().setBusy(true);
    c.step()->toothCombo->setItemSelect(2, true);
    EXPECT_EQ(c.step()->selectedTooth, gwCutToothLocalOrigo::NO_TOOTH);
    c.states().setBusy(false);
}

TEST(separationLocalOrigo, aDoubleClickSelectsATeethAndTheGumOrEmptySpaceDeselect)
{
    localOrigoCase c;
    ASSERT_TRUE(c.opened);
    c.frames(2);
    int x = 0, y = 0;
    ASSERT_TRUE(pointOver(c, 1, x, y)) << "tooth 7 is seen";
    doubleClick(c.step(), x, y);
    EXPECT_EQ(c.step()->selectedTooth, 1);
    EXPECT_TRUE(c.step()->frameGizmo.visible.cV());
    EXPECT_EQ(c.step()->toothCombo->getItemSelect(), 2) << "the list follows";

    ASSERT_TRUE(pointOver(c, 16, x, y)) << "the gum is seen";
    doubleClick(c.step(), x, y);
    EXPECT_EQ(c.step()->selectedTooth, gwCutToothLocalOrigo::NO_TOOTH);
    EXPECT_EQ(c.step()->toothCombo->getItemSelect(), 0);

    ASSERT_TRUE(pointOver(c, 0, x, y));
    doubleClick(c.step(), x, y);
    ASSERT_EQ(c.step()->selectedTooth, 0);
    ASSERT_TRUE(pointOver(c, -1, x, y)) << "empty space is seen";
    doubleClick(c.step(), x, y);
    EXPECT_EQ(c.step()->selectedTooth, gwCutToothLocalOrigo::NO_TOOTH);
    EXPECT_FALSE(c.step()->frameGizmo.visible.cV());
}

TEST(separationLocalOrigo, aDragRebuildsOnlyTheSelectedRootAndOnlyWhenTheFrameChanged)
{
    localOrigoCase c;
    ASSERT_TRUE(c.opened);
    c.step()->toothCombo->setItemSelect(2, true);
    ASSERT_EQ(c.step()->selectedTooth, 1);
    markRooted(c);
    c.step()->onManipulatorMoved();
    EXPECT_EQ(rootedFaces(c), (std::vector<unsigned>{1, 1})) << "an unchanged frame rebuilds nothing";

    matrix4 turned;
    turned.setRotateDeg(20.0f, 0, 0, 1);
    c.step()->frameGizmo.transform(turned);
    c.step()->onManipulatorMoved();
    EXPECT_EQ(c.W().localOrigoMatrices[7], static_cast<RIR::MESH::EDITING::MANIPULATOR::manipulator&>(
                                               c.step()->frameGizmo)
                                               .transform.cV());
    EXPECT_NE(c.W().localOrigoMatrices[7], matrix4());
    EXPECT_EQ(c.W().localOrigoMatrices[6], matrix4());
    const std::vector<unsigned> faces = rootedFaces(c);
    EXPECT_EQ(faces[0], 1u) << "the other tooth keeps its root";
    EXPECT_NE(faces[1], 1u) << "the selected tooth's root is built again";
}

TEST(separationLocalOrigo, applyToAllGivesEveryToothTheLengthAndRebuildsEveryRoot)
{
    localOrigoCase c;
    ASSERT_TRUE(c.opened);
    c.step()->toothCombo->setItemSelect(1, true);
    markRooted(c);
    c.step()->rootLengthBox.setValue(7.0f, true);
    EXPECT_FLOAT_EQ(c.W().roots[6].length.cV(), 7.0f) << "the box changes the selected tooth";
    EXPECT_FLOAT_EQ(c.W().roots[7].length.cV(), 12.0f);
    markRooted(c);
    shell_test::click(c.step()->applyToAllItem);
    EXPECT_FLOAT_EQ(c.W().roots[6].length.cV(), 7.0f);
    EXPECT_FLOAT_EQ(c.W().roots[7].length.cV(), 7.0f);
    const std::vector<unsigned> faces = rootedFaces(c);
    EXPECT_NE(faces[0], 1u);
    EXPECT_NE(faces[1], 1u);
    EXPECT_EQ(c.step()->selectedTooth, gwCutToothLocalOrigo::NO_TOOTH);
    EXPECT_FALSE(c.step()->frameGizmo.visible.cV());
}

TEST(separationLocalOrigo, nextStoresFramesAndRootsIntoSOnAWorker)
{
    localOrigoCase c;
    ASSERT_TRUE(c.opened);
    c.step()->toothCombo->setItemSelect(2, true);
    matrix4 turned;
    turned.setRotateDeg(15.0f, 1, 0, 0);
    c.step()->frameGizmo.transform(turned);
    c.step()->onManipulatorMoved();
    c.step()->rootLengthBox.setValue(8.0f, true);
    const matrix4 chosen = c.W().localOrigoMatrices[7];
    ASSERT_NE(chosen, matrix4());
    const int fillsBefore = c.setupTools.layerFills;
    RIR::PLATFORM::queueMessageBoxAnswers({RIR::PLATFORM::IDNO});
    shell_test::click(c.wizard()->getNext());
    ASSERT_TRUE(c.until([&] { return c.idle() && c.state() == 0u; }));
    c.step()->waitForWorker();
    c.frames(1);
    EXPECT_EQ(shell_test::boxTexts(), std::vector<std::string>{c.text(458)});
    EXPECT_EQ(c.S().localOrigoMatrices[7], chosen);
    EXPECT_EQ(c.S().localOrigoMatrices[6], matrix4());
    EXPECT_FLOAT_EQ(c.S().roots[7].length.cV(), 8.0f);
    EXPECT_FLOAT_EQ(c.S().roots[6].length.cV(), 10.0f);
    EXPECT_FALSE(c.S().localOrigoStates[7].manipShape.empty()) << "the state includes the crown centre";
    EXPECT_TRUE(c.W().toothIds.empty()) << "W is reset";
    EXPECT_EQ(c.setupTools.layerFills, fillsBefore + 1);
}

} // namespace
