#include "platform/registry.h"

#include "tests/support/environmentSetting.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace RIR::PLATFORM;
using roveze_test::environmentSetting;
using roveze_test::tempFolder;

TEST(registry, hiveFileUnderTheConfigurationFolder)
{
    tempFolder home;
    {
        environmentSetting config("XDG_CONFIG_HOME", "/cfg");
        EXPECT_EQ(registryHiveFile(registryHive::LOCAL_MACHINE), "/cfg/roveze/registry/HKEY_LOCAL_MACHINE.xml");
    }
    environmentSetting noConfig("XDG_CONFIG_HOME", nullptr);
    environmentSetting homeFolder("HOME", home.path().c_str());
    EXPECT_EQ(registryHiveFile(registryHive::CURRENT_USER),
              home.path() + "/.config/roveze/registry/HKEY_CURRENT_USER.xml");
}

TEST(registry, valuesUnderKeysWithoutRegardToCase)
{
    tempFolder folder;
    environmentSetting config("XDG_CONFIG_HOME", folder.path().c_str());
    std::string data = "kept";
    EXPECT_FALSE(registryGetString(registryHive::LOCAL_MACHINE, "Software\\A", "", data));
    EXPECT_EQ(data, "kept");

    ASSERT_TRUE(registrySetString(registryHive::LOCAL_MACHINE, "Software\\Maker\\Tool\\Path", "", "/opt/tool"));
    ASSERT_TRUE(registrySetString(registryHive::LOCAL_MACHINE, "software/maker/TOOL/path", "Other", "x&<\"y"));
    ASSERT_TRUE(registrySetString(registryHive::LOCAL_MACHINE, "Software\\Maker\\Tool\\Path", "", "/opt/tool2"));
    ASSERT_TRUE(registryGetString(registryHive::LOCAL_MACHINE, "SOFTWARE\\maker\\tool\\PATH", "", data));
    EXPECT_EQ(data, "/opt/tool2");
    ASSERT_TRUE(registryGetString(registryHive::LOCAL_MACHINE, "Software\\Maker\\Tool\\Path", "other", data));
    EXPECT_EQ(data, "x&<\"y");
    EXPECT_FALSE(registryGetString(registryHive::LOCAL_MACHINE, "Software\\Maker", "", data));
    EXPECT_FALSE(registryGetString(registryHive::CURRENT_USER, "Software\\Maker\\Tool\\Path", "", data));
    EXPECT_EQ(data, "x&<\"y");

    // The hive's folders are the user's alone.
    struct stat info;
    ASSERT_EQ(stat((folder.path() + "/roveze/registry").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(registry, refusedKeysAndUnreadableHivesChangeNothing)
{
    tempFolder folder;
    environmentSetting config("XDG_CONFIG_HOME", folder.path().c_str());
    for (const char* key : {"", "\\", "Software\\\\Maker", "Software\\"})
        EXPECT_FALSE(registrySetString(registryHive::LOCAL_MACHINE, key, "", "v")) << key;
    EXPECT_FALSE(roveze_test::readBytes(registryHiveFile(registryHive::LOCAL_MACHINE)).size());

    ASSERT_TRUE(registrySetString(registryHive::CURRENT_USER, "A", "", "v"));
    const std::string file = registryHiveFile(registryHive::CURRENT_USER);
    ASSERT_TRUE(roveze_test::writeBytes(file, "<hive><key name="));
    EXPECT_FALSE(registrySetString(registryHive::CURRENT_USER, "A", "", "w"));
    EXPECT_EQ(roveze_test::readBytes(file), "<hive><key name=");
    std::string data;
    EXPECT_FALSE(registryGetString(registryHive::CURRENT_USER, "A", "", data));
}
