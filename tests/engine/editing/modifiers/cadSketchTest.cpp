#include "engine/editing/modifiers/cadConstraints.h"
#include "engine/editing/modifiers/cadSketch.h"

#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

using P3 = RIR::MATH::point3<float>;

namespace
{

unsigned addPosition(cadRep& rep, const P3& p)
{
    rep.positions.push_back(new P3(p));
    return unsigned(rep.positions.size() - 1);
}

cadSegment* addSegment(cadRep& rep, const P3& a, const P3& b)
{
    const unsigned i = addPosition(rep, a), j = addPosition(rep, b);
    rep.segments.push_back(new cadSegment(i, j, &rep));
    return rep.segments.back();
}

cadPoint* addPoint(cadRep& rep, const P3& p)
{
    rep.points.push_back(new cadPoint(addPosition(rep, p), &rep));
    return rep.points.back();
}

cadSketchLine* addLine(cadRep& rep, const P3& v0, const P3& v1)
{
    rep.sketchLines.push_back(new cadSketchLine(&rep));
    rep.sketchLines.back()->V0 = v0;
    rep.sketchLines.back()->V1 = v1;
    return rep.sketchLines.back();
}

void applyAll(cadRep& rep)
{
    for (cadConstraint* c : rep.constraints)
        c->exec();
}

void expectNear(const P3& a, const P3& b, float tolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace

TEST(cadSketch, arcPoints)
{
    cadRep rep;
    cadArc* arc = new cadArc(&rep);
    rep.arcs.push_back(arc);
    arc->index0 = addPosition(rep, P3(3, 1, 2));
    arc->index1 = addPosition(rep, P3(1, 3, 2));
    arc->center = P3(1, 1, 2);
    arc->radius = 2;
    std::vector<P3> points{P3(9, 9, 9)};
    arc->getPoints(3, points);
    ASSERT_EQ(points.size(), 3u);
    for (unsigned k = 0; k < 3; ++k)
    {
        const float t = float(k + 1) * 22.5f / 57.29578f;
        expectNear(points[k], P3(1 + 2 * std::cos(t), 1 + 2 * std::sin(t), 2));
    }
    *rep.positions[arc->index1] = P3(5, 1, 2);
    arc->getPoints(2, points);
    ASSERT_EQ(points.size(), 2u);
    expectNear(points[0], P3(3, 1, 2));
    expectNear(points[1], P3(3, 1, 2));
}

TEST(cadSketch, triangleAsObjPrism)
{
    cadRep rep;
    cadPolygon* triangle = new cadPolygon(&rep);
    rep.polygons.push_back(triangle);
    for (const P3& p : {P3(0, 0, 0), P3(1, 0, 0.5f), P3(0, 2, 0)})
        triangle->indices.push_back(addPosition(rep, p));
    std::ostringstream text;
    EXPECT_TRUE(triangle->saveObj(text));
    EXPECT_EQ(text.str(), "v 0 0 0\nv 1 0 0.5\nv 0 2 0\nv 0 0 100\nv 1 0 100.5\nv 0 2 100\n"
                          "f 4 5 2 1\nf 5 6 3 2\nf 6 4 1 3\nf 1 2 3 \n");
    roveze_test::tempFolder folder;
    const std::string path = folder.file("prism.obj");
    EXPECT_TRUE(triangle->saveObj(path.c_str()));
    EXPECT_EQ(roveze_test::readBytes(path), text.str());
    EXPECT_FALSE(triangle->saveObj(folder.file("missing/prism.obj").c_str()));

    cadPolygon empty(&rep);
    std::ostringstream none;
    empty.saveObj(none);
    EXPECT_EQ(none.str(), "f \n");
}

TEST(cadSketch, insetSquare)
{
    cadRep rep;
    cadPolygon square(&rep);
    for (const P3& p : {P3(0, 0, 0), P3(10, 0, 0), P3(10, 10, 0), P3(5, 10, 0), P3(0, 10, 0)})
        square.indices.push_back(addPosition(rep, p));
    std::vector<P3> out;
    square.inset(1, out);
    ASSERT_EQ(out.size(), 5u);
    const float d = 1 / std::sqrt(2.0f);
    expectNear(out[0], P3(d, d, 0));
    expectNear(out[1], P3(10 - d, d, 0));
    expectNear(out[2], P3(10 - d, 10 - d, 0));
    expectNear(out[3], P3(5, 10, 0)); // a straight corner stays
    expectNear(out[4], P3(d, 10 - d, 0));
}

TEST(cadSketch, movedPositionMovesItsElements)
{
    cadRep rep;
    cadPoint* p = addPoint(rep, P3(1, 1, 0));
    cadSegment* s = new cadSegment(p->index, addPosition(rep, P3(4, 1, 0)), &rep);
    rep.segments.push_back(s);
    cadArc* arc = new cadArc(&rep);
    rep.arcs.push_back(arc);
    arc->index0 = s->index1;
    arc->index1 = p->index;
    p->setPos(P3(2, 3, 0));
    EXPECT_EQ(s->getPos0(), P3(2, 3, 0));
    EXPECT_EQ(arc->getPos1(), P3(2, 3, 0));
    EXPECT_EQ(s->getDir(), P3(2, -2, 0));
    s->setPos1(P3(0, 0, 0));
    EXPECT_EQ(arc->getPos0(), P3(0, 0, 0));
}

TEST(cadConstraints, table)
{
    struct row
    {
        const char* name;
        // Builds the sketch with its constraints and returns the position to check.
        P3* (*build)(cadRep&);
        P3 expected;
    };
    const row rows[] = {
        {"length 3 to 5",
         [](cadRep& r) {
             cadSegment* s = addSegment(r, P3(1, 1, 0), P3(1, 4, 0));
             r.constraints.push_back(new segmentLengthConstraint(s, 5));
             return &s->getPos1();
         },
         P3(1, 6, 0)},
        {"degenerate segment stays",
         [](cadRep& r) {
             cadSegment* s = addSegment(r, P3(1, 1, 0), P3(1, 1, 0));
             r.constraints.push_back(new segmentLengthConstraint(s, 5));
             return &s->getPos1();
         },
         P3(1, 1, 0)},
        {"point distance 2 to 5",
         [](cadRep& r) {
             cadPoint* p = addPoint(r, P3(3, 2, 0));
             r.constraints.push_back(new pointSketchLineDistanceConstraint(p, addLine(r, P3(-9, 0, 0), P3(9, 0, 0)), 5));
             return &p->getPos();
         },
         P3(3, 5, 0)},
        {"point on the line stays",
         [](cadRep& r) {
             cadPoint* p = addPoint(r, P3(3, 0, 0));
             r.constraints.push_back(new pointSketchLineDistanceConstraint(p, addLine(r, P3(-9, 0, 0), P3(9, 0, 0)), 5));
             return &p->getPos();
         },
         P3(3, 0, 0)},
        {"segment distance 2 to 5",
         [](cadRep& r) {
             cadSegment* a = addSegment(r, P3(0, 0, 0), P3(4, 0, 0));
             cadSegment* b = addSegment(r, P3(1, -2, 0), P3(3, -1, 0));
             r.constraints.push_back(new segmentSegmentDistanceConstraint(a, b, 5));
             return &b->getPos1();
         },
         P3(3, -4, 0)},
        {"mirror",
         [](cadRep& r) {
             cadPoint* s = addPoint(r, P3(1, 2, 0));
             cadPoint* m = addPoint(r, P3(7, 7, 7));
             r.constraints.push_back(
                 new pointSketchLineSymmetricConstraint(s, m, addLine(r, P3(-1000, 0, 0), P3(1000, 0, 0))));
             return &m->getPos();
         },
         P3(1, -2, 0)},
        {"coincident by projection",
         [](cadRep& r) {
             cadPoint* p = addPoint(r, P3(3, 4, 0));
             r.constraints.push_back(new pointSketchLineCoincidentConstraint(p, addLine(r, P3(-9, 0, 0), P3(9, 0, 0))));
             return &p->getPos();
         },
         P3(3, 0, 0)},
        {"coincident sliding along a segment",
         [](cadRep& r) {
             cadPoint* p = addPoint(r, P3(3, 4, 0));
             cadSegment* s = new cadSegment(addPosition(r, P3(1, 6, 0)), p->index, &r);
             s->slide = true;
             r.segments.push_back(new cadSegment(addPosition(r, P3(0, 0, 0)), p->index, &r));
             r.segments.push_back(s);
             r.constraints.push_back(new pointSketchLineCoincidentConstraint(p, addLine(r, P3(-9, 0, 0), P3(9, 0, 0))));
             return &p->getPos();
         },
         P3(7, 0, 0)},
        {"parallel",
         [](cadRep& r) {
             cadSegment* s = addSegment(r, P3(1, 1, 0), P3(4, 5, 0));
             r.constraints.push_back(new parallelSegmentSketchLineConstraint(s, addLine(r, P3(0, 0, 0), P3(2, 0, 0))));
             return &s->getPos1();
         },
         P3(4, 1, 0)},
        {"angle 90 to 60",
         [](cadRep& r) {
             cadSegment* a = addSegment(r, P3(1, 0, 0), P3(0, 0, 0));
             cadSegment* b = addSegment(r, P3(0, 0, 0), P3(0, 1, 0));
             r.constraints.push_back(new segmentSegmentAngleConstraint(a, b, 60));
             return &a->getPos0();
         },
         P3(std::sqrt(3.0f) / 2, 0.5f, 0)},
        {"angle along a guide",
         [](cadRep& r) {
             cadSegment* a = addSegment(r, P3(1, 0, 0), P3(0, 0, 0));
             cadSegment* b = addSegment(r, P3(0, 0, 0), P3(0, 1, 0));
             cadSegment* g = addSegment(r, P3(2, 1, 0), P3(2, 3, 0));
             r.constraints.push_back(new segmentSegmentAngleConstraint(a, b, g, 45));
             return &a->getPos0();
         },
         P3(2, 2, 0)},
        {"the later of two constraints decides",
         [](cadRep& r) {
             cadSegment* s = addSegment(r, P3(0, 0, 0), P3(3, 0, 0));
             r.constraints.push_back(new segmentLengthConstraint(s, 5));
             r.constraints.push_back(new segmentLengthConstraint(s, 2));
             return &s->getPos1();
         },
         P3(2, 0, 0)},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        cadRep rep;
        P3* checked = r.build(rep);
        applyAll(rep);
        // Positions near 1000 carry float steps of about 6e-5.
        expectNear(*checked, r.expected, 2e-4f);
    }
}

TEST(cadConstraints, angleWithinToleranceChangesNothing)
{
    cadRep rep;
    const float t = 30.00005f / 57.2957763671875f;
    cadSegment* a = addSegment(rep, P3(std::cos(t), std::sin(t), 0), P3(0, 0, 0));
    cadSegment* b = addSegment(rep, P3(0, 0, 0), P3(1, 0, 0));
    const P3 before = a->getPos0();
    segmentSegmentAngleConstraint(a, b, 30).exec();
    EXPECT_EQ(a->getPos0(), before);
}

TEST(cadConstraints, tangentArcMeetsBothNormals)
{
    cadRep rep;
    cadSegment* first = addSegment(rep, P3(-5, 1, 0), P3(0, 1, 0));
    cadSegment* second = addSegment(rep, P3(1, 0, 0), P3(1, -5, 0));
    cadArc* arc = new cadArc(&rep);
    rep.arcs.push_back(arc);
    arc->index0 = first->index1;
    arc->index1 = second->index0;
    tangentArcSegmentSegmentConstraint(arc, first, second).exec();
    expectNear(arc->center, P3(0, 0, 0));
    EXPECT_NEAR(arc->radius, 1.0f, 1e-6f);
    EXPECT_EQ(arc->getPos0(), P3(0, 1, 0));
}
