#include "engine/net/tcpClient.h"

#include "tests/support/loopbackServer.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>

using RIR::NET::tcpClient;
using roveze_test::loopbackServer;

namespace
{

// Waits (bounded) for the peer to close or send; the byte, -1 at its end.
int receiveByte(int socketId)
{
    pollfd entry{socketId, POLLIN, 0};
    char c = 0;
    if (poll(&entry, 1, 10000) <= 0 || recv(socketId, &c, 1, 0) != 1)
        return -1;
    return static_cast<unsigned char>(c);
}

} // namespace

TEST(tcpClient, startsWithTheFiveSecondTimeOutAndNoConnection)
{
    tcpClient client;
    EXPECT_EQ(5000, client.getTcpTimeOut());
    EXPECT_FALSE(client.connectionActive());
    client.setTcpTimeOut(250);
    EXPECT_EQ(250, client.getTcpTimeOut());
    int a = 9, b = 9, c = 9, d = 9;
    EXPECT_FALSE(client.getIp(a, b, c, d));
    EXPECT_EQ(9, a);
    EXPECT_EQ(-1, client.getMyPort());
    EXPECT_EQ(-1, client.getDataAvail());
}

TEST(tcpClient, waitingWithoutAConnectionReportsAnInactiveStream)
{
    tcpClient client;
    EXPECT_FALSE(client.waitFor(10));
    EXPECT_EQ(tcpClient::STREAM_INACTIVE, client.getLastStreamError());
    EXPECT_EQ("Stream inactive", client.getLastStreamErrorMessage());
    EXPECT_FALSE(client.wait());
    EXPECT_EQ(tcpClient::STREAM_INACTIVE, client.getLastStreamError());
}

TEST(tcpClient, connectingToAClosedPortFails)
{
    int port = loopbackServer::closedPort();
    ASSERT_NE(0, port);
    tcpClient client;
    EXPECT_FALSE(client.connect(127, 0, 0, 1, port));
    EXPECT_FALSE(client.connectionActive());
    EXPECT_NE(0, client.getLastStreamError());
    EXPECT_EQ(port, client.getPort());
}

TEST(tcpClient, addressesOutsideTheByteRangeAreNoAddress)
{
    loopbackServer server([](int) {});
    struct
    {
        int a, b, c, d;
    } cases[] = {{256, 0, 0, 1}, {127, -1, 0, 1}, {127, 0, 300, 1}, {127, 0, 0, 1000}};
    for (const auto& bad : cases)
    {
        tcpClient client;
        client.setPort(server.port());
        client.setIp(bad.a, bad.b, bad.c, bad.d);
        int a, b, c, d;
        EXPECT_FALSE(client.getIp(a, b, c, d));
        EXPECT_EQ(server.port(), client.getPort());
        EXPECT_FALSE(client.connect());
    }
}

TEST(tcpClient, sendsBufferedTextOnFlushAndReadsTheAnswer)
{
    std::string received;
    loopbackServer server(
        [&received](int socketId)
        {
            for (int c; (c = receiveByte(socketId)) >= 0 && c != '\n';)
                received.push_back(static_cast<char>(c));
            loopbackServer::sendAll(socketId, "ok:" + received);
        });
    tcpClient client;
    ASSERT_TRUE(client.connect(127, 0, 0, 1, server.port()));
    EXPECT_TRUE(client.connectionActive());
    int a = 0, b = 0, c = 0, d = 0;
    ASSERT_TRUE(client.getIp(a, b, c, d));
    EXPECT_EQ(127, a);
    EXPECT_EQ(1, d);
    ASSERT_TRUE(client.getMyIp(a, b, c, d));
    EXPECT_EQ(127, a);
    EXPECT_GT(client.getMyPort(), 0);
    EXPECT_TRUE(client.put("hello "));
    EXPECT_TRUE(client.put(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(client.put('w'));
    EXPECT_TRUE(client.put('\n'));
    EXPECT_TRUE(client.flush());
    ASSERT_TRUE(client.waitFor(10000));
    std::string answer;
    for (char ch; (ch = client.get()) != 0;)
        answer.push_back(ch);
    EXPECT_EQ("ok:hello w", answer);
    EXPECT_EQ("hello w", received);
    EXPECT_TRUE(client.disconnect());
    EXPECT_FALSE(client.connectionActive());
}

TEST(tcpClient, bufferedInputAnswersTheWaitAtOnce)
{
    loopbackServer server(
        [](int socketId)
        {
            loopbackServer::sendAll(socketId, "ab");
            // Stay connected and silent until the client leaves.
            receiveByte(socketId);
        });
    tcpClient client;
    ASSERT_TRUE(client.connect(127, 0, 0, 1, server.port()));
    ASSERT_TRUE(client.waitFor(10000));
    // Wait until both bytes have arrived, so that the first read buffers them together.
    for (int i = 0; i < 1000 && client.getDataAvail() < 2; ++i)
        client.waitFor(10);
    ASSERT_EQ(2, client.getDataAvail());
    EXPECT_EQ('a', client.get());
    EXPECT_EQ(1, client.getDataAvail());
    EXPECT_TRUE(client.waitFor(0));
    EXPECT_EQ('b', client.get());
    EXPECT_FALSE(client.waitFor(0));
    EXPECT_EQ(0, client.getDataAvail());
    client.disconnect();
}

TEST(tcpClient, theEndOfTheStreamReadsAsZero)
{
    loopbackServer server([](int socketId) { loopbackServer::sendAll(socketId, "x"); });
    tcpClient client;
    ASSERT_TRUE(client.connect(127, 0, 0, 1, server.port()));
    EXPECT_EQ('x', client.get());
    EXPECT_EQ(0, client.get());
    EXPECT_EQ(0, client.get());
}

TEST(tcpClient, changingTheAddressOrPortClosesTheConnection)
{
    loopbackServer server([](int socketId) { receiveByte(socketId); });
    tcpClient client;
    ASSERT_TRUE(client.connect(127, 0, 0, 1, server.port()));
    client.setPort(server.port());
    EXPECT_FALSE(client.connectionActive());
    ASSERT_TRUE(client.connect());
    client.setIp(127, 0, 0, 1);
    EXPECT_FALSE(client.connectionActive());
    EXPECT_FALSE(client.put('x'));
}
