// The solid-intersection test: depths near the overlap, scheduling, progress, busy flag and failures.
#include "csg/Velkar.h"
#include "engine/algo/measurementDistance.h"
#include "engine/algo/solidIntersection.h"
#include "tests/engine/algo/algoFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <new>

namespace
{
using namespace roveze_test;
using RIR::MESH::ALGO::MEASUREMENT::distance;
using RIR::MESH::ALGO::MEASUREMENT::solidIntersection;

std::atomic<int> booleanCalls{0};

bool countedAnd(const editMeshNode& a, const editMeshNode& b, editMeshNode& out)
{
    ++booleanCalls;
    return RIR::MESH::EDITING::MODIFIER::Velkar().and_(a, b, out);
}

bool failingAnd(const editMeshNode&, const editMeshNode&, editMeshNode&)
{
    ++booleanCalls;
    throw std::bad_alloc();
}

// Counts the booleans of one test body; no boolean is installed afterwards.
struct countedBooleans
{
    explicit countedBooleans(solidIntersection::booleanOperation op = countedAnd)
    {
        booleanCalls = 0;
        solidIntersection::setBooleanOperation(op);
    }
    ~countedBooleans() { solidIntersection::setBooleanOperation(nullptr); }
};

struct models
{
    std::vector<editMeshNode> nodes;
    std::vector<std::vector<float>> maps;
    std::vector<float> minima;
    explicit models(std::size_t n) : nodes(n), maps(n), minima(n) {}
    void run(solidIntersection& test, unsigned jobs = 8)
    {
        for (std::size_t i = 0; i < nodes.size(); ++i)
            test.addModelToTest(nodes[i], RIR::MATH::matrix4<float>(), &maps[i], &minima[i], true);
        test.test(nullptr, jobs);
    }
};

TEST(SolidIntersection, overlappingSpheresGetDepthsOnlyNearTheOverlap)
{
    countedBooleans count;
    models m(2);
    addShape(m.nodes[0], sphereShape(1, 3));
    addShape(m.nodes[1], sphereShape(1, 3), P3(1.5f, 0, 0));
    solidIntersection test;
    m.run(test);
    EXPECT_EQ(booleanCalls, 1);
    EXPECT_TRUE(test.getFailedPairs().empty());
    for (std::size_t k = 0; k < 2; ++k)
    {
        ASSERT_EQ(m.maps[k].size(), m.nodes[k].vn());
        unsigned deep = 0;
        for (unsigned v = 0; v < m.nodes[k].vn(); ++v)
        {
            const float d = m.maps[k][v];
            const float x = m.nodes[k].getEditMesh().vPos(v).x;
            const bool nearOverlap = k == 0 ? x > 0.4f : x < 1.1f;
            if (d < 0)
            {
                ++deep;
                EXPECT_TRUE(nearOverlap) << "model " << k << " vertex " << v << " at x " << x;
            }
            else
            {
                EXPECT_EQ(d, 0.0f);
                EXPECT_TRUE(std::signbit(d)) << "negated zero";
            }
        }
        EXPECT_GT(deep, 10u) << k;
        EXPECT_LT(m.minima[k], -0.2f) << k;
        EXPECT_GT(m.minima[k], -0.8f) << k;
    }
}

TEST(SolidIntersection, loopsSharedOutBetweenThreadsGiveTheDepthsOfASingleJob)
{
    // Enough vertices that the nearest-vertex loops run in several pieces; one job does them alone.
    countedBooleans count;
    std::vector<float> maps[2];
    float minima[2][2] = {{0, 0}, {0, 0}};
    for (const unsigned jobs : {1u, 8u})
    {
        models m(2);
        addShape(m.nodes[0], sphereShape(1, 4));
        addShape(m.nodes[1], sphereShape(1, 4), P3(1.3f, 0.2f, 0.1f));
        solidIntersection test;
        m.run(test, jobs);
        ASSERT_TRUE(test.getFailedPairs().empty()) << jobs << " jobs";
        for (int k = 0; k < 2; ++k)
        {
            minima[k][jobs == 1 ? 0 : 1] = m.minima[std::size_t(k)];
            if (jobs == 1)
                maps[k] = m.maps[std::size_t(k)];
            else
                for (std::size_t v = 0; v < maps[k].size(); ++v)
                    EXPECT_EQ(m.maps[std::size_t(k)][v], maps[k][v]) << "model " << k << " vertex " << v;
        }
    }
    for (int k = 0; k < 2; ++k)
    {
        EXPECT_GT(maps[k].size(), 2000u);
        EXPECT_EQ(minima[k][0], minima[k][1]) << k;
        EXPECT_LT(minima[k][0], -0.3f) << k;
    }
}

TEST(SolidIntersection, boxesApartGiveZerosAndThreeOverlapsThreeBooleans)
{
    {
        countedBooleans count;
        models apart(2);
        addShape(apart.nodes[0], cubeShape());
        addShape(apart.nodes[1], cubeShape(), P3(3, 0, 0));
        solidIntersection test;
        apart.run(test);
        EXPECT_EQ(booleanCalls, 0);
        for (std::size_t k = 0; k < 2; ++k)
        {
            EXPECT_EQ(apart.maps[k], std::vector<float>(8, 0.0f));
            EXPECT_EQ(apart.minima[k], 0);
        }
    }
    countedBooleans count;
    models three(3);
    for (std::size_t k = 0; k < 3; ++k)
        addShape(three.nodes[k], sphereShape(1, 2), P3(0.6f * float(k), 0.3f * float(k % 2), 0));
    solidIntersection test;
    three.run(test, 2);
    EXPECT_EQ(booleanCalls, 3);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_LT(three.minima[k], 0) << k;
}

struct busyRecorder : RIR::SYSTEM::callBack
{
    RIR::SYSTEM::field<bool>* busy = nullptr;
    std::vector<float> values;
    std::vector<bool> busyAtValue;
    bool setValue(float percent) override
    {
        values.push_back(percent);
        busyAtValue.push_back(busy->cV());
        return callBack::setValue(percent);
    }
};

struct notifications
{
    int calls = 0;
    void changed() { ++calls; }
};

TEST(SolidIntersection, distanceObjectProgressBusyFlagAndTheFormWithANode)
{
    countedBooleans count;
    std::vector<editMeshNode> nodes(4);
    for (std::size_t k = 0; k < 4; ++k)
        addShape(nodes[k], sphereShape(1, 2), P3(1.2f * float(k), 0, 0));
    distance d;
    for (editMeshNode& n : nodes)
        d.addModel(&n);
    RIR::SYSTEM::field<bool> busy(false);
    notifications heard;
    busy.registerEventOnChangeValue(RIR::SYSTEM::makeSharedDelegate<&notifications::changed>(&heard));
    busyRecorder progress;
    progress.busy = &busy;
    d.computeSolidIntersection(&progress, &busy);
    EXPECT_EQ(progress.values, std::vector<float>({1, 1, 22, 45, 67, 95, 99, 100, 100}));
    EXPECT_EQ(progress.busyAtValue, std::vector<bool>(9, true));
    EXPECT_FALSE(busy.cV());
    EXPECT_EQ(heard.calls, 2);
    EXPECT_EQ(booleanCalls, 3) << "neighbours overlap, models two apart do not";
    float deepest = 0;
    EXPECT_TRUE(d.getMinMaxValue(&nodes[1], deepest));
    EXPECT_LT(deepest, 0);

    booleanCalls = 0;
    d.computeSolidIntersection(&nodes[0], nullptr, nullptr);
    EXPECT_EQ(booleanCalls, 1) << "only the node's own pairs";
    EXPECT_TRUE(d.getMinMaxValue(&nodes[1], deepest));
    EXPECT_LT(deepest, 0) << "the partner still gets its depths";
    EXPECT_TRUE(d.getMinMaxValue(&nodes[2], deepest));
    EXPECT_EQ(deepest, 0);
    EXPECT_TRUE(d.getFailedIntersectionPairs().empty());
}

TEST(SolidIntersection, failedPairsAreListedAndTheOthersKeepTheirDepths)
{
    const auto build = [](models& m, bool withOpen) {
        for (std::size_t k = 0; k < 3; ++k)
            addShape(m.nodes[k], sphereShape(1, 2), P3(0.7f * float(k), 0.2f * float(k), 0));
        if (withOpen)
        {
            addShape(m.nodes[3], cubeShape(), P3(0.2f, -0.3f, -0.4f));
            m.nodes[3].getEditMesh().deleteFace(0);
        }
    };
    RIR::MESH::EDITING::MODIFIER::Velkar::installSolidIntersectionBoolean();
    models closed(3), mixed(4);
    build(closed, false);
    build(mixed, true);
    solidIntersection reference, test;
    closed.run(reference);
    testing::internal::CaptureStderr();
    mixed.run(test);
    const std::string errors = testing::internal::GetCapturedStderr();
    using pair = solidIntersection::modelPair;
    EXPECT_EQ(test.getFailedPairs(), std::vector<pair>({{0, 3}, {1, 3}, {2, 3}}));
    for (const char* line : {"solidIntersection: boolean of models 0 and 3 failed\n",
                             "solidIntersection: boolean of models 1 and 3 failed\n",
                             "solidIntersection: boolean of models 2 and 3 failed\n"})
        EXPECT_NE(errors.find(line), std::string::npos) << line << errors;
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(mixed.maps[k], closed.maps[k]) << k;

    countedBooleans throwing(failingAnd);
    models again(3);
    build(again, false);
    solidIntersection failing;
    testing::internal::CaptureStderr();
    again.run(failing, 2);
    const std::string thrown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(booleanCalls, 3);
    EXPECT_EQ(failing.getFailedPairs(), std::vector<pair>({{0, 1}, {0, 2}, {1, 2}}));
    EXPECT_NE(thrown.find("solidIntersection: std::bad_alloc\n"), std::string::npos) << thrown;
    for (const std::vector<float>& map : again.maps)
        EXPECT_EQ(map, std::vector<float>(map.size(), 0.0f));
}

} // namespace
