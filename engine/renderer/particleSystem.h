// A fixed set of particles whose start values are drawn at random between bounds, as a shareable GPU
// resource. The particles are not moved on the CPU: each becomes a quad of four vertices carrying its
// corner, size, velocity, lifetime and colour, and all quads are drawn as one indexed triangle strip
// (consecutive quads joined by two repeated indices); a vertex program animates them.
#pragma once

#include "engine/geometry/axisAlignedBox3.h"
#include "engine/math/point3.h"
#include "engine/core/color.h"
#include "engine/renderer/sharedResource.h"
#include "engine/renderer/vertexBuffer.h"

#include <cstdint>
#include <vector>

namespace RIR
{
namespace SYSTEM
{
class winBase;
}
namespace RENDERING
{
class renderingContext;
}

namespace EFFECT
{

class particleSystem : public CORE::resourceBase
{
public:
    struct particle
    {
        CORE::color color;
        std::uint32_t lifeTime = 0;
        MATH::point3<float> velocity{0.0f, 0.0f, 0.0f};
        float scale = 0.0f;
    };

    // Position 3 floats, colour 4 bytes, corner data (u, v, corner index, scale) and motion data
    // (velocity, lifetime) of four floats each.
    static constexpr int componentMask = 0x18010800;

    // Takes the renderer of the window's rendering context (none without a window or context).
    explicit particleSystem(SYSTEM::winBase* window);
    ~particleSystem() override;
    particleSystem(const particleSystem&) = delete;
    particleSystem& operator=(const particleSystem&) = delete;

    // Stores the bounds and draws count particles from the runtime's generator seeded with the clock
    // in seconds (two systems made within one second with equal bounds are equal); the seeded form
    // takes the seed instead. Per particle: velocity x, y, z, lifetime, colour (one draw for all four
    // channels), a discarded draw and the scale, each draw r = (rand() % 32767) / 32767 in [0, 1).
    bool createParticleSystem(unsigned count, const MATH::point3<float>& minVelocity,
                              const MATH::point3<float>& maxVelocity, unsigned minLifeTime,
                              unsigned maxLifeTime, const CORE::color& minColor, const CORE::color& maxColor,
                              float minScale, float maxScale);
    bool createParticleSystem(unsigned seed, unsigned count, const MATH::point3<float>& minVelocity,
                              const MATH::point3<float>& maxVelocity, unsigned minLifeTime,
                              unsigned maxLifeTime, const CORE::color& minColor, const CORE::color& maxColor,
                              float minScale, float maxScale);

    // Hands declaration, the four vertex components (4 per particle) and the strip indices to the
    // renderer. False without particles or renderer, or when the renderer refuses a step (then the
    // GPU data are discarded).
    bool cache() override;
    bool isCached() const override;
    // Queues declaration, vertex and index buffer for release; false without a renderer.
    bool discard() override;
    // Empties the particles and the box, then discard.
    bool clear() override;
    // Caches when needed, then draws the strip; false when nothing was drawn (no particles).
    virtual bool render(RENDERING::renderingContext* context);

    std::uint32_t pn() const { return static_cast<std::uint32_t>(particles.size()); }
    // 6 n - 2 strip indices for n particles; 0 for none.
    std::uint32_t getIndexNumber() const { return particles.empty() ? 0 : 6 * pn() - 2; }
    const std::vector<particle>& getParticles() const { return particles; }
    const RENDERING::vertexBuffer& getVertexBuffer() const { return vertices; }
    const RENDERING::indexBuffer& getIndexBuffer() const { return indices; }
    // Spanned by minimum velocity x minimum lifetime, extended by maximum velocity x maximum lifetime.
    const MATH::axisAlignedBox3<float>& bBox() const { return bounds; }

    const MATH::point3<float>& getMinVelocity() const { return minVelocity; }
    const MATH::point3<float>& getMaxVelocity() const { return maxVelocity; }
    const CORE::color& getMinColor() const { return minColor; }
    const CORE::color& getMaxColor() const { return maxColor; }
    float getMinScaleFactor() const { return minScale; }
    float getMaxScaleFactor() const { return maxScale; }
    unsigned getMinLifeTime() const { return minLifeTime; }
    unsigned getMaxLifeTime() const { return maxLifeTime; }
    SYSTEM::winBase* getWindow() const { return window; }

private:
    particleSystem();

    void computeParticleVelocity(particle& p) const;
    // Four vertices per particle: positions (0, 0, 0), corner data, motion data, colours.
    void buildVB(std::vector<float>& positions, std::vector<float>& cornerData,
                 std::vector<float>& motionData, std::vector<unsigned char>& colours) const;
    // Particle i: 4i .. 4i + 3, then 4i + 3, 4i + 4 except after the last.
    void buildIndex(std::vector<std::uint32_t>& out) const;

    std::vector<particle> particles;
    MATH::axisAlignedBox3<float> bounds;
    MATH::point3<float> minVelocity{0.0f, 0.0f, 0.0f};
    MATH::point3<float> maxVelocity{0.0f, 0.0f, 0.0f};
    CORE::color minColor;
    CORE::color maxColor;
    float minScale = 0.0f;
    float maxScale = 0.0f;
    std::uint32_t minLifeTime = 0;
    std::uint32_t maxLifeTime = 0;
    RENDERING::vertexDeclaration declaration;
    RENDERING::vertexBuffer vertices;
    RENDERING::indexBuffer indices;
    SYSTEM::winBase* window = nullptr;
};

} // namespace EFFECT
} // namespace RIR
