#include "engine/renderer/particleSystem.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/winBase.h"

#include <cstdlib>
#include <ctime>
#include <limits>

namespace RIR
{
namespace EFFECT
{

using D = RENDERING::vertexDeclaration;

namespace
{

// One draw of the runtime's generator in [0, 32766 / 32767].
float draw()
{
    return float(std::rand() % 32767) / 32767.0f;
}

RENDERING::renderer* rendererOf(SYSTEM::winBase* window)
{
    RENDERING::renderingContext* context = window ? window->getRenderingContext() : nullptr;
    return context ? context->renderer : nullptr;
}

} // namespace

particleSystem::particleSystem() = default;

particleSystem::particleSystem(SYSTEM::winBase* window)
    : resourceBase(rendererOf(window)), declaration(componentMask), vertices(componentMask), window(window)
{
}

particleSystem::~particleSystem()
{
    discard();
}

bool particleSystem::createParticleSystem(unsigned count, const MATH::point3<float>& minV,
                                          const MATH::point3<float>& maxV, unsigned minL, unsigned maxL,
                                          const CORE::color& minC, const CORE::color& maxC, float minS,
                                          float maxS)
{
    return createParticleSystem(unsigned(std::time(nullptr)), count, minV, maxV, minL, maxL, minC, maxC, minS,
                                maxS);
}

bool particleSystem::createParticleSystem(unsigned seed, unsigned count, const MATH::point3<float>& minV,
                                          const MATH::point3<float>& maxV, unsigned minL, unsigned maxL,
                                          const CORE::color& minC, const CORE::color& maxC, float minS,
                                          float maxS)
{
    minVelocity = minV;
    maxVelocity = maxV;
    minColor = minC;
    maxColor = maxC;
    minLifeTime = minL;
    maxLifeTime = maxL;
    minScale = minS;
    maxScale = maxS;
    particles.reserve(particles.size() + count);
    std::srand(seed);
    for (unsigned i = 0; i < count; ++i)
    {
        particle p;
        computeParticleVelocity(p);
        // The difference is taken as unsigned; the result wraps to 32 bits instead of overflowing.
        const float life = draw() * float(maxL - minL) + float(minL);
        p.lifeTime = std::uint32_t(std::uint64_t(life));
        const float t = draw();
        const unsigned char* from = &minC.r;
        const unsigned char* to = &maxC.r;
        unsigned char* channel = &p.color.r;
        for (int j = 0; j < 4; ++j)
            channel[j] = (unsigned char)(float(from[j]) * (1.0f - t) + float(to[j]) * t);
        draw();
        p.scale = draw() * (maxS - minS) + minS;
        particles.push_back(p);
    }
    bounds.setNull();
    bounds.add(MATH::point3<float>(minV.x * float(minL), minV.y * float(minL), minV.z * float(minL)));
    bounds.add(MATH::point3<float>(maxV.x * float(maxL), maxV.y * float(maxL), maxV.z * float(maxL)));
    return true;
}

void particleSystem::computeParticleVelocity(particle& p) const
{
    p.velocity.x = draw() * (maxVelocity.x - minVelocity.x) + minVelocity.x;
    p.velocity.y = draw() * (maxVelocity.y - minVelocity.y) + minVelocity.y;
    p.velocity.z = draw() * (maxVelocity.z - minVelocity.z) + minVelocity.z;
}

void particleSystem::buildVB(std::vector<float>& positions, std::vector<float>& cornerData,
                             std::vector<float>& motionData, std::vector<unsigned char>& colours) const
{
    const std::size_t n = particles.size() * 4;
    positions.assign(n * 3, 0.0f);
    cornerData.clear();
    cornerData.reserve(n * 4);
    motionData.clear();
    motionData.reserve(n * 4);
    colours.clear();
    colours.reserve(n * 4);
    const float corners[4][3] = {
        {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 2.0f}, {1.0f, 0.0f, 3.0f}};
    for (const particle& p : particles)
        for (const auto& c : corners)
        {
            cornerData.insert(cornerData.end(), {c[0], c[1], c[2], p.scale});
            motionData.insert(motionData.end(),
                              {p.velocity.x, p.velocity.y, p.velocity.z, float(p.lifeTime)});
            colours.insert(colours.end(), {p.color.r, p.color.g, p.color.b, p.color.a});
        }
}

void particleSystem::buildIndex(std::vector<std::uint32_t>& out) const
{
    out.clear();
    out.reserve(getIndexNumber());
    for (std::uint32_t i = 0; i < pn(); ++i)
    {
        out.insert(out.end(), {4 * i, 4 * i + 1, 4 * i + 2, 4 * i + 3});
        if (i + 1 < pn())
            out.insert(out.end(), {4 * i + 3, 4 * i + 4});
    }
}

bool particleSystem::cache()
{
    RENDERING::renderer* r = resourceBase::render;
    // Every count must fit 32 bits.
    if (!r || particles.empty() || particles.size() > (std::numeric_limits<std::uint32_t>::max() - 2) / 6)
        return false;
    std::vector<float> positions, cornerData, motionData;
    std::vector<unsigned char> colours;
    std::vector<std::uint32_t> list;
    buildVB(positions, cornerData, motionData, colours);
    buildIndex(list);
    const unsigned count = 4 * pn();
    const bool cached = r->cacheVertexDeclaration(&declaration) &&
                        r->cacheVertexBufferElement(&vertices, D::VC_POS3F, positions.data(), count) &&
                        r->cacheVertexBufferElement(&vertices, D::VC_TC04F, cornerData.data(), count) &&
                        r->cacheVertexBufferElement(&vertices, D::VC_TC14F, motionData.data(), count) &&
                        r->cacheVertexBufferElement(&vertices, D::VC_COL4B, colours.data(), count) &&
                        r->cacheIndexBuffer(&indices, list.data(), unsigned(list.size()));
    if (!cached)
        discard();
    return cached;
}

bool particleSystem::isCached() const
{
    return resourceBase::render && resourceBase::render->isCachedVertexBuffer(&vertices);
}

bool particleSystem::discard()
{
    RENDERING::renderer* r = resourceBase::render;
    if (!r)
        return false;
    r->addVertexDeclarationToDiscardList(&declaration);
    r->addVertexBufferToDiscardList(&vertices);
    r->addIndexBufferToDiscardList(&indices);
    return true;
}

bool particleSystem::clear()
{
    std::vector<particle>().swap(particles);
    bounds.setNull();
    return discard();
}

bool particleSystem::render(RENDERING::renderingContext*)
{
    if (particles.empty() || (!isCached() && !cache()))
        return false;
    return resourceBase::render->renderIndexedGeometry(
        &declaration, &vertices, &indices, RENDERING::renderer::DM_TRIANGLE_STRIP, getIndexNumber());
}

} // namespace EFFECT
} // namespace RIR
