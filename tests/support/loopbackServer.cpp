#include "tests/support/loopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace roveze_test
{

namespace
{

int bindLoopback(int& port)
{
    int id = socket(AF_INET, SOCK_STREAM, 0);
    if (id < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (bind(id, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        getsockname(id, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        close(id);
        return -1;
    }
    port = ntohs(address.sin_port);
    return id;
}

} // namespace

loopbackServer::loopbackServer(std::function<void(int)> sessionFunction) : session(std::move(sessionFunction))
{
    listenId = bindLoopback(listenPort);
    if (listenId >= 0 && listen(listenId, 8) == 0)
        worker = std::thread([this] { serve(); });
}

loopbackServer::~loopbackServer()
{
    if (listenId >= 0)
        shutdown(listenId, SHUT_RDWR);
    if (worker.joinable())
        worker.join();
    if (listenId >= 0)
        close(listenId);
}

void loopbackServer::serve()
{
    for (;;)
    {
        int connection = accept(listenId, nullptr, nullptr);
        if (connection < 0)
            return;
        session(connection);
        close(connection);
    }
}

std::string loopbackServer::readRequest(int socketId)
{
    return readRequest(
        [socketId](char& c)
        {
            pollfd entry{socketId, POLLIN, 0};
            return poll(&entry, 1, 10000) > 0 && recv(socketId, &c, 1, 0) == 1;
        });
}

std::string loopbackServer::readRequest(const std::function<bool(char&)>& nextByte)
{
    std::string request;
    char c = 0;
    while (request.size() < 65536)
    {
        if (!nextByte(c))
            return std::string();
        request.push_back(c);
        if (request.size() >= 4 && request.compare(request.size() - 4, 4, "\r\n\r\n") == 0)
            return request;
    }
    return std::string();
}

bool loopbackServer::sendAll(int socketId, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size())
    {
        ssize_t sent = send(socketId, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        done += static_cast<std::size_t>(sent);
    }
    return true;
}

int loopbackServer::closedPort()
{
    int port = 0;
    int id = bindLoopback(port);
    if (id < 0)
        return 0;
    close(id);
    return port;
}

} // namespace roveze_test
