// Ready-made shapes of the render mesh. Every builder writes the components the mesh declares: the
// declared position (a four-float position gets w = 1 unless the caller gives it), zero normals,
// tangents and binormals, the same texture coordinates into the declared component of every unit, and
// colours only when declared; appends to undeclared components are refused by the container.
#include "engine/math/mathBase.h"
#include "engine/renderer/mesh.h"

#include <cmath>

namespace RIR
{
namespace MESH
{

using D = RENDERING::vertexDeclaration;
using MATH::point2;
using MATH::point3;
using MATH::point4;

namespace
{

// Per box triangle: position corners, then texture corners.
const unsigned boxTriangles[12][6] = {
    {4, 5, 7, 0, 1, 2}, {6, 4, 7, 3, 0, 2}, {0, 2, 3, 1, 2, 3}, {1, 0, 3, 0, 1, 3},
    {2, 6, 7, 3, 0, 1}, {3, 2, 7, 2, 3, 1}, {0, 1, 5, 2, 3, 0}, {4, 0, 5, 1, 2, 0},
    {1, 3, 7, 1, 2, 3}, {5, 1, 7, 0, 1, 3}, {0, 4, 6, 0, 1, 2}, {2, 0, 6, 3, 0, 2},
};
const point2<float> boxTexture[4] = {{1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
const point3<float> zero(0.0f, 0.0f, 0.0f);

bool finite(std::initializer_list<float> values)
{
    for (float v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace

std::vector<VC> mesh::declaredTextureUnits() const
{
    return {declaration.whichVertexComponentTC0(), declaration.whichVertexComponentTC1(),
            declaration.whichVertexComponentTC2(), declaration.whichVertexComponentTC3(),
            declaration.whichVertexComponentTC4()};
}

void mesh::addBoxCorners(const point3<float>& p0, const point3<float>& p1)
{
    box.setNull();
    const VC pos = declaration.whichVertexComponentPOS();
    vertexData.vertexComponentsReseve(pos, 8);
    for (unsigned j = 0; j < 8; ++j)
    {
        const point3<float> c(float(j & 1) * (p1.x - p0.x) + p0.x, float((j / 2) & 1) * (p1.y - p0.y) + p0.y,
                              (j > 3 ? 1.0f : 0.0f) * (p1.z - p0.z) + p0.z);
        box.add(c);
        vertexData.addPos(pos, point4<float>(c, 1.0f));
    }
}

void mesh::addBoxTriangles(const std::vector<VC>& textureComponents)
{
    const VC pos = declaration.whichVertexComponentPOS();
    faceData.facesReserve(12);
    faceData.addFace(12);
    for (unsigned f = 0; f < 12; ++f)
    {
        const unsigned* t = boxTriangles[f];
        faceData.set(f, pos, t[0], t[1], t[2]);
        for (VC unit : textureComponents)
            faceData.set(f, unit, t[3], t[4], t[5]);
    }
}

void mesh::addGridVertex(const point4<float>& position, const point4<float>& tc)
{
    vertexData.addPos(D::VC_NONE, position);
    vertexData.addBin3f(zero);
    vertexData.addNor3f(zero);
    vertexData.addTan3f(zero);
    for (VC unit : declaredTextureUnits())
        vertexData.addTc(unit, tc);
}

void mesh::setCorners(unsigned face, unsigned i0, unsigned i1, unsigned i2)
{
    faceData.set(face, declaration.whichVertexComponentPOS(), i0, i1, i2);
    faceData.set(face, D::VC_NOR3F, i0, i1, i2);
    faceData.set(face, D::VC_BIN3F, i0, i1, i2);
    faceData.set(face, D::VC_TAN3F, i0, i1, i2);
    for (VC unit : declaredTextureUnits())
        faceData.set(face, unit, i0, i1, i2);
}

bool mesh::makeCube(const point3<float>& p0, const point3<float>& p1, const CORE::color& colour)
{
    if (!declaration.isValid())
        return false;
    clear();
    const std::vector<VC> units = declaredTextureUnits();
    vertexData.nor3fReserve(12);
    vertexData.tan3fReserve(12);
    vertexData.bin3fReserve(12);
    vertexData.col4bReserve(1);
    addBoxCorners(p0, p1);
    for (unsigned i = 0; i < 12; ++i)
    {
        vertexData.addTan3f(zero);
        vertexData.addBin3f(zero);
        vertexData.addNor3f(zero);
    }
    for (VC unit : units)
    {
        vertexData.vertexComponentsReseve(unit, 4);
        for (const point2<float>& t : boxTexture)
            vertexData.addTc(unit, point4<float>(t.x, t.y, 0.0f, 0.0f));
    }
    vertexData.addCol4b(colour);
    addBoxTriangles(units);
    if (declaration.isVertexComponent(D::VC_NOR3F))
        for (unsigned f = 0; f < 12; ++f)
        {
            vertexData.getNor3f(f) = computeFaceNormal(f, true, true);
            faceData.set(f, D::VC_NOR3F, f, f, f);
        }
    return true;
}

bool mesh::makeNormalMappedCube(const point3<float>& p0, const point3<float>& p1)
{
    setVertexDeclarationMaskComponent(D::VC_POS3F | D::VC_TC02F | D::VC_TC13F | D::VC_TC23F | D::VC_TC33F);
    clear();
    addBoxCorners(p0, p1);
    vertexData.tc02fReserve(4);
    for (const point2<float>& t : boxTexture)
        vertexData.addTc02f(t);
    for (unsigned i = 0; i < 12; ++i)
    {
        vertexData.addTc13f(zero);
        vertexData.addTc23f(zero);
        vertexData.addTc33f(zero);
    }
    addBoxTriangles({D::VC_TC02F});
    for (unsigned j = 0; j < 12; ++j)
    {
        point3<float> p[3];
        point2<float> t[3];
        for (unsigned k = 0; k < 3; ++k)
        {
            p[k] = vertexData.getPos3f(faceData.get(j, k, D::VC_POS3F));
            t[k] = vertexData.getTc02f(faceData.get(j, k, D::VC_TC02F));
        }
        computeTBNMatrix(p, t, vertexData.getTc13f(j), vertexData.getTc23f(j), vertexData.getTc33f(j));
        faceData.set(j, D::VC_TC13F, j, j, j);
        faceData.set(j, D::VC_TC23F, j, j, j);
        faceData.set(j, D::VC_TC33F, j, j, j);
    }
    return true;
}

bool mesh::makeQuad(const point4<float>* corners, const CORE::color* colours)
{
    if (!declaration.isValid() || !corners)
        return false;
    clear();
    for (unsigned i = 0; i < 4; ++i)
        box.add(point3<float>(corners[i].x, corners[i].y, corners[i].z));
    vertexData.vertexComponentsReseve(declaration.whichVertexComponentPOS(), 4);
    vertexData.nor3fReserve(4);
    vertexData.tan3fReserve(4);
    vertexData.bin3fReserve(4);
    vertexData.col4bReserve(4);
    for (VC unit : declaredTextureUnits())
        vertexData.vertexComponentsReseve(unit, 4);
    const point4<float> tc[4] = {{0.0f, 1.0f, 1.0f, 1.0f},
                                 {0.0f, 0.0f, 1.0f, 1.0f},
                                 {1.0f, 0.0f, 1.0f, 1.0f},
                                 {1.0f, 1.0f, 1.0f, 1.0f}};
    for (unsigned i = 0; i < 4; ++i)
        addGridVertex(corners[i], tc[i]);
    // The colour pointer is read only when colours are declared.
    if (declaration.isVertexComponent(D::VC_COL4B))
        for (unsigned i = 0; i < 4; ++i)
            vertexData.addCol4b(colours ? colours[i] : CORE::color(255, 255, 255, 255));
    faceData.addFace(2);
    setCorners(0, 0, 2, 1);
    setCorners(1, 0, 3, 2);
    faceData.set(0, D::VC_COL4B, 0, 2, 1);
    faceData.set(1, D::VC_COL4B, 0, 3, 2);
    computeFaceVertexNormal(true, false);
    return true;
}

bool mesh::makeSkyPlane(std::uint8_t divisions, float radiusA, float radiusB, float tileU, float tileV,
                        const CORE::color& colour)
{
    if (!declaration.isValid())
        return false;
    const double squared = double(radiusB) * radiusB - double(radiusA) * radiusA;
    if (!finite({radiusA, radiusB, tileU, tileV}) || radiusB == 0.0f || squared < 0.0)
        return false;
    clear();
    if (divisions == 0)
        return false;
    const unsigned n = divisions;
    const unsigned g = n + 1;
    vertexData.vertexComponentsReseve(declaration.whichVertexComponentPOS(), g * g);
    for (VC unit : declaredTextureUnits())
        vertexData.vertexComponentsReseve(unit, g * g);
    vertexData.nor3fReserve(g * g);
    vertexData.tan3fReserve(g * g);
    vertexData.bin3fReserve(g * g);
    vertexData.col4bReserve(1);
    vertexData.addCol4b(colour);

    const float half = float(std::sqrt(squared));
    const float size = 2.0f * half;
    const float step = size / float(n);
    const float cell = 2.0f / float(n);
    for (unsigned i = 0; i <= n; ++i)
        for (unsigned j = 0; j <= n; ++j)
        {
            const float x = float(j) * step + size * -0.5f;
            const float z = float(i) * step + size * -0.5f;
            const float y = 0.0f - (x * x / radiusB + z * z / radiusB);
            box.add(point3<float>(x, y, z));
            addGridVertex(point4<float>(x, y, z, 1.0f),
                          point4<float>((1.0f - float(i) * cell * 0.5f) * tileU,
                                        float(j) * cell * 0.5f * tileV, 0.0f, 0.0f));
        }
    faceData.facesReserve(2 * n * n);
    faceData.addFace(2 * n * n);
    for (unsigned r = 0; r < n; ++r)
        for (unsigned k = 0; k < n; ++k)
        {
            const unsigned v = r * g + k;
            const unsigned f = 2 * (r * n + k);
            setCorners(f, v, v + 1, v + g);
            setCorners(f + 1, v + 1, v + g + 1, v + g);
        }
    computeFaceVertexNormal(true, false);
    return true;
}

bool mesh::makeSkyDome(float radius, float thetaStep, float phiStep, float tileU, float tileV,
                       const CORE::color& colour)
{
    if (!declaration.isValid())
        return false;
    // A step below 1 degree would never advance; a step past the range generates nothing to draw.
    if (!finite({radius, thetaStep, phiStep, tileU, tileV}) || radius == 0.0f || thetaStep < 1.0f ||
        phiStep < 1.0f || phiStep > 90.0f || thetaStep > 360.0f)
        return false;
    clear();
    const float PI = float(4.0 * std::atan(1.0));
    const float toRadians = PI / 180.0f;
    auto P = [&](float phi, float theta)
    {
        const float p = phi * toRadians, t = theta * toRadians;
        return point4<float>(radius * std::sin(p) * std::cos(t), radius * std::cos(p),
                             radius * std::sin(p) * std::sin(t), 1.0f);
    };

    // The estimate equals the generated count when the steps divide 90 and 360.
    const unsigned estimate = unsigned((90.0f / phiStep) * (360.0f / thetaStep) * 4.0f);
    std::vector<point4<float>> vertices;
    vertices.reserve(estimate);
    const int phiAdvance = int(phiStep), thetaAdvance = int(thetaStep);
    for (int phi = 0; float(phi) <= 90.0f - phiStep; phi += phiAdvance)
        for (int theta = 0; float(theta) <= 360.0f - thetaStep; theta += thetaAdvance)
        {
            // The fourth vertex needs -90 < phi < 90, which holds on the whole range.
            vertices.push_back(P(float(phi), float(theta)));
            vertices.push_back(P(float(phi) + phiStep, float(theta)));
            vertices.push_back(P(float(phi), float(theta) + thetaStep));
            vertices.push_back(P(float(phi) + phiStep, float(theta) + thetaStep));
        }
    const unsigned count = unsigned(vertices.size());

    std::vector<point4<float>> tc(count);
    for (unsigned i = 0; i < count; ++i)
    {
        const point4<float>& v = vertices[i];
        const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        const float nx = v.x / length, ny = v.y / length, nz = v.z / length;
        tc[i] = point4<float>(std::atan2(nx, nz) / (2.0f * PI) * tileU + 0.5f,
                              MATH::mathBase<float>::aSin(ny) / PI * tileV + 0.5f, 0.0f, 0.0f);
    }
    // Seam repair, bounded by the generated vertices.
    auto mend = [](float& a, float& b, float& c, float limit)
    {
        if (a - b > limit)
            b += 1.0f;
        if (b - a > limit)
            a += 1.0f;
        if (a - c > limit)
            c += 1.0f;
        if (c - a > limit)
            a += 1.0f;
        if (b - c > limit)
            c += 1.0f;
        if (c - b > limit)
            b += 1.0f;
    };
    for (unsigned i = 0; i + 4 <= count; ++i)
    {
        mend(tc[i].x, tc[i + 1].x, tc[i + 2].x, 0.9f);
        mend(tc[i].y, tc[i + 1].y, tc[i + 2].y, 0.8f);
    }

    vertexData.vertexComponentsReseve(declaration.whichVertexComponentPOS(), count);
    for (VC unit : declaredTextureUnits())
        vertexData.vertexComponentsReseve(unit, count);
    vertexData.nor3fReserve(count);
    vertexData.tan3fReserve(count);
    vertexData.bin3fReserve(count);
    vertexData.col4bReserve(1);
    vertexData.addCol4b(colour);
    for (unsigned i = 0; i < count; ++i)
    {
        box.add(point3<float>(vertices[i].x, vertices[i].y, vertices[i].z));
        addGridVertex(vertices[i], tc[i]);
    }
    // One strip read as a list: triangle k is (k, k + 1, k + 2).
    faceData.facesReserve(count - 2);
    faceData.addFace(count - 2);
    for (unsigned k = 0; k + 2 < count; ++k)
        setCorners(k, k, k + 1, k + 2);
    computeFaceVertexNormal(true, false);
    return true;
}

} // namespace MESH
} // namespace RIR
