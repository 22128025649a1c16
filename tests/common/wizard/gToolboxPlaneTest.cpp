#include "common/wizard/gToolboxPlane.h"

#include "common/frame/programFolder.h"
#include "engine/gui/combobox.h"
#include "engine/gui/item.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/textedit.h"
#include "engine/gui/toolbox.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/textureStorage.h"
#include "tests/support/panelHost.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

using namespace RIR;

namespace
{

const uint32_t archState = 1200;

// A program folder with an image folder of two pictures, a broken one and a sub-folder.
struct imageFolder
{
    roveze_test::tempFolder root;
    imageFolder()
    {
        const std::string picture = roveze_test::readBytes(std::string(ROVEZE_SOURCE_DIR) + "/resources/backgroundTheme/bk1.png");
        mkdir(root.file("idealarch").c_str(), 0700);
        roveze_test::writeBytes(root.file("idealarch/arch1.png"), picture);
        roveze_test::writeBytes(root.file("idealarch/arch2.png"), picture);
        roveze_test::writeBytes(root.file("idealarch/broken.png"), "not a picture");
        mkdir(root.file("idealarch/more.png").c_str(), 0700);
        setProgramFolder(root.path() + "/");
    }
    ~imageFolder() { setProgramFolder(""); }
};

struct planeFixture
{
    imageFolder images;
    roveze_test::panelHost host{400, 700};
    winMainInterface main{false, false, ""};
    gToolboxPlane plane;
    bool made = false;
    planeFixture()
    {
        host.app.main = &main;
        made = plane.widgetInit(&host.gui(), &host.app);
        if (made)
            plane.addVisibleState(archState, &host.gui(), main.getRenderingContext(), "\\idealarch\\");
    }
    ~planeFixture() { host.app.main = nullptr; }
    bool shown() const { return plane.toolbox->visible.cV(); }
};

TEST(gToolboxPlane, loadsTheStateImagesThatDecode)
{
    planeFixture f;
    ASSERT_TRUE(f.made);
    std::vector<std::string> names = f.plane.texturesByState[archState];
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"arch1.png", "arch2.png"}));
    EXPECT_TRUE(f.main.getRenderingContext()->textureStorage->isValid("gToolboxPlane_texture_id_arch1.png"));
    EXPECT_EQ(f.plane.getVisibleStates().count(archState), 1u);
}

TEST(gToolboxPlane, reEnteringTheStateRebuildsTheListAndResetsTheBoxes)
{
    planeFixture f;
    ASSERT_TRUE(f.made);
    f.host.enter(archState);
    EXPECT_TRUE(f.shown());
    EXPECT_EQ(f.plane.combobox->getItemCount(), 3);
    EXPECT_FLOAT_EQ(f.plane.rotate.getValue(), 1);
    EXPECT_EQ(f.plane.rotate.textedit->getCaption(), L"1.000");
    f.plane.rotate.setValue(50, true);
    f.plane.scaleX.setValue(150, true);
    f.host.enter(1000);
    EXPECT_FALSE(f.shown());
    f.host.enter(archState);
    EXPECT_TRUE(f.shown());
    EXPECT_EQ(f.plane.combobox->getItemCount(), 3);
    EXPECT_FLOAT_EQ(f.plane.rotate.getValue(), 1);
    EXPECT_FLOAT_EQ(f.plane.scaleX.getValue(), 100);
}

TEST(gToolboxPlane, choiceSwitchesBetweenPlainAndTexturedPlane)
{
    planeFixture f;
    ASSERT_TRUE(f.made);
    f.host.enter(archState);
    ASSERT_TRUE(f.shown());
    const MATH::axisAlignedBox3<float> box(MATH::point3<float>(-10, -5, -10), MATH::point3<float>(10, 5, 10));
    f.plane.set(box, MATH::point3<float>(0, 1, 0));
    EXPECT_FALSE(f.plane.textured);
    f.plane.combobox->setItemSelect(1, true);
    EXPECT_TRUE(f.plane.textured);
    ASSERT_NE(f.plane.planeTexture, nullptr);
    ASSERT_NE(f.plane.planeQuad, nullptr);
    f.plane.combobox->setItemSelect(0, true);
    EXPECT_FALSE(f.plane.textured);
    EXPECT_EQ(f.plane.planeTexture, nullptr);
}

TEST(gToolboxPlane, placementTurnsNinetyDegreesBeyondTheRotation)
{
    planeFixture f;
    ASSERT_TRUE(f.made);
    f.plane.planeNormal = MATH::point3<float>(0, 1, 0);
    f.plane.scaleX.setValue(50, false);
    f.plane.translateY.setValue(7, false);
    const MATH::matrix4<float> id;
    const MATH::matrix4<float> expected = id.getRotateDeg(91, MATH::point3<float>(0, 1, 0)) *
                                          id.getScale(0.5f, 1, 1) * id.getTranslate(0, 7, 0);
    EXPECT_TRUE(f.plane.placement(id) == expected);
}

TEST(gToolboxPlane, controlsFollowTheBusyFlag)
{
    planeFixture f;
    ASSERT_TRUE(f.made);
    EXPECT_TRUE(f.plane.combobox->enabled.cV());
    EXPECT_TRUE(f.plane.translateZ.slider->enabled.cV());
    f.host.app.states.busy.setValue(true);
    EXPECT_FALSE(f.plane.combobox->enabled.cV());
    EXPECT_FALSE(f.plane.itemShowPlane->enabled.cV());
    EXPECT_FALSE(f.plane.translateZ.slider->enabled.cV());
    f.host.send(SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, f.plane.itemShowPlane);
    f.host.app.states.busy.setValue(false);
    f.host.send(SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, f.plane.itemShowPlane);
    EXPECT_TRUE(f.plane.itemShowPlane->isSelected());
    f.plane.onNew();
    EXPECT_FALSE(f.plane.itemShowPlane->isSelected());
}

} // namespace
