#include "engine/net/tcpClient.h"

#include "tests/support/loopbackServer.h"
#include "testAuthority.h"
#include "tests/support/environmentSetting.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <vector>

using RIR::NET::tcpClient;
using roveze_test::loopbackServer;
using roveze_test::environmentSetting;
using roveze_test::testAuthority;

namespace
{

// Answers every request with the next of the given replies (the last one repeats) and keeps the requests;
// over TLS when given an authority, presenting the certificate chosen.
class scriptedHttpServer
{
public:
    explicit scriptedHttpServer(std::vector<std::string> replies, const testAuthority* tls = nullptr,
                                testAuthority::certificate shown = testAuthority::certificate::SIGNED)
        : replies(std::move(replies)), tls(tls), shown(shown),
          server([this](int socketId) { answer(socketId); })
    {
    }

    std::string url(const std::string& path) const
    {
        return std::string(tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(server.port()) + path;
    }
    int port() const { return server.port(); }
    std::vector<std::string> requests()
    {
        std::lock_guard<std::mutex> lock(guard);
        return seen;
    }

private:
    std::string replyTo(const std::string& request)
    {
        std::lock_guard<std::mutex> lock(guard);
        seen.push_back(request);
        return replies[std::min(seen.size(), replies.size()) - 1];
    }

    void answer(int socketId)
    {
        if (tls)
        {
            tls->serve(socketId, shown, [this](const std::string& request) { return replyTo(request); });
            return;
        }
        std::string request = loopbackServer::readRequest(socketId);
        if (!request.empty())
            loopbackServer::sendAll(socketId, replyTo(request));
    }

    std::vector<std::string> replies;
    const testAuthority* tls;
    testAuthority::certificate shown;
    std::mutex guard;
    std::vector<std::string> seen;
    loopbackServer server;
};

std::string okWithLength(const std::string& body)
{
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The loopback servers are reached directly, whatever proxy the environment names.
class readUrl : public ::testing::Test
{
protected:
    environmentSetting noProxy{"no_proxy", "127.0.0.1,localhost"};
    environmentSetting noProxyCapitals{"NO_PROXY", "127.0.0.1,localhost"};
};

// A test authority whose certificate file CURL_CA_BUNDLE names.
class readUrlOverTls : public readUrl
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(authority.valid());
        ASSERT_TRUE(roveze_test::writeBytes(folder.file("authority.pem"), authority.authorityPem()));
    }

    testAuthority authority;
    roveze_test::tempFolder folder;
    environmentSetting bundle{"CURL_CA_BUNDLE", folder.file("authority.pem").c_str()};
};

} // namespace

TEST_F(readUrl, fetchesTheBodyOfAnOkAnswerWithAPlainGet)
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

TEST_F(readUrl, answersOfEveryBodyFormReadAsTheirText)
{
    // Header blocks of 60 and 70 lines of a little over 1000 bytes: below and above 64 KiB.
    std::string filler;
    for (int i = 0; i < 60; ++i)
        filler += "X-Filler: " + std::string(1000, 'a') + "\r\n";
    const std::string below = filler;
    for (int i = 0; i < 10; ++i)
        filler += "X-Filler: " + std::string(1000, 'a') + "\r\n";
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
        {"huge chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFF\r\nabc", false,
         "abc"},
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
        {"headers below the cap", "HTTP/1.1 200 OK\r\n" + below + "Content-Length: 2\r\n\r\nok", true, "ok"},
        {"headers over the cap", "HTTP/1.1 200 OK\r\n" + filler + "Content-Length: 2\r\n\r\nok", false, ""},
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

TEST_F(readUrl, eachBlockOfTheBodyEndsAtItsFirstZeroByte)
{
    std::string body = std::string("ab\0cd", 5) + std::string(1019, 'x') + std::string("second\0gone", 11);
    // The blocks count from the start of the body, however its bytes arrive: here in chunks of 7.
    std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (std::size_t at = 0; at < body.size(); at += 7)
    {
        std::string piece = body.substr(at, 7);
        chunked += std::to_string(piece.size()) + "\r\n" + piece + "\r\n";
    }
    chunked += "0\r\n\r\n";
    for (const std::string& reply : {okWithLength(body), chunked})
    {
        scriptedHttpServer server({reply});
        std::string text;
        ASSERT_TRUE(tcpClient::readUrl(server.url("/").c_str(), text));
        EXPECT_EQ("ab" + std::string("second"), text);
    }
}

TEST_F(readUrl, followsRedirectsOnTheSameServerAndGivesUpOnEndlessOnes)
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

    // Where a redirect leads passes the same checks as the address asked for.
    scriptedHttpServer withUser(
        {"HTTP/1.1 302 Found\r\nLocation: http://user:secret@127.0.0.1:1/\r\nContent-Length: 0\r\n\r\n"});
    EXPECT_FALSE(tcpClient::readUrl(withUser.url("/").c_str(), text));
    EXPECT_EQ(1u, withUser.requests().size());
    scriptedHttpServer toFtp(
        {"HTTP/1.1 302 Found\r\nLocation: ftp://127.0.0.1:1/\r\nContent-Length: 0\r\n\r\n"});
    EXPECT_FALSE(tcpClient::readUrl(toFtp.url("/").c_str(), text));
}

TEST_F(readUrl, refusesAddressesItCannotOrMustNotRequest)
{
    scriptedHttpServer server({okWithLength("never")});
    std::string port = std::to_string(server.port());
    const std::string urls[] = {
        "",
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

TEST_F(readUrl, aClosedPortFails)
{
    std::string text = "old";
    std::string url = "http://localhost:" + std::to_string(loopbackServer::closedPort()) + "/";
    EXPECT_FALSE(tcpClient::readUrl(url.c_str(), text));
    EXPECT_TRUE(text.empty());
}

TEST_F(readUrl, theSchemeMayBeWrittenInCapitalsAndAFragmentIsNotSent)
{
    scriptedHttpServer server({okWithLength("v")});
    std::string url = "HTTP://localhost:" + std::to_string(server.port()) + "?q#frag";
    std::string text;
    ASSERT_TRUE(tcpClient::readUrl(url.c_str(), text));
    EXPECT_EQ("v", text);
    EXPECT_EQ(0u, server.requests()[0].find("GET /?q HTTP/1.1\r\n"));
}

TEST_F(readUrl, aBodyOverTheCapFails)
{
    const std::size_t cap = 64u * 1024 * 1024;
    scriptedHttpServer announced(
        {"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(cap + 1) + "\r\n\r\nabc"});
    std::string text;
    EXPECT_FALSE(tcpClient::readUrl(announced.url("/").c_str(), text));
    EXPECT_TRUE(text.empty());

    // A chunked body gives no size in advance: reading stops once it passes the cap.
    std::string chunk = "100000\r\n" + std::string(0x100000, 'x') + "\r\n";
    std::string reply = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (int i = 0; i < 65; ++i)
        reply += chunk;
    reply += "0\r\n\r\n";
    scriptedHttpServer endless({reply});
    EXPECT_FALSE(tcpClient::readUrl(endless.url("/").c_str(), text));
    EXPECT_LE(text.size(), cap);
}

TEST_F(readUrl, theEnvironmentsProxyCarriesTheRequest)
{
    scriptedHttpServer proxy({okWithLength("through the proxy")});
    std::string address = "http://127.0.0.1:" + std::to_string(proxy.port());
    environmentSetting http("http_proxy", address.c_str());
    environmentSetting noProxy("no_proxy", nullptr);
    environmentSetting noProxyCapitals("NO_PROXY", nullptr);
    std::string text;
    ASSERT_TRUE(tcpClient::readUrl("http://updates.example.invalid/version.xml", text));
    EXPECT_EQ("through the proxy", text);
    ASSERT_EQ(1u, proxy.requests().size());
    EXPECT_EQ(0u, proxy.requests()[0].find("GET http://updates.example.invalid/version.xml HTTP/1.1\r\n"));
}

TEST_F(readUrlOverTls, readsFromAServerTheAuthoritySigned)
{
    std::string body = "<settings version=\"4315\"/>";
    scriptedHttpServer server({okWithLength(body)}, &authority);
    std::string text;
    ASSERT_TRUE(tcpClient::readUrl(server.url("/version.xml").c_str(), text));
    EXPECT_EQ(body, text);
    ASSERT_EQ(1u, server.requests().size());
    EXPECT_EQ(0u, server.requests()[0].find("GET /version.xml HTTP/1.1\r\n"));

    // The name the certificate was made for is checked too.
    std::string named = "https://localhost:" + std::to_string(server.port()) + "/version.xml";
    ASSERT_TRUE(tcpClient::readUrl(named.c_str(), text));
    EXPECT_EQ(body, text);
}

TEST_F(readUrlOverTls, aCertificateNoTrustedAuthoritySignedIsRefused)
{
    scriptedHttpServer selfSigned({okWithLength("never")}, &authority,
                                  testAuthority::certificate::SELF_SIGNED);
    std::string text = "old";
    EXPECT_FALSE(tcpClient::readUrl(selfSigned.url("/").c_str(), text));
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(selfSigned.requests().empty());

    // Without the test authority, the system's store knows neither certificate.
    environmentSetting systemStore("CURL_CA_BUNDLE", nullptr);
    scriptedHttpServer signedOne({okWithLength("never")}, &authority);
    EXPECT_FALSE(tcpClient::readUrl(signedOne.url("/").c_str(), text));
    EXPECT_TRUE(signedOne.requests().empty());
}

TEST_F(readUrlOverTls, redirectsLeadBetweenHttpAndHttps)
{
    scriptedHttpServer secure(
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nnew\r\n4\r\n one\r\n0\r\n\r\n"},
        &authority);
    scriptedHttpServer plain(
        {"HTTP/1.1 301 Moved\r\nLocation: " + secure.url("/moved") + "\r\nContent-Length: 4\r\n\r\ngone"});
    std::string text;
    ASSERT_TRUE(tcpClient::readUrl(plain.url("/old").c_str(), text));
    EXPECT_EQ("new one", text);
    ASSERT_EQ(1u, secure.requests().size());
    EXPECT_EQ(0u, secure.requests()[0].find("GET /moved HTTP/1.1\r\n"));

    scriptedHttpServer notFound({"HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found"}, &authority);
    EXPECT_FALSE(tcpClient::readUrl(notFound.url("/").c_str(), text));
    EXPECT_TRUE(text.empty());
}
