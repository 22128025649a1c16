// Splitting, converting and rewriting paths, the program's own folder, and text replacement.
//
// Paths take '/' or '\' as separator; results use '/'. A path splits into drive, folder, name and
// extension:
//   D:\a\b.x\file.tar.gz  ->  "D:"  "/a/b.x/"  "file.tar"  ".gz"
// The drive is the first two characters when the second is a colon; the folder runs to the last
// separator (included); the extension starts at the last period of what follows (".profile" is all
// extension, with an empty name).
#pragma once

#include <string>

namespace RIR
{
namespace SYSTEM
{

struct pathParts
{
    std::string drive;
    std::string folder;
    std::string name;
    std::string extension;
};
pathParts splitPath(const std::string& path);
// The path with every backslash turned into '/'.
std::string withForwardSlashes(std::string path);

// The folder of the running executable (not of this library), ending with '/'.
void getApplicationPath(std::string& out);
void getApplicationPathW(std::wstring& out);
// Drive and folder.
void getPathFromFilename(const std::string& path, std::string& out);
// The name without extension.
void getFileName(const std::string& path, std::string& out);
// Name and extension.
void getFileNameExtension(const std::string& path, std::string& out);
// The extension with its period.
void getExtension(const std::string& path, std::string& out);

// Whether a name read from outside (an archive entry, a file name stored in a document) may be joined
// to folder: after '\' becomes '/', a relative path of plain components (empty components aside),
// none "." or "..", no drive and no leading separator, whose join with folder, symbolic links
// resolved as far as the path exists, stays inside the folder. An empty name is refused.
bool isConfinedName(const std::string& folder, const std::string& name);

// folder and name with one '/' between them (a folder's trailing separators are dropped first); just
// name for an empty folder. Names are UTF-8 and pass through unchanged.
std::string joinPath(const std::string& folder, const std::string& name);

// Replaces every occurrence of from, left to right; the search goes on behind each inserted text, so
// what a replacement brings in is never replaced again. An empty from changes nothing.
std::string& stringReplace(std::string& text, const std::string& from, const std::string& to);
std::wstring& stringReplaceW(std::wstring& text, const std::wstring& from, const std::wstring& to);

// A path is a list of components; a leading root ("/") or drive ("D:") is its first component.
// rel2AbsPath: the relative path's components applied to the base's, ".." dropping the last one (none
// is left after the top: "../../../x" against "/a" gives "x"), "." kept. An absolute path stays as it
// is; so does a path on another drive. Empty when the path is empty; the path itself when the base is.
std::string rel2AbsPath(const std::string& relativePath, const std::string& baseFolder);
// abs2RelPath: one ".." for each base component after the leading run of components both share
// (compared exactly; drives without regard to case), then the path's own remaining components. Empty
// for equal paths; the path itself when the base is empty, or when the two share no root (different
// drives, or only one of them absolute).
std::string abs2RelPath(const std::string& absolutePath, const std::string& baseFolder);

// The member forms of the path operations: each keeps its result in the object and returns it; the
// reference stays valid until the same operation runs again on the object (the two conversions share
// one result). The engine window carries them.
class pathResults
{
public:
    const std::string& getDrive(const std::string& path);
    const std::string& getPathFromFilename(const std::string& path);
    const std::string& getFileName(const std::string& path);
    const std::string& getFileNameExtension(const std::string& path);
    const std::string& getExtension(const std::string& path);
    const std::string& getRel2AbsPath(const std::string& relativePath, const std::string& baseFolder);
    const std::string& getAbs2RelPath(const std::string& absolutePath, const std::string& baseFolder);

private:
    std::string drive;
    std::string pathFromFilename;
    std::string fileName;
    std::string fileNameExtension;
    std::string extension;
    std::string converted;
};

} // namespace SYSTEM
} // namespace RIR
