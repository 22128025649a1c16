#include "engine/postprocessing/align.h"

#include "engine/postprocessing/triMesh.h"

#include <algorithm>
#include <cctype>

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{

// ---------------------------------------------------------------- natural order

int naturalCompare(const char* p, const char* q)
{
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    const auto upper = [](char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; };
    const auto lower = [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; };
    int tie = 0;
    for (;;)
    {
        if (digit(*p) && digit(*q))
        {
            int zeros = 0;
            while (*p == '0' && p[1] != '\0')
                ++p, ++zeros;
            while (*q == '0' && q[1] != '\0')
                ++q, --zeros;
            int difference = 0;
            for (;; ++p, ++q)
            {
                const bool moreP = digit(*p);
                const bool moreQ = digit(*q);
                if (moreP && !moreQ)
                    return 1;
                if (!moreP && moreQ)
                    return -1;
                if (!moreP)
                    break;
                if (difference == 0)
                    difference = int(static_cast<unsigned char>(*p)) - int(static_cast<unsigned char>(*q));
            }
            if (difference != 0)
                return difference;
            if (tie == 0)
                tie = zeros;
            continue;
        }
        if (*p == '\0' && *q == '\0')
            return tie;
        if (*p == *q)
        {
            ++p, ++q;
            continue;
        }
        const int fp = std::tolower(static_cast<unsigned char>(*p));
        const int fq = std::tolower(static_cast<unsigned char>(*q));
        if (fp == fq && std::isalpha(fp))
        {
            if (tie == 0)
                tie = upper(*p) ? -1 : 1;
            ++p, ++q;
            continue;
        }
        if ((upper(*p) && lower(*q)) || (lower(*p) && upper(*q)))
            return fp - fq;
        return int(static_cast<unsigned char>(*p)) - int(static_cast<unsigned char>(*q));
    }
}

// ---------------------------------------------------------------- parameters

namespace
{

void setSamples(alignParam& param, float factor, unsigned largest)
{
    param.icpSamplingVertexNumber = int(float(largest) * factor);
}

} // namespace

void alignParam::computeIcpSamplingDensityVertexNumberFromRangemap(float factor)
{
    unsigned largest = 0;
    for (triMesh* m : meshes)
        if (m)
            largest = std::max(largest, m->vn());
    setSamples(*this, factor, largest);
}

void alignParam::computeIcpSamplingDensityVertexNumberFromRangemap(float factor, std::size_t i, std::size_t j)
{
    if (i >= meshes.size() || j >= meshes.size() || !meshes[i] || !meshes[j])
        return;
    setSamples(*this, factor, std::max(meshes[i]->vn(), meshes[j]->vn()));
}

void alignParam::computeIcpSamplingDensityVertexNumberFromVN(float factor, std::size_t a, std::size_t b)
{
    setSamples(*this, factor, std::max(std::uint32_t(a), std::uint32_t(b)));
}

// ---------------------------------------------------------------- scene

DisplayableRealMesh::DisplayableRealMesh(GenericScan* shown, const char* text) : scan(shown)
{
    setName(text ? text : shown->name.c_str());
}

void world::insertSorted(std::unique_ptr<DisplayableRealMesh> record)
{
    auto at = std::find_if(displays.begin(), displays.end(), [&](const std::unique_ptr<DisplayableRealMesh>& d) {
        return naturalCompare(d->name.c_str(), record->name.c_str()) >= 0;
    });
    displays.insert(at, std::move(record));
}

void world::updateBounds()
{
    bounds.setEmpty();
    for (const auto& d : displays)
    {
        const scanBounds& b = d->scan->bounds;
        if (b.isEmpty())
            continue;
        for (int c = 0; c < 8; ++c)
            bounds.add(float3((c & 1) ? b.max.x : b.min.x, (c & 2) ? b.max.y : b.min.y, (c & 4) ? b.max.z : b.min.z) *
                       d->scan->matrix);
    }
}

void world::addScan(GenericScan* scan)
{
    if (displays.empty())
        bounds.setEmpty();
    insertSorted(std::make_unique<DisplayableRealMesh>(scan, nullptr));
    updateBounds();
}

// ---------------------------------------------------------------- scan set

void align::clear()
{
    scans.reset();
    scanWorld.reset();
}

void align::init()
{
    clear();
    scans = std::make_unique<std::vector<std::unique_ptr<GenericScan>>>();
    scans->reserve(64);
    scanWorld = std::make_unique<world>();
}

bool align::needGlobal(const alignParam& param) const
{
    return scanWorld != nullptr && param.globalRuns > 0;
}

std::unique_ptr<GenericScan> align::copyScan(triMesh& source, const MATH::matrix4<float>& pose, bool withColours,
                                             unsigned index) const
{
    auto scan = std::make_unique<GenericScan>();
    auto mesh = std::make_unique<Mesh>();
    const unsigned vn = source.vn();
    mesh->positions.assign(source.getVertexPositionVector().begin(), source.getVertexPositionVector().end());
    source.computeVertexFaceNormalizedNormals(false);
    if (source.hasVN())
        mesh->normals.assign(source.getVertexNormalVector().begin(), source.getVertexNormalVector().end());
    else
        mesh->normals.assign(vn, float3(0.0f, 0.0f, 0.0f));
    const std::vector<unsigned>& faces = source.getFaceIndexVector();
    mesh->triangles.assign(faces.begin(), faces.end());
    mesh->faceNumber = int(source.fn());
    if (withColours && source.hasVC())
        mesh->colors = source.getVertexColorVector();
    const MATH::axisAlignedBox3<float>& box = source.computedBoundingBoxRef(false);
    if (vn > 0 && !box.isNull())
    {
        mesh->bounds.add(box.min);
        mesh->bounds.add(box.max);
        mesh->center = mesh->bounds.getCentre();
        mesh->radius = (box.max - box.min).length() * 0.5f;
    }
    scan->mesh = std::move(mesh);
    scan->matrix = pose;
    scan->index = index;
    scan->name = "rm" + std::to_string(index);
    scan->computeBounds();
    return scan;
}

bool align::addMesh(const alignParam& param, const std::vector<MATH::matrix4<float>>& matrices)
{
    const std::size_t n = param.meshes.size();
    if (n < 2 || matrices.size() < n || !scans || !scanWorld ||
        std::find(param.meshes.begin(), param.meshes.end(), nullptr) != param.meshes.end())
        return false;
    init();
    for (std::size_t i = 0; i < n; ++i)
    {
        scans->push_back(copyScan(*param.meshes[i], matrices[i], false, unsigned(i)));
        scanWorld->addScan(scans->back().get());
    }
    return true;
}

bool align::addMesh(const alignParam& param)
{
    std::vector<MATH::matrix4<float>> poses;
    for (triMesh* m : param.meshes)
        poses.push_back(m ? m->world() : MATH::matrix4<float>());
    return addMesh(param, poses);
}

bool align::addMesh(triMesh* mesh, const MATH::matrix4<float>& pose)
{
    if (!mesh || !scans || !scanWorld)
        return false;
    scans->push_back(copyScan(*mesh, pose, true, unsigned(scans->size())));
    scanWorld->addScan(scans->back().get());
    return true;
}

bool align::getMesh(triMesh& out, unsigned index, bool release)
{
    GenericScan* s = scan(index);
    if (!s || !s->mesh)
        return false;
    const Mesh& m = *s->mesh;
    std::vector<float> xyz;
    xyz.reserve(3 * m.positions.size());
    for (const float3& p : m.positions)
        xyz.insert(xyz.end(), {p.x, p.y, p.z});
    std::vector<unsigned> indices(m.triangles.begin(), m.triangles.end());
    std::vector<unsigned char> rgba;
    rgba.reserve(4 * m.colors.size());
    for (const CORE::color& c : m.colors)
        rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    out.importFrom(xyz.empty() ? nullptr : xyz.data(), unsigned(m.positions.size()),
                   indices.empty() ? nullptr : indices.data(), unsigned(indices.size()),
                   rgba.empty() ? nullptr : rgba.data(), unsigned(m.colors.size()));
    if (release)
        s->releaseMesh();
    return true;
}

MATH::matrix4<float> align::getMeshMatrix(unsigned index) const
{
    const GenericScan* s = scan(index);
    return s ? s->matrix : MATH::matrix4<float>();
}

bool align::setMeshMatrix(unsigned index, const MATH::matrix4<float>& matrix)
{
    GenericScan* s = scan(index);
    if (!s)
        return false;
    s->matrix = matrix;
    return true;
}

unsigned align::getMeshVN(unsigned index) const
{
    const GenericScan* s = scan(index);
    return s ? s->vertexCount() : 0u;
}

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
