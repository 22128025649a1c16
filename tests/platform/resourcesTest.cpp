#include "platform/resources.h"
#include "platform/sdlWindow.h"

#include <gtest/gtest.h>

#include <string>

using namespace RIR::PLATFORM;

TEST(resources, foundByNameAndTypeWithoutRegardToCase)
{
    HINSTANCE module = getModuleHandle();
    ASSERT_NE(module, nullptr);
    const std::string expected = "<?xml version=\"1.0\" ?>\n<RIR_GUI_PROJECT />\n";
    for (const char* name : {"Sample.zui", "sample.zui", "SAMPLE.ZUI"})
        for (const char* type : {"zui", "ZUI", "Zui"})
        {
            HRSRC r = findResource(module, name, type);
            ASSERT_NE(r, nullptr) << name << " " << type;
            ASSERT_EQ(sizeofResource(module, r), expected.size());
            const char* bytes = static_cast<const char*>(loadResource(module, r));
            ASSERT_NE(bytes, nullptr);
            EXPECT_EQ(std::string(bytes, expected.size()), expected);
            EXPECT_EQ(bytes[expected.size()], '\0');
        }
}

TEST(resources, missingNameOrWrongTypeFindsNothing)
{
    HINSTANCE module = getModuleHandle();
    EXPECT_EQ(findResource(module, "Sample.zui", "zip"), nullptr);
    EXPECT_EQ(findResource(module, "Sample", "zui"), nullptr);
    EXPECT_EQ(findResource(module, "Sample.zui.", "zui"), nullptr);
    EXPECT_EQ(findResource(module, "", ""), nullptr);
    EXPECT_EQ(findResource(nullptr, "Sample.zui", "zui"), nullptr);
}

TEST(resources, foreignHandlesGiveNothing)
{
    HINSTANCE module = getModuleHandle();
    int notAResource = 0;
    HRSRC foreign = reinterpret_cast<HRSRC>(&notAResource);
    EXPECT_EQ(sizeofResource(module, foreign), 0u);
    EXPECT_EQ(loadResource(module, foreign), nullptr);
    EXPECT_EQ(loadResource(module, nullptr), nullptr);
    HRSRC real = findResource(module, "pack.zip", "zip");
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(loadResource(nullptr, real), nullptr);
}

TEST(resources, aSecondTableIsRefused)
{
    static const unsigned char bytes[] = {1, 0};
    static const resourceEntry other[] = {{"other", "bin", bytes, 1}};
    EXPECT_FALSE(registerResourceTable(other, 1));
    EXPECT_EQ(findResource(getModuleHandle(), "other", "bin"), nullptr);
    EXPECT_NE(findResource(getModuleHandle(), "Sample.zui", "zui"), nullptr);
}
