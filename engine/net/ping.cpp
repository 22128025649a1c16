#include "engine/net/ping.h"

#include "platform/sockets.h"

#include <vector>

namespace RIR
{
namespace NET
{

namespace
{

const std::size_t ECHO_DATA_SIZE = 64;
const unsigned char ECHO_DATA_BYTE = 0xAA;
const int ECHO_TIMEOUT_MS = 5000;

std::string dotted(const PLATFORM::ipv4Address& address)
{
    return std::to_string(address.bytes[0]) + "." + std::to_string(address.bytes[1]) + "." +
           std::to_string(address.bytes[2]) + "." + std::to_string(address.bytes[3]);
}

} // namespace

bool ping::pingTo(const std::string& host)
{
    std::string ignored;
    return sendEcho(host, ignored) == ECHO_REPLIED;
}

bool ping::pingTo(const std::string& host, std::string& replyingAddress)
{
    return sendEcho(host, replyingAddress) == ECHO_REPLIED;
}

ping::ECHO_RESULT ping::sendEcho(const std::string& host, std::string& replyingAddress)
{
    if (!PLATFORM::isIcmpEchoAvailable())
        return ECHO_NO_ICMP;
    PLATFORM::ipv4Address to;
    if (!PLATFORM::resolveHost(host, to))
        return ECHO_UNKNOWN_HOST;
    std::vector<unsigned char> data(ECHO_DATA_SIZE, ECHO_DATA_BYTE);
    PLATFORM::ipv4Address from;
    switch (PLATFORM::sendIcmpEcho(to, data.data(), data.size(), ECHO_TIMEOUT_MS, from))
    {
    case PLATFORM::ICMP_ECHO_REPLIED:
        replyingAddress = dotted(from);
        return ECHO_REPLIED;
    case PLATFORM::ICMP_ECHO_NO_REPLY:
        return ECHO_NO_REPLY;
    case PLATFORM::ICMP_ECHO_UNAVAILABLE:
        return ECHO_NO_ICMP;
    default:
        return ECHO_SEND_FAILED;
    }
}

} // namespace NET
} // namespace RIR
