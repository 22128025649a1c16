#include "engine/net/tcpClient.h"

#include "loopbackServer.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

using RIR::NET::tcpClient;
using roveze_test::loopbackServer;

namespace
{

// Answers every request with the next of the given replies (the last one repeats) and keeps the requests.
class scriptedHttpServer
{
public:
    explicit scriptedHttpServer(std::vector<std::string> replies)
        : replies(std::move(replies)), server([this](int socketId) { answer(socketId); })
    {
    }

    std::string url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(server.port()) + path;
    }
    int port() const { return server.port(); }
    std::vector<std::string> requests()
    {
        std::lock_guard<std::mutex> lock(guard);
        return seen;
    }

private:
    void answer(int socketId)
    {
        std::string request = loopbackServer::readRequest(socketId);
        std::string reply;
        {
            std::lock_guard<std::mutex> lock(guard);
            seen.push_back(request);
            reply = replies[std::min(seen.size(), replies.size()) - 1];
        }
        loopbackServer::sendAll(socketId, reply);
    }

    std::vector<std::string> replies;
    std::mutex guard;
    std::vector<std::string> seen;
    loopbackServer server;
};

std::string okWithLength(const std::string& body)
{
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

} // namespace

TEST(readUrl, fetchesTheBodyOfAnOkAnswerWithAPlainGet)
{
    scriptedHttpServer server({okWithLength("<settings version=\"4315\"/>")});
    std::string text = "old";
    ASSERT_TRUE(tcpClient::readUrl(server.url("/sw/Roveze/Win64/version.xml").c_str(), text));
    EXPECT_EQ("<settings version=\"4315\"/>", text);
    auto requests = server.requests();
    ASSERT_EQ(1u, requests.size());
    const std::string& request = requests[0];
    EXPECT_EQ(0u, request.find("GET /sw/Roveze/Win64/version.xml HTTP/1.1\r\n"));
    EXPECT_NE(std::string::npos,
              request.find("\r\nHost: 127.0.0.1:" + std::to_string(server.port()) + "\r\n"));
    EXPECT_NE(std::string::npos, request.find("\r\nUser-Agent: Microsoft Internet Explorer\r\n"));
    EXPECT_NE(std::string::npos, request.find("\r\nCache-Control: no-cache\r\n"));
}

TEST(readUrl, answersOfEveryBodyFormReadAsTheirText)
{
    struct
    {
        const char* name;
        std::string reply;
        bool ok;
        std::string text;
    } cases[] = {
        {"empty body", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", true, ""},
        {"until close", "HTTP/1.0 200 OK\r\n\r\nline one\nline two", true, "line one\nline two"},
        {"bare line ends", "HTTP/1.1 200 OK\nContent-Length: 3\n\nabc", true, "abc"},
        {"chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nWiki\r\n5;x=y\r\npedia\r\n0\r\n\r\n",
         true, "Wikipedia"},
        {"chunked with trailer",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n2\r\nok\r\n0\r\nX: 1\r\n\r\n", true, "ok"},
        {"short body", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", false, "abc"},
        {"cut chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\nabc", false, "abc"},
        {"huge chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFF\r\nabc", false, ""},
        {"bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc", false, ""},
        {"huge length", "HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\nabc", false, ""},
        {"signed length", "HTTP/1.1 200 OK\r\nContent-Length: -3\r\n\r\nabc", false, ""},
        {"other coding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\nabc", false, ""},
        {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found", false, ""},
        {"server error", "HTTP/1.1 500 Oops\r\nContent-Length: 2\r\n\r\nno", false, ""},
        {"not http", "SSH-2.0-OpenSSH\r\n\r\n", false, ""},
        {"field without colon", "HTTP/1.1 200 OK\r\nbroken\r\n\r\nabc", false, ""},
        {"no header end", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n", false, ""},
        {"nothing", "", false, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        scriptedHttpServer server({c.reply});
        std::string text = "old";
        EXPECT_EQ(c.ok, tcpClient::readUrl(server.url("/doc").c_str(), text));
        EXPECT_EQ(c.text, text);
    }
}

TEST(readUrl, eachBlockOfTheBodyEndsAtItsFirstZeroByte)
{
    std::string body = std::string("ab\0cd", 5) + std::string(1019, 'x') + std::string("second\0gone", 11);
    scriptedHttpServer server({okWithLength(body)});
    std::string text;
    ASSERT_TRUE(tcpClient::readUrl(server.url("/").c_str(), text));
    EXPECT_EQ("ab" + std::string("second"), text);
}

TEST(readUrl, followsRedirectsOnTheSameServerAndGivesUpOnEndlessOnes)
{
    scriptedHttpServer server(
        {"HTTP/1.1 302 Found\r\nLocation: /moved?x=1\r\nContent-Length: 0\r\n\r\n", okWithLength("here")});
    std::string text;
    ASSERT_TRUE(tcpClient::readUrl(server.url("/first").c_str(), text));
    EXPECT_EQ("here", text);
    auto requests = server.requests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ(0u, requests[1].find("GET /moved?x=1 HTTP/1.1\r\n"));

    scriptedHttpServer loop({"HTTP/1.1 301 Moved\r\nLocation: /again\r\n\r\n"});
    EXPECT_FALSE(tcpClient::readUrl(loop.url("/").c_str(), text));
    EXPECT_EQ(6u, loop.requests().size());

    scriptedHttpServer secure({"HTTP/1.1 301 Moved\r\nLocation: https://127.0.0.1/\r\n\r\n"});
    EXPECT_FALSE(tcpClient::readUrl(secure.url("/").c_str(), text));
}

TEST(readUrl, refusesAddressesItCannotOrMustNotRequest)
{
    scriptedHttpServer server({okWithLength("never")});
    std::string port = std::to_string(server.port());
    const std::string urls[] = {
        "",
        "https://127.0.0.1:" + port + "/",
        "ftp://127.0.0.1:" + port + "/",
        "127.0.0.1:" + port + "/",
        "http://127.0.0.1:" + port + "/a b",
        "http://127.0.0.1:" + port + "/a\r\nX-Injected: 1",
        "http://user:secret@127.0.0.1:" + port + "/",
        "http://127.0.0.1:0/",
        "http://127.0.0.1:70000/",
        "http://127.0.0.1:/",
        "http:///path",
        "http://bad!host/",
    };
    for (const auto& url : urls)
    {
        SCOPED_TRACE(url);
        std::string text = "old";
        EXPECT_FALSE(tcpClient::readUrl(url.c_str(), text));
        EXPECT_TRUE(text.empty());
    }
    std::string text = "old";
    EXPECT_FALSE(tcpClient::readUrl(nullptr, text));
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(server.requests().empty());
}

TEST(readUrl, aClosedPortFails)
{
    std::string text = "old";
    std::string url = "http://localhost:" + std::to_string(loopbackServer::closedPort()) + "/";
    EXPECT_FALSE(tcpClient::readUrl(url.c_str(), text));
    EXPECT_TRUE(text.empty());
}

TEST(readUrl, theSchemeMayBeWrittenInCapitalsAndAFragmentIsNotSent)
{
    scriptedHttpServer server({okWithLength("v")});
    std::string url = "HTTP://localhost:" + std::to_string(server.port()) + "?q#frag";
    std::string text;
    ASSERT_TRUE(tcpClient::readUrl(url.c_str(), text));
    EXPECT_EQ("v", text);
    EXPECT_EQ(0u, server.requests()[0].find("GET /?q HTTP/1.1\r\n"));
}
