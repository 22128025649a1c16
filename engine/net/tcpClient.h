// A blocking IPv4 TCP client with buffered input and output, and the HTTP and HTTPS URL reader.
#pragma once

#include <memory>
#include <string>

namespace RIR
{
namespace PLATFORM
{
class tcpStream;
}

namespace NET
{

// Every stream error becomes a false result (or -1, or 0 for get) and stays readable through
// getLastStreamError until the next one. Addresses are the four numbers of the dotted form a.b.c.d.
class tcpClient
{
public:
    // The stream error of waiting on a client that is not connected.
    enum : int
    {
        STREAM_INACTIVE = 5
    };

    tcpClient();
    virtual ~tcpClient();
    tcpClient(const tcpClient&) = delete;
    tcpClient& operator=(const tcpClient&) = delete;

    // Each closes an open connection first. An address with a number outside 0 to 255 is kept as no
    // address at all, so that the next connect fails.
    void setIp(int a, int b, int c, int d);
    void setPort(int port);
    int getPort() const;

    bool connect(int a, int b, int c, int d, int port);
    // Closes an active connection, then connects to the stored address and port.
    bool connect();
    bool disconnect();
    bool connectionActive() const;

    // Buffered; flush sends.
    bool put(char c);
    // The bytes up to the terminating zero; nothing for null.
    bool put(const char* text);
    bool flush();

    // Bytes readable without blocking; -1 on a stream error (also when not connected).
    int getDataAvail();
    // The next input byte, blocking while none is buffered; 0 at the end of the stream or on an error.
    char get();

    // As waitFor with the stored time-out.
    bool wait();
    // Not connected: false with the stream error STREAM_INACTIVE ("Stream inactive"). Otherwise true at
    // once when unread input is buffered, else whether input arrives within the time (negative: no limit).
    bool waitFor(int milliseconds);

    void setTcpTimeOut(int milliseconds) { timeOut = milliseconds; }
    int getTcpTimeOut() const { return timeOut; }

    // The stored peer address; false when there is none.
    bool getIp(int& a, int& b, int& c, int& d) const;
    // The local end of the connection; false when not connected.
    bool getMyIp(int& a, int& b, int& c, int& d);
    // -1 when not connected.
    int getMyPort();

    // The code (0: none) and text of the last stream error.
    int getLastStreamError() const;
    std::string getLastStreamErrorMessage() const;

    // A GET of url ("http://" or "https://host[:port]/path") into out, following up to 5 redirects; true
    // only for the status 200 with the body read to its end. out is emptied first and on failure holds
    // what was read of the body so far. Certificates are verified against the file named by the
    // environment's CURL_CA_BUNDLE, else the system's store; proxies come from the environment.
    static bool readUrl(const char* url, std::string& out);

private:
    std::unique_ptr<PLATFORM::tcpStream> stream;
    int timeOut = 5000;
};

} // namespace NET
} // namespace RIR
