// The solid-intersection test: for every pair of closed models whose boxes overlap, the boolean
// intersection of the two solids on a worker job, then per model how deep each vertex lies in its
// partners (minus the distance to the nearest vertex of the other model near their intersection).
// Up to the given number of jobs (1 to 64) run at once; a pair whose boolean fails gets no depths and
// is listed in getFailedPairs, with a line on the error stream.
//
// The engine holds no booleans of its own: the boolean library installs its intersection
// (Velkar::installSolidIntersectionBoolean); until one is installed every overlapping pair fails.
#pragma once

#include "engine/algo/algoForward.h"
#include "engine/math/matrix4.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace MEASUREMENT
{

class solidIntersection
{
public:
    using modelPair = std::pair<std::uint32_t, std::uint32_t>;
    // The boolean intersection the jobs run.
    using booleanOperation = bool (*)(const EDITING::editMeshNode& a, const EDITING::editMeshNode& b,
                                      EDITING::editMeshNode& out);

    solidIntersection();
    solidIntersection(const solidIntersection&) = delete;
    solidIntersection& operator=(const solidIntersection&) = delete;
    virtual ~solidIntersection();

    // A copy of node, which test places by world and smooths (only the copy is made here, so a caller
    // that holds the node's lock for it holds it briefly); distances is refilled with one 0 per vertex
    // and minimum set to the largest float. tested: this model's overlapping partners are computed.
    void addModelToTest(const EDITING::editMeshNode& node, const MATH::matrix4<float>& world,
                        std::vector<float>* distances, float* minimum, bool tested);
    // The copies placed and smoothed side by side, the booleans of the overlapping pairs (the copies'
    // vertex trees built meanwhile), then the depths. Each job shares its nearest-vertex loops out
    // between up to jobCount threads (at most SYSTEM::MAX_THREADS); with one job every loop runs on
    // one thread.
    void test(SYSTEM::callBack* progress, unsigned jobCount);
    void clear();
    // Model-index pairs of the last test whose boolean failed, in scheduling order.
    const std::vector<modelPair>& getFailedPairs() const { return failedPairs; }

    // The boolean of every test in the process from now on (null: none, every pair fails); any thread.
    static void setBooleanOperation(booleanOperation op);

    struct testModel;
    struct pairRecord;
    class threadJob;
    class threadJobAnd;
    class threadJobMarkIntersection;

protected:
    void findPairToTest();

private:
    // The first job never started, else the first one finished (waiting for one).
    threadJob* pickFreeJob(const std::vector<threadJob*>& jobs);
    void waitForJobs(std::vector<threadJob*>& jobs, bool remove);

    std::vector<testModel*> models;
    std::vector<modelPair> failedPairs;
    std::mutex jobLock;
    std::condition_variable jobDone;
};

} // namespace MEASUREMENT
} // namespace ALGO
} // namespace MESH
} // namespace RIR
