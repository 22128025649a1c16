#include "platform/copyData.h"
#include "platform/runtimeFolder.h"

#include "platform/sdlMessages.h"
#include "platform/sdlState.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace RIR
{
namespace PLATFORM
{

namespace
{

const std::uint32_t wireMagic = 0x44435652; // "RVCD"
const std::uint32_t maximumBytes = 64u * 1024u * 1024u;
const int receiveTimeoutMs = 5000;
const int deliveryTimeoutMs = 10000;
const int replyTimeoutMs = 15000;

#pragma pack(push, 1)
struct wireHeader
{
    std::uint32_t magic;
    std::uint32_t bytes;
    std::uint64_t dwData;
};
struct wireReply
{
    std::int64_t result;
    std::uint8_t delivered;
};
#pragma pack(pop)

struct listener
{
    HWND hwnd = nullptr;
    std::string name;
    std::string path;
};

// Lives for the whole process (never destroyed, so the serving thread can outlast static destruction).
struct server
{
    std::mutex lock;
    std::map<int, listener> listeners; // listening socket -> window
    std::vector<int> closing;
    int wake[2] = {-1, -1};
    bool running = false;
};

server& theServer()
{
    static server* s = new server;
    return *s;
}

void setTimeout(int fd, int option, int ms)
{
    struct timeval tv;
    tv.tv_sec = ms / 1000;
    tv.tv_usec = (ms % 1000) * 1000;
    setsockopt(fd, SOL_SOCKET, option, &tv, sizeof(tv));
}

bool addressOf(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    return true;
}

bool writeAll(int fd, const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0)
    {
        ssize_t n = send(fd, p, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Reads up to size bytes; returns how many arrived before the end of the stream, an error or the time-out.
size_t readUpTo(int fd, void* data, size_t size)
{
    char* p = static_cast<char*>(data);
    size_t got = 0;
    while (got < size)
    {
        ssize_t n = recv(fd, p + got, size - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    return got;
}

bool sameUser(int fd)
{
    struct ucred peer;
    socklen_t length = sizeof(peer);
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == geteuid();
}

void serveConnection(int fd, HWND hwnd)
{
    if (!sameUser(fd))
    {
        std::printf("copy-data: connection from another user refused\n");
        return;
    }
    setTimeout(fd, SO_RCVTIMEO, receiveTimeoutMs);
    wireHeader header;
    if (readUpTo(fd, &header, sizeof(header)) != sizeof(header) || header.magic != wireMagic ||
        header.bytes > maximumBytes)
        return;
    std::vector<unsigned char> bytes(header.bytes);
    size_t received = header.bytes ? readUpTo(fd, bytes.data(), header.bytes) : 0;
    COPYDATASTRUCT data;
    data.dwData = static_cast<std::uintptr_t>(header.dwData);
    data.cbData = static_cast<std::uint32_t>(received);
    data.lpData = received ? bytes.data() : nullptr;
    LRESULT result = 0;
    bool delivered =
        sendMessageTimeout(hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), deliveryTimeoutMs, &result);
    wireReply reply;
    reply.result = result;
    reply.delivered = delivered ? 1 : 0;
    writeAll(fd, &reply, sizeof(reply));
}

void serve()
{
    server& s = theServer();
    for (;;)
    {
        std::vector<pollfd> fds;
        std::map<int, HWND> windows;
        {
            std::lock_guard<std::mutex> hold(s.lock);
            for (int fd : s.closing)
                close(fd);
            s.closing.clear();
            fds.push_back({s.wake[0], POLLIN, 0});
            for (auto& l : s.listeners)
            {
                fds.push_back({l.first, POLLIN, 0});
                windows[l.first] = l.second.hwnd;
            }
        }
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
            return;
        if (fds[0].revents & POLLIN)
        {
            char drain[64];
            while (read(s.wake[0], drain, sizeof(drain)) > 0)
            {
            }
        }
        for (size_t i = 1; i < fds.size(); ++i)
        {
            if (!(fds[i].revents & POLLIN))
                continue;
            int connection = accept4(fds[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            serveConnection(connection, windows[fds[i].fd]);
            close(connection);
        }
    }
}

void wakeServer(server& s)
{
    char c = 1;
    if (s.wake[1] >= 0)
        (void)!write(s.wake[1], &c, 1);
}

bool startServer(server& s)
{
    if (s.running)
        return true;
    if (pipe2(s.wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    std::thread(serve).detach();
    s.running = true;
    return true;
}

bool someoneListens(const sockaddr_un& address)
{
    int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return false;
    bool live = connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    close(probe);
    return live;
}

HWND localWindowOf(const std::string& name)
{
    server& s = theServer();
    std::lock_guard<std::mutex> hold(s.lock);
    for (auto& l : s.listeners)
        if (l.second.name == name)
            return l.second.hwnd;
    return nullptr;
}

} // namespace

std::string copyDataSocketPath(const std::string& windowName)
{
    if (windowName.empty())
        return std::string();
    std::string folder = runtimeFolder();
    if (folder.empty())
        return std::string();
    // The name only picks a file in the private folder: it cannot point anywhere else.
    std::string safe;
    for (char c : windowName.substr(0, 64))
        safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.') ? c : '_';
    return folder + "/roveze-copydata-" + safe;
}

bool copyDataListen(HWND hwnd, const std::string& windowName)
{
    std::string path = copyDataSocketPath(windowName);
    sockaddr_un address;
    if (!hwnd || !addressOf(path, address))
        return false;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
    {
        if (errno != EADDRINUSE || someoneListens(address))
        {
            std::printf("copy-data: \"%s\" is already served\n", windowName.c_str());
            close(fd);
            return false;
        }
        unlink(path.c_str());
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
        {
            close(fd);
            return false;
        }
    }
    chmod(path.c_str(), 0600);
    if (listen(fd, 8) != 0)
    {
        close(fd);
        unlink(path.c_str());
        return false;
    }
    server& s = theServer();
    std::lock_guard<std::mutex> hold(s.lock);
    if (!startServer(s))
    {
        close(fd);
        unlink(path.c_str());
        return false;
    }
    s.listeners[fd] = {hwnd, windowName, path};
    wakeServer(s);
    return true;
}

void copyDataStopListening(HWND hwnd)
{
    server& s = theServer();
    std::lock_guard<std::mutex> hold(s.lock);
    for (auto it = s.listeners.begin(); it != s.listeners.end();)
    {
        if (it->second.hwnd != hwnd)
        {
            ++it;
            continue;
        }
        unlink(it->second.path.c_str());
        shutdown(it->first, SHUT_RDWR);
        s.closing.push_back(it->first);
        it = s.listeners.erase(it);
    }
    wakeServer(s);
}

bool copyDataSend(const std::string& windowName, const COPYDATASTRUCT& data, LRESULT* result)
{
    if (data.cbData > maximumBytes || (data.cbData && !data.lpData))
        return false;
    HWND local = localWindowOf(windowName);
    if (local && SDLSTATE::onVideoThread())
    {
        COPYDATASTRUCT copy = data;
        return sendMessageTimeout(local, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy), -1, result);
    }
    sockaddr_un address;
    if (!addressOf(copyDataSocketPath(windowName), address))
        return false;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && sameUser(fd);
    wireHeader header;
    header.magic = wireMagic;
    header.bytes = data.cbData;
    header.dwData = data.dwData;
    ok = ok && writeAll(fd, &header, sizeof(header)) &&
         (data.cbData == 0 || writeAll(fd, data.lpData, data.cbData));
    wireReply reply;
    if (ok)
    {
        shutdown(fd, SHUT_WR);
        setTimeout(fd, SO_RCVTIMEO, replyTimeoutMs);
        ok = readUpTo(fd, &reply, sizeof(reply)) == sizeof(reply) && reply.delivered;
    }
    close(fd);
    if (ok && result)
        *result = static_cast<LRESULT>(reply.result);
    return ok;
}

} // namespace PLATFORM
} // namespace RIR
