#include "platform/sockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <vector>

namespace RIR
{
namespace PLATFORM
{

namespace
{

sockaddr_in toSocketAddress(const ipv4Address& address, int port)
{
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_port = htons(static_cast<std::uint16_t>(port));
    std::memcpy(&result.sin_addr.s_addr, address.bytes, 4);
    return result;
}

void fromSocketAddress(const sockaddr_in& from, ipv4Address& address)
{
    std::memcpy(address.bytes, &from.sin_addr.s_addr, 4);
}

void setTimeoutOption(int socketId, int option, int milliseconds)
{
    timeval limit{};
    if (milliseconds > 0)
    {
        limit.tv_sec = milliseconds / 1000;
        limit.tv_usec = (milliseconds % 1000) * 1000;
    }
    setsockopt(socketId, SOL_SOCKET, option, &limit, sizeof(limit));
}

// Waits for the events on one descriptor, resuming after signals; 0 on time-out, -1 on error.
int pollOne(int socketId, short events, int milliseconds)
{
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds);
    for (;;)
    {
        int wait = milliseconds;
        if (milliseconds > 0)
        {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            wait = left.count() > 0 ? static_cast<int>(left.count()) : 0;
        }
        pollfd entry{socketId, events, 0};
        int ready = poll(&entry, 1, wait);
        if (ready >= 0)
            return ready;
        if (errno != EINTR)
            return -1;
    }
}

} // namespace

tcpStream::tcpStream() = default;

tcpStream::~tcpStream()
{
    if (socketId >= 0)
        ::close(socketId);
}

void tcpStream::setAddress(const ipv4Address& address)
{
    close();
    peer = address;
    addressValid = true;
}

void tcpStream::setPort(int newPort)
{
    close();
    port = newPort;
}

void tcpStream::clearAddress()
{
    close();
    peer = ipv4Address();
    addressValid = false;
    port = 0;
}

bool tcpStream::fail(int code, const std::string& message)
{
    lastError = code;
    lastErrorMessage = message;
    return false;
}

bool tcpStream::failSystem(int errorNumber)
{
    if (errorNumber == EAGAIN || errorNumber == EWOULDBLOCK || errorNumber == ETIMEDOUT)
        return fail(STREAM_ERROR_TIMEOUT, "Time-out");
    if (errorNumber == EPIPE || errorNumber == ECONNRESET)
        return fail(STREAM_ERROR_CLOSED, std::strerror(errorNumber));
    return fail(STREAM_ERROR_SYSTEM, std::strerror(errorNumber));
}

bool tcpStream::open(int connectTimeoutMs)
{
    close();
    if (!addressValid || port < 1 || port > 65535)
        return fail(STREAM_ERROR_ADDRESS, "No valid address or port");
    int id = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (id < 0)
        return failSystem(errno);
    sockaddr_in target = toSocketAddress(peer, port);
    int flags = fcntl(id, F_GETFL, 0);
    fcntl(id, F_SETFL, flags | O_NONBLOCK);
    int result = ::connect(id, reinterpret_cast<const sockaddr*>(&target), sizeof(target));
    if (result != 0 && errno != EINPROGRESS)
    {
        int error = errno;
        ::close(id);
        return failSystem(error);
    }
    if (result != 0)
    {
        int ready = pollOne(id, POLLOUT, connectTimeoutMs);
        int error = 0;
        socklen_t length = sizeof(error);
        if (ready == 0)
            error = ETIMEDOUT;
        else if (ready < 0)
            error = errno;
        else if (getsockopt(id, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
            error = errno;
        if (error != 0)
        {
            ::close(id);
            return failSystem(error);
        }
    }
    fcntl(id, F_SETFL, flags & ~O_NONBLOCK);
    setTimeoutOption(id, SO_RCVTIMEO, transferTimeoutMs);
    setTimeoutOption(id, SO_SNDTIMEO, transferTimeoutMs);
    socketId = id;
    inputBegin = inputEnd = outputSize = 0;
    return true;
}

bool tcpStream::close()
{
    if (socketId < 0)
        return true;
    bool sent = flush();
    ::close(socketId);
    socketId = -1;
    inputBegin = inputEnd = outputSize = 0;
    return sent;
}

bool tcpStream::sendAll(const char* data, std::size_t size)
{
    while (size > 0)
    {
        ssize_t sent = send(socketId, data, size, MSG_NOSIGNAL);
        if (sent < 0)
        {
            if (errno == EINTR)
                continue;
            return failSystem(errno);
        }
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

bool tcpStream::put(char c)
{
    return write(&c, 1);
}

bool tcpStream::write(const char* data, std::size_t size)
{
    if (socketId < 0)
        return fail(STREAM_ERROR_INACTIVE, "Stream inactive");
    while (size > 0)
    {
        if (outputSize == BUFFER_SIZE && !flush())
            return false;
        std::size_t part = std::min(size, BUFFER_SIZE - outputSize);
        std::memcpy(output + outputSize, data, part);
        outputSize += part;
        data += part;
        size -= part;
    }
    return true;
}

bool tcpStream::flush()
{
    if (socketId < 0)
        return fail(STREAM_ERROR_INACTIVE, "Stream inactive");
    std::size_t pending = outputSize;
    outputSize = 0;
    return sendAll(output, pending);
}

int tcpStream::dataAvailable()
{
    if (socketId < 0)
    {
        fail(STREAM_ERROR_INACTIVE, "Stream inactive");
        return -1;
    }
    int waiting = 0;
    if (ioctl(socketId, FIONREAD, &waiting) != 0)
    {
        failSystem(errno);
        return -1;
    }
    std::size_t total = (inputEnd - inputBegin) + static_cast<std::size_t>(waiting);
    return total > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(total);
}

bool tcpStream::refill()
{
    if (socketId < 0)
        return fail(STREAM_ERROR_INACTIVE, "Stream inactive");
    for (;;)
    {
        ssize_t got = recv(socketId, input, BUFFER_SIZE, 0);
        if (got > 0)
        {
            inputBegin = 0;
            inputEnd = static_cast<std::size_t>(got);
            return true;
        }
        if (got == 0)
            return fail(STREAM_OK, "End of stream");
        if (errno != EINTR)
            return failSystem(errno);
    }
}

int tcpStream::get()
{
    if (inputBegin == inputEnd && !refill())
        return -1;
    return static_cast<unsigned char>(input[inputBegin++]);
}

long tcpStream::read(char* data, std::size_t size)
{
    if (size == 0)
        return 0;
    if (inputBegin == inputEnd && !refill())
        return lastError == STREAM_OK ? 0 : -1;
    std::size_t part = std::min(size, inputEnd - inputBegin);
    std::memcpy(data, input + inputBegin, part);
    inputBegin += part;
    return static_cast<long>(part);
}

bool tcpStream::waitReadable(int milliseconds)
{
    if (socketId < 0)
        return fail(STREAM_ERROR_INACTIVE, "Stream inactive");
    if (inputBegin < inputEnd)
        return true;
    int ready = pollOne(socketId, POLLIN, milliseconds);
    if (ready < 0)
        return failSystem(errno);
    return ready > 0;
}

bool tcpStream::getLocalAddress(ipv4Address& address, int& localPort)
{
    if (socketId < 0)
        return fail(STREAM_ERROR_INACTIVE, "Stream inactive");
    sockaddr_in local{};
    socklen_t length = sizeof(local);
    if (getsockname(socketId, reinterpret_cast<sockaddr*>(&local), &length) != 0 ||
        local.sin_family != AF_INET)
        return failSystem(errno);
    fromSocketAddress(local, address);
    localPort = ntohs(local.sin_port);
    return true;
}

bool isPlausibleHostName(const std::string& host)
{
    if (host.empty() || host.size() > 253)
        return false;
    std::size_t label = 0;
    for (std::size_t i = 0; i < host.size(); ++i)
    {
        char c = host[i];
        if (c == '.')
        {
            if (label == 0)
                return false;
            label = 0;
            continue;
        }
        bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_';
        if (!allowed || ++label > 63)
            return false;
    }
    return true;
}

bool resolveHost(const std::string& host, ipv4Address& address)
{
    if (!isPlausibleHostName(host))
        return false;
    in_addr numeric{};
    if (inet_pton(AF_INET, host.c_str(), &numeric) == 1)
    {
        std::memcpy(address.bytes, &numeric.s_addr, 4);
        return true;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return false;
    bool ok = false;
    for (addrinfo* entry = found; entry; entry = entry->ai_next)
    {
        if (entry->ai_family == AF_INET && entry->ai_addrlen >= sizeof(sockaddr_in))
        {
            fromSocketAddress(*reinterpret_cast<const sockaddr_in*>(entry->ai_addr), address);
            ok = true;
            break;
        }
    }
    freeaddrinfo(found);
    return ok;
}

namespace
{

int openIcmpSocket()
{
    return socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
}

// The ones' complement sum of the message (the kernel fills in its own for datagram ICMP sockets, but a
// correct one costs nothing).
std::uint16_t icmpChecksum(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
    if (size & 1)
        sum += static_cast<std::uint32_t>(data[size - 1] << 8);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

} // namespace

bool isIcmpEchoAvailable()
{
    int id = openIcmpSocket();
    if (id < 0)
        return false;
    ::close(id);
    return true;
}

ICMP_ECHO_RESULT sendIcmpEcho(const ipv4Address& to, const void* data, std::size_t size, int timeoutMs,
                              ipv4Address& replyFrom)
{
    const std::size_t headerSize = 8;
    if (size > 1024 || (size > 0 && !data))
        return ICMP_ECHO_SEND_FAILED;
    int id = openIcmpSocket();
    if (id < 0)
        return ICMP_ECHO_UNAVAILABLE;
    static std::atomic<std::uint16_t> nextSequence{1};
    std::uint16_t sequence = nextSequence++;
    std::vector<std::uint8_t> request(headerSize + size, 0);
    request[0] = ICMP_ECHO;
    request[6] = static_cast<std::uint8_t>(sequence >> 8);
    request[7] = static_cast<std::uint8_t>(sequence);
    if (size > 0)
        std::memcpy(request.data() + headerSize, data, size);
    std::uint16_t sum = icmpChecksum(request.data(), request.size());
    request[2] = static_cast<std::uint8_t>(sum >> 8);
    request[3] = static_cast<std::uint8_t>(sum);
    sockaddr_in target = toSocketAddress(to, 0);
    if (sendto(id, request.data(), request.size(), 0, reinterpret_cast<const sockaddr*>(&target),
               sizeof(target)) != static_cast<ssize_t>(request.size()))
    {
        ::close(id);
        return ICMP_ECHO_SEND_FAILED;
    }
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    ICMP_ECHO_RESULT result = ICMP_ECHO_NO_REPLY;
    std::vector<std::uint8_t> reply(headerSize + 1024 + 64);
    for (;;)
    {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0 || pollOne(id, POLLIN, static_cast<int>(left.count())) <= 0)
            break;
        sockaddr_in from{};
        socklen_t length = sizeof(from);
        ssize_t got =
            recvfrom(id, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (got < 0)
        {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            break;
        }
        // A datagram ICMP socket delivers the ICMP message without the IP header, and only replies
        // to its own identifier.
        bool matches = static_cast<std::size_t>(got) >= headerSize && reply[0] == ICMP_ECHOREPLY &&
                       reply[6] == request[6] && reply[7] == request[7];
        if (matches)
        {
            fromSocketAddress(from, replyFrom);
            result = ICMP_ECHO_REPLIED;
            break;
        }
    }
    ::close(id);
    return result;
}

} // namespace PLATFORM
} // namespace RIR
