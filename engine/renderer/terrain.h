// Height-field terrain as a scene node: the height and colour maps cut into a quadtree of square
// tiles; every leaf tile holds its own vertices (positions, colours, atlas texture coordinates) and is
// drawn as one triangle strip whose index list all leaves share, when its box passes the view-frustum
// test and its bounding sphere lies within the distance limit.
#pragma once

#include "engine/geometry/axisAlignedBox3.h"
#include "engine/geometry/ray3.h"
#include "engine/geometry/sphere3.h"
#include "engine/renderer/lightingStates.h"
#include "engine/renderer/node.h"
#include "engine/renderer/terrainMaps.h"
#include "engine/renderer/textureInstance.h"
#include "engine/renderer/vertexBuffer.h"
#include "engine/renderer/vertexDeclaration.h"
#include "engine/system/field.h"
#include "engine/system/flags.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace RIR
{
namespace SYSTEM
{
class winBase;
}
namespace RENDERING
{
class renderer;
}

namespace TERRAIN
{

class terrain;

// One square tile of the quadtree. A tile owns its children; a leaf has none and holds the cells of
// its box, row after row (z outer, x inner).
class tNode
{
public:
    enum STATE : int
    {
        UPDATE_UV = 1
    };

    tNode(int vertexMask, terrain* owner);
    virtual ~tNode() = default;
    tNode(const tNode&) = delete;
    tNode& operator=(const tNode&) = delete;

    virtual void update() {}
    // Draws a leaf (caching its vertex data on first use); inner tiles draw nothing themselves.
    virtual void render(RENDERING::renderingContext* context);
    // Queues this tile's and its descendants' GPU data on the renderer's discard list.
    virtual void discard(RENDERING::renderer* render);

    // A leaf keeps its box; an inner tile becomes the union of its children's boxes. Spheres follow.
    void computeBoundingVolume();
    // Two floats per vertex: the leaf's place in atlas tile `atlasTile`, rotated by `uvRotation`.
    void updateUV(float* coordinates) const;
    // Bound to both fields: the texture coordinates are recomputed at the next render.
    void onUpdateUV() { state.setFlag(UPDATE_UV); }

    bool isLeaf() const { return children.empty(); }
    const std::vector<std::unique_ptr<tNode>>& getChildren() const { return children; }

    SYSTEM::field<unsigned int> atlasTile;
    SYSTEM::field<float> uvRotation;

    MATH::axisAlignedBox3<float> box;
    MATH::sphere3<float> sphere;
    std::vector<MATH::point3<float>> positions;
    std::vector<float> texCoords;
    std::vector<std::uint32_t> colors;
    unsigned int gridX = 0;
    unsigned int gridZ = 0;
    // (gridX + 1, gridZ), (gridX - 1, gridZ), (gridX, gridZ - 1), (gridX, gridZ + 1); null at the border.
    tNode* neighbors[4] = {nullptr, nullptr, nullptr, nullptr};
    RENDERING::vertexBuffer vertices;
    SYSTEM::flags<int> state;

private:
    friend class terrain;
    terrain* owner;
    std::vector<std::unique_ptr<tNode>> children;
};

class terrain : public SG::node
{
public:
    // window: its rendering context gives the renderer the GPU data are released to and the texture
    // storage of the terrain's textures (may be null: then no texture can be set).
    // That renderer, or the one last drawn with, must outlive the terrain.
    explicit terrain(SYSTEM::winBase* window);
    ~terrain() override;
    terrain(const terrain&) = delete;
    terrain& operator=(const terrain&) = delete;

    // Builds the quadtree over a copy of heights (whose vertices `compute` must have made) with leaves
    // of 2^leafLevel cells per side, replacing an earlier tree. False when the map is empty, the leaf
    // level is negative, above 7 or above the map's level, or the colour map's level differs.
    // uvLevel plays no part: texture coordinates come from the atlas tiles.
    bool createTerrain(MAP::heightMap& heights, MAP::colorMap& colours, MAP::heightMap::MAP_LEVEL leafLevel,
                       MAP::heightMap::MAP_LEVEL uvLevel);
    // Four height bands h0..h7 as four channels of 8 bits, one pixel per height sample (the map
    // transposed): 255 in one channel inside a band [h0, h1), [h2, h3), [h4, h5), [h6, h7] (channels
    // 2, 1, 0, 3), the two neighbouring channels blended to a sum of 255 inside a transition band,
    // zero outside every band. False with pixels untouched when the terrain has no height map.
    bool computeTextureSplatting(const unsigned char h[8], std::vector<std::uint8_t>& pixels) const;
    // Those bands as the texture `name` of the window's texture storage, one 32-bit pixel per height
    // sample: a held entry is rewritten, else a new one with the filter is added; the splatting texture
    // is connected to it and switched on. False, storage untouched, without a height map or a storage,
    // and when a held entry is not a 32-bit texture of the map's size.
    bool setTextureSplatting(const std::string& name, TEXTURE::FILTER filter, unsigned char h0, unsigned char h1,
                             unsigned char h2, unsigned char h3, unsigned char h4, unsigned char h5,
                             unsigned char h6, unsigned char h7);
    // Draws the terrain with the storage's texture `id` on unit 0, repeated and modulating the vertex
    // colours; false, the texture as it was, for an id the storage does not hold.
    bool setTextureId(const std::string& id);
    // The leaf whose box holds (x, z) in x and z, searched depth first from start (the root when
    // null); null outside.
    const tNode* getLeaf(float x, float z, const tNode* start = nullptr) const;
    // Writes the colour map's cells under a leaf into its cached colour element; false for an inner
    // tile, a leaf not yet drawn, a map of another size or when the renderer refuses.
    bool updateNodeColor(tNode* tile, const MAP::colorMap& colours, unsigned int side);
    // First point of the surface along the ray (from where it enters the box); false when there is
    // none. The march also ends once it rises above or sinks below the box.
    bool getRayIntersect(const MATH::ray3<float>& ray, MATH::point3<float>& point) const;
    // Links every leaf to its grid neighbours (n leaves per side).
    void computeTopology(unsigned int n);
    // Queues every GPU object of the terrain on the renderer's discard list (the window's, else the one
    // last drawn with); false without a renderer.
    bool discard();

    // The strip over a tile of 2^level cells per side in a vertex grid of `side` columns.
    static void computeStrip(unsigned int level, unsigned int level2, unsigned int unused, unsigned int side,
                             std::vector<std::uint32_t>& out);

    void update(RENDERING::renderingContext* context, SYSTEM::updateContext* updateContext) override;
    void render(RENDERING::renderingContext* context) override;

    SYSTEM::winBase* getWindow() const { return window; }
    const MATH::axisAlignedBox3<float>& getAxisAlignedBoundingBox() const { return box; }
    const MAP::heightMap& getHeightMap() const { return heights; }
    const RENDERING::INSTANCING::textureInstance& getBaseTexture() const { return baseTexture; }
    const RENDERING::INSTANCING::textureInstance& getSplatTexture() const { return splatTexture; }
    const tNode* getRoot() const { return root.get(); }
    unsigned int getLeafNumber() const { return leafNumber; }
    unsigned int getLeafLevel() const { return leafLevel; }
    const std::vector<std::uint32_t>& getStripIndices() const { return stripIndices; }
    const std::vector<std::vector<tNode*>>& getLeafGrid() const { return leafGrid; }
    // Leaves drawn by the last render.
    int getRenderedTiles() const { return renderedTiles; }

    // Leaves whose bounding sphere lies this far from the eye or farther are not drawn; the largest
    // float switches the test off.
    SYSTEM::field<float> maxDistance;
    // When false every leaf is drawn without the view-frustum test.
    SYSTEM::field<bool> frustumCulling;
    std::uint32_t atlasSize = 1024;
    std::uint32_t atlasTileSize = 256;
    const int vertexMask = RENDERING::vertexDeclaration::VC_POS3F | RENDERING::vertexDeclaration::VC_COL4B |
                           RENDERING::vertexDeclaration::VC_TC02F;

private:
    friend class tNode;

    bool subDiv(tNode* tile, const MAP::heightMap& map, const MAP::colorMap& colours, unsigned int tileSide);
    void renderVisible(tNode* tile, RENDERING::renderingContext* context, std::uint32_t planeMask, int& lastOut);
    RENDERING::renderer* getRenderer() const;

    int renderedTiles = 0;
    unsigned int leafNumber = 0;
    unsigned int leafLevel = 0;
    std::vector<std::vector<tNode*>> leafGrid;
    std::vector<std::uint32_t> stripIndices;
    std::unique_ptr<tNode> root;
    RENDERING::indexBuffer stripBuffer;
    RENDERING::vertexDeclaration declaration;
    MATH::axisAlignedBox3<float> box;
    MAP::heightMap heights;
    RENDERING::RENDERSTATE::lightingstate lightingOff;
    SYSTEM::winBase* window;
    RENDERING::INSTANCING::textureInstance splatTexture;
    RENDERING::INSTANCING::textureInstance baseTexture;
    // The renderer of the last render: GPU data go back to it when the terrain has no window.
    RENDERING::renderer* drawnWith = nullptr;
};

} // namespace TERRAIN
} // namespace RIR
