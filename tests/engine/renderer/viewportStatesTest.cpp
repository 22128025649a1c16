#include "engine/renderer/viewportStates.h"
#include "rendererTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace RIR::RENDERING::RENDERSTATE;

namespace
{

constexpr int INT_MAX_ = std::numeric_limits<int>::max();

struct rect
{
    int x, y, w, h;
};

::testing::AssertionResult computedIs(const stateRectangle& s, const rect& r)
{
    const rect got{s.pixelX.cV(), s.pixelY.cV(), s.pixelWidth.cV(), s.pixelHeight.cV()};
    if (got.x == r.x && got.y == r.y && got.w == r.w && got.h == r.h)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "computed (" << got.x << ", " << got.y << ", " << got.w << ", " << got.h << "), expected ("
           << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

::testing::AssertionResult definedIs(const stateRectangle& s, const rect& r)
{
    if (s.rectX.cV() == r.x && s.rectY.cV() == r.y && s.rectWidth.cV() == r.w && s.rectHeight.cV() == r.h)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "defined (" << s.rectX.cV() << ", " << s.rectY.cV() << ", "
                                         << s.rectWidth.cV() << ", " << s.rectHeight.cV() << ")";
}

} // namespace

TEST(viewportstate, defaults)
{
    const viewportstate v;
    EXPECT_TRUE(definedIs(v, {0, 0, 320, 240}));
    EXPECT_TRUE(computedIs(v, {0, 0, 320, 240}));
    EXPECT_FALSE(v.clipToParent.cV());
    EXPECT_EQ(v.viewportType, viewportstate::VIEWPORT_AS_DEFINED);
    EXPECT_FLOAT_EQ(v.getAspectRatio(), 320.0f / 240.0f);
}

TEST(viewportstate, computedRectangle)
{
    const viewportstate::VIEWPORT_TYPE defined = viewportstate::VIEWPORT_AS_DEFINED;
    const viewportstate::VIEWPORT_TYPE wide = viewportstate::VIEWPORT_16_9;
    struct
    {
        const char* what;
        rect definedRect;
        viewportstate::VIEWPORT_TYPE type;
        bool clip;
        rect parent;
        bool ok;
        rect computed;
    } cases[] = {
        {"16:9 inside the default", {0, 0, 320, 240}, wide, false, {}, true, {0, 30, 320, 180}},
        {"any non-zero type is 16:9",
         {0, 0, 320, 240},
         viewportstate::VIEWPORT_TYPE(7),
         false,
         {},
         true,
         {0, 30, 320, 180}},
        {"16:9 height rounds half up", {0, 0, 24, 24}, wide, false, {}, true, {0, 5, 24, 14}},
        {"16:9 height rounded down", {0, 0, 100, 100}, wide, false, {}, true, {0, 22, 100, 56}},
        {"16:9 taller than defined", {0, 10, 8, 3}, wide, false, {}, true, {0, 9, 8, 5}},
        {"16:9 y truncated toward zero", {0, -3, 16, 4}, wide, false, {}, true, {0, -5, 16, 9}},
        {"16:9 y beyond int range is clamped",
         {0, INT_MAX_, 0, INT_MAX_},
         wide,
         false,
         {},
         true,
         {0, INT_MAX_, 0, 0}},
        {"no clipping leaves any position",
         {500, -500, 10, 10},
         defined,
         false,
         {0, 0, 60, 60},
         true,
         {500, -500, 10, 10}},
        {"zero size", {3, 4, 0, 0}, defined, false, {}, true, {3, 4, 0, 0}},
        {"cut at the parent's left and far edges",
         {-10, 20, 100, 50},
         defined,
         true,
         {0, 0, 60, 60},
         true,
         {0, 20, 60, 40}},
        {"cut on all four sides", {5, 5, 100, 100}, defined, true, {10, 20, 50, 40}, true, {10, 20, 50, 40}},
        {"inside the parent", {15, 25, 10, 10}, defined, true, {10, 20, 50, 40}, true, {15, 25, 10, 10}},
        {"16:9 then clipped", {0, 0, 320, 240}, wide, true, {0, 0, 200, 100}, true, {0, 30, 200, 70}},
        {"right of the parent", {61, 0, 10, 10}, defined, true, {0, 0, 60, 60}, false, {61, 0, 10, 10}},
        {"on the parent's right edge", {60, 0, 10, 10}, defined, true, {0, 0, 60, 60}, true, {60, 0, 0, 10}},
        {"above the parent", {0, 61, 10, 10}, defined, true, {0, 0, 60, 60}, false, {0, 61, 10, 10}},
        {"on the parent's top edge", {0, 60, 10, 10}, defined, true, {0, 0, 60, 60}, true, {0, 60, 10, 0}},
        {"wholly left of the parent", {-100, 0, 50, 50}, defined, true, {0, 0, 60, 60}, false, {0, 0, 0, 50}},
        {"wholly below the parent", {0, -100, 50, 50}, defined, true, {0, 0, 60, 60}, false, {0, 0, 50, 0}},
        {"negative width", {0, 0, -5, 10}, defined, false, {}, false, {0, 0, 0, 10}},
        {"negative height", {0, 0, 5, -10}, defined, false, {}, false, {0, 0, 5, 0}},
        {"16:9 of a negative width", {0, 0, -32, 10}, wide, true, {0, 0, 60, 60}, false, {0, 13, 0, 0}},
        {"sums beyond int range",
         {INT_MAX_ - 1, 0, INT_MAX_, 10},
         defined,
         true,
         {0, 0, INT_MAX_, 100},
         true,
         {INT_MAX_ - 1, 0, 1, 10}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        viewportstate parent(c.parent.x, c.parent.y, c.parent.w, c.parent.h, false, defined);
        viewportstate v(c.definedRect.x, c.definedRect.y, c.definedRect.w, c.definedRect.h, c.clip, c.type);
        EXPECT_EQ(v.computeSize(parent), c.ok);
        EXPECT_TRUE(computedIs(v, c.computed));
        EXPECT_TRUE(definedIs(v, c.definedRect));
    }
}

TEST(viewportstate, clippingUsesTheParentsComputedRectangle)
{
    viewportstate parent(0, 0, 320, 240, false, viewportstate::VIEWPORT_16_9);
    ASSERT_TRUE(parent.computeSize(parent));
    viewportstate v(0, 0, 400, 400, true, viewportstate::VIEWPORT_AS_DEFINED);
    EXPECT_TRUE(v.computeSize(parent));
    EXPECT_TRUE(computedIs(v, {0, 30, 320, 180}));
    EXPECT_FLOAT_EQ(v.getAspectRatio(), 320.0f / 180.0f);
}

TEST(viewportstate, setIndexingAndClone)
{
    viewportstate v;
    roveze_test::notificationCounter counter;
    const int& pixelWidthSet = counter.watch(v.pixelWidth);
    v.set(1, 2, 3, 4, true, viewportstate::VIEWPORT_16_9);
    EXPECT_TRUE(definedIs(v, {1, 2, 3, 4}));
    EXPECT_TRUE(computedIs(v, {1, 2, 3, 4}));
    EXPECT_TRUE(v.clipToParent.cV());
    EXPECT_EQ(v.viewportType, viewportstate::VIEWPORT_16_9);
    EXPECT_EQ(pixelWidthSet, 1);

    const RIR::SYSTEM::field<int>* members[8] = {&v.rectX,  &v.rectY,  &v.rectWidth,  &v.rectHeight,
                                                 &v.pixelX, &v.pixelY, &v.pixelWidth, &v.pixelHeight};
    const viewportstate& constView = v;
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(&v[i], members[i]) << i;
        EXPECT_EQ(&constView[i], members[i]) << i;
    }
    v[4].setValue(40);
    v[7].setValue(70);

    viewportstate copy;
    const int& copyPixelY = counter.watch(copy.pixelY);
    v.clone(copy);
    EXPECT_TRUE(definedIs(copy, {1, 2, 3, 4}));
    EXPECT_TRUE(computedIs(copy, {40, 2, 3, 70}));
    EXPECT_TRUE(copy.clipToParent.cV());
    EXPECT_EQ(copy.viewportType, viewportstate::VIEWPORT_16_9);
    EXPECT_EQ(copyPixelY, 1);
}

TEST(scissorstate, defaultsAndConstruction)
{
    const scissorstate s;
    EXPECT_TRUE(definedIs(s, {0, 0, 320, 240}));
    EXPECT_TRUE(computedIs(s, {0, 0, 320, 240}));
    EXPECT_FALSE(s.clipToParent.cV());
    EXPECT_FALSE(s.scissorEnable.cV());

    const scissorstate enabled(1, 2, 3, 4, true, false);
    EXPECT_TRUE(definedIs(enabled, {1, 2, 3, 4}));
    EXPECT_TRUE(computedIs(enabled, {1, 2, 3, 4}));
    EXPECT_TRUE(enabled.scissorEnable.cV());
    EXPECT_FALSE(enabled.clipToParent.cV());
    const scissorstate clipped(1, 2, 3, 4, false, true);
    EXPECT_FALSE(clipped.scissorEnable.cV());
    EXPECT_TRUE(clipped.clipToParent.cV());
}

TEST(scissorstate, computedRectangle)
{
    struct
    {
        const char* what;
        rect definedRect;
        bool clip;
        rect parent;
        bool ok;
        rect computed;
    } cases[] = {
        {"moved into the window, size kept", {-5, -5, 10, 10}, false, {}, true, {0, 0, 10, 10}},
        {"as defined", {7, 8, 9, 10}, false, {0, 0, 1, 1}, true, {7, 8, 9, 10}},
        {"zero size", {7, 8, 0, 0}, false, {}, true, {7, 8, 0, 0}},
        {"negative width", {0, 0, -1, 10}, false, {}, false, {0, 0, 0, 10}},
        {"negative height", {0, 0, 10, -1}, false, {}, false, {0, 0, 10, 0}},
        {"negative width and height", {0, 0, -1, -1}, false, {}, false, {0, 0, 0, 0}},
        {"cut at the parent's far edge", {10, 10, 100, 20}, true, {0, 0, 60, 60}, true, {10, 10, 50, 20}},
        {"cut at the parent's near edges", {0, 0, 15, 15}, true, {10, 10, 20, 20}, true, {10, 10, 5, 5}},
        {"moved before it is clipped", {-20, 0, 30, 10}, true, {0, 0, 60, 60}, true, {0, 0, 30, 10}},
        {"right of the parent", {70, 0, 5, 5}, true, {0, 0, 60, 60}, false, {70, 0, 5, 5}},
        {"on the parent's right edge", {60, 0, 5, 5}, true, {0, 0, 60, 60}, true, {60, 0, 0, 5}},
        {"above the parent", {0, 70, 5, 5}, true, {0, 0, 60, 60}, false, {0, 70, 5, 5}},
        {"wholly left of the parent", {0, 0, 5, 5}, true, {10, 10, 20, 20}, false, {10, 10, 0, 0}},
        {"wholly below the parent", {10, 0, 5, 5}, true, {10, 10, 20, 20}, false, {10, 10, 5, 0}},
        {"sums beyond int range",
         {INT_MAX_, INT_MAX_, INT_MAX_, INT_MAX_},
         true,
         {0, 0, INT_MAX_, INT_MAX_},
         true,
         {INT_MAX_, INT_MAX_, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        scissorstate parent(c.parent.x, c.parent.y, c.parent.w, c.parent.h, true, false);
        scissorstate s(c.definedRect.x, c.definedRect.y, c.definedRect.w, c.definedRect.h, true, c.clip);
        EXPECT_EQ(s.computeSize(parent), c.ok);
        EXPECT_TRUE(computedIs(s, c.computed));
        EXPECT_TRUE(definedIs(s, c.definedRect));
    }
}

TEST(scissorstate, pointFormIndexingAndClone)
{
    scissorstate s(-5, 6, 7, 8, true, true);
    scissorstate parent(0, 0, 4, 100, false, false);
    EXPECT_TRUE(s.computeSize(parent));
    RIR::MATH::point4<int> p(0, 0, 0, 0);
    s.toPoint4i(p);
    EXPECT_EQ(p.x, -5);
    EXPECT_EQ(p.y, 6);
    EXPECT_EQ(p.z, 7);
    EXPECT_EQ(p.w, 8);
    EXPECT_EQ(s[4].cV(), 0);
    EXPECT_EQ(s[6].cV(), 4);
    EXPECT_EQ(&s[3], &s.rectHeight);
    EXPECT_EQ(&s[5], &s.pixelY);

    scissorstate copy;
    roveze_test::notificationCounter counter;
    const int& enableCloned = counter.watch(copy.scissorEnable);
    s.clone(copy);
    EXPECT_TRUE(definedIs(copy, {-5, 6, 7, 8}));
    EXPECT_TRUE(computedIs(copy, {0, 6, 4, 8}));
    EXPECT_TRUE(copy.scissorEnable.cV());
    EXPECT_TRUE(copy.clipToParent.cV());
    EXPECT_EQ(enableCloned, 1);
}
