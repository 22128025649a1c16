#include "engine/net/ping.h"

#include "platform/sockets.h"

#include <gtest/gtest.h>

using RIR::NET::ping;

// The kernel may refuse ICMP datagram sockets to this user; the echo then fails with its own result.
TEST(ping, theLoopbackAddressAnswersWhereTheKernelAllowsIcmpSockets)
{
    std::string from = "unchanged";
    bool allowed = RIR::PLATFORM::isIcmpEchoAvailable();
    if (allowed)
    {
        EXPECT_TRUE(ping::pingTo("127.0.0.1", from));
        EXPECT_EQ("127.0.0.1", from);
        EXPECT_TRUE(ping::pingTo("localhost"));
    }
    else
    {
        EXPECT_EQ(ping::ECHO_NO_ICMP, ping::sendEcho("127.0.0.1", from));
        EXPECT_FALSE(ping::pingTo("127.0.0.1", from));
        EXPECT_FALSE(ping::pingTo("127.0.0.1"));
        EXPECT_EQ("unchanged", from);
    }
}

TEST(ping, anUnknownHostFails)
{
    std::string from = "unchanged";
    // Names that cannot be host names are refused before any lookup.
    for (const char* host : {"", "no such host", "bad!name", "a..b", ".", "x\n"})
    {
        SCOPED_TRACE(host);
        EXPECT_FALSE(ping::pingTo(host, from));
        ping::ECHO_RESULT expected =
            RIR::PLATFORM::isIcmpEchoAvailable() ? ping::ECHO_UNKNOWN_HOST : ping::ECHO_NO_ICMP;
        EXPECT_EQ(expected, ping::sendEcho(host, from));
        EXPECT_EQ("unchanged", from);
    }
}

TEST(ping, hostNamesAreCheckedBeforeTheyAreLookedUp)
{
    struct
    {
        std::string name;
        bool plausible;
    } cases[] = {
        {"localhost", true},
        {"127.0.0.1", true},
        {"a-b.example_1.org", true},
        {"host.", true},
        {"", false},
        {"a b", false},
        {"a..b", false},
        {".a", false},
        {std::string(64, 'a'), false},
        {std::string(63, 'a'), true},
        {std::string(254, 'a'), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.plausible, RIR::PLATFORM::isPlausibleHostName(c.name)) << c.name;
}
