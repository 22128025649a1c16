// The abstract mesh that algorithms, manipulators and tools work on, whatever mesh kind is behind
// it: the editable mesh node and the scan triangle mesh implement it.
#pragma once

#include "engine/core/color.h"
#include "engine/geometry/axisAlignedBox3.h"
#include "engine/math/matrix4.h"
#include "engine/math/point3.h"
#include "engine/mesh/meshForward.h"
#include "engine/renderer/cameraState.h"
#include "engine/renderer/geometryStates.h"
#include "engine/renderer/lightingStates.h"
#include "engine/renderer/pixelStates.h"
#include "engine/renderer/transformState.h"
#include "engine/renderer/viewportStates.h"
#include "engine/system/field.h"
#include "engine/system/flags.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace RIR
{
namespace MESH
{

// The export base of the interface; it carries nothing.
class meshInterfaceDLL
{
protected:
    meshInterfaceDLL() = default;
    meshInterfaceDLL(const meshInterfaceDLL&) = default;
    meshInterfaceDLL& operator=(const meshInterfaceDLL&) = default;
    ~meshInterfaceDLL() = default;
};

// Vertices and faces are numbered from 0; counts include deleted elements for mesh kinds that
// delete by flag. Accessors do not check their indices.
//
// Most operations are pure virtual. The defaults below are those a mesh kind without edge
// records, deletion or vertex selection (the scan mesh) keeps; the members marked "own" work
// through the element accessors only, so every mesh kind inherits them.
//
// Not safe for concurrent use; different meshes share nothing.
class meshInterface : public meshInterfaceDLL
{
public:
    // The values held by the shading field.
    enum MESH_SHADING : std::int32_t
    {
        FLAT_SHADING = 0,
        SMOOTH_SHADING = 1
    };
    // The bits of the render-flags field.
    enum RENDER_FLAGS : int
    {
        RENDER_FACES = 0x1,
        RENDER_EDGES = 0x2,
        RENDER_POINTS = 0x4,
        RENDER_VERTEX_COLORS = 0x8,
        RENDER_DEPTH_SORTED = 0x10 // translucent faces drawn back to front
    };
    // What vE and eV hand out on a mesh kind without edge records.
    static constexpr unsigned NO_EDGE_RECORD = 0xFFFFFFFFu;

    // ---------------------------------------------------------------- lifetime
    // Both set the display members to their defaults; the first has no renderer.
    meshInterface();
    explicit meshInterface(RENDERING::renderer* r);
    // Every member is copied (the renderer is shared, not owned); fields come across unlinked.
    meshInterface(const meshInterface& other) = default;
    meshInterface& operator=(const meshInterface& other) = default;
    virtual ~meshInterface();

    // ---------------------------------------------------------------- virtual operations
    // Defaults: getvPos and setvPos do nothing.
    virtual void getvPos(unsigned v, float& x, float& y, float& z) const;
    virtual void setvPos(unsigned v, float x, float y, float z);
    // Edge records: the k-th edge of vertex v, the i-th vertex of edge e, the k-th face of e.
    // Defaults: no edge records; the counts are 0, vE and eV give a per-mesh scratch value reset
    // to NO_EDGE_RECORD on every call, and their const forms a shared NO_EDGE_RECORD constant.
    virtual unsigned& vE(unsigned v, unsigned k);
    virtual const unsigned& vE(unsigned v, unsigned k) const;
    virtual unsigned vENum(unsigned v) const;
    virtual unsigned& eV(unsigned e, unsigned i);
    virtual const unsigned& eV(unsigned e, unsigned i) const;
    virtual unsigned eF(unsigned e, unsigned k) const;
    virtual unsigned eFNum(unsigned e) const;
    virtual unsigned fn() const = 0;
    virtual unsigned vn() const = 0;
    // Vertex normals, face normals, vertex colours present.
    virtual bool hasVN() const = 0;
    virtual bool hasFN() const = 0;
    virtual bool hasVC() const = 0;
    // Default: the box field is not empty.
    virtual bool hasBBRef() const;
    virtual bool hasBBVert() const;
    // Face-face adjacency: built, neighbour count of f, k-th neighbour of f.
    virtual bool hasFF() const = 0;
    virtual unsigned f2fNum(unsigned f) const = 0;
    virtual unsigned f2f(unsigned f, unsigned k) const = 0;
    // Corner vertex ids: corners 0, 1 and 2, and corner k of face f.
    virtual unsigned& fV0(unsigned f) = 0;
    virtual const unsigned& fV0(unsigned f) const = 0;
    virtual unsigned& fV1(unsigned f) = 0;
    virtual const unsigned& fV1(unsigned f) const = 0;
    virtual unsigned& fV2(unsigned f) = 0;
    virtual const unsigned& fV2(unsigned f) const = 0;
    virtual unsigned& fV(unsigned f, unsigned k) = 0;
    virtual const unsigned& fV(unsigned f, unsigned k) const = 0;
    // Corner count of f. Default: 3 (triangles only).
    virtual unsigned f2vNum(unsigned f) const;
    virtual bool hasFaceFlags() const = 0;
    // Defaults: true.
    virtual bool hasVertFlags() const;
    virtual bool hasEdgeFlags() const;
    // Spatial trees: present and valid, build with a leaf size, drop both, the trees behind the
    // query interface (null when none).
    virtual bool hasVertexSpatial() const = 0;
    virtual bool hasFaceSpatial() const = 0;
    virtual void computeVABBTree(unsigned leafSize) = 0;
    virtual void computeFABBTree(unsigned leafSize) = 0;
    virtual void clearSpatialIndexing() = 0;
    virtual MATH::SPATIAL::spatialIndexingInterface<float>* getFaceSpatial() = 0;
    virtual MATH::SPATIAL::spatialIndexingInterface<float>* getVertexSpatial() = 0;
    virtual void computeFaceFaceTopology() = 0;
    virtual void clearFaceFaceTopology() = 0;
    // Empties the mesh.
    virtual bool clear() = 0;
    // Empties the mesh before about vertexCount vertices and faceCount faces are written into it; the
    // lists they fill again may keep their storage. Default: clear.
    virtual bool clearForRewrite(unsigned vertexCount, unsigned faceCount);
    virtual void vertexReserve(unsigned n) = 0;
    // Sizes the vertex normals to n. Default: nothing (normals live in the vertex records).
    virtual void vertexNormalResize(unsigned n);
    virtual void vertexColorReserve(unsigned n) = 0;
    virtual void facesReserve(unsigned n) = 0;
    virtual void addTriFace(unsigned a, unsigned b, unsigned c) = 0;
    virtual void addQuadFace(unsigned a, unsigned b, unsigned c, unsigned d) = 0;
    // Append a vertex and return its id.
    virtual unsigned addVertex(const MATH::point3<float>& p) = 0;
    virtual unsigned addVertex(float x, float y, float z) = 0;
    // Defaults: 0.
    virtual unsigned getSelFn() const;
    virtual unsigned getSelVn() const;
    // Per corner k of face f, or per vertex v.
    virtual MATH::point3<float>& vPos(unsigned f, unsigned k) = 0;
    virtual const MATH::point3<float>& vPos(unsigned f, unsigned k) const = 0;
    virtual MATH::point3<float>& vPos(unsigned v) = 0;
    virtual const MATH::point3<float>& vPos(unsigned v) const = 0;
    virtual MATH::point3<float>& vNor(unsigned f, unsigned k) = 0;
    virtual const MATH::point3<float>& vNor(unsigned f, unsigned k) const = 0;
    virtual MATH::point3<float>& vNor(unsigned v) = 0;
    virtual const MATH::point3<float>& vNor(unsigned v) const = 0;
    virtual CORE::color& vCol(unsigned f, unsigned k) = 0;
    virtual const CORE::color& vCol(unsigned f, unsigned k) const = 0;
    virtual CORE::color& vCol(unsigned v) = 0;
    virtual const CORE::color& vCol(unsigned v) const = 0;
    virtual MATH::point3<float>& fNor(unsigned f) = 0;
    virtual const MATH::point3<float>& fNor(unsigned f) const = 0;
    virtual void laplacianSmoothing(unsigned iterations) = 0;
    virtual void hCLaplacianSmoothing(unsigned iterations) = 0;
    // Default: the box field is emptied.
    virtual void clearAxisAlignedBoundingBoxRef();
    virtual void clearAxisAlignedBoundingBoxVert();
    virtual void clearVertexNormal() = 0;
    virtual void clearFaceNormal() = 0;
    // Own (defined with the smoothings, engine/postprocessing/meshSmoothing.cpp). The Taubin
    // smoothing of every vertex, borders along the border; true.
    virtual bool taubinSmoothing(unsigned iterations, float lambda, float mu);
    virtual void computeVertexFaceNormalizedNormals(bool force) = 0;
    virtual void computeVertexFaceNormals(bool force) = 0;
    // Every vertex gets the colour; the default of the byte form builds it and calls the first.
    virtual void setVertexColor(const CORE::color& c) = 0;
    virtual void setVertexColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
    // Clean-up; each returns the number the mesh kind reports.
    virtual unsigned removeUnReferenceVertex() = 0;
    virtual unsigned removeIsolatePieces(unsigned maxFaces) = 0;
    virtual unsigned removeDegenerateFace() = 0;
    virtual unsigned removeZeroAreaFace() = 0;
    virtual unsigned removeFaceOutOfRangeArea(float minArea, float maxArea) = 0;
    // The box of the vertices that faces use, and of all vertices; rebuilt when empty or forced.
    virtual const MATH::axisAlignedBox3<float>& computedBoundingBoxRef(bool force) = 0;
    virtual const MATH::axisAlignedBox3<float>& computedBoundingBoxVert(bool force) = 0;
    virtual bool decimate(unsigned targetFaces, SYSTEM::callBack* progress) = 0;
    virtual void reverseFaceOrder(bool flipNormals) = 0;
    virtual bool readPlyFromFile(const std::string& path, SYSTEM::callBack* progress) = 0;
    virtual bool writePlyToFile(const std::string& path, bool colors, bool binary,
                                SYSTEM::callBack* progress) const = 0;
    // Own. "v x y z" lines, then "f" lines of 1-based vertex numbers for the live faces of three
    // or more corners that name existing vertices; C locale. False when the file is not saved
    // (the old file is kept).
    virtual bool writeObjToFile(const std::string& path) const;
    // Own. One line per vertex: "x y z", followed by " nx ny nz" when the mesh has vertex normals;
    // C locale. False when the file is not saved.
    virtual bool writeBnptsToFile(const std::string& path) const;
    virtual bool readStlFromFile(const std::string& path, bool mergeVertices, SYSTEM::callBack* progress) = 0;
    virtual bool writeStlToFile(const std::string& path, bool binary, SYSTEM::callBack* progress) const = 0;
    virtual unsigned removeDuplicateVertices() = 0;
    // Own. The mesh becomes the square of half size s lying in the plane around its point nearest
    // the origin, built by the four-point makeQuad (corners counter-clockwise seen from the side
    // the normal points to). False, mesh unchanged, for a zero or non-finite normal, constant or s.
    virtual bool makeQuad(const MATH::plane3<float>& plane, float s);
    // Primitives: each replaces the mesh.
    virtual void makeQuad(const MATH::point3<float>& p0, const MATH::point3<float>& p1,
                          const MATH::point3<float>& p2, const MATH::point3<float>& p3) = 0;
    virtual void makeCube() = 0;
    virtual void makeSphere(unsigned slices, unsigned stacks) = 0;
    virtual void makeCone(unsigned segments, float x, float y, float z) = 0;
    virtual void makeCylinder(unsigned heightSegments, unsigned segments, float x, float y, float z) = 0;
    virtual bool isFaceSelected(unsigned f) const = 0;
    // Defaults: false.
    virtual bool isFaceDeleted(unsigned f) const;
    virtual bool isVertexSelected(unsigned v) const;
    virtual bool isVertexDeleted(unsigned v) const;
    virtual void selectFace(unsigned f) = 0;
    // Defaults: nothing.
    virtual void selectVert(unsigned v);
    virtual void deselectVert(unsigned v);
    virtual void selectAllFaces() = 0;
    virtual void deselectAllFaces() = 0;
    // Default: nothing.
    virtual void deselectAllVertices();
    virtual void invertSelectedFaces() = 0;
    // Default: nothing.
    virtual void invertVertexSelection();
    virtual unsigned eraseSelectedFaces() = 0;
    // Own. selectVert on every vertex markBorderVertex reports; returns how many.
    virtual unsigned selectBorderVerdex();
    // Window rectangle by two corners (pixels, y from the bottom).
    virtual unsigned selectFacesWithRect(float x1, float y1, float x2, float y2, bool skipBackFaces) = 0;
    virtual unsigned selectFacesWithSphere(const MATH::sphere3<float>& sphere, bool flag) = 0;
    // Own. This mesh becomes a triangle copy of source: clear, then every vertex position in
    // order (same ids), then the live faces of three or more corners as triangle fans from
    // corner 0 (a triangle stays itself); vertex normals and colours come across when source
    // has them. False, nothing changed, for a null source or the mesh itself.
    virtual bool importFromMeshInterface(const meshInterface* source);
    // Own. The renderer's pick ray through window position (x, y) of the viewport snapshot, with the
    // camera and transform snapshots; false, outputs untouched, while the viewport snapshot is empty.
    virtual bool pickRay(int x, int y, MATH::point3<float>& origin, MATH::point3<float>& direction);
    virtual bool getRayIntersect(int x, int y, MATH::point3<float>& hit) = 0;
    virtual bool getRayIntersect(const MATH::ray3<float>& ray, MATH::point3<float>& hit, unsigned& face) = 0;
    virtual bool getRayIntersect(const MATH::ray3<float>& ray, MATH::point3<float>& hit) = 0;
    // Appends the segments where the plane cuts the mesh; true when the list is not empty.
    virtual bool
    getPlaneIntersect(const MATH::plane3<float>& plane,
                      std::vector<std::pair<MATH::point3<float>, MATH::point3<float>>>& segments) = 0;
    virtual bool isABackFace(unsigned f, const RENDERING::RENDERSTATE::viewportstate& viewport,
                             const RENDERING::cameraState& camera,
                             const RENDERING::transformState& transform) = 0;
    virtual void draw(RENDERING::renderingContext* ctx) = 0;
    // Hands the GPU data to the renderer's discard lists.
    virtual bool discard() = 0;
    // Of faces on the same vertices, keeps the one whose winding agrees with its neighbours (see
    // engine/mesh/duplicateFaces.h); returns how many went.
    virtual unsigned removeDuplicateFaces() = 0;
    virtual unsigned removeNotManifoldFlagFaces() = 0;
    virtual unsigned removeNotManifoldVertices() = 0;
    // Default: nothing.
    virtual void resizeFvData(unsigned n);
    virtual void resizeFaceFlags(unsigned n) = 0;
    // Default: nothing.
    virtual void resizeVertFlags(unsigned n);
    virtual void computeFaceFlags() = 0;
    // Defaults: nothing.
    virtual void computeVertexFlags();
    virtual void computeEdgeFlags();
    // Own. bytes becomes vn() zeros; then the sides (corner k to k+1, the last to the first) of
    // the live faces are walked in face and corner order, each keyed by its two vertex ids: the
    // first time a side is met both its end bytes are set to 1, every later time both grow by 1.
    // So a byte depends on the order in which the faces reach its vertex (a reset drops earlier
    // growth); bytes stop at 255 instead of wrapping round.
    virtual void markBoundaryVertex(std::vector<unsigned char>& bytes) const;
    // Own. border becomes vn() entries, true for both ends of every side that exactly one side of
    // the live faces runs along (either direction).
    virtual void markBorderVertex(std::vector<bool>& border) const;
    // Own. Moves every vertex that is not deleted by distance along its unit normal (vertex
    // normals are computed first when missing), then drops the boxes, normals and trees. False,
    // nothing moved, when the mesh has no vertex normals even then.
    virtual bool inflate(float distance);
    // Own. The mean length of the sides of the live faces (a side shared by two faces counts
    // twice); 0 when there is none.
    virtual float computeAverageLengthEdge() const;
    // Refreshes the viewport, camera and transform snapshots from the context.
    virtual void updateRenderMatrix(RENDERING::renderingContext* ctx) = 0;
    virtual bool isVisible() const = 0;

    // ---------------------------------------------------------------- own, not virtual
    // The corner nearest to p (the first of equally near ones) of the face that holds the
    // surface point nearest to p, found through the face tree (built on demand with leaf size
    // fn() / 16 through computeFABBTree). distance and position are those of the corner.
    // False, outputs untouched, when the mesh has no vertex or face, no face tree can be had,
    // no surface point lies closer than radius, or no corner of that face does.
    bool getClosestVertex(const MATH::point3<float>& p, const float& radius, float& distance,
                          MATH::point3<float>& position, unsigned& vertex);

    // The renderer that draws the mesh; null allowed. Not owned.
    void setRender(RENDERING::renderer* r) { rendererRef = r; }
    RENDERING::renderer* getRender() const { return rendererRef; }

    // The world matrix's value.
    MATH::matrix4<float>& world() { return worldMatrix.V(); }
    const MATH::matrix4<float>& world() const { return worldMatrix.cV(); }

    // The snapshots of the last drawing (the states' defaults before it).
    RENDERING::RENDERSTATE::viewportstate& getViewportState() { return viewportSnapshot; }
    const RENDERING::RENDERSTATE::viewportstate& getViewportState() const { return viewportSnapshot; }
    RENDERING::cameraState& getCameraState() { return cameraSnapshot; }
    const RENDERING::cameraState& getCameraState() const { return cameraSnapshot; }
    RENDERING::transformState& getTransformState() { return transformSnapshot; }
    const RENDERING::transformState& getTransformState() const { return transformSnapshot; }

    // ---------------------------------------------------------------- display members
    SYSTEM::field<MATH::matrix4<float>> worldMatrix;
    // A box is present while it is not empty; both start empty.
    SYSTEM::field<MATH::axisAlignedBox3<float>> boxRef;
    SYSTEM::field<MATH::axisAlignedBox3<float>> boxVert;
    // A MESH_SHADING value; linked by value to the settings' field of the same type.
    SYSTEM::field<unsigned long> shading{static_cast<unsigned long>(SMOOTH_SHADING)};
    // RENDER_FLAGS bits; linked by value to the settings' field of the same type.
    SYSTEM::field<SYSTEM::flags<int>> renderFlags{SYSTEM::flags<int>(RENDER_FACES)};
    SYSTEM::field<CORE::color> wireframeColor{CORE::color(100, 100, 100, 255)};
    SYSTEM::field<CORE::color> pointColor{CORE::color(255, 255, 0, 255)};
    RENDERING::RENDERSTATE::materialstate material;
    RENDERING::RENDERSTATE::colorMaterialstate colorMaterial;
    RENDERING::RENDERSTATE::alphastate alphaState;
    RENDERING::RENDERSTATE::blendstate blendState;
    // Its enable field is the culling switch.
    RENDERING::RENDERSTATE::cullstate cullState;
    RENDERING::RENDERSTATE::pointSizestate pointSizeState;
    SYSTEM::field<float> pointSize{1.0f};
    // Its value is stored as the stamp of cached render data.
    SYSTEM::field<int> renderData{1};
    // -1 while the node holds the case's own model of an arch, else the index of the set-up stage
    // whose model it holds (the set-up sets it on working meshes).
    std::int32_t stageMarker = -1;

protected:
    RENDERING::RENDERSTATE::viewportstate viewportSnapshot;
    RENDERING::cameraState cameraSnapshot;
    RENDERING::transformState transformSnapshot;
    RENDERING::renderer* rendererRef = nullptr;

private:
    void setDisplayDefaults();
    // The scratch value, reset.
    unsigned& noEdgeRecordValue();

    // What the writable vE and eV hand out by reference; per mesh, so that nothing is shared between threads.
    unsigned noEdgeRecord = NO_EDGE_RECORD;
};

} // namespace MESH
} // namespace RIR
