#include "engine/system/fireWall.h"

#include <gtest/gtest.h>

using namespace RIR::SYSTEM;

TEST(fireWall, withoutAManagerEveryCallFails)
{
    fireWall f;
    bool flag = true;
    EXPECT_EQ(f.isWindowsFirewallOn(flag), fireWall::FW_WRONG_STATE);
    EXPECT_FALSE(flag);
    EXPECT_EQ(f.turnOnWindowsFirewall(), fireWall::FW_WRONG_STATE);
    EXPECT_EQ(f.turnOffWindowsFirewall(), fireWall::FW_WRONG_STATE);
    flag = true;
    EXPECT_EQ(f.isPortEnabled(80, NET_FW_IP_PROTOCOL_TCP, flag), fireWall::FW_WRONG_STATE);
    EXPECT_FALSE(flag);
    EXPECT_EQ(f.addPort(80, NET_FW_IP_PROTOCOL_TCP, "web"), fireWall::FW_WRONG_STATE);
    EXPECT_EQ(f.removePort(80, NET_FW_IP_PROTOCOL_UDP), fireWall::FW_WRONG_STATE);
    flag = true;
    EXPECT_EQ(f.isAppEnabled("/usr/bin/true", flag), fireWall::FW_WRONG_STATE);
    EXPECT_FALSE(flag);
    EXPECT_EQ(f.addApplication("", "empty"), fireWall::FW_WRONG_STATE);
    EXPECT_EQ(f.removeApplication("/usr/bin/true"), fireWall::FW_WRONG_STATE);
    EXPECT_EQ(f.uninitialize(), fireWall::FW_SUCCESS);

    // The manager cannot be created here, so the object stays without a profile.
    EXPECT_EQ(f.initialize(), fireWall::FW_NO_MANAGER);
    EXPECT_EQ(f.initialize(), fireWall::FW_NO_MANAGER);
    flag = true;
    EXPECT_EQ(f.isWindowsFirewallOn(flag), fireWall::FW_WRONG_STATE);
    EXPECT_FALSE(flag);
    EXPECT_EQ(f.uninitialize(), fireWall::FW_SUCCESS);
}
