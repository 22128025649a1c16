#include "kits/carve/carve.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <limits>
#include <ostream>
#include <sstream>

namespace carve
{

namespace
{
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

poly::Polyhedron* readPLY(const std::string& fileName, const math::Matrix& transform)
{
    std::ifstream in(fileName);
    std::string line, word;
    if (!std::getline(in, line) || line.compare(0, 3, "ply") != 0)
        return nullptr;
    std::size_t vertexCount = 0, faceCount = 0;
    bool ascii = false;
    while (std::getline(in, line) && line.compare(0, 10, "end_header") != 0)
    {
        std::istringstream fields(line);
        fields >> word;
        if (word == "format")
            ascii = (fields >> word) && word == "ascii";
        else if (word == "element")
        {
            std::size_t n = 0;
            fields >> word >> n;
            if (word == "vertex")
                vertexCount = n;
            else if (word == "face")
                faceCount = n;
        }
    }
    if (!ascii || !in)
        return nullptr;
    std::vector<geom3d::Vector> vertices(vertexCount);
    for (geom3d::Vector& v : vertices)
    {
        if (!std::getline(in, line))
            return nullptr;
        std::istringstream(line) >> v.x >> v.y >> v.z;
    }
    faceList faces(faceCount);
    for (std::vector<unsigned>& f : faces)
    {
        std::size_t n = 0;
        if (!(in >> n) || n > (std::size_t(1) << 20))
            return nullptr;
        f.resize(n);
        for (unsigned& v : f)
            in >> v;
    }
    return in ? build(vertices, faces, transform) : nullptr;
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
