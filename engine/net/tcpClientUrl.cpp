// tcpClient::readUrl: an HTTP or HTTPS GET through libcurl, following a few redirects.
#include "engine/net/tcpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace RIR
{
namespace NET
{

namespace
{

const char* const AGENT = "Microsoft Internet Explorer";
const long CONNECT_TIMEOUT_MS = 30000;
// A transfer that moves no byte for this long is given up.
const long STALL_TIMEOUT_S = 30;
const std::size_t HEADER_LIMIT = 64 * 1024;
const unsigned long long BODY_LIMIT = 64ull * 1024 * 1024;
const long REDIRECT_LIMIT = 5;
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

// libcurl is set up once per process, before the first transfer, and cleaned up at exit.
class curlLibrary
{
public:
    curlLibrary() : ready(curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) {}
    ~curlLibrary()
    {
        if (ready)
            curl_global_cleanup();
    }
    curlLibrary(const curlLibrary&) = delete;
    curlLibrary& operator=(const curlLibrary&) = delete;

    static bool available()
    {
        static curlLibrary library;
        return library.ready;
    }

private:
    bool ready;
};

// What the transfer callbacks share.
struct transfer
{
    CURL* handle = nullptr;
    textBlocks* text = nullptr;
    std::size_t headerBytes = 0;
    // The last header line was the blank one closing an answer's block.
    bool headerEnded = false;
    // Bytes of redirect bodies passed over.
    unsigned long long skipped = 0;
};

bool isRedirect(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The header lines of every answer (interim ones and redirects included); each block, up to its blank
// line, is capped on its own.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user)
{
    transfer& t = *static_cast<transfer*>(user);
    std::size_t length = size * count;
    if (t.headerEnded)
        t.headerBytes = 0;
    t.headerBytes += length;
    t.headerEnded = length <= 2 && length > 0 && (data[0] == '\r' || data[0] == '\n');
    return t.headerBytes > HEADER_LIMIT ? 0 : length;
}

// Body bytes. Those of a 200 answer are the text; those of a redirect are passed over (within the same
// cap); any other answer ends the transfer.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user)
{
    transfer& t = *static_cast<transfer*>(user);
    std::size_t length = size * count;
    long status = 0;
    curl_easy_getinfo(t.handle, CURLINFO_RESPONSE_CODE, &status);
    if (status == 200)
        return t.text->add(data, length) ? length : 0;
    t.skipped += length;
    return isRedirect(status) && t.skipped <= BODY_LIMIT ? length : 0;
}

bool isBlankOrControl(unsigned char c)
{
    return c <= ' ' || c == 0x7F;
}

// Only absolute http and https addresses with a host, a plausible port and no user name or password;
// blanks and control characters could smuggle header lines into the request.
bool isAcceptableUrl(const char* url)
{
    if (!url || !*url)
        return false;
    for (const char* p = url; *p; ++p)
        if (isBlankOrControl(static_cast<unsigned char>(*p)))
            return false;
    CURLU* parts = curl_url();
    if (!parts)
        return false;
    bool acceptable = false;
    if (curl_url_set(parts, CURLUPART_URL, url, 0) == CURLUE_OK)
    {
        char* scheme = nullptr;
        char* host = nullptr;
        char* user = nullptr;
        char* password = nullptr;
        char* port = nullptr;
        bool webScheme = curl_url_get(parts, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK;
        if (webScheme)
        {
            std::string name = scheme;
            for (char& c : name)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            webScheme = name == "http" || name == "https";
        }
        bool hasHost = curl_url_get(parts, CURLUPART_HOST, &host, 0) == CURLUE_OK && *host;
        bool noUser = curl_url_get(parts, CURLUPART_USER, &user, 0) == CURLUE_NO_USER;
        bool noPassword = curl_url_get(parts, CURLUPART_PASSWORD, &password, 0) == CURLUE_NO_PASSWORD;
        bool portOk = true;
        if (curl_url_get(parts, CURLUPART_PORT, &port, 0) == CURLUE_OK)
        {
            long number = std::strtol(port, nullptr, 10);
            portOk = number >= 1 && number <= 65535;
        }
        acceptable = webScheme && hasHost && noUser && noPassword && portOk;
        curl_free(scheme);
        curl_free(host);
        curl_free(user);
        curl_free(password);
        curl_free(port);
    }
    curl_url_cleanup(parts);
    return acceptable;
}

// Certificates are always verified: against the file CURL_CA_BUNDLE names, else the system's store.
// Proxies come from the environment (http_proxy, https_proxy, no_proxy and their kin), as libcurl reads them.
void setRequest(CURL* handle, curl_slist* fields, transfer& t)
{
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_USERAGENT, AGENT);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, fields);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    const char* authorities = std::getenv("CURL_CA_BUNDLE");
    if (authorities && *authorities)
        curl_easy_setopt(handle, CURLOPT_CAINFO, authorities);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, CONNECT_TIMEOUT_MS);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, STALL_TIMEOUT_S);
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(BODY_LIMIT));
    // The caller's thread may not be the main one: no signals for time-outs.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &t);
}

// Redirects are followed here rather than by libcurl so that every address passes the same checks.
bool fetch(CURL* handle, const char* url)
{
    std::string target = url;
    for (long redirects = 0; redirects <= REDIRECT_LIMIT; ++redirects)
    {
        curl_easy_setopt(handle, CURLOPT_URL, target.c_str());
        CURLcode result = curl_easy_perform(handle);
        long status = 0;
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
        char* next = nullptr;
        if (result != CURLE_OK || !isRedirect(status))
            return result == CURLE_OK && status == 200;
        if (curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &next) != CURLE_OK || !next ||
            !isAcceptableUrl(next))
            return false;
        target = next;
    }
    return false;
}

} // namespace

bool tcpClient::readUrl(const char* url, std::string& out)
{
    out.clear();
    if (!curlLibrary::available() || !isAcceptableUrl(url))
        return false;
    CURL* handle = curl_easy_init();
    if (!handle)
        return false;
    // No cache may answer in the server's place.
    curl_slist* fields = curl_slist_append(nullptr, "Cache-Control: no-cache");
    curl_slist* more = fields ? curl_slist_append(fields, "Pragma: no-cache") : nullptr;
    bool done = false;
    if (more)
    {
        fields = more;
        textBlocks text(out);
        transfer t;
        t.handle = handle;
        t.text = &text;
        setRequest(handle, fields, t);
        done = fetch(handle, url);
        text.finishBlock();
    }
    curl_slist_free_all(fields);
    curl_easy_cleanup(handle);
    return done;
}

} // namespace NET
} // namespace RIR
