// The boolean-operation modifier behaves as a plain manipulator and is made and destroyed on workers.
#include "csg/Velkar.h"
#include "engine/editing/manipulators/manipulatorShapes.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using RIR::MESH::EDITING::MODIFIER::Velkar;
namespace MANIP = RIR::MESH::EDITING::MANIPULATOR;

TEST(Velkar, behavesAsAPlainManipulator)
{
    Velkar v;
    MANIP::manipulator& base = v;
    EXPECT_EQ(base.getManipType(), "MANIPULATOR_BASE_CLASS");
    EXPECT_FALSE(v.enabled.cV());
    EXPECT_TRUE(v.triggerMask.areFlagsSet(MANIP::MANIP_RIGHT));
    EXPECT_TRUE(v.windows.empty());
    std::vector<MANIP::hitPoint> hits;
    RIR::MATH::ray3<float> ray;
    ray.direction = RIR::MATH::point3<float>(0, 0, 1);
    MANIP::manipulatorCube cube(2, 3);
    v.addManipulatorWidget(&cube);
    v.intersectRay(ray, hits);
    EXPECT_TRUE(hits.empty()) << "the gate is closed";
    v.enabled.setValue(true);
    ray.origin = RIR::MATH::point3<float>(0, 0, -5);
    v.intersectRay(ray, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].tag, 3);

    Velkar copy(v);
    EXPECT_TRUE(copy.enabled.cV());
    EXPECT_EQ(copy.getSlavesCount(), 0) << "a copy has no children";
}

TEST(Velkar, workersMakeAndDestroyThemAtOnce)
{
    std::vector<std::thread> workers;
    std::vector<int> made(8, 0);
    for (int i = 0; i < 8; ++i)
        workers.emplace_back(
            [&made, i]
            {
                for (int k = 0; k < 20; ++k)
                {
                    Velkar v;
                    Velkar copy(v);
                    made[i] += copy.getManipType() == "MANIPULATOR_BASE_CLASS";
                }
            });
    for (std::thread& t : workers)
        t.join();
    for (int n : made)
        EXPECT_EQ(n, 20);
}
