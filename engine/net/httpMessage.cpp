#include "engine/net/httpMessage.h"

#include "platform/sockets.h"

#include <cctype>

namespace RIR
{
namespace NET
{

namespace
{

bool equalsNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string trimBlanks(const std::string& text)
{
    std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return std::string();
    std::size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

bool hasBlankOrControl(const std::string& text)
{
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7F)
            return true;
    return false;
}

bool parsePort(const std::string& text, int& port)
{
    if (text.empty() || text.size() > 5)
        return false;
    int value = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535)
        return false;
    port = value;
    return true;
}

} // namespace

bool parseHttpUrl(const std::string& url, httpUrl& out)
{
    const std::string scheme = "http://";
    if (url.size() < scheme.size() || !equalsNoCase(url.substr(0, scheme.size()), scheme) ||
        hasBlankOrControl(url))
        return false;
    std::string rest = url.substr(scheme.size());
    std::size_t fragment = rest.find('#');
    if (fragment != std::string::npos)
        rest.resize(fragment);
    std::size_t pathStart = rest.find_first_of("/?");
    std::string authority = rest.substr(0, pathStart);
    std::string path = pathStart == std::string::npos ? "/" : rest.substr(pathStart);
    if (path[0] == '?')
        path = "/" + path;
    if (authority.find('@') != std::string::npos)
        return false;
    httpUrl parsed;
    std::size_t colon = authority.find(':');
    parsed.host = authority.substr(0, colon);
    if (colon != std::string::npos && !parsePort(authority.substr(colon + 1), parsed.port))
        return false;
    if (!PLATFORM::isPlausibleHostName(parsed.host))
        return false;
    parsed.path = path;
    out = parsed;
    return true;
}

std::string makeHttpGetRequest(const httpUrl& url, const std::string& agent)
{
    std::string host = url.host;
    if (url.port != 80)
        host += ":" + std::to_string(url.port);
    return "GET " + url.path + " HTTP/1.1\r\n" + "Host: " + host + "\r\n" + "User-Agent: " + agent + "\r\n" +
           "Accept: */*\r\n" + "Cache-Control: no-cache\r\n" + "Pragma: no-cache\r\n" +
           "Connection: close\r\n\r\n";
}

std::string httpHeader::getField(const std::string& name) const
{
    for (const auto& field : fields)
        if (equalsNoCase(field.first, name))
            return field.second;
    return std::string();
}

bool httpHeader::hasField(const std::string& name) const
{
    for (const auto& field : fields)
        if (equalsNoCase(field.first, name))
            return true;
    return false;
}

bool parseHttpHeader(const std::string& block, httpHeader& out)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= block.size())
    {
        std::size_t end = block.find('\n', start);
        std::string line = block.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    if (lines.empty())
        return false;
    const std::string& status = lines[0];
    // "HTTP/1.x NNN" then an optional reason.
    if (status.size() < 12 || status.compare(0, 7, "HTTP/1.") != 0 ||
        !std::isdigit((unsigned char)status[7]) || status[8] != ' ')
        return false;
    int code = 0;
    for (int i = 9; i < 12; ++i)
    {
        if (!std::isdigit(static_cast<unsigned char>(status[i])))
            return false;
        code = code * 10 + (status[i] - '0');
    }
    if (status.size() > 12 && status[12] != ' ')
        return false;
    httpHeader parsed;
    parsed.status = code;
    for (std::size_t i = 1; i < lines.size(); ++i)
    {
        std::size_t colon = lines[i].find(':');
        if (colon == std::string::npos || colon == 0 || hasBlankOrControl(lines[i].substr(0, colon)))
            return false;
        parsed.fields.emplace_back(lines[i].substr(0, colon), trimBlanks(lines[i].substr(colon + 1)));
    }
    out = parsed;
    return true;
}

bool parseContentLength(const std::string& text, unsigned long long limit, unsigned long long& length)
{
    if (text.empty() || text.size() > 19)
        return false;
    unsigned long long value = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned long long>(c - '0');
    }
    if (value > limit)
        return false;
    length = value;
    return true;
}

bool parseChunkSize(const std::string& line, unsigned long long limit, unsigned long long& size)
{
    std::string digits = trimBlanks(line.substr(0, line.find(';')));
    if (digits.empty() || digits.size() > 15)
        return false;
    unsigned long long value = 0;
    for (char c : digits)
    {
        int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                    : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                : -1;
        if (digit < 0)
            return false;
        value = value * 16 + static_cast<unsigned long long>(digit);
    }
    if (value > limit)
        return false;
    size = value;
    return true;
}

bool resolveRedirect(const httpUrl& base, const std::string& location, httpUrl& out)
{
    if (!location.empty() && location[0] == '/' && (location.size() < 2 || location[1] != '/'))
    {
        if (hasBlankOrControl(location))
            return false;
        httpUrl next = base;
        next.path = location.substr(0, location.find('#'));
        out = next;
        return true;
    }
    return parseHttpUrl(location, out);
}

} // namespace NET
} // namespace RIR
