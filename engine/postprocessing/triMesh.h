// The triangle mesh of the scan pipeline: an indexed triangle soup with optional per-vertex
// normals and colours, per-face normals and selection flags, face-face adjacency, two cached
// boxes, two spatial trees and its own GPU buffers.
#pragma once

#include "engine/core/color.h"
#include "engine/geometry/plane3.h"
#include "engine/geometry/ray3.h"
#include "engine/math/matrix4.h"
#include "engine/math/point3.h"
#include "engine/mesh/meshInterface.h"
#include "engine/renderer/node.h"
#include "engine/renderer/vertexBuffer.h"
#include "engine/renderer/vertexDeclaration.h"
#include "engine/system/flags.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace RIR
{
namespace MATH
{
namespace SPATIAL
{
class screenProjection;
}
template <class T> class capsule3;
} // namespace MATH

namespace MESH
{
namespace POSTPROCESSING
{

// An optional array (normals, colours, flags, adjacency) counts as present only when it holds
// exactly one entry per element and the mesh has elements; any other length counts as absent.
// Boxes, trees, adjacency and GPU buffers are caches. Operations that rebuild the mesh drop
// them in the order Ref box, Vert box, face normals, vertex normals, trees; GPU objects are
// released only through the renderer's discard lists (never freed here), so that a mesh
// rebuilt on a worker thread frees no GL names. Face indices are not checked against the
// vertex count: producers of faces keep them in range. Not safe for concurrent use.
class triMesh : public meshInterface, public SG::node
{
public:
    using point = MATH::point3<float>;
    using segmentList = std::vector<std::pair<point, point>>;
    // cachedShading while nothing is cached.
    static constexpr std::uint32_t NOT_CACHED = 0x7fffffffu;

    triMesh();
    explicit triMesh(RENDERING::renderer* r);
    // A copy takes arrays, boxes, matrix, adjacency, render settings and view snapshots, but no
    // trees and no GPU objects (each mesh deletes only what it built).
    triMesh(const triMesh& other);
    triMesh& operator=(const triMesh& other);
    ~triMesh() override;

    // ---------------------------------------------------------------- meshInterface slots
    unsigned fn() const override { return unsigned(faceIndices.size() / 3); }
    unsigned vn() const override { return unsigned(positions.size()); }
    bool hasVN() const override { return vn() > 0 && vertexNormals.size() == vn(); }
    bool hasFN() const override { return fn() > 0 && faceNormals.size() == fn(); }
    bool hasVC() const override { return vn() > 0 && vertexColors.size() == vn(); }
    bool hasBBRef() const override { return !boxRef.cV().isNull(); }
    bool hasBBVert() const override { return !boxVert.cV().isNull(); }
    bool hasFF() const override { return fn() > 0 && f2fStart.size() == fn() && f2fCount.size() == fn(); }
    unsigned f2fNum(unsigned f) const override { return f2fCount[f]; }
    unsigned f2f(unsigned f, unsigned k) const override { return f2fList[f2fStart[f] + k]; }
    unsigned& fV0(unsigned f) override { return faceIndices[3 * std::size_t(f)]; }
    const unsigned& fV0(unsigned f) const override { return faceIndices[3 * std::size_t(f)]; }
    unsigned& fV1(unsigned f) override { return faceIndices[3 * std::size_t(f) + 1]; }
    const unsigned& fV1(unsigned f) const override { return faceIndices[3 * std::size_t(f) + 1]; }
    unsigned& fV2(unsigned f) override { return faceIndices[3 * std::size_t(f) + 2]; }
    const unsigned& fV2(unsigned f) const override { return faceIndices[3 * std::size_t(f) + 2]; }
    unsigned& fV(unsigned f, unsigned k) override { return faceIndices[3 * std::size_t(f) + k]; }
    const unsigned& fV(unsigned f, unsigned k) const override { return faceIndices[3 * std::size_t(f) + k]; }
    bool hasFaceFlags() const override { return fn() > 0 && faceFlags.size() == fn(); }
    bool hasVertexSpatial() const override { return vertexTree != nullptr; }
    bool hasFaceSpatial() const override { return faceTree != nullptr; }
    // Nothing on a mesh without vertices (faces); otherwise the old tree is replaced.
    void computeVABBTree(unsigned leafSize) override;
    void computeFABBTree(unsigned leafSize) override;
    // Deletes the face tree, then the vertex tree.
    void clearSpatialIndexing() override;
    MATH::SPATIAL::spatialIndexingInterface<float>* getFaceSpatial() override { return faceTree; }
    MATH::SPATIAL::spatialIndexingInterface<float>* getVertexSpatial() override { return vertexTree; }
    // Builds the adjacency unless the mesh has no faces or it is present. Faces are entered
    // once per shared edge; along an edge of more than two faces they are paired in face order
    // and a last odd face is linked to all before it. A face keeps its first 65,535 entries.
    void computeFaceFaceTopology() override;
    void clearFaceFaceTopology() override;
    // Discards the GPU data, empties every array, adjacency, boxes and trees and resets the
    // world matrix; render settings and the renderer stay. Returns what discard returned.
    bool clear() override;
    // As clear, but the positions, vertex normals, corners and face flags keep their storage when it
    // is at most twice what the rewrite needs (the other lists are released).
    bool clearForRewrite(unsigned vertexCount, unsigned faceCount) override;
    void vertexReserve(unsigned n) override { positions.reserve(n); }
    // New entries get no defined value; the caller fills them.
    void vertexNormalResize(unsigned n) override { vertexNormals.resize(n); }
    void vertexColorReserve(unsigned n) override { vertexColors.reserve(n); }
    void facesReserve(unsigned n) override { faceIndices.reserve(3 * std::size_t(n)); }
    // Indices are not checked; nothing else is touched.
    void addTriFace(unsigned a, unsigned b, unsigned c) override;
    // The triangles (a, b, c) and (a, c, d).
    void addQuadFace(unsigned a, unsigned b, unsigned c, unsigned d) override;
    unsigned addVertex(const point& p) override;
    unsigned addVertex(float x, float y, float z) override { return addVertex(point(x, y, z)); }
    point& vPos(unsigned f, unsigned k) override { return positions[fV(f, k)]; }
    const point& vPos(unsigned f, unsigned k) const override { return positions[fV(f, k)]; }
    point& vPos(unsigned v) override { return positions[v]; }
    const point& vPos(unsigned v) const override { return positions[v]; }
    point& vNor(unsigned f, unsigned k) override { return vertexNormals[fV(f, k)]; }
    const point& vNor(unsigned f, unsigned k) const override { return vertexNormals[fV(f, k)]; }
    point& vNor(unsigned v) override { return vertexNormals[v]; }
    const point& vNor(unsigned v) const override { return vertexNormals[v]; }
    CORE::color& vCol(unsigned f, unsigned k) override { return vertexColors[fV(f, k)]; }
    const CORE::color& vCol(unsigned f, unsigned k) const override { return vertexColors[fV(f, k)]; }
    CORE::color& vCol(unsigned v) override { return vertexColors[v]; }
    const CORE::color& vCol(unsigned v) const override { return vertexColors[v]; }
    point& fNor(unsigned f) override { return faceNormals[f]; }
    const point& fNor(unsigned f) const override { return faceNormals[f]; }
    // Umbrella smoothing: each pass moves every vertex to the mean of itself and the far ends of
    // its face sides (a side shared by two faces counts twice), all read from the previous pass.
    // Afterwards (also for 0 passes) boxes, face and vertex normals and trees are dropped.
    void laplacianSmoothing(unsigned iterations) override;
    // HC smoothing: each pass moves every vertex used by a face to its neighbours' mean a, pulled
    // back by half of (a - p) and pushed by half of its neighbours' mean displacement; a side both
    // of whose ends hold border byte 1 counts twice. Afterwards (also for 0 passes) boxes, face and
    // vertex normals and trees are dropped.
    void hCLaplacianSmoothing(unsigned iterations) override;
    void clearVertexNormal() override;
    void clearFaceNormal() override;
    // Unnormalised (area-weighted) normals; both boxes rebuilt. Nothing for a mesh without
    // faces or vertices, nor when both normals are present and force is false.
    void computeVertexFaceNormalizedNormals(bool force) override;
    void computeVertexFaceNormals(bool force) override;
    // vn() copies of the colour (empty for an empty mesh).
    void setVertexColor(const CORE::color& c) override;
    using meshInterface::setVertexColor;
    unsigned removeUnReferenceVertex() override;
    // Removes the pieces of at most maxFaces faces (vertices stay); returns their number.
    unsigned removeIsolatePieces(unsigned maxFaces) override;
    unsigned removeDegenerateFace() override;
    unsigned removeZeroAreaFace() override;
    unsigned removeFaceOutOfRangeArea(float minArea, float maxArea) override;
    const MATH::axisAlignedBox3<float>& computedBoundingBoxRef(bool force) override;
    const MATH::axisAlignedBox3<float>& computedBoundingBoxVert(bool force) override;
    // editing::decimate into a new mesh, which this one is then rebuilt from (its world matrix
    // becomes the identity; arrays other than positions and faces are dropped). False, mesh as it
    // was, when the target cannot be reached. (engine/postprocessing/editingDecimate.cpp)
    bool decimate(unsigned targetFaces, SYSTEM::callBack* progress) override;
    // editing::decimate from this mesh into output.
    bool decimate(unsigned targetFaces, triMesh& output, SYSTEM::callBack* progress) const;
    void reverseFaceOrder(bool flipNormals) override;
    bool readPlyFromFile(const std::string& path, SYSTEM::callBack* progress) override;
    bool writePlyToFile(const std::string& path, bool withColours, bool binary,
                        SYSTEM::callBack* progress) const override;
    bool readStlFromFile(const std::string& path, bool mergeVertices, SYSTEM::callBack* progress) override;
    bool writeStlToFile(const std::string& path, bool binary, SYSTEM::callBack* progress) const override;
    unsigned removeDuplicateVertices() override;
    using meshInterface::makeQuad;
    void makeQuad(const point& p0, const point& p1, const point& p2, const point& p3) override;
    void makeCube() override;
    void makeSphere(unsigned slices, unsigned stacks) override;
    void makeCone(unsigned segments, float x, float y, float z) override;
    void makeCylinder(unsigned heightSegments, unsigned segments, float x, float y, float z) override;
    bool isFaceSelected(unsigned f) const override { return hasFaceFlags() && faceFlags[f].isFlagSet(0x01); }
    // Face flags must exist.
    void selectFace(unsigned f) override { faceFlags[f].setFlag(0x01); }
    // Sets the selection bit of every face; flags that do not match the face count are replaced
    // by one selected entry per face.
    void selectAllFaces() override;
    void deselectAllFaces() override;
    // Toggles every face; without face flags it selects all.
    void invertSelectedFaces() override;
    // Removes the selected faces and the vertices left without faces; returns their number.
    unsigned eraseSelectedFaces() override;
    // Shape selections through the face tree (built with leaf size fn() / 16 when absent); face
    // flags are sized to the face count first. Each returns the number of faces it found (with
    // frontOnly, of those facing the viewer of the last drawing), selected before or not. The
    // rectangle is given by two corners in window pixels.
    unsigned selectFacesWithRect(float x0, float y0, float x1, float y1, bool frontOnly) override;
    unsigned selectFacesWithSphere(const MATH::sphere3<float>& sphere, bool frontOnly) override;
    // The nearest hit of the ray through window position (x, y) (see pickRay).
    bool getRayIntersect(int x, int y, point& hit) override;
    // The hit nearest to the ray's origin among the faces the face tree reports (built with leaf
    // size fn() / 16 when absent); ties keep the first. False for a mesh without faces or a miss.
    bool getRayIntersect(const MATH::ray3<float>& ray, point& hit, unsigned& face) override;
    bool getRayIntersect(const MATH::ray3<float>& ray, point& hit) override;
    // Appends the segments in which the plane cuts faces (through the face tree, built with leaf
    // size fn() / 16 when absent); true when the list is not empty. The per-face plane test is the
    // math kernel's plane-triangle intersection (also known as planeCutsFace).
    bool getPlaneIntersect(const MATH::plane3<float>& plane, segmentList& segments) override;
    // True when the projected corners turn clockwise (y up): the face shows its back. The projection
    // is MATH::SPATIAL::screenProjection, shared with the mesh node (also known as projectorFunctor).
    bool isABackFace(unsigned f, const RENDERING::RENDERSTATE::viewportstate& viewport,
                     const RENDERING::cameraState& camera,
                     const RENDERING::transformState& transform) override;
    // Renders through the scene-node side.
    void draw(RENDERING::renderingContext* ctx) override;
    // False without a renderer; otherwise the GPU objects go to the renderer's discard lists and
    // nothing counts as cached.
    bool discard() override;
    unsigned removeDuplicateFaces() override;
    unsigned removeNotManifoldFlagFaces() override;
    unsigned removeNotManifoldVertices() override;
    // Empties the face flags, then sizes them to n cleared sets.
    void resizeFaceFlags(unsigned n) override;
    // Sizes the face flags to fn() (existing entries keep their bits).
    void computeFaceFlags() override;
    void updateRenderMatrix(RENDERING::renderingContext* ctx) override;
    bool isVisible() const override { return true; }
    // Builds the GPU buffers for the current shading through the bound renderer: smooth shading
    // uploads the vertices and the face indices, flat shading every face corner with its face's
    // normal and then the vertices no face uses. False, nothing cached, without a renderer, with
    // no face, edge or point pass switched on, without vertices or when an upload fails.
    virtual bool cache(RENDERING::renderingContext* ctx);
    // A renderer is bound and the cache was built for the current shading.
    virtual bool isCached() const;

    // ---------------------------------------------------------------- scene node
    // Draws faces, wireframe and points (as renderFlags say, in that order) in the transform the
    // scene graph has set (the world matrix is not applied), building the buffers when they are
    // not cached for the current shading; other changes show after discard. Then the children.
    void render(RENDERING::renderingContext* ctx) override;

    // ---------------------------------------------------------------- pieces, selection, filters
    // Pieces are sets of faces joined through the face-face adjacency (built when absent).
    // Selects the faces of the pieces of at most maxFaces faces; returns the number of pieces.
    unsigned selectIsolatePieces(unsigned maxFaces);
    // Keeps only the largest piece (the first of equal ones); returns the number of pieces.
    unsigned removeMinorIsolatePieces();
    unsigned selectFacesWithAxisAlignedBox(const MATH::axisAlignedBox3<float>& box, bool frontOnly);
    unsigned selectFacesWithCapsule(const MATH::capsule3<float>& capsule, bool frontOnly);
    // Removes faces with an edge of zero length or of at least maxEdgeLength, then those whose
    // area level (0 to 255 between the smallest and the largest area) reaches areaLevel, then the
    // pieces of at most pieceFaces faces (none for 0), and merges equal vertices. Returns the faces
    // of the first two tests.
    unsigned filterRangeMap(unsigned& edgeRemoved, unsigned& areaRemoved, unsigned& piecesRemoved,
                            unsigned areaLevel, unsigned pieceFaces, float maxEdgeLength);
    // Keeps the faces whose corners all lie strictly above value on axis 0, 1 or 2 (any other axis
    // changes nothing); face flags are dropped when a face goes.
    void crop(int axis, float value);
    // Transforms the mesh by matrix (it stays transformed), then removes the faces whose centroid
    // lies outside the closed cylinder of the axis and radius. Returns the faces removed.
    unsigned removeFacesOutsideRotaryTable(const point& axisStart, const point& axisEnd, float radius,
                                           const MATH::matrix4<float>& matrix);
    // Unit normals computed when absent; removes the faces whose normal turns more than maxAngle
    // degrees from viewDirection (a unit vector). Returns the faces removed.
    unsigned removeFacesByConfidence(const point& viewDirection, float maxAngle);

    // ---------------------------------------------------------------- own members
    // Exchanges arrays, boxes, world matrix, flags, adjacency and view snapshots; deletes the
    // trees of both and discards the GPU data of both. Arrays stay when other is this mesh.
    void swap(triMesh& other);
    void addVertexColor(const CORE::color& c) { vertexColors.push_back(c); }
    void addVertexColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
    {
        vertexColors.push_back(CORE::color(r, g, b, a));
    }
    // base everywhere, then the corners of the selected faces get selected; without face flags
    // it is the one-colour form.
    void setVertexColor(const CORE::color& base, const CORE::color& selected);
    // Alphas cut to their low byte.
    void setVertexColor(unsigned char r, unsigned char g, unsigned char b, std::uint32_t a, unsigned char r2,
                        unsigned char g2, unsigned char b2, std::uint32_t a2);
    void clearVertexColor();
    void clearFaceFlags();
    SYSTEM::flags<char>& fFlags(unsigned f) { return faceFlags[f]; }
    const SYSTEM::flags<char>& fFlags(unsigned f) const { return faceFlags[f]; }

    std::vector<point>& getVertexPositionVector() { return positions; }
    const std::vector<point>& getVertexPositionVector() const { return positions; }
    std::vector<point>& getVertexNormalVector() { return vertexNormals; }
    const std::vector<point>& getVertexNormalVector() const { return vertexNormals; }
    std::vector<CORE::color>& getVertexColorVector() { return vertexColors; }
    const std::vector<CORE::color>& getVertexColorVector() const { return vertexColors; }
    std::vector<unsigned>& getFaceIndexVector() { return faceIndices; }
    const std::vector<unsigned>& getFaceIndexVector() const { return faceIndices; }
    std::vector<point>& getFaceNormalVector() { return faceNormals; }
    const std::vector<point>& getFaceNormalVector() const { return faceNormals; }
    const std::vector<SYSTEM::flags<char>>& getFaceFlagVector() const { return faceFlags; }
    const std::vector<std::uint32_t>& getF2fList() const { return f2fList; }
    const std::vector<std::uint32_t>& getF2fStart() const { return f2fStart; }
    const std::vector<std::uint16_t>& getF2fCount() const { return f2fCount; }
    MATH::axisAlignedBox3<float>& getBoxRef() { return boxRef.V(); }
    const MATH::axisAlignedBox3<float>& getBoxRef() const { return boxRef.cV(); }
    MATH::axisAlignedBox3<float>& getBoxVert() { return boxVert.V(); }
    const MATH::axisAlignedBox3<float>& getBoxVert() const { return boxVert.cV(); }
    std::uint32_t getCachedShading() const { return cachedShading; }

    // Positions as points (w divided out), vertex and face normals by the upper 3 x 3 part (not
    // normalised); the Ref box and the trees are dropped, the Vert box is that of the moved
    // vertices. GPU data is not discarded.
    void transform(const MATH::matrix4<float>& m);

    // Merges: positions through each matrix, normals through its 3 x 3 part; normals and
    // colours are merged only when every source has them. buildFrom clears this mesh first and
    // reports 1, 50 over the vertices (never below 1), 50 over the faces, then 100; add makes this mesh the
    // last source (with its own world matrix), leaves flags, adjacency, trees and GPU data alone. A matrix
    // list shorter than the mesh list merges nothing and returns false.
    bool buildFrom(const std::vector<triMesh*>& meshes, const std::vector<MATH::matrix4<float>>& matrices,
                   SYSTEM::callBack* progress);
    bool buildFrom(const std::vector<triMesh*>& meshes, SYSTEM::callBack* progress);
    bool buildFrom(const std::vector<triMesh>& meshes, const std::vector<MATH::matrix4<float>>& matrices,
                   SYSTEM::callBack* progress);
    bool buildFrom(const std::vector<triMesh>& meshes, SYSTEM::callBack* progress);
    bool add(const std::vector<triMesh*>& meshes, const std::vector<MATH::matrix4<float>>& matrices);
    bool add(const std::vector<triMesh*>& meshes);
    bool add(const triMesh* mesh, const MATH::matrix4<float>& matrix);
    bool add(const triMesh* mesh);
    // Concatenates positions and faces of the readable files (by extension, see readFromFile).
    void buildFromFiles(const std::vector<std::string>& paths);
    // target becomes the listed faces (in list order) over their vertices in first-use order,
    // with colours when asked and present; an empty list leaves target alone. False, target
    // untouched, when a face index is not a face of source.
    static bool subset(const triMesh& source, const std::vector<unsigned>& faces, triMesh& target,
                       bool withColours);
    // subset of the selected faces; nothing when none is selected.
    static bool subsetFromSelectedFace(const triMesh& source, triMesh& target, bool withColours);
    // Clears, then takes whatever arrays are given (null or count 0 skips one).
    void importFrom(const float* xyz, unsigned vertexCount, const unsigned* indices, unsigned indexCount,
                    const unsigned char* rgba, unsigned colourCount);

    // ".STL" (any case) as STL without merging, ".PLY", ".TMP", ".OCD" and ".M" as PLY; false,
    // mesh untouched, for any other extension.
    bool readFromFile(const std::string& path, SYSTEM::callBack* progress);
    // The PTS point list (CR LF lines, six significant digits), saved safely.
    bool writePtsToFile(const std::string& path, bool withColours, SYSTEM::callBack* progress) const;
    // By the last three characters of the path (STL binary, PLY binary, PTS); false, no file
    // touched, for paths of 4 characters or fewer and other endings.
    bool writeToFile(const std::string& path, bool withColours, SYSTEM::callBack* progress) const;

    // Drops the masked faces in one compaction (normals and flags kept with their faces); Ref
    // box rebuilt, Vert box empty, trees and adjacency dropped. Returns count, or the number
    // marked when count is 0; 0 and nothing changed for a mask shorter than the face count.
    unsigned removeFace(const std::vector<bool>& mask, unsigned count);

protected:
    // Vertex-to-face lists (a face once per corner, ascending) and face-to-face lists through
    // shared vertices (ascending, without the face itself). Counting is 32-bit; an element
    // keeps its first 65,535 entries, so list and count agree.
    void computeV2FAdj(std::vector<std::uint32_t>& list, std::vector<std::uint32_t>& offsets,
                       std::vector<std::uint16_t>& counts) const;
    void computeF2V2FAdj(std::vector<std::uint32_t>& list, std::vector<std::uint32_t>& offsets,
                         std::vector<std::uint16_t>& counts) const;

private:
    void computeF2E2FAdj(std::vector<std::uint32_t>& list, std::vector<std::uint32_t>& starts,
                         std::vector<std::uint16_t>& counts) const;
    void computeNormals(bool force, bool unit);
    bool isABackFace(unsigned f, const MATH::SPATIAL::screenProjection& projection) const;
    static MATH::SPATIAL::screenProjection projectionOf(const RENDERING::RENDERSTATE::viewportstate& viewport,
                                                        const RENDERING::cameraState& camera,
                                                        const RENDERING::transformState& transform);

    // ---------------------------------------------------------------- drawing, pieces, selection
    bool showsVertexColors() const;
    // Declares component in buffer and uploads count elements; mask gets the component.
    bool upload(RENDERING::vertexBuffer& buffer, std::uint32_t component, const void* data, unsigned count,
                int& mask);
    bool bindBuffers();
    void drawCachedFaces();
    void renderTriangles(RENDERING::renderingContext* ctx);
    void renderWireFrame(RENDERING::renderingContext* ctx);
    void renderPoints(RENDERING::renderingContext* ctx);
    void renderOverlay(RENDERING::renderingContext* ctx, int fillMode, const CORE::color& diffuse);
    // The number of pieces of at most maxFaces faces; mask marks their faces, markedFaces counts
    // them. Nothing for a mesh without faces.
    unsigned getIsolatePieces(unsigned maxFaces, std::vector<bool>& mask, unsigned& markedFaces);
    // query(face tree, list) fills the list; the common steps of the shape selections.
    template <class Query> unsigned selectFoundFaces(bool frontOnly, Query&& query);
    bool merge(std::vector<const triMesh*> sources, std::vector<MATH::matrix4<float>> matrices, bool rebuild,
               SYSTEM::callBack* progress);
    void placeAlongAxis(float x, float y, float z);
    // The matrix without translation and projective column: what normals are turned by.
    static MATH::matrix4<float> linearPart(const MATH::matrix4<float>& m);

    std::vector<point> positions;
    std::vector<point> vertexNormals;
    std::vector<CORE::color> vertexColors;
    std::vector<unsigned> faceIndices;
    std::vector<point> faceNormals;
    std::vector<SYSTEM::flags<char>> faceFlags;
    std::vector<std::uint32_t> f2fList;
    std::vector<std::uint32_t> f2fStart;
    std::vector<std::uint16_t> f2fCount;
    MATH::SPATIAL::spatialIndexingInterface<float>* faceTree = nullptr;
    MATH::SPATIAL::spatialIndexingInterface<float>* vertexTree = nullptr;
    std::uint32_t cachedShading = NOT_CACHED;
    RENDERING::vertexDeclaration declaration;
    RENDERING::vertexBuffer positionBuffer;
    RENDERING::vertexBuffer normalBuffer;
    RENDERING::vertexBuffer colorBuffer;
    RENDERING::indexBuffer faceIndexBuffer;
    // What the cached buffers hold: face corners drawn (indices or repeated corners) and vertices.
    unsigned cachedCorners = 0;
    unsigned cachedVertices = 0;
};

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
