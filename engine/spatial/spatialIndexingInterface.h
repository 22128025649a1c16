// The query interface behind which every spatial index over the vertices or faces of a mesh is
// offered: closest point, ray and thick-ray hits, screen rectangles and circles, spheres, planes
// and boxes.
#pragma once

#include "engine/geometry/axisAlignedBox3.h"
#include "engine/geometry/plane3.h"
#include "engine/geometry/ray3.h"
#include "engine/geometry/sphere3.h"
#include "engine/math/matrix4.h"
#include "engine/math/point3.h"
#include "engine/math/point4.h"

#include <vector>

namespace RIR
{
namespace MATH
{
namespace SPATIAL
{

// Elements are the mesh's vertex or face indices; leaves are leaf ids, valid until the index is
// rebuilt. "Leaves" operations deliver leaf ids, "Elements" operations element indices, "Num"
// operations only count. List forms clear their list first (the hit-point lists of the ray forms
// excepted: points are appended) and return the number of entries; leaf accessors append.
//
// Screen forms take, after their own numbers, the projection, view and model matrices and the
// viewport (x, y, width, height); screen units are pixels with y measured from the bottom.
//
// An index that was never built, or was built over no element, finds nothing. Queries take no
// locks and may run concurrently with each other, never with a build or refit of the same index.
template <class T> class spatialIndexingInterface
{
public:
    using point = point3<T>;
    using indexList = std::vector<unsigned int>;
    using pointList = std::vector<point3<T>>;

    spatialIndexingInterface() = default;
    virtual ~spatialIndexingInterface();

    // The nearest element closer than maxDistance among the candidate leaves (those holding the
    // point, else those within maxDistance); outputs untouched when none.
    virtual bool getClosestPoint(const point& p, const T& maxDistance, T& distance, point& closest,
                                 unsigned int& element) = 0;
    // Declared for completeness; answers 0 and leaves the outputs untouched.
    virtual unsigned int getNClosestPoints(const point& p, const T& maxDistance, const T& count,
                                           std::vector<T>& distances, pointList& points, indexList& elements);

    // Thin rays follow the ray's whole line; thick rays accept elements within the thickness.
    // The T& of the leaf forms is left untouched.
    virtual unsigned int getLeavesIntersectedFromRay(const ray3<T>& ray, T& unused, indexList& leaves) = 0;
    virtual unsigned int getElementsIntersectedFromRay(const ray3<T>& ray, pointList& hits,
                                                       indexList& elements) = 0;
    // Of the elements getElementsIntersectedFromRay lists, the one whose hit point is nearest to
    // the ray's origin (by squared distance; the first listed among equally near ones), with its
    // point. False, outputs untouched, when there is none. This form runs that list; an index may
    // answer the same without listing every element on the line.
    virtual bool getNearestElementIntersectedFromRay(const ray3<T>& ray, point& hit, unsigned int& element);
    virtual unsigned int getLeavesIntersectedFromRayWithTickness(const ray3<T>& ray, const T& thickness,
                                                                 T& unused, indexList& leaves) = 0;
    virtual unsigned int getElementsIntersectedFromRayWithTickness(const ray3<T>& ray, const T& thickness,
                                                                   pointList& hits, indexList& elements) = 0;

    // Screen regions: a 2-D box by its corners, a rectangle by corner and (signed) size, a circle.
    virtual unsigned int getLeavesInBox2D(const T& x1, const T& y1, const T& x2, const T& y2,
                                          const matrix4<T>& projection, const matrix4<T>& view,
                                          const matrix4<T>& model, const point4<T>& viewport,
                                          indexList& leaves) = 0;
    virtual unsigned int getLeavesInRect(const T& x, const T& y, const T& width, const T& height,
                                         const matrix4<T>& projection, const matrix4<T>& view,
                                         const matrix4<T>& model, const point4<T>& viewport,
                                         indexList& leaves) = 0;
    virtual unsigned int getElementsInBox2D(const T& x1, const T& y1, const T& x2, const T& y2,
                                            const matrix4<T>& projection, const matrix4<T>& view,
                                            const matrix4<T>& model, const point4<T>& viewport,
                                            indexList& elements) = 0;
    virtual unsigned int getElementsInRect(const T& x, const T& y, const T& width, const T& height,
                                           const matrix4<T>& projection, const matrix4<T>& view,
                                           const matrix4<T>& model, const point4<T>& viewport,
                                           indexList& elements) = 0;
    virtual unsigned int getLeavesInCircle(const T& cx, const T& cy, const T& radius,
                                           const matrix4<T>& projection, const matrix4<T>& view,
                                           const matrix4<T>& model, const point4<T>& viewport,
                                           indexList& leaves) = 0;
    virtual unsigned int getElementsInCircle(const T& cx, const T& cy, const T& radius,
                                             const matrix4<T>& projection, const matrix4<T>& view,
                                             const matrix4<T>& model, const point4<T>& viewport,
                                             indexList& elements) = 0;

    // Both sphere forms answer alike; the sphere3 form passes its centre and radius on.
    virtual unsigned int getLeavesInSphere(const T& x, const T& y, const T& z, const T& radius,
                                           indexList& leaves) = 0;
    virtual unsigned int getLeavesInSphere(const sphere3<T>& sphere, indexList& leaves) = 0;
    virtual unsigned int getElementsInSphere(const T& x, const T& y, const T& z, const T& radius,
                                             indexList& elements) = 0;
    virtual unsigned int getElementsInSphere(const sphere3<T>& sphere, indexList& elements) = 0;

    virtual unsigned int getLeavesIntersectedFromPlane(const plane3<T>& plane, indexList& leaves) = 0;
    virtual unsigned int getElementsIntersectedFromPlane(const plane3<T>& plane, indexList& elements) = 0;
    virtual unsigned int getLeavesInBox(const axisAlignedBox3<T>& box, indexList& leaves) = 0;
    virtual unsigned int getElementsInBox(const axisAlignedBox3<T>& box, indexList& elements) = 0;

    // Counts of the forms above.
    virtual unsigned int getNumLeavesIntersectedFromRay(const ray3<T>& ray) = 0;
    virtual unsigned int getNumLeavesIntersectedFromRayWithTickness(const ray3<T>& ray,
                                                                    const T& thickness) = 0;
    virtual unsigned int getNumLeavesInBox2D(const T& x1, const T& y1, const T& x2, const T& y2,
                                             const matrix4<T>& projection, const matrix4<T>& view,
                                             const matrix4<T>& model, const point4<T>& viewport) = 0;
    virtual unsigned int getNumLeavesInRect(const T& x, const T& y, const T& width, const T& height,
                                            const matrix4<T>& projection, const matrix4<T>& view,
                                            const matrix4<T>& model, const point4<T>& viewport) = 0;
    virtual unsigned int getNumLeavesInCircle(const T& cx, const T& cy, const T& radius,
                                              const matrix4<T>& projection, const matrix4<T>& view,
                                              const matrix4<T>& model, const point4<T>& viewport) = 0;
    virtual unsigned int getNumLeavesInSphere(const T& x, const T& y, const T& z, const T& radius) = 0;
    virtual unsigned int getNumLeavesInSphere(const sphere3<T>& sphere) = 0;
    virtual unsigned int getNumLeavesInBox(const axisAlignedBox3<T>& box) = 0;
    virtual unsigned int getNumElementsIntersectedFromRay(const ray3<T>& ray) = 0;
    virtual unsigned int getNumElementsIntersectedFromRayWithTickness(const ray3<T>& ray,
                                                                      const T& thickness) = 0;
    virtual unsigned int getNumElementsInBox2D(const T& x1, const T& y1, const T& x2, const T& y2,
                                               const matrix4<T>& projection, const matrix4<T>& view,
                                               const matrix4<T>& model, const point4<T>& viewport) = 0;
    virtual unsigned int getNumElementsInRect(const T& x, const T& y, const T& width, const T& height,
                                              const matrix4<T>& projection, const matrix4<T>& view,
                                              const matrix4<T>& model, const point4<T>& viewport) = 0;
    // Counts the elements inside the circle whose centre is moved by the viewport's x and y.
    virtual unsigned int getNumElementsInCircle(const T& cx, const T& cy, const T& radius,
                                                const matrix4<T>& projection, const matrix4<T>& view,
                                                const matrix4<T>& model, const point4<T>& viewport) = 0;
    virtual unsigned int getNumElementsInSphere(const T& x, const T& y, const T& z, const T& radius) = 0;
    virtual unsigned int getNumElementsInSphere(const sphere3<T>& sphere) = 0;
    virtual unsigned int getNumElementsInBox(const axisAlignedBox3<T>& box) = 0;

    // Leaf access. getLeaves appends every leaf id in pre-order (node, left, right).
    virtual unsigned int getLeaves(indexList& leaves) = 0;
    // Declared for completeness; both answer 0.
    virtual unsigned int getNumLeaves();
    virtual unsigned int getNumElements();
    // The elements of a leaf: their number, the one at a position, all of them appended, and
    // the leaf's box (1 when written). Unknown leaf ids give 0 (and the invalid index
    // 0xFFFFFFFF from getLeafElement) and leave the outputs untouched.
    virtual unsigned int getNumLeafElements(const unsigned int& leaf) = 0;
    virtual unsigned int getLeafElement(const unsigned int& leaf, const unsigned int& position) = 0;
    virtual unsigned int getLeafElements(const unsigned int& leaf, indexList& elements) = 0;
    virtual unsigned int getLeafBBox(const unsigned int& leaf, axisAlignedBox3<T>& box) = 0;
};

extern template class spatialIndexingInterface<float>;
extern template class spatialIndexingInterface<double>;

} // namespace SPATIAL
} // namespace MATH
} // namespace RIR
