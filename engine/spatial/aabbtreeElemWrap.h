// The bounding-box tree behind the spatial query interface: one template for every pair of mesh
// kind and element kind, differing only in the wrappers and the element tests.
#pragma once

#include "engine/spatial/bbtree.h"
#include "engine/spatial/spatialFunctors.h"
#include "engine/spatial/spatialIndexingInterface.h"

#include <type_traits>

namespace RIR
{
namespace MATH
{
namespace SPATIAL
{

// Every query collects the leaves whose boxes pass its node test (depth first, left before
// right), then tests the elements of those leaves in index order with the element test.
// Marking traversals set bit 0 of the visit mark of every node they visit; the leaf counts of
// the ray, thick-ray and rectangle forms do not mark.
//
// Deleted faces are indexed and tested like any other; callers decide whether to skip them.
template <class T, class VertWrap, class FaceWrap, class ElemWrap, class RayF, class CapsuleF, class BoxF,
          class SphereF, class PlaneF, class RectF, class CircleF, class MinDistF>
class aabbtreeElemWrap : public spatialIndexingInterface<T>
{
    static_assert(std::is_same<T, float>::value, "the trees work in single precision");
    static_assert(std::is_same<ElemWrap, VertWrap>::value || std::is_same<ElemWrap, FaceWrap>::value,
                  "the tree indexes the vertices or the faces of its mesh");

public:
    using node = typename bbtree<ElemWrap>::node;
    using typename spatialIndexingInterface<T>::point;
    using typename spatialIndexingInterface<T>::indexList;
    using typename spatialIndexingInterface<T>::pointList;

    bbtree<ElemWrap> tree;
    VertWrap vertWrap;
    FaceWrap faceWrap;

    // The owners pass wrappers of the same mesh. The tree starts empty.
    aabbtreeElemWrap(const VertWrap& v, const FaceWrap& f) : vertWrap(v), faceWrap(f) {}
    aabbtreeElemWrap(const aabbtreeElemWrap&) = delete;
    aabbtreeElemWrap& operator=(const aabbtreeElemWrap&) = delete;

    // The wrapper of the indexed elements.
    const ElemWrap& elements() const
    {
        if constexpr (std::is_same<ElemWrap, VertWrap>::value)
            return vertWrap;
        else
            return faceWrap;
    }

    // Build over every vertex (construct) or every face, deleted ones included
    // (constructUsingBBox). False, tree unchanged, when a position is not finite.
    bool construct(unsigned leafSize) { return tree.build(elements(), 0, elements().vn(), leafSize); }
    bool constructUsingBBox(unsigned leafSize)
    {
        return tree.build(elements(), 0, elements().fn(), leafSize);
    }

    // ---- closest point and spheres
    bool getClosestPoint(const point& p, const T& maxDistance, T& distance, point& closest,
                         unsigned int& element) override
    {
        // The leaves holding p first, else those within maxDistance of p. A face tree also
        // searches the latter when the holding leaves give no face within maxDistance (they may
        // hold only deleted faces, which the face test passes over).
        typename bbtree<ElemWrap>::nodeList candidates;
        float best = maxDistance;
        point c;
        bool found = false;
        const MinDistF nearer;
        auto scan = [&]()
        {
            for (const node* l : candidates)
                for (std::int32_t k = l->first; k <= l->last; ++k)
                    if (nearer(elements(), tree.indices[k], p, best, c))
                    {
                        distance = best;
                        closest = c;
                        element = tree.indices[k];
                        found = true;
                    }
        };
        const bool atPoint = tree.collectLeavesAtPoint(p.x, p.y, p.z, candidates);
        if (atPoint)
            scan();
        if (!atPoint || (!found && ElemWrap::isFaceElement))
        {
            candidates.clear();
            tree.collectLeavesInSphere(p.x, p.y, p.z, maxDistance, candidates);
            scan();
        }
        return found;
    }

    unsigned int getLeavesInSphere(const T& x, const T& y, const T& z, const T& radius,
                                   indexList& leaves) override
    {
        leaves.clear();
        return leafPass(sphereNodeTest{point(x, y, z), radius}, true, &leaves);
    }
    unsigned int getLeavesInSphere(const sphere3<T>& s, indexList& leaves) override
    {
        return getLeavesInSphere(s.center.x, s.center.y, s.center.z, s.radius, leaves);
    }
    unsigned int getElementsInSphere(const T& x, const T& y, const T& z, const T& radius,
                                     indexList& out) override
    {
        out.clear();
        return sphereElements(x, y, z, radius, &out);
    }
    unsigned int getElementsInSphere(const sphere3<T>& s, indexList& out) override
    {
        return getElementsInSphere(s.center.x, s.center.y, s.center.z, s.radius, out);
    }
    unsigned int getNumLeavesInSphere(const T& x, const T& y, const T& z, const T& radius) override
    {
        return leafPass(sphereNodeTest{point(x, y, z), radius}, true, nullptr);
    }
    unsigned int getNumLeavesInSphere(const sphere3<T>& s) override
    {
        return getNumLeavesInSphere(s.center.x, s.center.y, s.center.z, s.radius);
    }
    unsigned int getNumElementsInSphere(const T& x, const T& y, const T& z, const T& radius) override
    {
        return sphereElements(x, y, z, radius, nullptr);
    }
    unsigned int getNumElementsInSphere(const sphere3<T>& s) override
    {
        return getNumElementsInSphere(s.center.x, s.center.y, s.center.z, s.radius);
    }

    // ---- rays
    unsigned int getLeavesIntersectedFromRay(const ray3<T>& ray, T&, indexList& leaves) override
    {
        leaves.clear();
        return leafPass(rayNodeTest(ray.origin, ray.direction, 0.0f), true, &leaves);
    }
    unsigned int getElementsIntersectedFromRay(const ray3<T>& ray, pointList& hits, indexList& out) override
    {
        out.clear();
        return rayElements(ray, &hits, &out);
    }
    // The leaves nearest to the origin first, stopping where no nearer hit can lie; ties go to
    // the smaller position in the tree's index array, which is the order of the element list.
    bool getNearestElementIntersectedFromRay(const ray3<T>& ray, point& hit, unsigned int& element) override
    {
        const RayF meets;
        nearestHit best;
        point h;
        if constexpr (std::is_same<RayF, faceRayIntersectionFunctor<ElemWrap>>::value)
        {
            // The triangles' corners from the pick layout; other faces by their own test.
            auto onEntries = [&](const pickEntry* e, unsigned count)
            {
                for (unsigned i = 0; i < count; ++i)
                {
                    const bool hits = e[i].corner[0] == pickEntry::NO_CORNER
                                          ? meets(elements(), tree.indices[e[i].position], ray, h)
                                          : triangleHit(elements().vertexPosition(e[i].corner[0]),
                                                        elements().vertexPosition(e[i].corner[1]),
                                                        elements().vertexPosition(e[i].corner[2]), ray, h);
                    if (hits)
                        best.offer(h, ray.origin, e[i].position);
                }
                return best.squaredDistance;
            };
            if (tree.visitPickEntriesNearestFirst(ray, onEntries))
            {
                if (!best.found())
                    return false;
                hit = best.point;
                element = tree.indices[best.position];
                return true;
            }
        }
        tree.visitLeavesNearestFirst(ray,
                                     [&](const node* const* leaves, unsigned count)
                                     {
                                         for (unsigned i = 0; i < count; ++i)
                                             for (std::int32_t k = leaves[i]->first; k <= leaves[i]->last;
                                                  ++k)
                                                 if (meets(elements(), tree.indices[k], ray, h))
                                                     best.offer(h, ray.origin, unsigned(k));
                                         return best.squaredDistance;
                                     });
        if (!best.found())
            return false;
        hit = best.point;
        element = tree.indices[best.position];
        return true;
    }
    unsigned int getNumLeavesIntersectedFromRay(const ray3<T>& ray) override
    {
        return leafPass(rayNodeTest(ray.origin, ray.direction, 0.0f), false, nullptr);
    }
    unsigned int getNumElementsIntersectedFromRay(const ray3<T>& ray) override
    {
        return rayElements(ray, nullptr, nullptr);
    }
    unsigned int getLeavesIntersectedFromRayWithTickness(const ray3<T>& ray, const T& thickness, T&,
                                                         indexList& leaves) override
    {
        leaves.clear();
        return leafPass(rayNodeTest(ray.origin, ray.direction, thickness), true, &leaves);
    }
    unsigned int getElementsIntersectedFromRayWithTickness(const ray3<T>& ray, const T& thickness,
                                                           pointList& hits, indexList& out) override
    {
        out.clear();
        return thickRayElements(ray, thickness, &hits, &out);
    }
    unsigned int getNumLeavesIntersectedFromRayWithTickness(const ray3<T>& ray, const T& thickness) override
    {
        return leafPass(rayNodeTest(ray.origin, ray.direction, thickness), false, nullptr);
    }
    unsigned int getNumElementsIntersectedFromRayWithTickness(const ray3<T>& ray, const T& thickness) override
    {
        return thickRayElements(ray, thickness, nullptr, nullptr);
    }

    // ---- screen rectangles, 2-D boxes and circles
    unsigned int getLeavesInBox2D(const T& x1, const T& y1, const T& x2, const T& y2, const matrix4<T>& p,
                                  const matrix4<T>& v, const matrix4<T>& m, const point4<T>& viewport,
                                  indexList& leaves) override
    {
        return this->getLeavesInRect(x1, y1, x2 - x1, y2 - y1, p, v, m, viewport, leaves);
    }
    unsigned int getLeavesInRect(const T& x, const T& y, const T& width, const T& height, const matrix4<T>& p,
                                 const matrix4<T>& v, const matrix4<T>& m, const point4<T>& viewport,
                                 indexList& leaves) override
    {
        leaves.clear();
        const screenProjection proj(p, v, m, viewport);
        return leafPass(rectNodeTest{proj, screenRect(x, y, width, height)}, true, &leaves);
    }
    unsigned int getElementsInBox2D(const T& x1, const T& y1, const T& x2, const T& y2, const matrix4<T>& p,
                                    const matrix4<T>& v, const matrix4<T>& m, const point4<T>& viewport,
                                    indexList& out) override
    {
        return this->getElementsInRect(x1, y1, x2 - x1, y2 - y1, p, v, m, viewport, out);
    }
    unsigned int getElementsInRect(const T& x, const T& y, const T& width, const T& height,
                                   const matrix4<T>& p, const matrix4<T>& v, const matrix4<T>& m,
                                   const point4<T>& viewport, indexList& out) override
    {
        out.clear();
        return rectElements(screenRect(x, y, width, height), screenProjection(p, v, m, viewport), &out);
    }
    unsigned int getLeavesInCircle(const T& cx, const T& cy, const T& radius, const matrix4<T>& p,
                                   const matrix4<T>& v, const matrix4<T>& m, const point4<T>& viewport,
                                   indexList& leaves) override
    {
        leaves.clear();
        const screenProjection proj(p, v, m, viewport);
        return leafPass(circleNodeTest{proj, screenCircle(cx, cy, radius)}, true, &leaves);
    }
    unsigned int getElementsInCircle(const T& cx, const T& cy, const T& radius, const matrix4<T>& p,
                                     const matrix4<T>& v, const matrix4<T>& m, const point4<T>& viewport,
                                     indexList& out) override
    {
        out.clear();
        return circleElements(screenCircle(cx, cy, radius), screenProjection(p, v, m, viewport), &out);
    }
    unsigned int getNumLeavesInBox2D(const T& x1, const T& y1, const T& x2, const T& y2, const matrix4<T>& p,
                                     const matrix4<T>& v, const matrix4<T>& m,
                                     const point4<T>& viewport) override
    {
        return this->getNumLeavesInRect(x1, y1, x2 - x1, y2 - y1, p, v, m, viewport);
    }
    unsigned int getNumLeavesInRect(const T& x, const T& y, const T& width, const T& height,
                                    const matrix4<T>& p, const matrix4<T>& v, const matrix4<T>& m,
                                    const point4<T>& viewport) override
    {
        const screenProjection proj(p, v, m, viewport);
        return leafPass(rectNodeTest{proj, screenRect(x, y, width, height)}, false, nullptr);
    }
    unsigned int getNumLeavesInCircle(const T& cx, const T& cy, const T& radius, const matrix4<T>& p,
                                      const matrix4<T>& v, const matrix4<T>& m,
                                      const point4<T>& viewport) override
    {
        const screenProjection proj(p, v, m, viewport);
        return leafPass(circleNodeTest{proj, screenCircle(cx, cy, radius)}, true, nullptr);
    }
    unsigned int getNumElementsInBox2D(const T& x1, const T& y1, const T& x2, const T& y2,
                                       const matrix4<T>& p, const matrix4<T>& v, const matrix4<T>& m,
                                       const point4<T>& viewport) override
    {
        return this->getNumElementsInRect(x1, y1, x2 - x1, y2 - y1, p, v, m, viewport);
    }
    unsigned int getNumElementsInRect(const T& x, const T& y, const T& width, const T& height,
                                      const matrix4<T>& p, const matrix4<T>& v, const matrix4<T>& m,
                                      const point4<T>& viewport) override
    {
        return rectElements(screenRect(x, y, width, height), screenProjection(p, v, m, viewport), nullptr);
    }
    unsigned int getNumElementsInCircle(const T& cx, const T& cy, const T& radius, const matrix4<T>& p,
                                        const matrix4<T>& v, const matrix4<T>& m,
                                        const point4<T>& viewport) override
    {
        return circleElements(screenCircle(cx + viewport.x, cy + viewport.y, radius),
                              screenProjection(p, v, m, viewport), nullptr);
    }

    // ---- planes, boxes and capsules
    unsigned int getLeavesIntersectedFromPlane(const plane3<T>& plane, indexList& leaves) override
    {
        leaves.clear();
        return leafPass(planeNodeTest{plane}, true, &leaves);
    }
    unsigned int getElementsIntersectedFromPlane(const plane3<T>& plane, indexList& out) override
    {
        out.clear();
        const PlaneF touches;
        return elementPass(planeNodeTest{plane}, true,
                           [&](unsigned e) { return touches(elements(), e, plane) && append(&out, e); });
    }
    unsigned int getLeavesInBox(const axisAlignedBox3<T>& box, indexList& leaves) override
    {
        leaves.clear();
        return leafPass(boxNodeTest{box}, true, &leaves);
    }
    unsigned int getElementsInBox(const axisAlignedBox3<T>& box, indexList& out) override
    {
        out.clear();
        return boxElements(box, &out);
    }
    unsigned int getNumLeavesInBox(const axisAlignedBox3<T>& box) override
    {
        return leafPass(boxNodeTest{box}, true, nullptr);
    }
    unsigned int getNumElementsInBox(const axisAlignedBox3<T>& box) override
    {
        return boxElements(box, nullptr);
    }
    // The elements within the capsule.
    unsigned int getElementsInCapsule(const capsule3<T>& capsule, indexList& out)
    {
        out.clear();
        const CapsuleF within;
        point hit;
        return elementPass(capsuleNodeTest{capsule}, true,
                           [&](unsigned e)
                           { return within(elements(), e, capsule, hit) && append(&out, e); });
    }

    // ---- leaves
    unsigned int getLeaves(indexList& leaves) override { return tree.getLeaves(leaves); }
    unsigned int getNumLeafElements(const unsigned int& leaf) override
    {
        return tree.getNumLeafElements(leaf);
    }
    unsigned int getLeafElement(const unsigned int& leaf, const unsigned int& position) override
    {
        return tree.getLeafElement(leaf, position);
    }
    unsigned int getLeafElements(const unsigned int& leaf, indexList& out) override
    {
        return tree.getLeafElements(leaf, out);
    }
    unsigned int getLeafBBox(const unsigned int& leaf, axisAlignedBox3<T>& box) override
    {
        return tree.getLeafBBox(leaf, box) ? 1u : 0u;
    }

    // The capsule the thick-ray element tests use: the ray clipped to the root box grown by
    // twice the thickness, from the entry point (the origin at the earliest) along the root
    // box's diagonal length, with the thickness as radius. False when the ray misses that box.
    bool thickRaySegment(const ray3<float>& ray, float thickness, capsule3<float>& out) const
    {
        float entry = 0.0f;
        if (!tree.root ||
            !rayNodeTest(ray.origin, ray.direction, 2.0f * thickness).hits(tree.root->box, entry))
            return false;
        const point s = ray.origin + ray.direction * entry;
        const point e = s + ray.direction * rootOf((tree.root->box.max - tree.root->box.min).squaredLength());
        point u = e - s;
        const float halfLength = float(0.5 * std::sqrt(double(u.squaredLength())));
        u.normalize();
        out = capsule3<float>(segment3<float>((s + e) * 0.5f, u, halfLength), thickness);
        return true;
    }

private:
    static bool append(indexList* out, unsigned e)
    {
        if (out)
            out->push_back(e);
        return true;
    }

    // Leaves passing the test: their ids appended to out (when given); returns their number.
    template <class Test> unsigned leafPass(const Test& test, bool mark, indexList* out) const
    {
        unsigned n = 0;
        tree.visitLeaves(test, mark,
                         [&](const node* l)
                         {
                             append(out, l->leafId);
                             ++n;
                         });
        return n;
    }
    // Elements of the passing leaves that accept takes; returns their number.
    template <class Test, class Accept>
    unsigned elementPass(const Test& test, bool mark, Accept&& accept) const
    {
        unsigned n = 0;
        tree.visitLeaves(test, mark,
                         [&](const node* l)
                         {
                             for (std::int32_t k = l->first; k <= l->last; ++k)
                                 if (accept(tree.indices[k]))
                                     ++n;
                         });
        return n;
    }

    unsigned sphereElements(float x, float y, float z, float radius, indexList* out) const
    {
        const sphere3<float> s(point(x, y, z), radius);
        const SphereF inside;
        return elementPass(sphereNodeTest{s.center, radius}, true,
                           [&](unsigned e) { return inside(elements(), e, s) && append(out, e); });
    }
    unsigned rayElements(const ray3<float>& ray, pointList* hits, indexList* out) const
    {
        const RayF meets;
        point hit;
        return elementPass(rayNodeTest(ray.origin, ray.direction, 0.0f), true,
                           [&](unsigned e)
                           {
                               if (!meets(elements(), e, ray, hit))
                                   return false;
                               if (hits)
                                   hits->push_back(hit);
                               return append(out, e);
                           });
    }
    unsigned thickRayElements(const ray3<float>& ray, float thickness, pointList* hits, indexList* out) const
    {
        capsule3<float> c;
        const bool clipped = thickRaySegment(ray, thickness, c);
        const CapsuleF within;
        point hit;
        return elementPass(rayNodeTest(ray.origin, ray.direction, thickness), true,
                           [&](unsigned e)
                           {
                               if (!clipped || !within(elements(), e, c, hit))
                                   return false;
                               if (hits)
                                   hits->push_back(hit);
                               return append(out, e);
                           });
    }
    unsigned rectElements(const screenRect& r, const screenProjection& proj, indexList* out) const
    {
        const RectF inside;
        return elementPass(rectNodeTest{proj, r}, true,
                           [&](unsigned e) { return inside(elements(), e, proj, r) && append(out, e); });
    }
    unsigned circleElements(const screenCircle& c, const screenProjection& proj, indexList* out) const
    {
        const CircleF inside;
        return elementPass(circleNodeTest{proj, c}, true,
                           [&](unsigned e) { return inside(elements(), e, proj, c) && append(out, e); });
    }
    unsigned boxElements(const axisAlignedBox3<float>& box, indexList* out) const
    {
        const BoxF inside;
        return elementPass(boxNodeTest{box}, true,
                           [&](unsigned e) { return inside(elements(), e, box) && append(out, e); });
    }
};

// The element tests of a tree over vertices and of a tree over faces.
template <class T, class VertWrap, class FaceWrap>
using aabbtreeVertElemWrap =
    aabbtreeElemWrap<T, VertWrap, FaceWrap, VertWrap, vertRayIntersectionFunctor<VertWrap>,
                     vertCapsuleIntersectionFunctor<VertWrap>, vertBoxIntersectionFunctor<VertWrap>,
                     vertSphereIntersectionFunctor<VertWrap>, vertPlaneIntersectionFunctor<VertWrap>,
                     vertRectIntersectionFunctor<VertWrap>, vertCircleIntersectionFunctor<VertWrap>,
                     vertMinDistanceFunctor<VertWrap>>;
template <class T, class VertWrap, class FaceWrap>
using aabbtreeFaceElemWrap =
    aabbtreeElemWrap<T, VertWrap, FaceWrap, FaceWrap, faceRayIntersectionFunctor<FaceWrap>,
                     faceCapsuleIntersectionFunctor<FaceWrap>, faceBoxIntersectionFunctor<FaceWrap>,
                     faceSphereIntersectionFunctor<FaceWrap>, facePlaneIntersectionFunctor<FaceWrap>,
                     faceRectIntersectionFunctor<FaceWrap>, faceCircleIntersectionFunctor<FaceWrap>,
                     faceMinDistanceFunctor<FaceWrap>>;

} // namespace SPATIAL
} // namespace MATH
} // namespace RIR
