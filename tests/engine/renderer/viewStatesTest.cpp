#include "engine/renderer/cameraState.h"
#include "engine/renderer/transformState.h"
#include "rendererTestSupport.h"

#include <gtest/gtest.h>

using RIR::MATH::matrix4;
using RIR::RENDERING::cameraState;
using RIR::RENDERING::transformState;

TEST(transformState, startsAsIdentityAndUninitialised)
{
    const transformState t;
    EXPECT_EQ(t.world().cV(), matrix4<float>::IDENTITY());
    EXPECT_FALSE(t.isInitWorld());
    EXPECT_TRUE(t.isLeaf());
    EXPECT_FALSE(t.disabled.cV());
}

TEST(transformState, initWorldMatrixStoresNotifiesOnceAndMarks)
{
    transformState t;
    roveze_test::notificationCounter counter;
    const int& notified = counter.watch(t.world());
    const bool& flag = t.isInitWorld();
    transformState& same = t.initWorldMatrix(roveze_test::sampleMatrix(1));
    EXPECT_EQ(&same, &t);
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(flag);
    EXPECT_EQ(t.world().cV(), roveze_test::sampleMatrix(1));

    // The flag is never cleared; writing the field directly does not touch it.
    t.world().setValue(matrix4<float>::IDENTITY());
    EXPECT_TRUE(t.isInitWorld());
}

TEST(transformState, copiesCarryMatrixAndFlagButNoLinks)
{
    transformState t;
    t.initWorldMatrix(roveze_test::sampleMatrix(2));
    RIR::SG::node parent;
    t.connect(&parent, false);
    const transformState copy(t);
    EXPECT_EQ(copy.world().cV(), roveze_test::sampleMatrix(2));
    EXPECT_TRUE(copy.isInitWorld());
    EXPECT_FALSE(copy.isConnected());
}

TEST(cameraState, defaults)
{
    const cameraState c;
    EXPECT_EQ(c.x.cV(), 0.0f);
    EXPECT_EQ(c.y.cV(), 0.0f);
    EXPECT_EQ(c.z.cV(), -3.0f);
    EXPECT_EQ(c.view().cV(), matrix4<float>::IDENTITY());
    EXPECT_EQ(c.proj().cV(), matrix4<float>::IDENTITY());
    EXPECT_FALSE(c.isInitView());
    EXPECT_FALSE(c.isInitProj());
    EXPECT_FALSE(c.isInitProjectionPerspective());
    EXPECT_EQ(c.getRenderingContext(), nullptr);
    EXPECT_EQ(c.cameraTransform.world().cV(), matrix4<float>::IDENTITY());
    EXPECT_FALSE(c.cameraTransform.isInitWorld());
}

TEST(cameraState, viewAndProjectionMatricesAreStoredWithNotification)
{
    cameraState c;
    roveze_test::notificationCounter counter;
    const int& viewNotified = counter.watch(c.view());
    const int& projNotified = counter.watch(c.proj());

    EXPECT_EQ(&c.initViewMatrix(roveze_test::sampleMatrix(3)), &c);
    EXPECT_EQ(viewNotified, 1);
    EXPECT_EQ(projNotified, 0);
    EXPECT_TRUE(c.isInitView());
    EXPECT_FALSE(c.isInitProj());
    EXPECT_EQ(c.view().cV(), roveze_test::sampleMatrix(3));

    EXPECT_EQ(&c.initProjectionMatrix(roveze_test::sampleMatrix(4)), &c);
    EXPECT_EQ(projNotified, 1);
    EXPECT_TRUE(c.isInitProj());
    EXPECT_EQ(c.proj().cV(), roveze_test::sampleMatrix(4));
}

TEST(cameraState, projectionFromParametersSetsThePerspectiveFlag)
{
    cameraState c;
    roveze_test::notificationCounter counter;
    const int& projNotified = counter.watch(c.proj());

    c.initProjectionMatrix(true, 45.0f, 4.0f / 3.0f, 0.1f, 100.0f);
    EXPECT_TRUE(c.isInitProjectionPerspective());
    EXPECT_TRUE(c.isInitProj());
    EXPECT_EQ(projNotified, 1);
    EXPECT_EQ(c.proj().cV(), matrix4<float>().getProjectionMatrix(true, 45.0f, 4.0f / 3.0f, 0.1f, 100.0f));

    // A matrix leaves the flag as it was, set or not.
    c.initProjectionMatrix(roveze_test::sampleMatrix(5));
    EXPECT_TRUE(c.isInitProjectionPerspective());
    c.initProjectionMatrix(false, 30.0f, 1.0f, 1.0f, 10.0f);
    EXPECT_FALSE(c.isInitProjectionPerspective());
    EXPECT_EQ(c.proj().cV(), matrix4<float>().getProjectionMatrix(false, 30.0f, 1.0f, 1.0f, 10.0f));
    c.initProjectionMatrix(roveze_test::sampleMatrix(6));
    EXPECT_FALSE(c.isInitProjectionPerspective());
    EXPECT_EQ(projNotified, 4);
}

TEST(cameraState, belongsToTheContextItIsGiven)
{
    cameraState c;
    auto* context = reinterpret_cast<RIR::RENDERING::renderingContext*>(0x1234);
    c.setRenderingContext(context);
    EXPECT_EQ(c.getRenderingContext(), context);
    const cameraState copy(c);
    EXPECT_EQ(copy.getRenderingContext(), context);
}
