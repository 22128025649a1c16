#include "engine/renderer/terrain.h"

#include "engine/geometry/intersection.h"
#include "engine/renderer/cameraStack.h"
#include "engine/renderer/cameraState.h"
#include "engine/renderer/frustum.h"
#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/textureStorage.h"
#include "engine/renderer/transformStack.h"
#include "engine/system/winBase.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <iostream>

namespace RIR
{
namespace TERRAIN
{

namespace
{
using D = RENDERING::vertexDeclaration;

MATH::sphere3<float> sphereOf(const MATH::axisAlignedBox3<float>& box)
{
    if (box.isNull())
        return MATH::sphere3<float>();
    return MATH::sphere3<float>((box.min + box.max) * 0.5f, (box.max - box.min).length() * 0.5f);
}

bool holdsXZ(const MATH::axisAlignedBox3<float>& box, float x, float z)
{
    return x >= box.min.x && x <= box.max.x && z >= box.min.z && z <= box.max.z;
}

CORE::textureStorage* storageOf(SYSTEM::winBase* window)
{
    RENDERING::renderingContext* context = window ? window->getRenderingContext() : nullptr;
    return context ? context->textureStorage.get() : nullptr;
}

// Connects the instance to the entry id; already connected to it counts as connected.
bool connectOnce(RENDERING::INSTANCING::textureInstance& instance, const std::string& id)
{
    if (!instance.isNull() && instance.getResourceId() == id)
        return true;
    return instance.connectToResourceStorage(id);
}

std::uint32_t packed(const CORE::color& c)
{
    std::uint32_t v;
    const unsigned char bytes[4] = {c.r, c.g, c.b, c.a};
    std::memcpy(&v, bytes, 4);
    return v;
}
} // namespace

tNode::tNode(int vertexMask, terrain* o) : vertices(vertexMask), owner(o)
{
    atlasTile.registerEventOnChangeValue(SYSTEM::makeSharedDelegate<&tNode::onUpdateUV>(this));
    uvRotation.registerEventOnChangeValue(SYSTEM::makeSharedDelegate<&tNode::onUpdateUV>(this));
}

void tNode::computeBoundingVolume()
{
    if (isLeaf())
        return;
    box.setNull();
    for (const std::unique_ptr<tNode>& child : children)
    {
        child->computeBoundingVolume();
        box.add(child->box);
    }
    sphere = sphereOf(box);
}

void tNode::updateUV(float* coordinates) const
{
    const unsigned int count = unsigned(positions.size());
    const unsigned int side = unsigned(std::lround(std::sqrt(double(count))));
    if (side < 2 || owner->atlasSize == 0 || owner->atlasTileSize == 0)
        return;
    const float tiles = float(owner->atlasSize) / float(owner->atlasTileSize);
    const unsigned int t = atlasTile;
    const unsigned int row = unsigned(float(t) / tiles);
    const float column = float(t) - float(row) * tiles;
    const float inset = 8.0f / float(owner->atlasSize);
    const float step = (1.0f / tiles - 2.0f * inset) / float(side - 1);
    float lowU = FLT_MAX, lowV = FLT_MAX, highU = -FLT_MAX, highV = -FLT_MAX;
    for (unsigned int i = 0; i < count; ++i)
    {
        const float u = column / tiles + inset + (positions[i].x - box.min.x) * step;
        const float v = float(row) / tiles + inset + (positions[i].z - box.min.z) * step;
        coordinates[2 * i] = u;
        coordinates[2 * i + 1] = v;
        lowU = std::min(lowU, u), highU = std::max(highU, u);
        lowV = std::min(lowV, v), highV = std::max(highV, v);
    }
    const float angle = float(uvRotation) * 3.14159265358979f / 180.0f;
    const float c = std::cos(angle), s = std::sin(angle);
    const float cu = (lowU + highU) * 0.5f, cv = (lowV + highV) * 0.5f;
    for (unsigned int i = 0; i < count; ++i)
    {
        const float u = coordinates[2 * i] - cu, v = coordinates[2 * i + 1] - cv;
        coordinates[2 * i] = c * u - s * v + cu;
        coordinates[2 * i + 1] = s * u + c * v + cv;
    }
}

void tNode::render(RENDERING::renderingContext* context)
{
    RENDERING::renderer* r = context ? context->renderer : nullptr;
    if (!r || !isLeaf() || positions.empty())
        return;
    const float limit = owner->maxDistance;
    if (limit != FLT_MAX)
    {
        MATH::matrix4<float> world;
        context->transformStack->getCurrentTransformState(world);
        const MATH::point3<float> centre = sphere.center * world;
        const float scale = std::max({std::fabs(world(0, 0)), std::fabs(world(1, 1)), std::fabs(world(2, 2))});
        const RENDERING::cameraState* camera = context->cameraStack->getCurrentCameraState();
        MATH::point3<float> eye(0.0f, 0.0f, 0.0f);
        if (camera)
            eye = MATH::point3<float>(camera->x, camera->y, camera->z);
        const float d = (eye - centre).length() - sphere.radius * scale;
        if (std::max(d, 0.0f) >= limit)
            return;
    }
    const unsigned int count = unsigned(positions.size());
    if (!r->isCachedVertexBufferElement(&vertices, D::VC_POS3F))
    {
        if (!r->cacheVertexBufferElement(&vertices, D::VC_POS3F, positions.data(), count))
            return;
        texCoords.assign(2 * std::size_t(count), 0.0f);
        if (!r->cacheVertexBufferElement(&vertices, D::VC_TC02F, texCoords.data(), count))
            return;
        std::vector<float>().swap(texCoords);
    }
    if (state.isFlagSet(UPDATE_UV))
    {
        void* data = nullptr;
        if (r->lockVertexBufferElement(&vertices, D::VC_TC02F, data))
        {
            state.clearFlag(UPDATE_UV);
            updateUV(static_cast<float*>(data));
            r->unlockVertexBufferElement(&vertices, D::VC_TC02F);
        }
    }
    if (!r->isCachedVertexBufferElement(&vertices, D::VC_COL4B) &&
        !r->cacheVertexBufferElement(&vertices, D::VC_COL4B, colors.data(), count))
        return;
    if (r->renderIndexedGeometry(&owner->declaration, &vertices, &owner->stripBuffer,
                                 RENDERING::renderer::DM_TRIANGLE_STRIP, owner->stripBuffer.getIndexNumber()))
        ++owner->renderedTiles;
}

void tNode::discard(RENDERING::renderer* render)
{
    if (render && render->isCachedVertexBuffer(&vertices))
        render->addVertexBufferToDiscardList(&vertices);
    for (std::unique_ptr<tNode>& child : children)
        child->discard(render);
}

terrain::terrain(SYSTEM::winBase* w) : window(w), splatTexture(storageOf(w)), baseTexture(storageOf(w))
{
    lightingOff.set(false, false);
    maxDistance = FLT_MAX;
    frustumCulling = true;
}

terrain::~terrain()
{
    discard();
}

RENDERING::renderer* terrain::getRenderer() const
{
    RENDERING::renderingContext* context = window ? window->getRenderingContext() : nullptr;
    return context && context->renderer ? context->renderer : drawnWith;
}

bool terrain::createTerrain(MAP::heightMap& map, MAP::colorMap& colours, MAP::heightMap::MAP_LEVEL leaf,
                            MAP::heightMap::MAP_LEVEL)
{
    const int level = map.getLevel();
    if (level < 0 || leaf < 0 || leaf > 7 || level < leaf || colours.getLevel() != level ||
        map.getVertexNumber() != map.getWidth() * map.getHeight())
        return false;
    discard();
    root.reset();
    leafGrid.clear();
    box.setNull();
    if (!map.clone(heights))
        return false;
    leafLevel = unsigned(leaf);
    for (const MATH::point3<float>& v : map.getVertices())
        box.add(v);
    const unsigned int tileSide = (1u << leafLevel) + 1;
    leafNumber = 1u << (2 * (level - leafLevel));
    const unsigned int g = 1u << (level - leafLevel);
    leafGrid.assign(g, std::vector<tNode*>(g, nullptr));
    root = std::make_unique<tNode>(vertexMask, this);
    root->box = box;
    root->sphere = sphereOf(box);
    declaration.setMaskComponent(vertexMask);
    computeStrip(leafLevel, leafLevel, 0, tileSide, stripIndices);
    if (!subDiv(root.get(), heights, colours, tileSide))
        return false;
    root->computeBoundingVolume();
    computeTopology(g);
    std::cout << "leafLevel " << leafLevel << "  leafNumber " << leafNumber << std::endl;
    return true;
}

bool terrain::subDiv(tNode* tile, const MAP::heightMap& map, const MAP::colorMap& colours, unsigned int tileSide)
{
    const MATH::point3<float> lo = tile->box.min, hi = tile->box.max;
    if (float(tileSide - 1) >= hi.x - lo.x)
    {
        tile->gridX = unsigned(hi.x / float(tileSide - 1)) - 1;
        tile->gridZ = unsigned(hi.z / float(tileSide - 1)) - 1;
        if (tile->gridX >= leafGrid.size() || tile->gridZ >= leafGrid.size())
            return false;
        leafGrid[tile->gridX][tile->gridZ] = tile;
        tile->box.setNull();
        const unsigned int n = map.getWidth();
        // The leaf holds the cells of its own box, so its place in the grid, its colours and its
        // vertices describe the same square.
        for (unsigned int z = unsigned(lo.z); z <= unsigned(hi.z); ++z)
            for (unsigned int x = unsigned(lo.x); x <= unsigned(hi.x); ++x)
            {
                const unsigned int cell = x + z * n;
                tile->positions.push_back(map.getVertex(cell));
                tile->box.add(map.getVertex(cell));
                tile->colors.push_back(packed(colours.getValue(cell)));
            }
        tile->sphere = sphereOf(tile->box);
        tile->state.setFlag(tNode::UPDATE_UV);
        return true;
    }
    const MATH::point3<float> mid = (hi - lo) * 0.5f + lo;
    const float xs[4][2] = {{lo.x, mid.x}, {mid.x, hi.x}, {mid.x, hi.x}, {lo.x, mid.x}};
    const float zs[4][2] = {{lo.z, mid.z}, {lo.z, mid.z}, {mid.z, hi.z}, {mid.z, hi.z}};
    for (int i = 0; i < 4; ++i)
    {
        tile->children.push_back(std::make_unique<tNode>(vertexMask, this));
        tNode* child = tile->children.back().get();
        child->box = MATH::axisAlignedBox3<float>(MATH::point3<float>(xs[i][0], lo.y, zs[i][0]),
                                                  MATH::point3<float>(xs[i][1], hi.y, zs[i][1]));
        child->sphere = sphereOf(child->box);
        if (!subDiv(child, map, colours, tileSide))
            return false;
    }
    return true;
}

void terrain::computeStrip(unsigned int level, unsigned int, unsigned int, unsigned int side,
                           std::vector<std::uint32_t>& out)
{
    const unsigned int count = 1u << level;
    const unsigned int n = count + 1;
    out.clear();
    out.reserve(std::size_t(n) * (2 * count + 1) - 2);
    for (unsigned int i = 0; i < count; ++i)
    {
        if (!out.empty())
            out.push_back(out.back());
        for (unsigned int k = 0; k < n; ++k)
        {
            const unsigned int column = (i % 2 == 0) ? k : n - 1 - k;
            out.push_back(i * side + column);
            out.push_back((i + 1) * side + column);
        }
    }
}

void terrain::computeTopology(unsigned int n)
{
    if (n > leafGrid.size())
        return;
    for (unsigned int r = 0; r < n; ++r)
        for (unsigned int k = 0; k < n; ++k)
        {
            tNode* tile = leafGrid[r][k];
            if (!tile)
                continue;
            if (r + 1 < n)
                tile->neighbors[0] = leafGrid[r + 1][k];
            if (r >= 1)
                tile->neighbors[1] = leafGrid[r - 1][k];
            if (k >= 1)
                tile->neighbors[2] = leafGrid[r][k - 1];
            if (k + 1 < n)
                tile->neighbors[3] = leafGrid[r][k + 1];
        }
}

const tNode* terrain::getLeaf(float x, float z, const tNode* start) const
{
    const tNode* tile = start ? start : root.get();
    if (!tile || !holdsXZ(tile->box, x, z))
        return nullptr;
    if (tile->isLeaf())
        return tile;
    for (const std::unique_ptr<tNode>& child : tile->children)
        if (const tNode* found = getLeaf(x, z, child.get()))
            return found;
    return nullptr;
}

bool terrain::updateNodeColor(tNode* tile, const MAP::colorMap& colours, unsigned int side)
{
    RENDERING::renderer* r = getRenderer();
    if (!tile || !tile->isLeaf() || !r || colours.getLevel() != heights.getLevel() ||
        std::size_t(side) * side != tile->positions.size() || tile->box.isNull() || tile->box.min.x < 0.0f ||
        tile->box.min.z < 0.0f || tile->box.max.x >= float(colours.getWidth()) ||
        tile->box.max.z >= float(colours.getHeight()))
        return false;
    std::vector<std::uint32_t> bytes;
    bytes.reserve(std::size_t(side) * side);
    const unsigned int width = colours.getWidth();
    for (unsigned int z = unsigned(tile->box.min.z); z <= unsigned(tile->box.max.z); ++z)
        for (unsigned int x = unsigned(tile->box.min.x); x <= unsigned(tile->box.max.x); ++x)
            bytes.push_back(packed(colours.getValue(x + z * width)));
    if (bytes.size() != tile->positions.size())
        return false;
    void* data = nullptr;
    if (!r->lockVertexBufferElement(&tile->vertices, D::VC_COL4B, data))
        return false;
    std::memcpy(data, bytes.data(), bytes.size() * 4);
    tile->colors = bytes;
    return r->unlockVertexBufferElement(&tile->vertices, D::VC_COL4B);
}

bool terrain::computeTextureSplatting(const unsigned char h[8], std::vector<std::uint8_t>& pixels) const
{
    const unsigned int m = heights.getWidth();
    if (m == 0)
        return false;
    pixels.assign(std::size_t(m) * m * 4, 0);
    auto blend = [](float a, float from, float to) {
        return int(std::ceil((a - from) / (to - from) * 255.0f));
    };
    for (unsigned int i = 0; i < m; ++i)
        for (unsigned int q = 0; q < m; ++q)
        {
            const float A = heights.getValue(q * m + i);
            std::uint8_t* b = &pixels[(std::size_t(i) * m + q) * 4];
            auto two = [&](int fall, int rise, float from, float to) {
                const int w = std::clamp(blend(A, from, to), 0, 255);
                b[fall] = std::uint8_t(255 - w);
                b[rise] = std::uint8_t(w);
            };
            if (A >= h[0] && A < h[1])
                b[2] = 255;
            else if (A >= h[1] && A < h[2])
                two(2, 1, h[1], h[2]);
            else if (A >= h[2] && A < h[3])
                b[1] = 255;
            else if (A >= h[3] && A < h[4])
                two(1, 0, h[3], h[4]);
            else if (A >= h[4] && A < h[5])
                b[0] = 255;
            else if (A >= h[5] && A < h[6])
                two(0, 3, h[5], h[6]);
            else if (A >= h[6] && A <= h[7])
                b[3] = 255;
        }
    return true;
}

bool terrain::setTextureSplatting(const std::string& name, TEXTURE::FILTER filter, unsigned char h0,
                                  unsigned char h1, unsigned char h2, unsigned char h3, unsigned char h4,
                                  unsigned char h5, unsigned char h6, unsigned char h7)
{
    CORE::textureStorage* storage = splatTexture.getResourceStorage();
    const unsigned char h[8] = {h0, h1, h2, h3, h4, h5, h6, h7};
    std::vector<std::uint8_t> pixels;
    if (!storage || name.empty() || !computeTextureSplatting(h, pixels))
        return false;
    const int m = int(heights.getWidth());
    if (storage->isValid(name))
    {
        const SYSTEM::sharedPointer<TEXTURE::texture> held = storage->getTexture(name);
        if (!held || held->getWidth() != m || held->getHeight() != m || held->getColorBits() != 32 ||
            !held->getMemStart())
            return false;
    }
    else if (!storage->loadEmptyTexture(unsigned(m), unsigned(m), 32, name, filter, 1.0f,
                                        CORE::textureServer::SRS_AUTOMATIC))
        return false;
    if (!connectOnce(splatTexture, name))
        return false;
    splatTexture.enable = true;
    TEXTURE::texture* t = splatTexture.getTexture();
    std::memcpy(t->getMemStart(), pixels.data(), pixels.size());
    // Uploaded now when it is on the GPU, else at its first use.
    return t->isCached() ? t->updateTexture() : true;
}

bool terrain::setTextureId(const std::string& id)
{
    if (!connectOnce(baseTexture, id))
        return false;
    using T = RENDERING::INSTANCING::textureInstance;
    baseTexture.enable = true;
    baseTexture.unit = 0;
    baseTexture.wrapS = T::WM_REPEAT;
    baseTexture.wrapT = T::WM_REPEAT;
    baseTexture.applyMode = T::AM_MODULATE;
    return true;
}

bool terrain::getRayIntersect(const MATH::ray3<float>& ray, MATH::point3<float>& point) const
{
    const float length = ray.direction.length();
    if (!root || !(length > 0.0f) || !std::isfinite(length))
        return false;
    const MATH::point3<float> n = ray.direction * (1.0f / length);
    const MATH::axisAlignedBox3<float>& rb = root->box;
    MATH::point3<float> q = ray.origin;
    const bool inside = q.x >= rb.min.x && q.x <= rb.max.x && q.y >= rb.min.y && q.y <= rb.max.y &&
                        q.z >= rb.min.z && q.z <= rb.max.z;
    if (!inside)
    {
        const MATH::point3<float> inv(1.0f / n.x, 1.0f / n.y, 1.0f / n.z);
        const int sign[3] = {inv.x < 0.0f, inv.y < 0.0f, inv.z < 0.0f};
        float t = 0.0f;
        if (!MATH::intersection<float>::ray3AxisAlignedBox3((rb.min + rb.max) * 0.5f, (rb.max - rb.min) * 0.5f,
                                                           MATH::ray3<float>(ray.origin, n), inv, sign, t))
            return false;
        q = ray.origin + n * t;
    }
    float height = 0.0f;
    if (n.x == 0.0f && heights.getLerpHeight(q.x, q.z, height) && q.y <= height)
    {
        point = q;
        return true;
    }
    if (q.x < box.min.x)
        return false;
    while (q.x <= box.max.x && q.z >= box.min.z && q.z <= box.max.z)
    {
        if (heights.getLerpHeight(q.x, q.z, height) && q.y <= height)
        {
            point = q;
            return true;
        }
        q = q + n;
        if (q.x < box.min.x)
            return false;
        // Above the highest or below the lowest point, moving away: nothing more to meet.
        if ((n.y >= 0.0f && q.y > box.max.y) || (n.y <= 0.0f && q.y < box.min.y))
            return false;
    }
    return false;
}

bool terrain::discard()
{
    RENDERING::renderer* r = getRenderer();
    if (!r)
        return false;
    if (r->isCachedIndexBuffer(&stripBuffer))
        r->addIndexBufferToDiscardList(&stripBuffer);
    if (r->isCachedVertexDeclaration(&declaration))
        r->addVertexDeclarationToDiscardList(&declaration);
    if (root)
        root->discard(r);
    return true;
}

void terrain::update(RENDERING::renderingContext* context, SYSTEM::updateContext* updateContext)
{
    SG::node::update(context, updateContext);
}

void terrain::renderVisible(tNode* tile, RENDERING::renderingContext* context, std::uint32_t planeMask,
                            int& lastOut)
{
    std::uint32_t childMask = planeMask;
    if (planeMask != 0 &&
        CAM::frustum::AABBvsFrustumPNM(tile->box, context->renderer->getFrustumPlane(), lastOut, planeMask,
                                       childMask) == CAM::FRUSTUM_OUTSIDE)
        return;
    if (tile->isLeaf())
        tile->render(context);
    for (std::unique_ptr<tNode>& child : tile->children)
        renderVisible(child.get(), context, childMask, lastOut);
}

void terrain::render(RENDERING::renderingContext* context)
{
    renderedTiles = 0;
    RENDERING::renderer* r = context ? context->renderer : nullptr;
    if (r && root)
    {
        drawnWith = r;
        bool ready = r->isCachedVertexDeclaration(&declaration) || r->cacheVertexDeclaration(&declaration);
        if (ready && !r->isCachedIndexBuffer(&stripBuffer))
            ready = r->cacheIndexBuffer(&stripBuffer, stripIndices.data(), unsigned(stripIndices.size()));
        if (ready)
        {
            const int textureSlot = int(baseTexture.renderStateId());
            context->renderStateStack->pushState(textureSlot, &baseTexture, true);
            context->renderStateStack->pushState(RENDERING::RENDERSTATE::renderstate::RS_LIGHTING, &lightingOff,
                                                 true);
            int lastOut = -1;
            renderVisible(root.get(), context, frustumCulling ? 63u : 0u, lastOut);
            context->renderStateStack->popState(RENDERING::RENDERSTATE::renderstate::RS_LIGHTING, true);
            context->renderStateStack->popState(textureSlot, true);
        }
    }
    SG::node::render(context);
}

} // namespace TERRAIN
} // namespace RIR
