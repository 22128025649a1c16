#include "engine/renderer/particleSystem.h"
#include "meshTestSupport.h"
#include "sceneWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using RIR::CORE::color;
using RIR::EFFECT::particleSystem;
using RIR::MATH::point3;
using D = RIR::RENDERING::vertexDeclaration;

namespace
{

struct particleFixture : ::testing::Test
{
    roveze_test::clientRenderer gpu;
    roveze_test::sceneWindow window{&gpu.render};

    static bool create(particleSystem& s, unsigned count, unsigned seed = 7)
    {
        return s.createParticleSystem(seed, count, point3<float>(-1, 0, 2), point3<float>(1, 4, 3), 100, 200,
                                      color(0, 0, 0, 0), color(200, 100, 50, 250), 0.5f, 1.5f);
    }
};

} // namespace

TEST_F(particleFixture, indexListsJoinTheQuadsIntoOneStrip)
{
    const struct
    {
        unsigned count;
        std::vector<std::uint32_t> indices;
    } cases[] = {{1, {0, 1, 2, 3}}, {2, {0, 1, 2, 3, 3, 4, 4, 5, 6, 7}}};
    for (const auto& c : cases)
    {
        particleSystem s(&window);
        ASSERT_TRUE(create(s, c.count));
        EXPECT_EQ(s.getIndexNumber(), c.indices.size());
        ASSERT_TRUE(s.cache());
        EXPECT_TRUE(s.isCached());
        EXPECT_EQ(roveze_test::cachedIndices(s.getIndexBuffer()), c.indices);
        EXPECT_EQ(s.getVertexBuffer().getNum(D::VC_POS3F), 4 * c.count);
    }
}

TEST_F(particleFixture, fourVerticesPerParticleCarryItsCornerAndMotion)
{
    particleSystem s(&window);
    ASSERT_TRUE(create(s, 2));
    ASSERT_TRUE(s.cache());
    std::vector<float> corner, motion;
    std::vector<std::uint8_t> colours;
    for (const particleSystem::particle& q : s.getParticles())
        for (const auto& c : std::vector<std::vector<float>>{{0, 1, 0}, {0, 0, 1}, {1, 1, 2}, {1, 0, 3}})
        {
            corner.insert(corner.end(), {c[0], c[1], c[2], q.scale});
            motion.insert(motion.end(), {q.velocity.x, q.velocity.y, q.velocity.z, float(q.lifeTime)});
            colours.insert(colours.end(), {q.color.r, q.color.g, q.color.b, q.color.a});
        }
    EXPECT_EQ(roveze_test::cachedArray<float>(s.getVertexBuffer(), D::VC_TC04F), corner);
    EXPECT_EQ(roveze_test::cachedArray<float>(s.getVertexBuffer(), D::VC_TC14F), motion);
    EXPECT_EQ(roveze_test::cachedArray<std::uint8_t>(s.getVertexBuffer(), D::VC_COL4B), colours);
    EXPECT_EQ(roveze_test::cachedArray<float>(s.getVertexBuffer(), D::VC_POS3F),
              std::vector<float>(24, 0.0f));
}

// Seven draws per particle (velocity x, y, z, lifetime, colour, one discarded, scale), each within its
// bounds; the seed decides them all.
TEST_F(particleFixture, drawsStayInTheirRangesAndFollowTheSeed)
{
    particleSystem a(&window), b(&window), c(&window);
    ASSERT_TRUE(create(a, 50, 11));
    const int next = std::rand();
    ASSERT_TRUE(create(b, 50, 11));
    ASSERT_TRUE(create(c, 50, 12));
    std::srand(11);
    for (int i = 0; i < 50 * 7; ++i)
        std::rand();
    EXPECT_EQ(std::rand(), next);
    bool differs = false;
    for (std::size_t i = 0; i < 50; ++i)
    {
        const auto& p = a.getParticles()[i];
        const auto& q = b.getParticles()[i];
        EXPECT_EQ(std::vector<float>({p.velocity.x, p.velocity.y, p.velocity.z, p.scale, float(p.lifeTime)}),
                  std::vector<float>({q.velocity.x, q.velocity.y, q.velocity.z, q.scale, float(q.lifeTime)}));
        differs = differs || p.velocity.x != c.getParticles()[i].velocity.x;
        EXPECT_GE(p.velocity.x, -1.0f);
        EXPECT_LT(p.velocity.x, 1.0f);
        EXPECT_GE(p.velocity.y, 0.0f);
        EXPECT_LT(p.velocity.y, 4.0f);
        EXPECT_GE(p.lifeTime, 100u);
        EXPECT_LT(p.lifeTime, 200u);
        EXPECT_LT(p.color.r, 200);
        EXPECT_LT(p.color.a, 250);
        EXPECT_GE(p.scale, 0.5f);
        EXPECT_LT(p.scale, 1.5f);
    }
    EXPECT_TRUE(differs);

    // Equal bounds give equal particles.
    particleSystem same(&window);
    ASSERT_TRUE(same.createParticleSystem(3, 4, point3<float>(1, 2, 3), point3<float>(1, 2, 3), 9, 9,
                                          color(1, 2, 3, 4), color(1, 2, 3, 4), 2.0f, 2.0f));
    for (const auto& p : same.getParticles())
    {
        EXPECT_TRUE(roveze_test::close(p.velocity, point3<float>(1, 2, 3)));
        EXPECT_EQ(p.lifeTime, 9u);
        EXPECT_EQ(std::vector<int>({p.color.r, p.color.g, p.color.b, p.color.a}),
                  std::vector<int>({1, 2, 3, 4}));
        EXPECT_EQ(p.scale, 2.0f);
    }
}

// The box runs from minimum velocity x minimum lifetime to maximum velocity x maximum lifetime.
TEST_F(particleFixture, boundsSpanTheVelocityRangeTimesTheLifetimes)
{
    particleSystem s(&window);
    ASSERT_TRUE(create(s, 3));
    EXPECT_TRUE(roveze_test::close(s.bBox().min, point3<float>(-100, 0, 200)));
    EXPECT_TRUE(roveze_test::close(s.bBox().max, point3<float>(200, 800, 600)));
    EXPECT_EQ(s.getMinLifeTime(), 100u);
    EXPECT_EQ(s.getMaxScaleFactor(), 1.5f);
    EXPECT_TRUE(roveze_test::close(s.getMaxVelocity(), point3<float>(1, 4, 3)));
    EXPECT_TRUE(s.clear());
    EXPECT_TRUE(s.bBox().isNull());
    EXPECT_EQ(s.pn(), 0u);
    EXPECT_FALSE(s.isCached());
}

TEST_F(particleFixture, anEmptySystemCachesAndDrawsNothing)
{
    particleSystem s(&window);
    EXPECT_EQ(s.getIndexNumber(), 0u);
    EXPECT_FALSE(s.cache());
    EXPECT_FALSE(s.render(window.getRenderingContext()));
    EXPECT_EQ(gpu.render.getGeometryMemoryUsed(), 0u);
    ASSERT_TRUE(create(s, 0));
    EXPECT_EQ(s.getIndexNumber(), 0u);
    EXPECT_FALSE(s.render(window.getRenderingContext()));

    particleSystem noWindow(nullptr);
    ASSERT_TRUE(create(noWindow, 2));
    EXPECT_FALSE(noWindow.cache());
    EXPECT_FALSE(noWindow.render(nullptr));
    EXPECT_FALSE(noWindow.discard());
}
