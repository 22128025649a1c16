#include "engine/net/tcpClient.h"

#include "platform/sockets.h"

#include <cstring>

namespace RIR
{
namespace NET
{

namespace
{

bool isByte(int value)
{
    return value >= 0 && value <= 255;
}

} // namespace

tcpClient::tcpClient() : stream(new PLATFORM::tcpStream()) {}

tcpClient::~tcpClient() = default;

void tcpClient::setIp(int a, int b, int c, int d)
{
    if (!isByte(a) || !isByte(b) || !isByte(c) || !isByte(d))
    {
        int port = stream->getPort();
        stream->clearAddress();
        stream->setPort(port);
        return;
    }
    PLATFORM::ipv4Address address;
    address.bytes[0] = static_cast<std::uint8_t>(a);
    address.bytes[1] = static_cast<std::uint8_t>(b);
    address.bytes[2] = static_cast<std::uint8_t>(c);
    address.bytes[3] = static_cast<std::uint8_t>(d);
    stream->setAddress(address);
}

void tcpClient::setPort(int port)
{
    stream->setPort(port);
}

int tcpClient::getPort() const
{
    return stream->getPort();
}

bool tcpClient::connect(int a, int b, int c, int d, int port)
{
    setIp(a, b, c, d);
    setPort(port);
    return connect();
}

bool tcpClient::connect()
{
    stream->close();
    return stream->open(-1);
}

bool tcpClient::disconnect()
{
    return stream->close();
}

bool tcpClient::connectionActive() const
{
    return stream->isActive();
}

bool tcpClient::put(char c)
{
    return stream->put(c);
}

bool tcpClient::put(const char* text)
{
    if (!text)
        return true;
    return stream->write(text, std::strlen(text));
}

bool tcpClient::flush()
{
    return stream->flush();
}

int tcpClient::getDataAvail()
{
    return stream->dataAvailable();
}

char tcpClient::get()
{
    int c = stream->get();
    return c < 0 ? 0 : static_cast<char>(c);
}

bool tcpClient::wait()
{
    return waitFor(timeOut);
}

bool tcpClient::waitFor(int milliseconds)
{
    return stream->waitReadable(milliseconds);
}

bool tcpClient::getIp(int& a, int& b, int& c, int& d) const
{
    if (!stream->hasAddress())
        return false;
    const PLATFORM::ipv4Address& address = stream->getAddress();
    a = address.bytes[0];
    b = address.bytes[1];
    c = address.bytes[2];
    d = address.bytes[3];
    return true;
}

bool tcpClient::getMyIp(int& a, int& b, int& c, int& d)
{
    PLATFORM::ipv4Address address;
    int port = 0;
    if (!stream->getLocalAddress(address, port))
        return false;
    a = address.bytes[0];
    b = address.bytes[1];
    c = address.bytes[2];
    d = address.bytes[3];
    return true;
}

int tcpClient::getMyPort()
{
    PLATFORM::ipv4Address address;
    int port = 0;
    return stream->getLocalAddress(address, port) ? port : -1;
}

int tcpClient::getLastStreamError() const
{
    return stream->getLastError();
}

std::string tcpClient::getLastStreamErrorMessage() const
{
    return stream->getLastErrorMessage();
}

} // namespace NET
} // namespace RIR
