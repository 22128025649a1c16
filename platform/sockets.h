// IPv4 sockets of the platform layer: a buffered TCP stream, host name resolution and one ICMP echo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace RIR
{
namespace PLATFORM
{

// An IPv4 address as its four bytes a.b.c.d (network order).
struct ipv4Address
{
    std::uint8_t bytes[4] = {0, 0, 0, 0};
};

// Error codes of the stream, kept until the next failing call.
enum : int
{
    STREAM_OK = 0,
    STREAM_ERROR_SYSTEM = 1,   // the system refused; the message holds its words
    STREAM_ERROR_ADDRESS = 2,  // no valid peer address or port
    STREAM_ERROR_CLOSED = 3,   // the peer closed the connection while we wrote
    STREAM_ERROR_TIMEOUT = 4,  // a connect or send took longer than allowed
    STREAM_ERROR_INACTIVE = 5, // "Stream inactive": the operation needs an open connection
};

// A blocking TCP connection with an input buffer and an output buffer. Used from one thread at a time.
// Writes never raise SIGPIPE; a closed peer is an error of the write.
class tcpStream
{
public:
    tcpStream();
    ~tcpStream();
    tcpStream(const tcpStream&) = delete;
    tcpStream& operator=(const tcpStream&) = delete;

    // Both close an open connection first. An address is valid once set; a port from 1 to 65535.
    void setAddress(const ipv4Address& address);
    void setPort(int port);
    // Drops the address and the port (nothing to connect to).
    void clearAddress();
    bool hasAddress() const { return addressValid; }
    const ipv4Address& getAddress() const { return peer; }
    int getPort() const { return port; }

    // Connects to the stored address and port, giving up after connectTimeoutMs (negative: the system's
    // own limit). False with the error set when it fails.
    bool open(int connectTimeoutMs);
    // Sends what is buffered (errors of that send are reported) and closes. True when nothing failed.
    bool close();
    bool isActive() const { return socketId >= 0; }

    // Buffered writes; the buffer is sent when it is full.
    bool put(char c);
    bool write(const char* data, std::size_t size);
    bool flush();

    // Bytes readable without blocking (buffered plus waiting in the system); -1 on error.
    int dataAvailable();
    // The next byte, blocking while none is there; -1 at the end of the stream or on error.
    int get();
    // Reads up to size bytes (at least one, blocking); 0 at the end of the stream, -1 on error.
    long read(char* data, std::size_t size);
    // True once input is readable (at once when buffered input is left); negative waits without limit.
    // False on a time-out; false with STREAM_ERROR_INACTIVE when not connected.
    bool waitReadable(int milliseconds);

    // Local end of the connection; false when not connected.
    bool getLocalAddress(ipv4Address& address, int& localPort);

    // Send and receive time limits for every later blocking call; negative: none.
    void setTransferTimeout(int milliseconds) { transferTimeoutMs = milliseconds; }

    int getLastError() const { return lastError; }
    const std::string& getLastErrorMessage() const { return lastErrorMessage; }

private:
    bool fail(int code, const std::string& message);
    bool failSystem(int errorNumber);
    bool refill();
    bool sendAll(const char* data, std::size_t size);

    static const std::size_t BUFFER_SIZE = 8192;

    ipv4Address peer;
    bool addressValid = false;
    int port = 0;
    int socketId = -1;
    int transferTimeoutMs = -1;
    char input[BUFFER_SIZE];
    std::size_t inputBegin = 0;
    std::size_t inputEnd = 0;
    char output[BUFFER_SIZE];
    std::size_t outputSize = 0;
    int lastError = STREAM_OK;
    std::string lastErrorMessage;
};

// Host names are checked before any lookup: 1 to 253 characters of letters, digits, '-', '_' and '.',
// no empty label, no label longer than 63. A dotted address needs no lookup.
bool isPlausibleHostName(const std::string& host);
// The first IPv4 address of the host; false for an implausible or unknown name.
bool resolveHost(const std::string& host, ipv4Address& address);

// Results of sendIcmpEcho.
enum ICMP_ECHO_RESULT
{
    ICMP_ECHO_REPLIED = 0,
    ICMP_ECHO_NO_REPLY = 1,
    // The kernel offers no unprivileged ICMP sockets to this user (net.ipv4.ping_group_range).
    ICMP_ECHO_UNAVAILABLE = 2,
    ICMP_ECHO_SEND_FAILED = 3,
};

// Whether this process may open the ICMP datagram socket that sendIcmpEcho uses.
bool isIcmpEchoAvailable();
// One echo request carrying data (at most 1024 bytes) to the address; waits at most timeoutMs for the
// matching echo reply and gives the address it came from.
ICMP_ECHO_RESULT sendIcmpEcho(const ipv4Address& to, const void* data, std::size_t size, int timeoutMs,
                              ipv4Address& replyFrom);

} // namespace PLATFORM
} // namespace RIR
