#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/menu.h"
#include "tests/engine/gui/guiFrameWindow.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

using namespace RIR;
using namespace RIR::GUI;

namespace
{

const int width = 320;
const int height = 240;
const std::array<int, 3> BACKGROUND = {20, 40, 60};

TEST(menuFrame, anOpenMenuAndItsSubMenuDrawTheirBodiesEntriesAndArrow)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    roveze_test::guiFrameWindow frame(width, height, BACKGROUND);
    ASSERT_TRUE(frame.ready());
    guiController& gui = frame.gui();
    menu* root = gui.addMenu("ROOT");
    menu* sub = gui.addMenu("SUB");
    ASSERT_TRUE(root && sub);
    for (const wchar_t* caption : {L"Upper arch", L"Lower arch"})
        sub->addItem(caption);
    root->addItem(L"Open case");
    root->addItem(L"Save case");
    const int exportAt = root->addSubMenu(std::string("GUI_NULL_ICON"), L"Export", sub, 16, true);
    ASSERT_EQ(exportAt, 2);
    sub->close();
    root->show(20, 80);
    frame.drawFrames();
    // The mouse rests on the entry: the menu's tick thread opens the sub-menu at the next update.
    widget* exportEntry = root->getWidget(exportAt);
    SYSTEM::INPUT::inputEvent enter(SYSTEM::INPUT::EVENT_MOUSE_MOVE_ENTER, exportEntry, nullptr);
    exportEntry->invokeDelegate(SYSTEM::INPUT::EVENT_MOUSE_MOVE_ENTER, &enter);
    for (int i = 0; i < 200 && !sub->visible.cV(); ++i)
        frame.drawFrames();
    ASSERT_TRUE(sub->visible.cV());
    frame.drawFrames();
    ASSERT_FALSE(frame.gl.pixels.empty());
    roveze_test::writePngArtefact("menuWithSubMenu", width, height, frame.gl.pixels);

    EXPECT_EQ(frame.gl.at(5, 5), BACKGROUND);
    // Both bodies are drawn in the skin's menu cell (the colour may still be a few steps into its blend),
    // the sub-menu right of the root menu.
    for (menu* m : {root, sub})
    {
        const MATH::point3<float> at = m->getAbsolutePos();
        const int x = int(at.x) + 2, y = int(at.y + m->getHeight() * 0.5f);
        EXPECT_TRUE(roveze_test::near(frame.gl.at(x, y), frame.skinned(*m, x, y, BACKGROUND), 8))
            << m->getId() << ": " << frame.gl.at(x, y)[0] << " " << frame.gl.at(x, y)[1] << " "
            << frame.gl.at(x, y)[2];
        EXPECT_GT(frame.glyphPixels(*m, int(at.x) + 20, int(at.y) + 3, int(at.x + m->getWidth()) - 3,
                                    int(at.y + m->getHeight()) - 3, BACKGROUND),
                  20)
            << m->getId() << ": the captions";
    }
    EXPECT_GE(sub->getAbsolutePos().x, root->getAbsolutePos().x + root->getWidth());
    // The arrow at the right end of the sub-menu entry is drawn over the entry.
    const MATH::point3<float> entryAt = exportEntry->getAbsolutePos();
    const int ax = int(entryAt.x + exportEntry->getWidth()) - 8, ay = int(entryAt.y + exportEntry->getHeight() * 0.5f);
    const std::array<int, 3> entryBody = frame.gl.at(int(entryAt.x) + 1, ay);
    int arrowPixels = 0;
    for (int y = ay - 6; y <= ay + 6; ++y)
        for (int x = ax - 6; x <= ax + 6; ++x)
            arrowPixels += frame.gl.at(x, y) != entryBody ? 1 : 0;
    EXPECT_GT(arrowPixels, 4);
}

} // namespace
