// STL, PLY and PTS files of the scan triangle mesh. Writers write the positions as stored (the
// world matrix is not applied); a reader that fails leaves the mesh empty.
#include "engine/postprocessing/triMesh.h"

#include "engine/io/ioPly.h"
#include "engine/io/ioProgress.h"
#include "engine/io/ioStl.h"
#include "engine/io/safeFile.h"
#include "engine/system/pathUtilities.h"

#include <cctype>
#include <charconv>

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{

namespace
{

std::string upperCase(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Six significant digits in the general form, whatever the locale.
void appendNumber(std::string& out, float value)
{
    char text[32];
    const std::to_chars_result r =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    out.append(text, r.ptr);
}

const char* const PTS_HEADER = "#Version 2.0\r\n"
                               "Shell Type : MEASURED\r\n"
                               "Image File : (NONE)\r\n"
                               "Transform Matrix\r\n"
                               "\r\n"
                               "1 0 0 0\r\n0 1 0 0\r\n0 0 1 0\r\n0 0 0 1\r\n"
                               "\r\n"
                               "Projection Matrix\r\n"
                               "\r\n"
                               "1 0 0 0\r\n0 1 0 0\r\n0 0 1 0\r\n0 0 0 1\r\n"
                               "\r\n";

} // namespace

bool triMesh::readFromFile(const std::string& path, SYSTEM::callBack* progress)
{
    std::string extension;
    SYSTEM::getExtension(path, extension);
    extension = upperCase(extension);
    if (extension == ".STL")
        return readStlFromFile(path, false, progress);
    if (extension == ".PLY" || extension == ".TMP" || extension == ".OCD" || extension == ".M")
        return readPlyFromFile(path, progress);
    return false;
}

bool triMesh::readStlFromFile(const std::string& path, bool mergeVertices, SYSTEM::callBack* progress)
{
    clear();
    unsigned corners = 0, facets = 0;
    if (!IO::STL::ioStl::readStlInfoFromFile(path, corners, facets))
        return false;
    positions.reserve(corners);
    std::vector<point> facetNormals;
    facetNormals.reserve(facets);
    if (!IO::STL::ioStl::readStlFromFile(path, positions, facetNormals, progress))
    {
        clear();
        return false;
    }
    faceIndices.resize(positions.size() - positions.size() % 3);
    for (unsigned i = 0; i < faceIndices.size(); ++i)
        faceIndices[i] = i;
    if (mergeVertices)
        removeDuplicateVertices();
    return true;
}

bool triMesh::readPlyFromFile(const std::string& path, SYSTEM::callBack* progress)
{
    clear();
    unsigned values = 0, indices = 0;
    bool normals = false, colours = false, coordinates = false, textureMissing = false;
    if (!IO::PLY::ioPly::readPlyInfoFromFile(path, values, indices, normals, colours, coordinates,
                                             textureMissing))
        return false;
    positions.reserve(values / 3);
    if (normals)
        vertexNormals.reserve(values / 3);
    if (colours)
        vertexColors.reserve(values / 3);
    faceIndices.reserve(indices);
    std::vector<MATH::point2<float>> textureCoordinates;
    std::string textureFile;
    textureFile.reserve(4096);
    if (!IO::PLY::ioPly::readPlyFromFile(path, positions, vertexNormals, vertexColors, textureCoordinates,
                                         faceIndices, textureFile, progress))
    {
        clear();
        return false;
    }
    return true;
}

bool triMesh::writeStlToFile(const std::string& path, bool binary, SYSTEM::callBack* progress) const
{
    if (vn() == 0)
        return false;
    const std::vector<point> zeros =
        hasFN() ? std::vector<point>() : std::vector<point>(fn(), point(0, 0, 0));
    return IO::STL::ioStl::writeStlToFile(path, positions, faceIndices, hasFN() ? faceNormals : zeros, binary,
                                          progress);
}

bool triMesh::writePlyToFile(const std::string& path, bool withColours, bool binary,
                             SYSTEM::callBack* progress) const
{
    if (vn() == 0)
        return false;
    static const std::vector<point> noNormals;
    static const std::vector<CORE::color> noColours;
    static const std::vector<MATH::point2<float>> noCoordinates;
    return IO::PLY::ioPly::writePlyToFile(path, positions, hasVN() ? vertexNormals : noNormals,
                                          withColours && hasVC() ? vertexColors : noColours, noCoordinates,
                                          faceIndices, binary, progress);
}

bool triMesh::writePtsToFile(const std::string& path, bool withColours, SYSTEM::callBack* progress) const
{
    if (vn() == 0)
        return false;
    IO::detail::setProgress(progress, 0.0f);
    const bool colours = withColours && hasVC();
    IO::safeFileWriter file;
    if (!file.open(path))
        return false;
    std::string text(PTS_HEADER);
    text += "Number Of Vertices : " + std::to_string(vn()) + "\r\n\r\n";
    text += std::string("Has Vertex Color : ") + (colours ? "1" : "0") + "\r\n\r\n";
    for (unsigned v = 0; v < vn(); ++v)
    {
        const point& p = positions[v];
        appendNumber(text, p.x);
        text += ' ';
        appendNumber(text, p.y);
        text += ' ';
        appendNumber(text, p.z);
        if (colours)
        {
            const CORE::color& c = vertexColors[v];
            text += ' ' + std::to_string(unsigned(c.r)) + ' ' + std::to_string(unsigned(c.g)) + ' ' +
                    std::to_string(unsigned(c.b));
        }
        text += "\r\n";
        if (text.size() >= (1u << 16))
        {
            file.write(text);
            text.clear();
        }
        IO::detail::stepProgress(progress, std::uint64_t(v) * 100 / vn());
    }
    file.write(text);
    const bool saved = file.commit();
    IO::detail::setProgress(progress, 100.0f);
    return saved;
}

bool triMesh::writeToFile(const std::string& path, bool withColours, SYSTEM::callBack* progress) const
{
    if (path.size() <= 4)
        return false;
    const std::string ending = upperCase(path.substr(path.size() - 3));
    if (ending == "STL")
        return writeStlToFile(path, true, progress);
    if (ending == "PLY")
        return writePlyToFile(path, withColours, true, progress);
    if (ending == "PTS")
        return writePtsToFile(path, withColours, progress);
    return false;
}

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
