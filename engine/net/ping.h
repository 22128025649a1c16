// One ICMP echo to a host, through the kernel's unprivileged ICMP datagram sockets.
#pragma once

#include <string>

namespace RIR
{
namespace NET
{

class ping
{
public:
    // Results of one echo attempt.
    enum ECHO_RESULT
    {
        ECHO_REPLIED = 0,
        ECHO_NO_REPLY = 1,
        // This user may not open ICMP datagram sockets (the kernel's net.ipv4.ping_group_range).
        ECHO_NO_ICMP = 2,
        ECHO_UNKNOWN_HOST = 3,
        ECHO_SEND_FAILED = 5,
    };

    // True when an echo reply came within 5000 ms.
    static bool pingTo(const std::string& host);
    // The same; on success the replying address in dotted form goes into replyingAddress, which is left
    // as it was otherwise.
    static bool pingTo(const std::string& host, std::string& replyingAddress);

    // One attempt: 64 bytes of 0xAA to the host's first IPv4 address, 5000 ms for the reply.
    static ECHO_RESULT sendEcho(const std::string& host, std::string& replyingAddress);
};

} // namespace NET
} // namespace RIR
