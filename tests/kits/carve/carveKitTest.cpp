// The CSG kit's polyhedron record, manifold numbering and selection, orientation and files.
#include "kits/carve/carve.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace
{
using carve::poly::Polyhedron;

// Two unit tetrahedra, the second moved by dx along x.
carve::input::PolyhedronData twoTetrahedra(double dx)
{
    carve::input::PolyhedronData d;
    for (int t = 0; t < 2; ++t)
    {
        const double x = t * dx;
        d.addVertex({x, 0, 0});
        d.addVertex({x + 1, 0, 0});
        d.addVertex({x, 1, 0});
        d.addVertex({x, 0, 1});
        const int b = 4 * t;
        d.addFace(b, b + 2, b + 1);
        d.addFace(b, b + 1, b + 3);
        d.addFace(b, b + 3, b + 2);
        const int last[] = {b + 1, b + 2, b + 3};
        d.addFace(last, last + 3);
    }
    return d;
}

TEST(CarveKit, manifoldsSelectionAndOrientation)
{
    std::unique_ptr<Polyhedron> p(twoTetrahedra(5).create());
    ASSERT_EQ(p->faces.size(), 8u);
    EXPECT_EQ(p->manifoldCount, 2u);
    EXPECT_EQ(p->faces[0].manifold, 0u);
    EXPECT_EQ(p->faces[7].manifold, 1u);
    std::unique_ptr<Polyhedron> second(p->selectManifolds({false, true}));
    ASSERT_EQ(second->faces.size(), 4u);
    EXPECT_EQ(second->faces[0].vertices, std::vector<unsigned>({4, 6, 5}));
    p->invertManifolds({false, true});
    EXPECT_EQ(p->faces[0].vertices, std::vector<unsigned>({0, 2, 1}));
    EXPECT_EQ(p->faces[4].vertices, std::vector<unsigned>({5, 6, 4}));
    p->canonicalize();
    EXPECT_EQ(p->faces[0].vertices, std::vector<unsigned>({0, 1, 3}));
    carve::math::Matrix shift;
    shift.m[3][1] = 2;
    p->transform(shift);
    EXPECT_EQ(p->vertices[2].y, 3);
}

TEST(CarveKit, malformedRecordsThrowWithAMessage)
{
    carve::input::PolyhedronData d = twoTetrahedra(5);
    d.addFace(0, 1, 99);
    try
    {
        delete d.create();
        FAIL() << "a face naming a missing vertex was accepted";
    }
    catch (const carve::exception& e)
    {
        EXPECT_EQ(e.str(), "a face names vertex 99 of 8");
    }
    carve::input::PolyhedronData cut = twoTetrahedra(5);
    cut.faceCount += 1;
    EXPECT_THROW(delete cut.create(), carve::exception);
}

TEST(CarveKit, filesRoundTrip)
{
    roveze_test::tempFolder folder;
    std::unique_ptr<Polyhedron> p(twoTetrahedra(2.5).create());
    carve::math::Matrix lift;
    lift.m[3][2] = 1;
    const struct
    {
        const char* name;
        void (*write)(std::ostream&, const Polyhedron*);
        Polyhedron* (*read)(const std::string&, const carve::math::Matrix&);
    } formats[] = {
        {"a.ply", [](std::ostream& o, const Polyhedron* q) { carve::writePLY(o, q, true); }, carve::readPLY},
        {"binary.ply", [](std::ostream& o, const Polyhedron* q) { carve::writePLY(o, q, false); }, carve::readPLY},
        {"a.obj", carve::writeOBJ, carve::readOBJ},
        {"a.vtk", carve::writeVTK, carve::readVTK},
    };
    for (const auto& f : formats)
    {
        std::ostringstream text;
        f.write(text, p.get());
        ASSERT_TRUE(roveze_test::writeBytes(folder.file(f.name), text.str()));
        std::unique_ptr<Polyhedron> back(f.read(folder.file(f.name), lift));
        ASSERT_NE(back, nullptr) << f.name;
        ASSERT_EQ(back->vertices.size(), 8u) << f.name;
        EXPECT_EQ(back->vertices[5].x, 3.5) << f.name;
        EXPECT_EQ(back->vertices[7].z, 2) << f.name;
        ASSERT_EQ(back->faces.size(), 8u) << f.name;
        EXPECT_EQ(back->faces[7].vertices, p->faces[7].vertices) << f.name;
        EXPECT_EQ(back->manifoldCount, 2u) << f.name;
    }
    EXPECT_EQ(carve::readOBJ(folder.file("missing.obj"), lift), nullptr);
    std::ostringstream binary;
    carve::writePLY(binary, p.get(), false);
    const std::string header = "ply\nformat binary_little_endian 1.0\nelement vertex 8\n";
    EXPECT_EQ(binary.str().substr(0, header.size()), header);
    EXPECT_EQ(binary.str().size(), binary.str().find("end_header\n") + 11 + 8 * 24 + 8 * 13);
}

} // namespace
