#include "kits/vcg/vcgSelfIntersection.h"

#include <gtest/gtest.h>

#include <vector>

using namespace RIR::THIRD_PARTY::VCG;

namespace
{

// The triangles as given (three points each, no shared vertex unless an index repeats a point).
void build(vcgMesh& m, const std::vector<coord>& points, const std::vector<std::vector<unsigned>>& faces)
{
    m.AddVertices(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        m.vert[i].P() = points[i];
    m.AddFaces(faces.size());
    for (std::size_t f = 0; f < faces.size(); ++f)
        for (int k = 0; k < 3; ++k)
            m.face[f].V(k) = &m.vert[faces[f][std::size_t(k)]];
}

std::vector<std::size_t> indices(const std::vector<CFaceO*>& list)
{
    std::vector<std::size_t> out;
    for (const CFaceO* f : list)
        out.push_back(f->Index());
    return out;
}

// A flat triangle in z = 0 round the origin and upright ones through it.
const coord flat[3] = {coord(-2, -1, 0), coord(2, -1, 0), coord(0, 2, 0)};

} // namespace

TEST(vcgSelfIntersection, listsTheLaterFaceThenTheEarlierOnce)
{
    struct
    {
        const char* what;
        std::vector<coord> points;
        std::vector<std::vector<unsigned>> faces;
        std::vector<std::size_t> list;
    } cases[] = {
        {"a crossing pair", {flat[0], flat[1], flat[2], coord(0, 0, -1), coord(0, 0.5f, 1), coord(0, -0.5f, 1)},
         {{0, 1, 2}, {3, 4, 5}}, {1, 0}},
        {"coplanar overlap", {flat[0], flat[1], flat[2], coord(-1, 0, 0), coord(1, 0, 0), coord(0, 3, 0)},
         {{0, 1, 2}, {3, 4, 5}}, {1, 0}},
        {"a corner touching the inside", {flat[0], flat[1], flat[2], coord(0, 0, 0), coord(0, 1, 1), coord(0, -1, 1)},
         {{0, 1, 2}, {3, 4, 5}}, {1, 0}},
        {"sharing an edge, folded flat", {flat[0], flat[1], flat[2], coord(0, 1, 0)}, {{0, 1, 2}, {0, 1, 3}}, {}},
        {"sharing a corner and crossing", {flat[0], flat[1], flat[2], coord(0, 0.5f, 1), coord(0, 0.5f, -1)},
         {{0, 1, 2}, {0, 3, 4}}, {}},
        {"apart", {flat[0], flat[1], flat[2], coord(0, 0, 5), coord(1, 0, 5), coord(0, 1, 5)}, {{0, 1, 2}, {3, 4, 5}}, {}},
        {"three crossing each other",
         {flat[0], flat[1], flat[2], coord(0, -0.2f, -1), coord(0, 0.5f, 1), coord(0, -0.5f, 1), coord(-1, 0.2f, -1),
          coord(1, 0.2f, 1), coord(-1, 0.2f, 1)},
         {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}}, {1, 0, 2, 2, 1}},
    };
    for (const auto& c : cases)
    {
        vcgMesh m;
        build(m, c.points, c.faces);
        std::vector<CFaceO*> list{&m.face[0]};
        EXPECT_EQ(selfIntersectingFaces(m, list), !c.list.empty()) << c.what;
        EXPECT_EQ(indices(list), c.list) << c.what;
    }
}

TEST(vcgSelfIntersection, deletedFacesAndLaplacianRecords)
{
    vcgMesh m;
    build(m, {flat[0], flat[1], flat[2], coord(0, 0, -1), coord(0, 0.5f, 1), coord(0, -0.5f, 1)}, {{0, 1, 2}, {3, 4, 5}});
    m.DeleteFace(m.face[1]);
    std::vector<CFaceO*> list;
    EXPECT_FALSE(selfIntersectingFaces(m, list));
    SimpleTempData<CVertexO, LaplacianInfo> info(m.vert, LaplacianInfo());
    accumulateLaplacianInfo(m, info);
    EXPECT_EQ(info[m.vert[0]].cnt, 2);
    EXPECT_EQ(info[m.vert[0]].sum, flat[1] + flat[2]);
    EXPECT_EQ(info[m.vert[3]].cnt, 0);
}
