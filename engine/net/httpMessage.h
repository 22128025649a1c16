// The pieces of HTTP/1.1 that the URL reader needs: plain http addresses, the request text, and the status
// line and header fields of an answer. Everything from the network is checked before use.
#pragma once

#include <string>
#include <vector>

namespace RIR
{
namespace NET
{

struct httpUrl
{
    std::string host;
    int port = 80;
    // Starts with '/'; the query is part of it.
    std::string path = "/";
};

// "http://host[:port][/path]" with the scheme in any case; the fragment is dropped. False for other
// schemes, user names, an empty or implausible host, a port outside 1 to 65535 and any blank or control
// character (which could smuggle header lines into the request).
bool parseHttpUrl(const std::string& url, httpUrl& out);

// The GET request for the address; no cache is asked to answer it and the connection closes after it.
std::string makeHttpGetRequest(const httpUrl& url, const std::string& agent);

struct httpHeader
{
    int status = 0;
    // Names as sent; values without surrounding blanks.
    std::vector<std::pair<std::string, std::string>> fields;

    // The first field of that name (any case); empty when absent.
    std::string getField(const std::string& name) const;
    bool hasField(const std::string& name) const;
};

// Parses the header block (status line and fields, lines ending in CR LF or LF, without the blank line).
// False unless the status line is "HTTP/1.x NNN ..." with a three-digit status and every field line has a
// name and a colon.
bool parseHttpHeader(const std::string& block, httpHeader& out);

// A Content-Length value: decimal digits only, at most limit; false otherwise.
bool parseContentLength(const std::string& text, unsigned long long limit, unsigned long long& length);
// The size of a chunk line of the chunked coding (hex digits, extensions after ';' ignored), at most limit.
bool parseChunkSize(const std::string& line, unsigned long long limit, unsigned long long& size);

// Where a redirect leads: an absolute http address, or a path on the same host and port. False otherwise.
bool resolveRedirect(const httpUrl& base, const std::string& location, httpUrl& out);

} // namespace NET
} // namespace RIR
