#include "engine/system/inputEvent.h"

#include <gtest/gtest.h>

using namespace RIR::SYSTEM::INPUT;

TEST(inputEvent, constructorsFillTheirFieldsAndZeroTheRest)
{
    auto* w = reinterpret_cast<RIR::GUI::widget*>(0x10);
    inputEvent none;
    EXPECT_EQ(none.type, EVENT_NONE);
    EXPECT_EQ(none.widget, nullptr);
    inputEvent move(EVENT_MOUSE_LEFT_DRAG, w, nullptr, 3.0f, 4.0f, 1.0f, -1.0f, 0.0f);
    EXPECT_EQ(move.widget, w);
    EXPECT_FLOAT_EQ(move.dy, -1.0f);
    EXPECT_EQ(move.key, 0);
    inputEvent key(EVENT_KEY_DOWN, w, nullptr, 17, 0);
    EXPECT_EQ(key.key, 17);
    EXPECT_FLOAT_EQ(key.x, 0.0f);
    inputEvent wheel(EVENT_MOUSE_WHEEL, 1.0f, 2.0f, 0.0f, 0.0f, -2.0f);
    EXPECT_EQ(wheel.widget, nullptr);
    EXPECT_FLOAT_EQ(wheel.wheel, -2.0f);
    inputEvent copy(&move);
    EXPECT_EQ(copy.type, EVENT_MOUSE_LEFT_DRAG);
    EXPECT_FLOAT_EQ(copy.dx, 1.0f);
    EXPECT_EQ(EVENT_TOOLTIP_SHOW, 46);
    EXPECT_EQ(EVENT_MOUSE_WHEEL, 27);
}

TEST(inputEvent, dropFileEventKeepsPathAndFindData)
{
    RIR::PLATFORM::WIN32_FIND_DATAA data;
    data.nFileSizeLow = 12;
    dropFileEvent e(nullptr, nullptr, 5.0f, 6.0f, "/data/upper.stl", ".stl", false, nullptr, data);
    dropFileEvent copy(&e);
    EXPECT_EQ(copy.fileName, "/data/upper.stl");
    EXPECT_EQ(copy.extension, ".stl");
    EXPECT_EQ(copy.findData.nFileSizeLow, 12u);
    EXPECT_FLOAT_EQ(copy.y, 6.0f);
    dropFileEvent empty;
    EXPECT_TRUE(empty.fileName.empty());
    EXPECT_FALSE(empty.folder);
}
