#include "app/bases/virtualBaseComputation.h"

#include "engine/editing/modifiers/meshEditingUtils.h"
#include "engine/editing/modifiers/planarGeometry.h"

namespace RIR
{
namespace ORTHOENGINE
{

namespace
{
using P3 = MATH::point3<float>;
using M4 = MATH::matrix4<float>;
using MESH::EDITING::editMeshNode;
using MESH::EDITING::MANIPULATOR::arrowManipulator;
} // namespace

M4 virtualBaseComputation::defaultBaseFrame()
{
    return M4().setRotateDeg(-90.0f, 1.0f, 0.0f, 0.0f) * M4().setRotateDeg(-180.0f, 0.0f, 1.0f, 0.0f);
}

virtualBaseComputation::virtualBaseComputation() : manipulator(false)
{
    manipulatorName = "virtualBaseComputation";
    upperDescriptor.planeOffset = 0;
    lowerDescriptor.planeOffset = 0;
    upperShapeModifier = std::make_unique<virtualBaseShapeModifier>(false);
    lowerShapeModifier = std::make_unique<virtualBaseShapeModifier>(false);
    upperBorderModifier = std::make_unique<virtualBaseBorderModifier>(true);
    lowerBorderModifier = std::make_unique<virtualBaseBorderModifier>(true);
    upperHeightArrow = std::make_unique<arrowManipulator>(P3(0, 0, 0), P3(1, 0, 0));
    lowerHeightArrow = std::make_unique<arrowManipulator>(P3(0, 0, 0), P3(1, 0, 0));
    upperBorderModifier->borderDirection = P3(0, -1, 0);
    lowerBorderModifier->borderDirection = P3(0, 1, 0);
    baseFrame = defaultBaseFrame();
    overallHeight = 70.0f;
    upperHeightArrow->enabled = true;
    lowerHeightArrow->enabled = true;
    // Every widget's gate starts closed; the object opens those it drives.
    for (manipulator* m : {static_cast<manipulator*>(upperShapeModifier.get()),
                           static_cast<manipulator*>(lowerShapeModifier.get()),
                           static_cast<manipulator*>(upperBorderModifier.get()),
                           static_cast<manipulator*>(lowerBorderModifier.get())})
        m->enabled = true;
    addManipulatorWidget(upperShapeModifier.get());
    addManipulatorWidget(lowerShapeModifier.get());
    addManipulatorWidget(upperHeightArrow.get());
    addManipulatorWidget(lowerHeightArrow.get());
    addManipulatorWidget(upperBorderModifier.get());
    addManipulatorWidget(lowerBorderModifier.get());
    baseLimits = ::baseLimits();
    enabled = true;
}

virtualBaseComputation::~virtualBaseComputation()
{
    removeFieldBindings();
    // The modifiers still point into the outlines and descriptors: they go first.
    upperShapeModifier.reset();
    lowerShapeModifier.reset();
    upperBorderModifier.reset();
    lowerBorderModifier.reset();
    upperHeightArrow.reset();
    lowerHeightArrow.reset();
}

void virtualBaseComputation::setArch(editMeshNode* arch, const std::vector<unsigned int>& outline, editMeshNode*& kept,
                                     std::vector<P3>& points, MATH::axisAlignedBox3<float>& box, std::vector<P3>& hull)
{
    if (!arch)
        return;
    kept = arch;
    points.clear();
    box.setNull();
    const M4 toBase = baseFrame.getTranspose();
    for (unsigned int v : outline)
    {
        if (v >= arch->vn())
            continue;
        const P3& p = arch->vPos(v);
        box.add(p);
        points.push_back(p * toBase);
    }
    std::vector<unsigned> order;
    orderedJarvisConvexHull2D(points, order);
    hull.clear();
    for (unsigned i : order)
        hull.push_back(points[i]);
}

void virtualBaseComputation::setUpperArch(editMeshNode* arch, const std::vector<unsigned int>& outline)
{
    setArch(arch, outline, upperArch, upperArchPoints, upperArchBox, upperHull);
}

void virtualBaseComputation::setLowerArch(editMeshNode* arch, const std::vector<unsigned int>& outline)
{
    setArch(arch, outline, lowerArch, lowerArchPoints, lowerArchBox, lowerHull);
}

void virtualBaseComputation::setArches(editMeshNode* upper, const std::vector<unsigned int>& upperOutline,
                                       editMeshNode* lower, const std::vector<unsigned int>& lowerOutline)
{
    setUpperArch(upper, upperOutline);
    setLowerArch(lower, lowerOutline);
}

void virtualBaseComputation::ensureEdges(editMeshNode& node)
{
    MESH::editMesh& mesh = node.getEditMesh();
    if (mesh.en() != 0)
        return;
    mesh.computeEdges(false);
    mesh.computeVE(true);
}

void virtualBaseComputation::setArchFromBorder(editMeshNode* arch, bool upper)
{
    if (!arch)
        return;
    ensureEdges(*arch);
    std::vector<unsigned> edges, loop;
    MESH::EDITING::UTILS::getBoundaryEdges(*arch, edges);
    MESH::EDITING::UTILS::getVertLoopBoundary(*arch, edges, loop);
    if (upper)
        setUpperArch(arch, loop);
    else
        setLowerArch(arch, loop);
}

void virtualBaseComputation::setUpperArchFromBorder(editMeshNode* arch)
{
    setArchFromBorder(arch, true);
}

void virtualBaseComputation::setLowerArchFromBorder(editMeshNode* arch)
{
    setArchFromBorder(arch, false);
}

void virtualBaseComputation::setOutlinePoints(const std::vector<P3>& points, const std::vector<unsigned int>& indices,
                                              MESH::EDITING::MODIFIER::polylineDescriptor& outline)
{
    if (points.size() != indices.size())
        return;
    outline.controlPoints.clear();
    outline.controlPoints.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        outline.controlPoints[i].position = points[i];
        outline.controlPoints[i].face = indices[i];
    }
}

} // namespace ORTHOENGINE
} // namespace RIR
