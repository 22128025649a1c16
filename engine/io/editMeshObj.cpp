// The geometry subset of OBJ: "v x y z" lines and "f" lines of 1-based vertex numbers.
#include "engine/mesh/editMesh.h"

#include "engine/io/fileBlock.h"
#include "engine/io/objTokens.h"
#include "engine/io/safeFile.h"
#include "engine/io/textMarks.h"
#include "engine/io/textNumbers.h"
#include "engine/system/timer.h"

#include <iostream>
#include <locale>
#include <sstream>

namespace RIR
{
namespace MESH
{

namespace
{

// The text of the live faces of three or more corners; faceCount gets their number.
std::string objText(const editMesh& m, unsigned& faceCount)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    for (unsigned v = 0; v < m.vn(); ++v)
        out << "v " << m.vPos(v).x << " " << m.vPos(v).y << " " << m.vPos(v).z << "\n";
    faceCount = 0;
    for (unsigned f = 0; f < m.fn(); ++f)
    {
        if (m.isFaceDeleted(f) || m.F2VNUM(f) < 3)
            continue;
        // A corner on a vertex that is not there would give a number no reader resolves.
        bool usable = true;
        for (unsigned k = 0; k < m.F2VNUM(f) && usable; ++k)
            usable = m.F2V(f, k) < m.vn();
        if (!usable)
            continue;
        out << "f";
        for (unsigned k = 0; k < m.F2VNUM(f); ++k)
            out << " " << std::uint64_t(m.F2V(f, k)) + 1;
        out << "\n";
        ++faceCount;
    }
    return out.str();
}

const char* tokenEnd(const std::string& t)
{
    return t.data() + t.size();
}

// A corner token: its leading number (what follows a slash is ignored), 1-based, or negative
// for counting back from the vertices read so far. False for 0, no number, or a vertex that
// is not there.
bool cornerId(const std::string& token, std::uint64_t readSoFar, std::int64_t& id)
{
    std::int64_t n = 0;
    if (!IO::TEXT::leadingInteger(token.data(), tokenEnd(token), n) || n == 0)
        return false;
    id = n > 0 ? n - 1 : std::int64_t(readSoFar) + n;
    return id >= 0;
}

struct objCounts
{
    std::uint64_t vertices = 0, faces = 0, corners = 0;
};

// Reads the text once; with the mesh given it also adds what it reads. False when a "v" line has
// fewer than three numbers or a corner names a vertex that is not there (checked by the counting
// pass, so that the adding pass never fails).
bool readObjLines(const char* text, std::uint32_t length, std::uint64_t firstVertex, objCounts& counts,
                  editMesh* mesh)
{
    std::istringstream in(std::string(text, length));
    std::vector<std::string> tokens;
    std::vector<unsigned> ids;
    std::uint64_t largest = 0;
    counts = objCounts();
    for (;;)
    {
        tokens.clear();
        if (!readObjTokens(in, tokens))
            break;
        if (tokens.empty())
            continue;
        if (tokens[0] == "v")
        {
            float p[3];
            for (int i = 0; i < 3; ++i)
                if (size_t(i + 1) >= tokens.size() ||
                    !IO::TEXT::leadingFloat(tokens[size_t(i + 1)].data(), tokenEnd(tokens[size_t(i + 1)]),
                                            p[i]))
                    return false;
            if (mesh)
                mesh->addVertex(p[0], p[1], p[2]);
            ++counts.vertices;
        }
        else if (tokens[0] == "f")
        {
            ids.clear();
            for (size_t i = 1; i < tokens.size(); ++i)
            {
                std::int64_t id;
                if (!cornerId(tokens[i], firstVertex + counts.vertices, id))
                    return false;
                largest = std::max(largest, std::uint64_t(id));
                ids.push_back(unsigned(id));
            }
            if (mesh)
                mesh->addPolyFace(ids, false);
            ++counts.faces;
            counts.corners += ids.size();
        }
    }
    // Forward numbers are resolved against all vertices of the text.
    return counts.corners == 0 || largest < firstVertex + counts.vertices;
}

} // namespace

bool readObjTokens(std::istream& in, std::vector<std::string>& tokens)
{
    std::string line;
    while (std::getline(in, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        tokens.clear();
        size_t p = 0;
        while (p < line.size())
        {
            const size_t start = line.find_first_not_of(" \t\r", p);
            if (start == std::string::npos)
                break;
            const size_t end = line.find_first_of(" \t\r", start);
            tokens.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
            p = end == std::string::npos ? line.size() : end;
        }
        return true;
    }
    return false;
}

bool editMesh::saveMeshToObj(const std::string& path) const
{
    SYSTEM::timer clock;
    unsigned written = 0;
    const std::string text = objText(*this, written);
    const bool saved = IO::saveFileSafely(path, text.data(), text.size());
    std::cout << "editMesh::saveMeshToObj, saved " << written << " in " << clock.elapsed() << " msecs"
              << std::endl;
    return saved;
}

void editMesh::saveMeshToObjString(std::string& out) const
{
    unsigned written = 0;
    out = objText(*this, written);
}

// The counting pass checks the whole text, so a text that fails adds nothing.
bool editMesh::readObjMesh(const char* text, std::uint32_t length, std::int32_t&)
{
    if (!text && length)
        return false;
    if (IO::TEXT::startsWithUtf16Mark(text, length))
    {
        std::cerr << "OBJ: the text is in UTF-16 (it starts with a UTF-16 byte-order mark); OBJ text is read "
                  << "as ASCII or UTF-8 only" << std::endl;
        return false;
    }
    const std::uint32_t mark = std::uint32_t(IO::TEXT::utf8MarkLength(text, length));
    text += mark;
    length -= mark;
    objCounts counts;
    if (!readObjLines(text, length, vn(), counts, nullptr))
        return false;
    if (std::uint64_t(vn()) + counts.vertices > 0xFFFFFFFFull)
        return false;
    verts.reserve(verts.size() + size_t(counts.vertices));
    faces.reserve(faces.size() + size_t(counts.faces));
    corners.reserve(corners.size() + size_t(counts.corners));
    readObjLines(text, length, vn(), counts, this);
    std::cout << "num vert: " << counts.vertices << std::endl;
    std::cout << "num Faces: " << counts.faces << std::endl;
    std::cout << "num Fv: " << counts.corners << std::endl;
    return true;
}

bool editMesh::loadMeshFromObj(const std::string& path)
{
    IO::detail::fileBlock file;
    if (!file.read(path) || file.size() > 0xFFFFFFFFull)
        return false;
    return loadMeshFromObjString(std::string(file.chars(), file.size()));
}

bool editMesh::loadMeshFromObjString(const std::string& text)
{
    std::int32_t position = 0;
    if (text.size() > 0xFFFFFFFFull || !readObjMesh(text.data(), std::uint32_t(text.size()), position))
        return false;
    rebuildAfterLoad(true, true, true);
    checkMeshState();
    return true;
}

} // namespace MESH
} // namespace RIR
