// Concrete mesh interfaces over an editable mesh, for testing what the interface does itself.
//
// triangleMeshInterface keeps every default of the interface, as a triangle mesh without edge
// records, deletion or vertex selection does; polygonMeshInterface also answers corner counts,
// deletion and vertex selection from the editable mesh, as a polygon mesh does. Operations the
// interface tests never reach do nothing and report failure.
#pragma once

#include "engine/geometry/plane3.h"
#include "engine/geometry/ray3.h"
#include "engine/geometry/sphere3.h"
#include "engine/mesh/editMesh.h"
#include "engine/mesh/meshInterface.h"
#include "engine/spatial/spatialIndexingInterface.h"

#include <vector>

namespace roveze_test
{

class triangleMeshInterface : public RIR::MESH::meshInterface
{
public:
    using P3 = RIR::MATH::point3<float>;

    triangleMeshInterface() = default;
    explicit triangleMeshInterface(RIR::RENDERING::renderer* r) : RIR::MESH::meshInterface(r) {}

    RIR::MESH::editMesh mesh;
    // Presence marks of the vertex normals and colours.
    bool normalsSet = false;
    bool colorsSet = false;
    // Every leaf size computeFABBTree was called with, and every colour setVertexColor got.
    std::vector<unsigned> faceTreeBuilds;
    std::vector<RIR::CORE::color> colorsPainted;

    unsigned fn() const override { return mesh.fn(); }
    unsigned vn() const override { return mesh.vn(); }
    bool hasVN() const override { return normalsSet && vn(); }
    bool hasFN() const override { return normalsSet && fn(); }
    bool hasVC() const override { return colorsSet && vn(); }
    bool hasFF() const override { return false; }
    unsigned f2fNum(unsigned) const override { return 0; }
    unsigned f2f(unsigned, unsigned) const override { return 0; }
    unsigned& fV0(unsigned f) override { return mesh.F2V(f, 0); }
    const unsigned& fV0(unsigned f) const override { return mesh.F2V(f, 0); }
    unsigned& fV1(unsigned f) override { return mesh.F2V(f, 1); }
    const unsigned& fV1(unsigned f) const override { return mesh.F2V(f, 1); }
    unsigned& fV2(unsigned f) override { return mesh.F2V(f, 2); }
    const unsigned& fV2(unsigned f) const override { return mesh.F2V(f, 2); }
    unsigned& fV(unsigned f, unsigned k) override { return mesh.F2V(f, k); }
    const unsigned& fV(unsigned f, unsigned k) const override { return mesh.F2V(f, k); }
    bool hasFaceFlags() const override { return mesh.faceFlagArray().size() == mesh.fn() && mesh.fn(); }
    bool hasVertexSpatial() const override { return mesh.getVertexTree() && !mesh.isVertexTreeStale(); }
    bool hasFaceSpatial() const override { return mesh.getFaceTree() && !mesh.isFaceTreeStale(); }
    void computeVABBTree(unsigned leafSize) override { mesh.computeVABBTree(leafSize); }
    void computeFABBTree(unsigned leafSize) override
    {
        faceTreeBuilds.push_back(leafSize);
        mesh.computeFABBTree(leafSize);
    }
    void clearSpatialIndexing() override { mesh.clearSpatialIndexing(); }
    RIR::MATH::SPATIAL::spatialIndexingInterface<float>* getFaceSpatial() override
    {
        return mesh.getFaceSpatial();
    }
    RIR::MATH::SPATIAL::spatialIndexingInterface<float>* getVertexSpatial() override
    {
        return mesh.getVertexSpatial();
    }
    void computeFaceFaceTopology() override {}
    void clearFaceFaceTopology() override {}
    bool clear() override
    {
        mesh.clear();
        normalsSet = colorsSet = false;
        clearAxisAlignedBoundingBoxRef();
        clearAxisAlignedBoundingBoxVert();
        return true;
    }
    void vertexReserve(unsigned n) override { mesh.allocateVertexArray(n); }
    void vertexColorReserve(unsigned n) override { mesh.allocateVertexArray(n); }
    void facesReserve(unsigned n) override
    {
        mesh.allocateFaceArray(n);
        mesh.allocateFVArray(3 * n);
    }
    void addTriFace(unsigned a, unsigned b, unsigned c) override { mesh.addTriFace(a, b, c, true); }
    void addQuadFace(unsigned a, unsigned b, unsigned c, unsigned d) override
    {
        mesh.addQuadFace(a, b, c, d, true);
    }
    unsigned addVertex(const P3& p) override
    {
        mesh.addVertex(p);
        return mesh.vn() - 1;
    }
    unsigned addVertex(float x, float y, float z) override { return addVertex(P3(x, y, z)); }
    P3& vPos(unsigned f, unsigned k) override { return mesh.vPos(mesh.F2V(f, k)); }
    const P3& vPos(unsigned f, unsigned k) const override { return mesh.vPos(mesh.F2V(f, k)); }
    P3& vPos(unsigned v) override { return mesh.vPos(v); }
    const P3& vPos(unsigned v) const override { return mesh.vPos(v); }
    P3& vNor(unsigned f, unsigned k) override { return mesh.vNor(mesh.F2V(f, k)); }
    const P3& vNor(unsigned f, unsigned k) const override { return mesh.vNor(mesh.F2V(f, k)); }
    P3& vNor(unsigned v) override { return mesh.vNor(v); }
    const P3& vNor(unsigned v) const override { return mesh.vNor(v); }
    RIR::CORE::color& vCol(unsigned f, unsigned k) override { return mesh.vCol(mesh.F2V(f, k)); }
    const RIR::CORE::color& vCol(unsigned f, unsigned k) const override { return mesh.vCol(mesh.F2V(f, k)); }
    RIR::CORE::color& vCol(unsigned v) override { return mesh.vCol(v); }
    const RIR::CORE::color& vCol(unsigned v) const override { return mesh.vCol(v); }
    P3& fNor(unsigned f) override { return mesh.fNor(f); }
    const P3& fNor(unsigned f) const override { return mesh.fNor(f); }
    void laplacianSmoothing(unsigned) override {}
    void hCLaplacianSmoothing(unsigned) override {}
    void clearVertexNormal() override { normalsSet = false; }
    void clearFaceNormal() override { normalsSet = false; }
    void computeVertexFaceNormalizedNormals(bool force) override
    {
        if (force || !normalsSet)
        {
            mesh.computeNormalizedFaceNormals();
            mesh.computeNormalizedVertexNormals();
        }
        normalsSet = true;
    }
    void computeVertexFaceNormals(bool force) override { computeVertexFaceNormalizedNormals(force); }
    void setVertexColor(const RIR::CORE::color& c) override
    {
        colorsPainted.push_back(c);
        mesh.setColor(c);
        colorsSet = true;
    }
    using RIR::MESH::meshInterface::setVertexColor;
    unsigned removeUnReferenceVertex() override { return mesh.removeUnreferencedVertices(false); }
    unsigned removeIsolatePieces(unsigned) override { return 0; }
    unsigned removeDegenerateFace() override { return 0; }
    unsigned removeZeroAreaFace() override { return 0; }
    unsigned removeFaceOutOfRangeArea(float, float) override { return 0; }
    const RIR::MATH::axisAlignedBox3<float>& computedBoundingBoxRef(bool) override { return boxRef.cV(); }
    const RIR::MATH::axisAlignedBox3<float>& computedBoundingBoxVert(bool) override { return boxVert.cV(); }
    bool decimate(unsigned, RIR::SYSTEM::callBack*) override { return false; }
    void reverseFaceOrder(bool) override { mesh.reverseFaceOrder(); }
    bool readPlyFromFile(const std::string&, RIR::SYSTEM::callBack*) override { return false; }
    bool writePlyToFile(const std::string&, bool, bool, RIR::SYSTEM::callBack*) const override
    {
        return false;
    }
    bool readStlFromFile(const std::string&, bool, RIR::SYSTEM::callBack*) override { return false; }
    bool writeStlToFile(const std::string&, bool, RIR::SYSTEM::callBack*) const override { return false; }
    unsigned removeDuplicateVertices() override { return mesh.removeDuplicateVertices(); }
    using RIR::MESH::meshInterface::makeQuad;
    void makeQuad(const P3& p0, const P3& p1, const P3& p2, const P3& p3) override
    {
        mesh.makeQuad(p0, p1, p2, p3);
    }
    void makeCube() override { mesh.makeCube(); }
    void makeSphere(unsigned slices, unsigned stacks) override { mesh.makeSphere(slices, stacks); }
    void makeCone(unsigned segments, float x, float y, float z) override { mesh.makeCone(segments, x, y, z); }
    void makeCylinder(unsigned heightSegments, unsigned segments, float, float, float) override
    {
        mesh.makeCylinder(segments, heightSegments);
    }
    bool isFaceSelected(unsigned f) const override { return mesh.isFaceSelected(f) != 0; }
    void selectFace(unsigned f) override { mesh.selectFace(f); }
    void selectAllFaces() override { mesh.selectAllFaces(); }
    void deselectAllFaces() override { mesh.deselectAllFaces(); }
    void invertSelectedFaces() override { mesh.invertFaceSelection(); }
    unsigned eraseSelectedFaces() override { return 0; }
    unsigned selectFacesWithRect(float, float, float, float, bool) override { return 0; }
    unsigned selectFacesWithSphere(const RIR::MATH::sphere3<float>&, bool) override { return 0; }
    bool getRayIntersect(int, int, P3&) override { return false; }
    bool getRayIntersect(const RIR::MATH::ray3<float>& ray, P3& hit, unsigned& face) override
    {
        return mesh.intersectOpt(ray, hit, face);
    }
    bool getRayIntersect(const RIR::MATH::ray3<float>& ray, P3& hit) override
    {
        unsigned face;
        return getRayIntersect(ray, hit, face);
    }
    bool getPlaneIntersect(const RIR::MATH::plane3<float>&, std::vector<std::pair<P3, P3>>& segments) override
    {
        return !segments.empty();
    }
    bool isABackFace(unsigned, const RIR::RENDERING::RENDERSTATE::viewportstate&,
                     const RIR::RENDERING::cameraState&, const RIR::RENDERING::transformState&) override
    {
        return false;
    }
    void draw(RIR::RENDERING::renderingContext*) override {}
    bool discard() override { return false; }
    unsigned removeDuplicateFaces() override { return 0; }
    unsigned removeNotManifoldFlagFaces() override { return 0; }
    unsigned removeNotManifoldVertices() override { return 0; }
    void resizeFaceFlags(unsigned n) override { mesh.resizeFaceFlags(n); }
    void computeFaceFlags() override { mesh.checkMeshState(); }
    void updateRenderMatrix(RIR::RENDERING::renderingContext*) override {}
    bool isVisible() const override { return true; }
};

class polygonMeshInterface : public triangleMeshInterface
{
public:
    unsigned f2vNum(unsigned f) const override { return mesh.F2VNUM(f); }
    bool isFaceDeleted(unsigned f) const override { return mesh.isFaceDeleted(f); }
    bool isVertexDeleted(unsigned v) const override { return mesh.isVertDeleted(v); }
    bool isVertexSelected(unsigned v) const override { return mesh.isVertSelected(v) != 0; }
    void selectVert(unsigned v) override { mesh.selectVert(v); }
    void deselectVert(unsigned v) override { mesh.deselectVert(v); }
    unsigned getSelFn() const override { return mesh.getSelFn(); }
    unsigned getSelVn() const override { return mesh.getSelVn(); }
};

} // namespace roveze_test
