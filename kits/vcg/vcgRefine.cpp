#include "kits/vcg/vcgRefine.h"

#include <array>

namespace RIR
{
namespace THIRD_PARTY
{
namespace VCG
{

namespace
{
// The corner of face g that is not on its edge e.
CVertexO* opposite(const CFaceO& g, int e)
{
    return g.V2(e);
}

// The vertex across edge e of f, or the reflection of f's opposite corner through the edge.
coord across(const CFaceO& f, int e)
{
    if (isBorder(f, e))
        return f.V0(e)->cP() + f.V1(e)->cP() - opposite(f, e)->cP();
    return opposite(*f.FFp(e), f.FFi(e))->cP();
}

// The other end of the second border edge at v, walking the fan from the border edge z of f; null
// when the walk finds none.
CVertexO* borderNeighbour(const CFaceO& f, int z, CVertexO* v)
{
    facePos pos(const_cast<CFaceO*>(&f), z, v);
    for (int guard = 0; guard < (1 << 16); ++guard)
    {
        pos.FlipE();
        if (pos.IsBorder())
        {
            CVertexO* a = pos.f->V0(pos.z);
            return a == v ? pos.f->V1(pos.z) : a;
        }
        pos.FlipF();
    }
    return nullptr;
}

std::array<unsigned char, 4> averageColour(const CVertexO& a, const CVertexO& b)
{
    std::array<unsigned char, 4> c{};
    const std::array<unsigned char, 4>& ca = const_cast<CVertexO&>(a).C();
    const std::array<unsigned char, 4>& cb = const_cast<CVertexO&>(b).C();
    for (int k = 0; k < 4; ++k)
        c[std::size_t(k)] = static_cast<unsigned char>((int(ca[std::size_t(k)]) + int(cb[std::size_t(k)])) / 2);
    return c;
}

coord unitOrZero(coord v)
{
    return v.normalize();
}
} // namespace

void placeMidpoint(MIDPOINT_RULE rule, const CFaceO& f, int z, CVertexO& nv)
{
    CVertexO &l = *f.V0(z), &r = *f.V1(z);
    nv.C() = averageColour(l, r);
    if (rule == MIDPOINT_RULE::LINEAR)
    {
        nv.P() = (l.cP() + r.cP()) * 0.5f;
        nv.N() = unitOrZero(l.cN() + r.cN());
        nv.Q() = (l.Q() + r.Q()) * 0.5f;
        return;
    }
    if (isBorder(f, z))
    {
        CVertexO* l0 = borderNeighbour(f, z, &l);
        CVertexO* r0 = borderNeighbour(f, z, &r);
        if (!l0 || !r0)
            nv.P() = (l.cP() + r.cP()) * 0.5f;
        else
            nv.P() = (l.cP() + r.cP()) * (9.0f / 16.0f) - (l0->cP() + r0->cP()) * (1.0f / 16.0f);
        return;
    }
    const CFaceO& g = *f.FFp(z);
    const int gz = f.FFi(z);
    const coord u = opposite(f, z)->cP(), d = opposite(g, gz)->cP();
    const coord wings = across(f, (z + 1) % 3) + across(f, (z + 2) % 3) + across(g, (gz + 1) % 3) + across(g, (gz + 2) % 3);
    nv.P() = (l.cP() + r.cP()) * 0.5f + (u + d) * 0.125f - wings * 0.0625f;
}

bool refineE(vcgMesh& m, MIDPOINT_RULE rule, float squaredThreshold, bool selectedOnly)
{
    const std::size_t faceCount = m.face.size();
    SimpleTempData<CFaceO, RefinedFaceData> refineData(m.face, RefinedFaceData());
    bool any = false;
    for (std::size_t i = 0; i < faceCount; ++i)
    {
        CFaceO& f = m.face[i];
        if (f.IsD() || (selectedOnly && !f.IsS()))
            continue;
        for (int j = 0; j < 3; ++j)
        {
            if (refineData[f].ep[j])
                continue;
            if (!((f.P(j) - f.P((j + 1) % 3)).squaredLength() > squaredThreshold))
                continue;
            bool allowed = true;
            // Every other face of the ring must be selected too when restricted.
            CFaceO* g = f.FFp(j);
            int gj = f.FFi(j);
            while (selectedOnly && g != &f && allowed)
            {
                allowed = g->IsS();
                CFaceO* next = g->FFp(gj);
                gj = g->FFi(gj);
                g = next;
            }
            if (!allowed)
                continue;
            CVertexO* nv = m.AddVertices(1);
            placeMidpoint(rule, f, j, *nv);
            refineData[f].ep[j] = true;
            refineData[f].vp[j] = nv;
            g = f.FFp(j);
            gj = f.FFi(j);
            while (g != &f)
            {
                refineData[*g].ep[gj] = true;
                refineData[*g].vp[gj] = nv;
                CFaceO* next = g->FFp(gj);
                gj = g->FFi(gj);
                g = next;
            }
            any = true;
        }
    }
    if (!any)
        return false;
    for (std::size_t i = 0; i < faceCount; ++i)
    {
        CFaceO& f = m.face[i];
        const RefinedFaceData& r = refineData[f];
        const int split = int(r.ep[0]) + int(r.ep[1]) + int(r.ep[2]);
        if (f.IsD() || split == 0)
            continue;
        CVertexO* v[3] = {f.V(0), f.V(1), f.V(2)};
        std::array<std::array<CVertexO*, 3>, 4> pieces{};
        int count = 0;
        if (split == 1)
        {
            const int j = r.ep[0] ? 0 : r.ep[1] ? 1 : 2;
            CVertexO* mid = r.vp[j];
            pieces[0] = {{v[j], mid, v[(j + 2) % 3]}};
            pieces[1] = {{mid, v[(j + 1) % 3], v[(j + 2) % 3]}};
            count = 2;
        }
        else if (split == 2)
        {
            const int k = !r.ep[0] ? 0 : !r.ep[1] ? 1 : 2; // the edge left whole
            CVertexO *a = r.vp[(k + 1) % 3], *b = r.vp[(k + 2) % 3];
            CVertexO *vk = v[k], *vk1 = v[(k + 1) % 3], *vk2 = v[(k + 2) % 3];
            pieces[0] = {{a, vk2, b}};
            if ((vk->cP() - a->cP()).squaredLength() <= (vk1->cP() - b->cP()).squaredLength())
            {
                pieces[1] = {{vk, vk1, a}};
                pieces[2] = {{vk, a, b}};
            }
            else
            {
                pieces[1] = {{vk, vk1, b}};
                pieces[2] = {{vk1, a, b}};
            }
            count = 3;
        }
        else
        {
            CVertexO *m0 = r.vp[0], *m1 = r.vp[1], *m2 = r.vp[2];
            pieces[0] = {{v[0], m0, m2}};
            pieces[1] = {{m0, v[1], m1}};
            pieces[2] = {{m2, m1, v[2]}};
            pieces[3] = {{m0, m1, m2}};
            count = 4;
        }
        const bool select = selectedOnly || f.IsS();
        for (int p = 0; p < count; ++p)
        {
            CFaceO& g = p == 0 ? f : *m.AddFaces(1);
            for (int k = 0; k < 3; ++k)
                g.V(k) = pieces[std::size_t(p)][std::size_t(k)];
            if (select)
                g.SetS();
        }
    }
    return true;
}

void updateFlagsFaceBorder(vcgMesh& m)
{
    for (CFaceO& f : m.face)
        if (!f.IsD())
        {
            f.Flags() &= ~(FLAG_BORDER0 | FLAG_BORDER1 | FLAG_BORDER2);
            for (int j = 0; j < 3; ++j)
                if (isBorder(f, j))
                    f.Flags() |= FLAG_BORDER0 << j;
        }
}

void updatePerVertexNormals(vcgMesh& m, bool normalise)
{
    for (CVertexO& v : m.vert)
        if (!v.IsD())
            v.N() = coord(0.0f, 0.0f, 0.0f);
    for (CFaceO& f : m.face)
        if (!f.IsD())
        {
            const coord n = (f.P(1) - f.P(0)).cross(f.P(2) - f.P(0));
            for (int k = 0; k < 3; ++k)
                f.V(k)->N() += n;
        }
    if (normalise)
        for (CVertexO& v : m.vert)
            if (!v.IsD())
                v.N() = unitOrZero(v.cN());
}

} // namespace VCG
} // namespace THIRD_PARTY
} // namespace RIR
