// tcpClient::readUrl: one HTTP GET over the platform's TCP stream, following a few redirects.
#include "engine/net/httpMessage.h"
#include "engine/net/tcpClient.h"

#include "platform/sockets.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace RIR
{
namespace NET
{

namespace
{

const char* const AGENT = "Microsoft Internet Explorer";
const int CONNECT_TIMEOUT_MS = 30000;
const int TRANSFER_TIMEOUT_MS = 30000;
const std::size_t HEADER_LIMIT = 64 * 1024;
const unsigned long long BODY_LIMIT = 64ull * 1024 * 1024;
const int REDIRECT_LIMIT = 5;
// The body reaches the text in blocks of this size, each up to its first zero byte.
const std::size_t TEXT_BLOCK = 1024;

// Collects the body as text: each block of TEXT_BLOCK bytes is appended up to its first zero byte.
class textBlocks
{
public:
    explicit textBlocks(std::string& out) : out(out) {}

    bool add(const char* data, std::size_t size)
    {
        total += size;
        if (total > BODY_LIMIT)
            return false;
        while (size > 0)
        {
            std::size_t part = std::min(size, TEXT_BLOCK - block.size());
            block.append(data, part);
            data += part;
            size -= part;
            if (block.size() == TEXT_BLOCK)
                finishBlock();
        }
        return true;
    }

    void finishBlock()
    {
        // c_str ends in a zero, so the length found never passes the block.
        out.append(block.c_str(), std::strlen(block.c_str()));
        block.clear();
    }

private:
    std::string& out;
    std::string block;
    unsigned long long total = 0;
};

// The header block up to the blank line; false when the stream ends first or it grows too long.
bool readHeaderBlock(PLATFORM::tcpStream& stream, std::string& block)
{
    block.clear();
    for (;;)
    {
        int c = stream.get();
        if (c < 0)
            return false;
        block.push_back(static_cast<char>(c));
        std::size_t n = block.size();
        if (n >= 2 && block[n - 1] == '\n' && block[n - 2] == '\n')
            return true;
        if (n >= 4 && block.compare(n - 4, 4, "\r\n\r\n") == 0)
            return true;
        if (n > HEADER_LIMIT)
            return false;
    }
}

bool readLine(PLATFORM::tcpStream& stream, std::string& line, std::size_t limit)
{
    line.clear();
    for (;;)
    {
        int c = stream.get();
        if (c < 0)
            return false;
        if (c == '\n')
        {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return true;
        }
        line.push_back(static_cast<char>(c));
        if (line.size() > limit)
            return false;
    }
}

bool readExactly(PLATFORM::tcpStream& stream, unsigned long long count, textBlocks& text)
{
    char buffer[4096];
    while (count > 0)
    {
        std::size_t want = count < sizeof(buffer) ? static_cast<std::size_t>(count) : sizeof(buffer);
        long got = stream.read(buffer, want);
        if (got <= 0)
            return false;
        if (!text.add(buffer, static_cast<std::size_t>(got)))
            return false;
        count -= static_cast<unsigned long long>(got);
    }
    return true;
}

bool readToEnd(PLATFORM::tcpStream& stream, textBlocks& text)
{
    char buffer[4096];
    for (;;)
    {
        long got = stream.read(buffer, sizeof(buffer));
        if (got == 0)
            return true;
        if (got < 0 || !text.add(buffer, static_cast<std::size_t>(got)))
            return false;
    }
}

bool readChunked(PLATFORM::tcpStream& stream, textBlocks& text)
{
    std::string line;
    for (;;)
    {
        unsigned long long size = 0;
        if (!readLine(stream, line, 1024) || !parseChunkSize(line, BODY_LIMIT, size))
            return false;
        if (size == 0)
            break;
        if (!readExactly(stream, size, text) || !readLine(stream, line, 2) || !line.empty())
            return false;
    }
    // Trailer fields, up to the blank line.
    for (std::size_t count = 0; count < 100; ++count)
    {
        if (!readLine(stream, line, HEADER_LIMIT))
            return false;
        if (line.empty())
            return true;
    }
    return false;
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool hasNoBody(int status)
{
    return status == 204 || status == 304 || (status >= 100 && status < 200);
}

enum class outcome
{
    FAILED,
    DONE,
    REDIRECT
};

outcome fetchOnce(const httpUrl& url, textBlocks& text, httpUrl& next)
{
    PLATFORM::ipv4Address address;
    if (!PLATFORM::resolveHost(url.host, address))
        return outcome::FAILED;
    PLATFORM::tcpStream stream;
    stream.setAddress(address);
    stream.setPort(url.port);
    stream.setTransferTimeout(TRANSFER_TIMEOUT_MS);
    if (!stream.open(CONNECT_TIMEOUT_MS))
        return outcome::FAILED;
    std::string request = makeHttpGetRequest(url, AGENT);
    if (!stream.write(request.data(), request.size()) || !stream.flush())
        return outcome::FAILED;
    std::string block;
    httpHeader header;
    if (!readHeaderBlock(stream, block) || !parseHttpHeader(block, header))
        return outcome::FAILED;
    if (isRedirect(header.status) && header.hasField("Location"))
        return resolveRedirect(url, header.getField("Location"), next) ? outcome::REDIRECT : outcome::FAILED;
    if (header.status != 200)
        return outcome::FAILED;
    if (hasNoBody(header.status))
        return outcome::DONE;
    std::string coding = header.getField("Transfer-Encoding");
    if (!coding.empty())
    {
        // Only the chunked coding alone is understood; anything else cannot be read as text.
        for (char& c : coding)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return coding == "chunked" && readChunked(stream, text) ? outcome::DONE : outcome::FAILED;
    }
    if (header.hasField("Content-Length"))
    {
        unsigned long long length = 0;
        if (!parseContentLength(header.getField("Content-Length"), BODY_LIMIT, length))
            return outcome::FAILED;
        return readExactly(stream, length, text) ? outcome::DONE : outcome::FAILED;
    }
    return readToEnd(stream, text) ? outcome::DONE : outcome::FAILED;
}

} // namespace

bool tcpClient::readUrl(const char* url, std::string& out)
{
    out.clear();
    httpUrl target;
    if (!url || !parseHttpUrl(url, target))
        return false;
    textBlocks text(out);
    for (int redirects = 0; redirects <= REDIRECT_LIMIT; ++redirects)
    {
        httpUrl next;
        outcome result = fetchOnce(target, text, next);
        if (result != outcome::REDIRECT)
        {
            text.finishBlock();
            return result == outcome::DONE;
        }
        target = next;
    }
    return false;
}

} // namespace NET
} // namespace RIR
