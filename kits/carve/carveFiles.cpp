#include "kits/carve/carve.h"

#include "engine/io/plyHeader.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <limits>
#include <ostream>
#include <sstream>

namespace carve
{

namespace
{
namespace ply = RIR::IO::PLY;
using faceList = std::vector<std::vector<unsigned>>;

poly::Polyhedron* build(std::vector<geom3d::Vector>& vertices, const faceList& faces, const math::Matrix& m)
{
    if (faces.empty())
        return nullptr;
    for (geom3d::Vector& v : vertices)
        v = m.apply(v);
    try
    {
        return new poly::Polyhedron(std::move(vertices), faces);
    }
    catch (const exception&)
    {
        return nullptr;
    }
}

template <typename T>
void putBinary(std::ostream& out, T value)
{
    out.write(reinterpret_cast<const char*>(&value), sizeof value);
}
} // namespace

namespace
{
// Every value of the records of e, each vertex's x, y and z into vertices (when e is the vertex
// element) and each face's index list into faces (when e is the face element); false when the body
// ends first or a list is implausibly long.
bool readPlyElement(const ply::plyElement& e, ply::plyBodyReader& in, std::vector<geom3d::Vector>& vertices,
                    faceList& faces)
{
    const bool isVertex = e.name == "vertex", isFace = e.name == "face";
    // The coordinate each property gives (0 to 2), -1 for the others.
    std::vector<int> axisOf(e.properties.size(), -1);
    if (isVertex)
        for (int axis = 0; axis < 3; ++axis)
        {
            const int k = e.find(std::string(1, char('x' + axis)));
            if (k >= 0 && !e.properties[std::size_t(k)].isList)
                axisOf[std::size_t(k)] = axis;
        }
    int list = isFace ? e.find("vertex_indices") : -1;
    if (isFace && list < 0)
        list = e.find("vertex_index");
    ply::plyValue v;
    for (std::uint64_t r = 0; r < e.count; ++r)
    {
        if (!e.properties.empty() && !in.beginRecord())
            return false;
        geom3d::Vector position;
        std::vector<unsigned> corners;
        for (std::size_t k = 0; k < e.properties.size(); ++k)
        {
            const ply::plyProperty& p = e.properties[k];
            if (axisOf[k] >= 0)
            {
                if (!in.value(p.type, v))
                    return false;
                double& c = axisOf[k] == 0 ? position.x : axisOf[k] == 1 ? position.y : position.z;
                c = v.isReal ? v.real : double(v.integer);
            }
            else if (int(k) == list && p.isList)
            {
                if (!in.value(p.countType, v) || v.asInteger() < 0 || v.asInteger() > (std::int64_t(1) << 20))
                    return false;
                corners.resize(std::size_t(v.asInteger()));
                for (unsigned& c : corners)
                {
                    if (!in.value(p.type, v))
                        return false;
                    c = unsigned(v.asInteger());
                }
            }
            else if (!in.skip(p))
                return false;
        }
        if (isVertex)
            vertices.push_back(position);
        else if (isFace)
            faces.push_back(std::move(corners));
    }
    return true;
}
} // namespace

poly::Polyhedron* readPLY(const std::string& fileName, const math::Matrix& transform)
{
    std::ifstream file(fileName, std::ios::binary);
    if (!file)
        return nullptr;
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ply::plyHeader header;
    if (!ply::parsePlyHeader(text.data(), text.size(), header))
        return nullptr;
    const ply::plyElement* vertexElement = header.find("vertex");
    if (!vertexElement || vertexElement->find("x") < 0 || vertexElement->find("y") < 0 || vertexElement->find("z") < 0)
        return nullptr;
    ply::plyBodyReader in(header, text.data(), text.size());
    std::vector<geom3d::Vector> vertices;
    faceList faces;
    for (const ply::plyElement& e : header.elements)
        if (!readPlyElement(e, in, vertices, faces))
            return nullptr;
    return build(vertices, faces, transform);
}

namespace
{
// A 1-based index, negative counting back from the end; 0 or out of range is an error.
bool objIndex(const std::string& field, std::size_t vertexCount, unsigned& index)
{
    const long i = std::strtol(field.c_str(), nullptr, 10);
    const long resolved = i < 0 ? long(vertexCount) + i : i - 1;
    if (i == 0 || resolved < 0 || std::size_t(resolved) >= vertexCount)
        return false;
    index = unsigned(resolved);
    return true;
}
} // namespace

poly::Polyhedron* readOBJ(const std::string& fileName, const math::Matrix& transform)
{
    std::ifstream in(fileName);
    if (!in)
        return nullptr;
    std::vector<geom3d::Vector> vertices;
    faceList faces;
    std::string line, word;
    while (std::getline(in, line))
    {
        std::istringstream fields(line);
        if (!(fields >> word))
            continue;
        if (word == "v")
        {
            geom3d::Vector v;
            fields >> v.x >> v.y >> v.z;
            vertices.push_back(v);
        }
        else if (word == "f")
        {
            std::vector<unsigned> f;
            while (fields >> word)
            {
                unsigned index = 0;
                if (!objIndex(word, vertices.size(), index))
                    return nullptr;
                f.push_back(index);
            }
            faces.push_back(std::move(f));
        }
    }
    return build(vertices, faces, transform);
}

poly::Polyhedron* readVTK(const std::string& fileName, const math::Matrix& transform)
{
    std::ifstream in(fileName);
    if (!in)
        return nullptr;
    std::vector<geom3d::Vector> vertices;
    faceList faces;
    std::string word;
    while (in >> word)
    {
        if (word == "BINARY")
            return nullptr;
        std::size_t n = 0;
        if (word == "POINTS" && (in >> n >> word))
        {
            vertices.resize(n);
            for (geom3d::Vector& v : vertices)
                in >> v.x >> v.y >> v.z;
        }
        else if (word == "POLYGONS" && (in >> n >> word))
        {
            faces.resize(n);
            for (std::vector<unsigned>& f : faces)
            {
                std::size_t k = 0;
                if (!(in >> k) || k > (std::size_t(1) << 20))
                    return nullptr;
                f.resize(k);
                for (unsigned& v : f)
                    in >> v;
            }
        }
    }
    return build(vertices, faces, transform);
}

void writePLY(std::ostream& out, const poly::Polyhedron* p, bool ascii)
{
    out << "ply\nformat " << (ascii ? "ascii" : "binary_little_endian") << " 1.0\nelement vertex "
        << p->vertices.size() << "\nproperty double x\nproperty double y\nproperty double z\nelement face "
        << p->faces.size() << "\nproperty list uchar int vertex_indices\nend_header\n";
    if (ascii)
    {
        out << std::setprecision(std::numeric_limits<double>::max_digits10);
        for (const geom3d::Vector& v : p->vertices)
            out << v.x << ' ' << v.y << ' ' << v.z << '\n';
        for (const poly::Face& f : p->faces)
        {
            out << f.vertices.size();
            for (unsigned v : f.vertices)
                out << ' ' << v;
            out << '\n';
        }
        return;
    }
    for (const geom3d::Vector& v : p->vertices)
    {
        putBinary(out, v.x);
        putBinary(out, v.y);
        putBinary(out, v.z);
    }
    for (const poly::Face& f : p->faces)
    {
        putBinary(out, std::uint8_t(f.vertices.size()));
        for (unsigned v : f.vertices)
            putBinary(out, std::int32_t(v));
    }
}

void writeOBJ(std::ostream& out, const poly::Polyhedron* p)
{
    out << std::setprecision(std::numeric_limits<double>::max_digits10);
    for (const geom3d::Vector& v : p->vertices)
        out << "v " << v.x << ' ' << v.y << ' ' << v.z << '\n';
    for (const poly::Face& f : p->faces)
    {
        out << 'f';
        for (unsigned v : f.vertices)
            out << ' ' << v + 1;
        out << '\n';
    }
}

void writeVTK(std::ostream& out, const poly::Polyhedron* p)
{
    std::size_t size = 0;
    for (const poly::Face& f : p->faces)
        size += f.vertices.size() + 1;
    out << "# vtk DataFile Version 2.0\npolyhedron\nASCII\nDATASET POLYDATA\nPOINTS " << p->vertices.size()
        << " double\n"
        << std::setprecision(std::numeric_limits<double>::max_digits10);
    for (const geom3d::Vector& v : p->vertices)
        out << v.x << ' ' << v.y << ' ' << v.z << '\n';
    out << "POLYGONS " << p->faces.size() << ' ' << size << '\n';
    for (const poly::Face& f : p->faces)
    {
        out << f.vertices.size();
        for (unsigned v : f.vertices)
            out << ' ' << v;
        out << '\n';
    }
}

} // namespace carve
