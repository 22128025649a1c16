// A TCP server on 127.0.0.1 for the client tests: it accepts connections one after another on its own
// thread and hands each to the session function, then closes it.
#pragma once

#include <functional>
#include <string>
#include <thread>

namespace roveze_test
{

class loopbackServer
{
public:
    // session receives the connected socket; the server closes it afterwards.
    explicit loopbackServer(std::function<void(int socketId)> session);
    ~loopbackServer();
    loopbackServer(const loopbackServer&) = delete;
    loopbackServer& operator=(const loopbackServer&) = delete;

    int port() const { return listenPort; }

    // Helpers for sessions.
    // Reads up to the blank line after the request header (at most 64 KiB); empty on failure.
    static std::string readRequest(int socketId);
    // The same over any byte source; nextByte is false when no byte comes.
    static std::string readRequest(const std::function<bool(char&)>& nextByte);
    static bool sendAll(int socketId, const std::string& bytes);

    // A port on 127.0.0.1 on which nothing listens (bound once, then closed).
    static int closedPort();

private:
    void serve();

    std::function<void(int)> session;
    int listenId = -1;
    int listenPort = 0;
    std::thread worker;
};

} // namespace roveze_test
