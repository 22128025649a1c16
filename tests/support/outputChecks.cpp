#include "tests/support/outputChecks.h"

#include "engine/io/ioStl.h"
#include "platform/processes.h"
#include "tests/support/tempFolder.h"
#include "tests/support/workbookCells.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <utility>

namespace roveze_test
{

namespace
{

const std::size_t BINARY_HEADER = 84, BINARY_FACE = 50;

// Runs tool with its arguments; output gets what it writes to both its streams.
bool runTool(const std::vector<std::string>& command, std::string& output, int& exitCode)
{
    std::vector<std::string> arguments = {"sh", "-c", "exec \"$@\" 2>&1", "sh"};
    arguments.insert(arguments.end(), command.begin(), command.end());
    return RIR::PLATFORM::runAndCapture("/bin/sh", arguments, output, exitCode);
}

// runTool; false, with what the tool said, unless it ran and ended with code 0.
bool toolAccepts(const std::vector<std::string>& command, std::string& output, std::string& why)
{
    int exitCode = -1;
    if (!runTool(command, output, exitCode))
    {
        why = command[0] + " could not be run";
        return false;
    }
    if (exitCode != 0)
    {
        why = command[0] + " refused the file (exit code " + std::to_string(exitCode) + "): " + output;
        return false;
    }
    return true;
}

bool startsWithSolid(const std::string& bytes)
{
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || bytes.size() - first < 5)
        return false;
    std::string word = bytes.substr(first, 5);
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return word == "solid";
}

// The faces of ASCII STL text: its "facet normal"s, which must be as many as its "endfacet"s.
bool countAsciiFaces(const std::string& bytes, std::size_t& faces, std::string& why)
{
    std::istringstream words(bytes);
    std::size_t opened = 0, closed = 0;
    std::string word, previous;
    while (words >> word)
    {
        std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        opened += previous == "facet" && word == "normal";
        closed += word == "endfacet";
        previous = word;
    }
    if (opened != closed)
    {
        why = "ASCII STL with " + std::to_string(opened) + " \"facet normal\" but " + std::to_string(closed) +
              " \"endfacet\"";
        return false;
    }
    faces = opened;
    return true;
}

// The face count from the bytes alone: binary when the size is exactly 84 + 50 x the count, ASCII when the text
// opens with "solid".
bool countRawFaces(const std::string& path, stlFindings& found, std::string& why)
{
    const std::string bytes = readBytes(path);
    std::uint32_t count = 0;
    if (bytes.size() >= BINARY_HEADER)
        std::memcpy(&count, bytes.data() + 80, sizeof count); // little-endian, as the machine
    const std::size_t binarySize = BINARY_HEADER + BINARY_FACE * std::size_t(count);
    found.binary = bytes.size() >= BINARY_HEADER && bytes.size() == binarySize;
    if (found.binary)
    {
        found.rawFaces = count;
        return true;
    }
    if (startsWithSolid(bytes))
        return countAsciiFaces(bytes, found.rawFaces, why);
    why = bytes.size() < BINARY_HEADER
              ? "file size " + std::to_string(bytes.size()) + " is shorter than a binary STL header"
              : "file size " + std::to_string(bytes.size()) + " is not that of a binary STL of " +
                    std::to_string(count) + " faces (84 + 50 x " + std::to_string(count) + " = " +
                    std::to_string(binarySize) + ")";
    return false;
}

// Border, non-manifold and misoriented edges and degenerate faces of indexed triangles.
void countEdges(const std::vector<unsigned>& corners, stlFindings& found)
{
    // Per directed edge of a face: its undirected key and whether it runs from the lower index up.
    std::vector<std::pair<std::uint64_t, bool>> edges;
    edges.reserve(corners.size());
    for (std::size_t f = 0; f + 2 < corners.size(); f += 3)
    {
        const unsigned* c = &corners[f];
        if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2])
        {
            ++found.degenerateFaces;
            continue;
        }
        for (unsigned k = 0; k < 3; ++k)
        {
            const unsigned a = c[k], b = c[(k + 1) % 3];
            edges.emplace_back(std::uint64_t(std::min(a, b)) << 32 | std::max(a, b), a < b);
        }
    }
    std::sort(edges.begin(), edges.end());
    for (std::size_t i = 0; i < edges.size();)
    {
        std::size_t j = i + 1;
        while (j < edges.size() && edges[j].first == edges[i].first)
            ++j;
        const std::size_t faces = j - i;
        found.borderEdges += faces == 1;
        found.nonManifoldEdges += faces > 2;
        found.misorientedEdges += faces == 2 && edges[i].second == edges[i + 1].second;
        i = j;
    }
}

// Both counts of the faces, which must agree; corners gets three merged vertex indices per face.
bool readStl(const std::string& path, stlFindings& found, std::vector<unsigned>& corners, std::string& why)
{
    found = stlFindings();
    if (!countRawFaces(path, found, why))
        return false;
    std::vector<RIR::MATH::point3<float>> positions;
    if (!RIR::IO::STL::ioStl::readMergedStlFromFile(path, positions, corners, nullptr))
    {
        why = "the engine's STL reader refused the file";
        return false;
    }
    found.faces = corners.size() / 3;
    found.vertices = positions.size();
    if (found.faces != found.rawFaces)
    {
        why = "the engine's STL reader read " + std::to_string(found.faces) + " faces, the bytes hold " +
              std::to_string(found.rawFaces);
        return false;
    }
    return true;
}

} // namespace

bool countStlFaces(const std::string& path, stlFindings& found, std::string& why)
{
    std::vector<unsigned> corners;
    return readStl(path, found, corners, why);
}

bool checkClosedStl(const std::string& path, stlFindings& found, std::string& why)
{
    std::vector<unsigned> corners;
    if (!readStl(path, found, corners, why))
        return false;
    countEdges(corners, found);
    if (found.borderEdges == 0 && found.nonManifoldEdges == 0 && found.misorientedEdges == 0 &&
        found.degenerateFaces == 0)
        return true;
    why = "not closed and manifold: " + std::to_string(found.borderEdges) + " border edges, " +
          std::to_string(found.nonManifoldEdges) + " non-manifold edges, " +
          std::to_string(found.misorientedEdges) + " misoriented edges, " +
          std::to_string(found.degenerateFaces) + " degenerate faces";
    return false;
}

bool listZipEntries(const std::string& path, std::vector<std::string>& names, std::string& why)
{
    std::string output;
    if (!toolAccepts({"zipinfo", "-1", path}, output, why))
        return false;
    names.clear();
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            names.push_back(line);
    return true;
}

bool countPdfPages(const std::string& path, unsigned& pages, std::string& why)
{
    std::string output;
    if (!toolAccepts({"pdfinfo", path}, output, why))
        return false;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.compare(0, 6, "Pages:") == 0)
        {
            pages = unsigned(std::stoul(line.substr(6)));
            return true;
        }
    why = "pdfinfo gave no page count: " + output;
    return false;
}

bool readXlsSheets(const std::string& path, std::vector<workbookSheet>& sheets, std::string& why)
{
    const workbookCells book = readWorkbookCells(path);
    if (!book.read)
    {
        why = "python3-xlrd refused the file: " + book.output;
        return false;
    }
    sheets.clear();
    for (const std::string& name : book.sheetNames)
        sheets.push_back({name, 0});
    for (const auto& cell : book.cells)
    {
        const std::size_t sheet = std::size_t(std::get<0>(cell.first));
        if (sheet < sheets.size())
            ++sheets[sheet].cells;
    }
    return true;
}

bool checkWellFormedXml(const std::string& path, std::string& why)
{
    std::string output;
    return toolAccepts({"xmllint", "--noout", path}, output, why);
}

} // namespace roveze_test
