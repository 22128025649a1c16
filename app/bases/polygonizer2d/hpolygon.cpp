#include "app/bases/polygonizer2d/hpolygon.h"

#include "app/bases/polygonizer2d/hexcept.h"
#include "app/bases/polygonizer2d/hgrid.h"
#include "engine/io/safeFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <memory>
#include <sstream>

namespace RIR
{
namespace POLYGONIZER2D
{

namespace
{

const char* const SOURCE = "polygonizer2d/hpolygon";

// The white-space separated words of a text file, read one at a time.
class wordReader
{
public:
    explicit wordReader(std::FILE* file_) : file(file_) {}
    bool Next(std::string& word)
    {
        word.clear();
        int c = std::fgetc(file);
        while (c != EOF && std::isspace(c))
            c = std::fgetc(file);
        while (c != EOF && !std::isspace(c))
        {
            word.push_back(static_cast<char>(c));
            c = std::fgetc(file);
        }
        return !word.empty();
    }

private:
    std::FILE* file;
};

bool ParseCount(const std::string& word, int& count)
{
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(word.c_str(), &end, 10);
    if (errno != 0 || end != word.c_str() + word.size() || value < 0 || value > INT_MAX)
        return false;
    count = static_cast<int>(value);
    return true;
}

bool ParseCoordinate(const std::string& word, double& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtod(word.c_str(), &end);
    return errno == 0 && end == word.c_str() + word.size() && std::isfinite(value);
}

struct closeFile
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

void HPolygon::ReadFile(const std::string& path)
{
    const std::unique_ptr<std::FILE, closeFile> file(std::fopen(path.c_str(), "r"));
    if (!file)
        RaiseFile("can not open file", path, SOURCE, 53);
    std::printf("Reading file: %s\n", path.c_str());
    std::fflush(stdout);
    wordReader words(file.get());
    std::string word;
    int contours = 0;
    if (!words.Next(word) || !ParseCount(word, contours))
        RaiseFile("wrong number of contours", path, SOURCE, __LINE__);
    // Read into new lists, so that a file refused half-way leaves the polygon as it was; nothing is
    // reserved from a count before the file has shown that it holds the data.
    std::vector<HPoint> readPoints;
    std::vector<int> readSizes;
    for (int contour = 0; contour < contours; ++contour)
    {
        int size = 0;
        if (!words.Next(word) || !ParseCount(word, size))
            RaiseFile("wrong number of points", path, SOURCE, __LINE__);
        for (int point = 0; point < size; ++point)
        {
            HPoint read{0.0, 0.0};
            if (!words.Next(word) || !ParseCoordinate(word, read.x) || !words.Next(word) ||
                !ParseCoordinate(word, read.y))
                RaiseFile("wrong point coordinates", path, SOURCE, __LINE__);
            readPoints.push_back(read);
        }
        readSizes.push_back(size);
    }
    points.swap(readPoints);
    contourSizes.swap(readSizes);
    triangles.clear();
}

void HPolygon::SetContours(const std::vector<std::vector<MATH::point3<float>>>& outlines)
{
    points.clear();
    contourSizes.clear();
    triangles.clear();
    for (const auto& outline : outlines)
    {
        contourSizes.push_back(static_cast<int>(outline.size()));
        for (const MATH::point3<float>& point : outline)
            points.push_back({static_cast<double>(point.x), static_cast<double>(point.y)});
    }
}

void HPolygon::Triangulate()
{
    triangles.clear();
    try
    {
        HGrid grid;
        grid.SetDebugFolder(debugFolder);
        grid.LoadContours(*this);
        if (!grid.Generate())
            return;
        std::vector<std::array<int, 3>> result;
        result.reserve(grid.Cells().size());
        for (const auto& cell : grid.Cells())
            result.push_back({cell->Node(0).index, cell->Node(1).index, cell->Node(2).index});
        triangles.swap(result);
    }
    catch (Except* failure)
    {
        ReportAndDestroy(failure, stderr);
    }
    catch (const std::exception& failure)
    {
        triangles.clear();
        ReportStandard(failure, SOURCE, stderr);
    }
}

bool HPolygon::WriteTecplot(const std::string& path) const
{
    std::printf("Writing TECPLOT file: %s\n", path.c_str());
    std::fflush(stdout);
    std::string text;
    char line[128];
    const auto append = [&](int length) { text.append(line, static_cast<std::size_t>(std::max(length, 0))); };
    text += "TITLE = \"polygon\"\n";
    text += "VARIABLES = \"X\", \"Y\"\n";
    text += "ZONE T=\"TRIANGLES\", ";
    append(std::snprintf(line, sizeof(line), "N=%2ld, ", static_cast<long>(points.size())));
    append(std::snprintf(line, sizeof(line), "E=%2ld, F=FEPOINT, ET=TRIANGLE C=BLACK\n ",
                         static_cast<long>(triangles.size())));
    for (const HPoint& point : points)
        append(std::snprintf(line, sizeof(line), "%lg %lg\n", point.x, point.y));
    for (const std::array<int, 3>& triangle : triangles)
        append(std::snprintf(line, sizeof(line), "%d %d %d\n", triangle[0] + 1, triangle[1] + 1,
                             triangle[2] + 1));
    const bool tecplot = IO::saveFileSafely(path, text.data(), text.size());
    const bool obj = WriteObj(path);
    return tecplot && obj;
}

std::string HPolygon::ObjText() const
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    for (const HPoint& point : points)
        text << "v " << point.x << ' ' << point.y << " 0\n";
    for (const std::array<int, 3>& triangle : triangles)
        text << "f " << triangle[0] + 1 << ' ' << triangle[1] + 1 << ' ' << triangle[2] + 1 << '\n';
    return text.str();
}

bool HPolygon::WriteObj(const std::string& name) const
{
    const std::string text = ObjText();
    return IO::saveFileSafely(name + ".obj", text.data(), text.size());
}

} // namespace POLYGONIZER2D
} // namespace RIR
