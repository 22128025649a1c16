#include "engine/system/pathUtilities.h"

#include "engine/system/textEncoding.h"
#include "platform/fileSystem.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

namespace RIR
{
namespace SYSTEM
{

namespace
{

std::string driveOf(const std::string& path)
{
    return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : std::string();
}

bool isRoot(const std::string& component)
{
    return component == "/" || (component.size() == 2 && component[1] == ':');
}

bool sameDrive(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

// A path with forward slashes as components: the root or drive first, then the names; empty names
// (doubled or trailing separators) are dropped.
std::vector<std::string> componentsOf(const std::string& path)
{
    std::vector<std::string> parts;
    std::string rest = path;
    std::string drive = driveOf(path);
    if (!drive.empty())
    {
        parts.push_back(drive);
        rest = path.substr(2);
    }
    else if (!path.empty() && path[0] == '/')
        parts.push_back("/");
    size_t start = 0;
    while (start <= rest.size())
    {
        size_t end = rest.find('/', start);
        if (end == std::string::npos)
            end = rest.size();
        if (end > start)
            parts.push_back(rest.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string joined(const std::vector<std::string>& parts)
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i)
    {
        if (i > 0 && parts[i - 1] != "/")
            out += '/';
        out += parts[i];
    }
    return out;
}

template <class S> S& replaceAll(S& text, const S& from, const S& to)
{
    if (from.empty())
        return text;
    for (size_t at = text.find(from); at != S::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

std::string withForwardSlashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

pathParts splitPath(const std::string& path)
{
    pathParts parts;
    std::string p = withForwardSlashes(path);
    parts.drive = driveOf(p);
    std::string rest = p.substr(parts.drive.size());
    size_t cut = rest.find_last_of('/');
    parts.folder = cut == std::string::npos ? std::string() : rest.substr(0, cut + 1);
    std::string file = cut == std::string::npos ? rest : rest.substr(cut + 1);
    size_t dot = file.find_last_of('.');
    parts.name = dot == std::string::npos ? file : file.substr(0, dot);
    parts.extension = dot == std::string::npos ? std::string() : file.substr(dot);
    return parts;
}

void getApplicationPath(std::string& out)
{
    pathParts parts = splitPath(PLATFORM::executablePath());
    out = parts.drive + parts.folder;
    if (out.empty() || out.back() != '/')
        out += '/';
}

void getApplicationPathW(std::wstring& out)
{
    std::string path;
    getApplicationPath(path);
    GUI::convertUtf8ToUnicode(path, out);
}

void getPathFromFilename(const std::string& path, std::string& out)
{
    pathParts parts = splitPath(path);
    out = parts.drive + parts.folder;
}

void getFileName(const std::string& path, std::string& out)
{
    out = splitPath(path).name;
}

void getFileNameExtension(const std::string& path, std::string& out)
{
    pathParts parts = splitPath(path);
    out = parts.name + parts.extension;
}

void getExtension(const std::string& path, std::string& out)
{
    out = splitPath(path).extension;
}

std::string& stringReplace(std::string& text, const std::string& from, const std::string& to)
{
    return replaceAll(text, from, to);
}

std::wstring& stringReplaceW(std::wstring& text, const std::wstring& from, const std::wstring& to)
{
    return replaceAll(text, from, to);
}

std::string rel2AbsPath(const std::string& relativePath, const std::string& baseFolder)
{
    std::string r = withForwardSlashes(relativePath);
    std::string b = withForwardSlashes(baseFolder);
    if (r.empty() || b.empty())
        return r;
    std::string rDrive = driveOf(r), bDrive = driveOf(b);
    if (!rDrive.empty() && !bDrive.empty() && !sameDrive(rDrive, bDrive))
        return r;
    std::vector<std::string> parts = componentsOf(r);
    bool absolute = !parts.empty() && isRoot(parts.front());
    std::vector<std::string> result = absolute ? std::vector<std::string>() : componentsOf(b);
    for (const std::string& c : parts)
    {
        if (c != "..")
            result.push_back(c);
        else if (!result.empty())
            result.pop_back();
    }
    return joined(result);
}

std::string abs2RelPath(const std::string& absolutePath, const std::string& baseFolder)
{
    std::string a = withForwardSlashes(absolutePath);
    std::string b = withForwardSlashes(baseFolder);
    if (a.empty() || b.empty())
        return a;
    std::vector<std::string> pa = componentsOf(a), pb = componentsOf(b);
    size_t run = 0;
    while (run < pa.size() && run < pb.size() &&
           (pa[run] == pb[run] || (run == 0 && isRoot(pa[0]) && isRoot(pb[0]) && sameDrive(pa[0], pb[0]))))
        ++run;
    bool rooted = (!pa.empty() && isRoot(pa[0])) || (!pb.empty() && isRoot(pb[0]));
    if (run == 0 && rooted)
        return a;
    std::vector<std::string> result(pb.size() - run, "..");
    result.insert(result.end(), pa.begin() + static_cast<std::ptrdiff_t>(run), pa.end());
    return joined(result);
}

const std::string& pathResults::getDrive(const std::string& path)
{
    drive = splitPath(path).drive;
    return drive;
}

const std::string& pathResults::getPathFromFilename(const std::string& path)
{
    SYSTEM::getPathFromFilename(path, pathFromFilename);
    return pathFromFilename;
}

const std::string& pathResults::getFileName(const std::string& path)
{
    SYSTEM::getFileName(path, fileName);
    return fileName;
}

const std::string& pathResults::getFileNameExtension(const std::string& path)
{
    SYSTEM::getFileNameExtension(path, fileNameExtension);
    return fileNameExtension;
}

const std::string& pathResults::getExtension(const std::string& path)
{
    SYSTEM::getExtension(path, extension);
    return extension;
}

const std::string& pathResults::getRel2AbsPath(const std::string& relativePath, const std::string& baseFolder)
{
    converted = rel2AbsPath(relativePath, baseFolder);
    return converted;
}

const std::string& pathResults::getAbs2RelPath(const std::string& absolutePath, const std::string& baseFolder)
{
    converted = abs2RelPath(absolutePath, baseFolder);
    return converted;
}

namespace
{

bool plainComponents(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name.find('\0') != std::string::npos)
        return false;
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    bool any = false;
    size_t start = 0;
    while (start <= name.size())
    {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part == "." || part == "..")
            return false;
        any = any || !part.empty();
        start = end + 1;
    }
    return any;
}

} // namespace

std::string joinPath(const std::string& folder, const std::string& name)
{
    std::string::size_type end = folder.find_last_not_of("/\\");
    if (end == std::string::npos)
        return folder.empty() ? name : "/" + name;
    return folder.substr(0, end + 1) + "/" + name;
}

bool isConfinedName(const std::string& folder, const std::string& name)
{
    namespace fs = std::filesystem;
    const std::string plain = withForwardSlashes(name);
    if (!plainComponents(plain))
        return false;
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(fs::absolute(withForwardSlashes(folder), ec), ec);
    if (ec)
        return false;
    auto inside = [&base](const fs::path& p) {
        const fs::path rel = p.lexically_relative(base);
        return !rel.empty() && *rel.begin() != ".." && *rel.begin() != ".";
    };
    // Each link on the way must resolve inside the folder; a dangling one could be made to point
    // anywhere later.
    fs::path walked = base;
    for (const fs::path& part : fs::path(plain))
    {
        if (part.empty() || part == "/")
            continue;
        walked /= part;
        if (!fs::is_symlink(fs::symlink_status(walked, ec)))
            continue;
        const fs::path resolved = fs::canonical(walked, ec);
        if (ec || !inside(resolved))
            return false;
        walked = resolved;
    }
    return inside(walked);
}

} // namespace SYSTEM
} // namespace RIR
