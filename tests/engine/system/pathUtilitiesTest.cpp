#include "engine/system/pathUtilities.h"

#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

using namespace RIR::SYSTEM;

TEST(pathUtilities, splitsIntoDriveFolderNameAndExtension)
{
    struct row
    {
        const char* path;
        const char* drive;
        const char* folder;
        const char* name;
        const char* extension;
    };
    const row rows[] = {
        {"D:\\a\\b.x\\file", "D:", "/a/b.x/", "file", ""},
        {"D:\\cases\\scan.STL", "D:", "/cases/", "scan", ".STL"},
        {"archive.tar.gz", "", "", "archive.tar", ".gz"},
        {".profile", "", "", "", ".profile"},
        {"/home/user/.profile", "", "/home/user/", "", ".profile"},
        {"models\\upper/arch.em2", "", "models/upper/", "arch", ".em2"},
        {"/", "", "/", "", ""},
        {"noExtension", "", "", "noExtension", ""},
        {"C:file.txt", "C:", "", "file", ".txt"},
        {"", "", "", "", ""},
    };
    pathResults results;
    for (const row& r : rows)
    {
        pathParts p = splitPath(r.path);
        EXPECT_EQ(p.drive, r.drive) << r.path;
        EXPECT_EQ(p.folder, r.folder) << r.path;
        EXPECT_EQ(p.name, r.name) << r.path;
        EXPECT_EQ(p.extension, r.extension) << r.path;

        std::string out = "old";
        getPathFromFilename(r.path, out);
        EXPECT_EQ(out, std::string(r.drive) + r.folder);
        EXPECT_EQ(results.getPathFromFilename(r.path), out);
        getFileName(r.path, out);
        EXPECT_EQ(out, r.name);
        EXPECT_EQ(results.getFileName(r.path), out);
        getFileNameExtension(r.path, out);
        EXPECT_EQ(out, std::string(r.name) + r.extension);
        EXPECT_EQ(results.getFileNameExtension(r.path), out);
        getExtension(r.path, out);
        EXPECT_EQ(out, r.extension);
        EXPECT_EQ(results.getExtension(r.path), out);
        EXPECT_EQ(results.getDrive(r.path), r.drive);
    }
}

TEST(pathUtilities, memberResultsStayUntilTheSameOperationRunsAgain)
{
    pathResults r;
    const std::string& name = r.getFileName("/a/first.x");
    const std::string& extension = r.getExtension("/a/first.x");
    r.getExtension("/a/second.y");
    EXPECT_EQ(name, "first");
    EXPECT_EQ(extension, ".y");
    // The two conversions share one result.
    const std::string& absolute = r.getRel2AbsPath("b", "/a");
    EXPECT_EQ(absolute, "/a/b");
    r.getAbs2RelPath("/a/b", "/a");
    EXPECT_EQ(absolute, "b");
}

TEST(pathUtilities, applicationPathIsTheExecutablesFolder)
{
    char self[PATH_MAX] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof(self) - 1), 0);
    std::string expected(self);
    expected.resize(expected.rfind('/') + 1);
    std::string path;
    getApplicationPath(path);
    EXPECT_EQ(path, expected);
    EXPECT_EQ(path.back(), '/');
    std::wstring wide;
    getApplicationPathW(wide);
    EXPECT_EQ(wide.size(), path.size()); // the build folder's path is ASCII
    EXPECT_EQ(wide.back(), L'/');
}

TEST(pathUtilities, replacesLeftToRightWithoutRescanning)
{
    struct row
    {
        const char* text;
        const char* from;
        const char* to;
        const char* result;
    };
    const row rows[] = {
        {"aaa", "a", "aa", "aaaaaa"}, {"a-b-c", "-", "", "abc"},         {"abc", "", "x", "abc"},
        {"abab", "ab", "ba", "baba"}, {"C:\\x\\y", "\\", "/", "C:/x/y"}, {"", "a", "b", ""},
    };
    for (const row& r : rows)
    {
        std::string text = r.text;
        EXPECT_EQ(&stringReplace(text, r.from, r.to), &text);
        EXPECT_EQ(text, r.result) << r.text;
    }
    std::wstring wide = L"\u00e9\u00e9";
    EXPECT_EQ(stringReplaceW(wide, L"\u00e9", L"e\u0301"), L"e\u0301e\u0301");
}

TEST(pathUtilities, relativeToAbsolute)
{
    struct row
    {
        const char* relative;
        const char* base;
        const char* absolute;
    };
    const row rows[] = {
        {"..\\models\\scan.stl", "D:\\cases\\case1", "D:/cases/models/scan.stl"},
        {"../models/scan.stl", "/cases/case1", "/cases/models/scan.stl"},
        {"models/scan.stl", "/cases/case1/", "/cases/case1/models/scan.stl"},
        {"..\\..\\..\\x", "D:\\a", "x"}, // climbs no higher than the empty list
        {"../../../x", "/a", "x"},
        {"..", "/a", "/"},
        {"/home/x", "/cases", "/home/x"}, // absolute input stays absolute
        {"d:\\y\\..\\z", "D:\\cases", "d:/z"},
        {"E:\\y", "D:\\cases", "E:/y"}, // another drive
        {"./x", "/a", "/a/./x"},
        {"a//b/", "/c//", "/c/a/b"},
        {"sub\\file", "relative\\base", "relative/base/sub/file"},
        {"", "/a", ""},
        {"x", "", "x"},
    };
    for (const row& r : rows)
        EXPECT_EQ(rel2AbsPath(r.relative, r.base), r.absolute) << r.relative << " against " << r.base;
}

TEST(pathUtilities, absoluteToRelative)
{
    struct row
    {
        const char* absolute;
        const char* base;
        const char* relative;
    };
    const row rows[] = {
        {"D:\\cases\\case1\\models\\scan.stl", "D:\\cases\\case2", "../case1/models/scan.stl"},
        {"/cases/case1/models/scan.stl", "/cases/case2", "../case1/models/scan.stl"},
        {"D:\\a\\x\\z", "D:\\b\\y\\z", "../../../a/x/z"}, // equal last parts do not count
        {"/a/x/z", "/b/y/z", "../../../a/x/z"},
        {"/a/b", "/a/b", ""},
        {"d:\\a\\b", "D:\\a", "b"}, // d: and D: are one drive
        {"/a/b/c", "/a", "b/c"},
        {"/a", "/a/b/c", "../.."},
        {"/x/y", "/", "x/y"},
        {"/a/B", "/a/b", "../B"}, // names compare exactly
        {"E:\\a", "D:\\a", "E:/a"},
        {"/a", "D:\\a", "/a"},
        {"x/y", "x/z", "../y"},
        {"", "/a", ""},
        {"/a", "", "/a"},
    };
    for (const row& r : rows)
        EXPECT_EQ(abs2RelPath(r.absolute, r.base), r.relative) << r.absolute << " against " << r.base;
}

TEST(pathUtilities, conversionsRoundTrip)
{
    const char* bases[] = {"/cases/case1", "D:\\cases\\case1", "/a/b/c"};
    const char* relatives[] = {"models/scan.stl", "../other/file.xml", "../../x", "a"};
    for (const char* base : bases)
        for (const char* relative : relatives)
        {
            std::string absolute = rel2AbsPath(relative, base);
            EXPECT_EQ(rel2AbsPath(abs2RelPath(absolute, base), base), absolute)
                << relative << " against " << base;
        }
}

TEST(pathUtilities, confinedNames)
{
    roveze_test::tempFolder dir;
    const std::string folder = dir.path() + "/case";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((dir.path() + "/outside").c_str(), 0700), 0);
    ASSERT_EQ(symlink((dir.path() + "/outside").c_str(), (folder + "/out").c_str()), 0);
    ASSERT_EQ(mkdir((folder + "/sub").c_str(), 0700), 0);
    ASSERT_EQ(symlink((folder + "/sub").c_str(), (folder + "/in").c_str()), 0);
    ASSERT_EQ(symlink((folder + "/none").c_str(), (folder + "/dangling").c_str()), 0);
    struct row
    {
        const char* name;
        bool confined;
    } rows[] = {
        {"scan.ply", true},      {"sub//scan.ply", true},     {"a\\b.ply", true},  {"new/folder/x", true},
        {"in/x.ply", true},      {"", false},                 {"//", false},         {"../x", false},
        {"a/../b", false},       {"./x", false},              {"a/.", false},        {"/etc/passwd", false},
        {"\\etc", false},      {"C:x", false},              {"c:\\x", false},    {"out/x.ply", false},
        {"out", false},          {"dangling", false},         {"dangling/x", false},
    };
    for (const row& r : rows)
        EXPECT_EQ(isConfinedName(folder, r.name), r.confined) << r.name;
    EXPECT_TRUE(isConfinedName(folder + "//", "scan.ply"));
    EXPECT_TRUE(isConfinedName(folder + "/out/", "x.ply"));
}

TEST(pathUtilities, joinsWithOneSeparator)
{
    struct row
    {
        const char* folder;
        const char* name;
        const char* joined;
    };
    const row rows[] = {
        {"/data/OrthoData", "case.xml", "/data/OrthoData/case.xml"},
        {"/data/OrthoData/", "case.xml", "/data/OrthoData/case.xml"},
        {"/data/OrthoData//", "case.xml", "/data/OrthoData/case.xml"},
        {"C:\\cases\\", "a.m", "C:\\cases/a.m"},
        {"", "a.m", "a.m"},
        {"/", "a.m", "/a.m"},
        {"/data", "\xC3\xA8/x.m", "/data/\xC3\xA8/x.m"},
    };
    for (const row& r : rows)
        EXPECT_EQ(joinPath(r.folder, r.name), r.joined) << r.folder << " + " << r.name;
}
