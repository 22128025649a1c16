#include "engine/renderer/particleSystemInstance.h"
#include "engine/system/updateContext.h"
#include "meshTestSupport.h"
#include "sceneWindow.h"

#include <gtest/gtest.h>

using RIR::CORE::color;
using RIR::CORE::particleSystemStorage;
using RIR::MATH::point3;
using RIR::RENDERING::INSTANCING::particleSystemInstance;

namespace
{

struct particleInstanceFixture : ::testing::Test
{
    roveze_test::clientRenderer gpu;
    roveze_test::sceneWindow window{&gpu.render};
    particleSystemStorage storage{&gpu.render};

    bool add(const std::string& id)
    {
        return storage.addParticleSystem(id, 4, point3<float>(-1, 0, 2), point3<float>(1, 4, 3), 10, 20,
                                         color(), color(), 1.0f, 1.0f);
    }
};

} // namespace

TEST_F(particleInstanceFixture, storageAddsParticleSystemsUnderNewIds)
{
    EXPECT_TRUE(add("sparks"));
    EXPECT_FALSE(add("sparks"));
    EXPECT_FALSE(add(""));
    EXPECT_EQ(storage.getEntryCount(), 1);
    const auto& server = storage.getEntry("sparks");
    ASSERT_TRUE(server);
    EXPECT_EQ(server->getSharedResource()->pn(), 4u);
    EXPECT_EQ(server->getSharedResource()->getWindow(), &window);
}

// The position is added before the product with the lifetime.
TEST_F(particleInstanceFixture, boxIsPositionPlusVelocityTimesLifetime)
{
    ASSERT_TRUE(add("sparks"));
    particleSystemInstance instance(&storage);
    EXPECT_TRUE(instance.bBox().isNull());
    EXPECT_TRUE(instance.bBox().isNull());
    ASSERT_TRUE(instance.connectToResourceStorage("sparks"));
    instance.particleVelocity = point3<float>(1, 1, 1);
    EXPECT_TRUE(roveze_test::close(instance.bBox().min, point3<float>(0, 10, 30)));
    EXPECT_TRUE(roveze_test::close(instance.bBox().max, point3<float>(40, 100, 80)));

    // Computed once: new bounds of the system show only after the box is marked again.
    storage.getEntry("sparks")->getSharedResource()->createParticleSystem(
        1, 1, point3<float>(0, 0, 0), point3<float>(0, 0, 0), 1, 1, color(), color(), 1.0f, 1.0f);
    EXPECT_TRUE(roveze_test::close(instance.bBox().max, point3<float>(40, 100, 80)));
    instance.particleVelocity = point3<float>(2, 2, 2);
    EXPECT_TRUE(roveze_test::close(instance.bBox().max, point3<float>(2, 2, 2)));
    ASSERT_TRUE(instance.disconnectToResourceStorage());
    EXPECT_TRUE(instance.bBox().isNull());
}

TEST_F(particleInstanceFixture, shotKeepsTheWindowsRunningTime)
{
    ASSERT_TRUE(add("sparks"));
    particleSystemInstance instance(&storage);
    window.getUpdateContext()->updateTotalTime = 1234u;
    EXPECT_TRUE(instance.shot());
    EXPECT_EQ(instance.getShotTime(), 1234);

    particleSystemStorage windowless(nullptr);
    particleSystemInstance lost(&windowless);
    EXPECT_FALSE(lost.shot());
    EXPECT_EQ(lost.getShotTime(), 0);
}

TEST(particleSystemInstanceStates, theOwnedStatesHaveTheirParticleDefaults)
{
    RIR::RENDERING::INSTANCING::particleSystemInstance instance(nullptr);
    using namespace RIR::RENDERING::RENDERSTATE;
    EXPECT_TRUE(instance.flag.cV());
    EXPECT_FALSE(instance.cull.enable.cV());
    EXPECT_EQ(instance.cull.frontFace, cullstate::FF_CW);
    EXPECT_FALSE(instance.alpha.enable);
    EXPECT_EQ(instance.alpha.func, alphastate::AF_LEQUAL);
    EXPECT_FLOAT_EQ(instance.alpha.ref, 0.1f);
    EXPECT_TRUE(instance.blend.enable);
    EXPECT_EQ(instance.blend.src, blendstate::SB_SRC_ALPHA);
    EXPECT_EQ(instance.blend.dst, blendstate::DB_ONE);
    EXPECT_TRUE(instance.depth.enable.cV());
    EXPECT_EQ(instance.depth.func, zbufferstate::DF_LEQUAL);
    EXPECT_FALSE(instance.depth.writeEnable.cV());
    EXPECT_FALSE(instance.depth.clearOnApply.cV());
}
