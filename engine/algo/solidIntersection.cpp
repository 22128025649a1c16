#include "engine/algo/solidIntersection.h"

#include "engine/algo/laplacianSmoothing.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/spatial/spatialIndexingInterface.h"
#include "engine/system/callBack.h"
#include "engine/system/thread.h"
#include "engine/system/workPieces.h"
#include "platform/kernelObjects.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <future>
#include <iostream>
#include <limits>
#include <memory>
#include <string>

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace MEASUREMENT
{

using EDITING::editMeshNode;
using P3 = MATH::point3<float>;

namespace
{
std::atomic<solidIntersection::booleanOperation> booleanInUse{nullptr};
const std::uint32_t noPair = 0xFFFFFFFFu;
const unsigned maximumJobs = 64;
// Vertices per piece of a nearest-vertex loop shared out between threads.
const std::size_t NEAR_PIECE = 1024;
const unsigned noElement = 0xFFFFFFFFu;

// The nearest element within limit. The search limit grows from first: a wide limit visits many
// leaves (every leaf, unbounded, when the point lies in none), and the nearest element within a
// smaller limit, when there is one, is the nearest within any larger one.
bool nearestWithin(MATH::SPATIAL::spatialIndexingInterface<float>& tree, const P3& p, float first, float limit,
                   float& d, unsigned& element)
{
    P3 closest;
    for (float l = first; l < limit; l *= 2)
        if (tree.getClosestPoint(p, l, d, closest, element))
            return true;
    return tree.getClosestPoint(p, limit, d, closest, element);
}
} // namespace

struct solidIntersection::testModel
{
    editMeshNode node;
    // Where the copy goes before it is smoothed (test places and smooths the copies).
    MATH::matrix4<float> world;
    std::vector<float>* distances = nullptr;
    bool tested = false;
    float* minValue = nullptr;
    std::vector<std::uint32_t> candidates;
    // Placed by world and smoothed (its vertex tree is built later).
    void prepare();
};

struct solidIntersection::pairRecord
{
    std::uint32_t first = 0, second = 0;
    editMeshNode intersection, nearFirst, nearSecond;
    std::vector<std::uint32_t> nearFirstIndices, nearSecondIndices;
    // The box diagonals of the near sets (the depth search's largest useful limit).
    float nearFirstReach = 0, nearSecondReach = 0;
    bool failed = false;
    std::string error;
};

// A job runs its body on a fresh worker thread per start; its done flag is set whatever the body
// throws, and the worker's native thread is joined before the job starts again or is deleted.
class solidIntersection::threadJob
{
public:
    explicit threadJob(solidIntersection& owner) : test(owner) {}
    threadJob(const threadJob&) = delete;
    threadJob& operator=(const threadJob&) = delete;
    virtual ~threadJob()
    {
        join();
        delete worker;
    }
    virtual void start()
    {
        join();
        delete worker;
        {
            std::lock_guard<std::mutex> guard(test.jobLock);
            started = true;
            done = false;
        }
        worker = new SYSTEM::thread(
            SYSTEM::sharedPointer<SYSTEM::delegate>(new SYSTEM::delegate(SYSTEM::delegate::create<&threadJob::run>(this))),
            true);
        worker->resume();
    }
    bool started = false;
    bool done = false;

protected:
    virtual void delegateJob() = 0;
    solidIntersection& test;

private:
    void run()
    {
        delegateJob();
        {
            std::lock_guard<std::mutex> guard(test.jobLock);
            done = true;
        }
        test.jobDone.notify_all();
    }
    void join()
    {
        if (worker && worker->getHandleThread())
            PLATFORM::waitForSingleObject(worker->getHandleThread(), PLATFORM::INFINITE);
    }
    SYSTEM::thread* worker = nullptr;
};

class solidIntersection::threadJobAnd : public threadJob
{
public:
    using threadJob::threadJob;
    std::vector<testModel*>* models = nullptr;
    pairRecord* pair = nullptr;
    // Threads that the job's loops share their pieces between.
    unsigned threads = 1;
    // Ready once every model's vertex tree is built.
    const std::shared_future<void>* trees = nullptr;

protected:
    void delegateJob() override
    {
        try
        {
            computePair();
        }
        catch (const std::exception& e)
        {
            pair->failed = true;
            pair->error = e.what();
        }
        catch (...)
        {
            pair->failed = true;
            pair->error = "unknown exception";
        }
    }

private:
    void computePair()
    {
        testModel& first = *(*models)[pair->first];
        testModel& second = *(*models)[pair->second];
        const booleanOperation intersect = booleanInUse.load();
        if (!intersect)
        {
            pair->failed = true;
            pair->error = "no boolean operation is installed";
            return;
        }
        if (!intersect(first.node, second.node, pair->intersection))
        {
            pair->failed = true;
            return;
        }
        const editMesh& cut = pair->intersection.getEditMesh();
        if (cut.fn() == 0)
            return;
        trees->get();
        editMeshNode* nearSet[2] = {&pair->nearFirst, &pair->nearSecond};
        std::vector<std::uint32_t>* indices[2] = {&pair->nearFirstIndices, &pair->nearSecondIndices};
        testModel* side[2] = {&first, &second};
        for (int s = 0; s < 2; ++s)
        {
            nearSet[s]->getEditMesh().allocateVertexArray(side[s]->node.vn());
            indices[s]->reserve(side[s]->node.vn());
        }
        // Each vertex of the intersection's nearest vertex of either side, found in pieces on several
        // threads, then taken in the vertices' order.
        std::vector<unsigned> nearest(2 * std::size_t(cut.vn()), noElement);
        SYSTEM::forEachPiece(
            cut.vn(), NEAR_PIECE,
            [&](std::size_t begin, std::size_t end) {
                for (std::size_t v = begin; v < end; ++v)
                    for (int s = 0; s < 2; ++s)
                    {
                        float d = 0;
                        unsigned element = 0;
                        MATH::SPATIAL::spatialIndexingInterface<float>* tree = side[s]->node.getVertexSpatial();
                        if (tree && nearestWithin(*tree, cut.vPos(unsigned(v)), 0.0125f, 0.1f, d, element))
                            nearest[2 * v + std::size_t(s)] = element;
                    }
            },
            threads);
        for (unsigned v = 0; v < cut.vn(); ++v)
            for (int s = 0; s < 2; ++s)
            {
                const unsigned element = nearest[2 * std::size_t(v) + std::size_t(s)];
                if (element == noElement)
                    continue;
                nearSet[s]->addVertex(side[s]->node.getEditMesh().vPos(element));
                indices[s]->push_back(element);
            }
        float* reach[2] = {&pair->nearFirstReach, &pair->nearSecondReach};
        for (int s = 0; s < 2; ++s)
        {
            nearSet[s]->computeVABBTree(8);
            const MATH::axisAlignedBox3<float>& box = nearSet[s]->computedBoundingBoxVert(true);
            *reach[s] = nearSet[s]->vn() ? (box.max - box.min).length() : 0.0f;
        }
    }
};

class solidIntersection::threadJobMarkIntersection : public threadJob
{
public:
    using threadJob::threadJob;
    std::vector<pairRecord>* pairs = nullptr;
    std::uint32_t pairCount = 0;
    std::vector<testModel*>* models = nullptr;
    std::uint32_t modelIndex = noPair;
    unsigned threads = 1;

protected:
    void delegateJob() override
    {
        testModel& model = *(*models)[modelIndex];
        std::vector<float>& distances = *model.distances;
        for (std::uint32_t k = 0; k < pairCount; ++k)
        {
            pairRecord& pair = (*pairs)[k];
            if (pair.failed || pair.intersection.getEditMesh().fn() == 0 || (pair.first != modelIndex && pair.second != modelIndex))
                continue;
            const bool isFirst = pair.first == modelIndex;
            const std::vector<std::uint32_t>& own = isFirst ? pair.nearFirstIndices : pair.nearSecondIndices;
            editMeshNode& other = isFirst ? pair.nearSecond : pair.nearFirst;
            MATH::SPATIAL::spatialIndexingInterface<float>* tree = other.getVertexSpatial();
            if (!tree)
                continue;
            const float reach = isFirst ? pair.nearSecondReach : pair.nearFirstReach;
            // Each own vertex's depth, found in pieces on several threads; a vertex listed more than
            // once keeps its deepest.
            std::vector<float> depth(own.size(), -std::numeric_limits<float>::infinity());
            SYSTEM::forEachPiece(
                own.size(), NEAR_PIECE,
                [&](std::size_t begin, std::size_t end) {
                    P3 closest;
                    for (std::size_t k = begin; k < end; ++k)
                    {
                        float d = 0;
                        unsigned element = 0;
                        const P3& p = model.node.getEditMesh().vPos(own[k]);
                        if (nearestWithin(*tree, p, 0.1f, 2 * reach + 1, d, element) ||
                            tree->getClosestPoint(p, std::numeric_limits<float>::max(), d, closest, element))
                            depth[k] = d;
                    }
                },
                threads);
            for (std::size_t k = 0; k < own.size(); ++k)
                if (depth[k] > distances[own[k]])
                    distances[own[k]] = depth[k];
        }
    }
};

solidIntersection::solidIntersection() = default;

solidIntersection::~solidIntersection()
{
    clear();
}

void solidIntersection::setBooleanOperation(booleanOperation op)
{
    booleanInUse.store(op);
}

void solidIntersection::addModelToTest(const editMeshNode& node, const MATH::matrix4<float>& world,
                                       std::vector<float>* distances, float* minimum, bool tested)
{
    testModel* m = new testModel;
    models.push_back(m);
    m->node.clone(&node);
    m->world = world;
    m->distances = distances;
    m->minValue = minimum;
    m->tested = tested;
    if (distances)
        distances->assign(m->node.vn(), 0.0f);
    if (minimum)
        *minimum = std::numeric_limits<float>::max();
}

void solidIntersection::testModel::prepare()
{
    // Only the positions move: the normals a node's transform computes would be stale at once.
    editMesh& mesh = node.getEditMesh();
    mesh.transform(world);
    mesh.setBBoxStale();
    node.discard();
    SMOOTHING::computeLaplacianSmooth(node, 5, false, nullptr);
    node.clearAxisAlignedBoundingBoxRef();
    node.clearAxisAlignedBoundingBoxVert();
    node.clearFaceNormal();
    node.clearVertexNormal();
    node.clearSpatialIndexing();
}

void solidIntersection::clear()
{
    for (testModel* m : models)
        delete m;
    models.clear();
}

void solidIntersection::findPairToTest()
{
    std::vector<MATH::axisAlignedBox3<float>> boxes;
    for (testModel* m : models)
        boxes.push_back(m->node.computedBoundingBoxVert(true));
    for (std::size_t i = 0; i < models.size(); ++i)
    {
        models[i]->candidates.clear();
        for (std::size_t j = 0; j < models.size(); ++j)
        {
            const MATH::axisAlignedBox3<float>&a = boxes[i], &b = boxes[j];
            if (i != j && b.max.x > a.min.x && a.max.x > b.min.x && b.max.y > a.min.y && a.max.y > b.min.y &&
                b.max.z > a.min.z && a.max.z > b.min.z)
                models[i]->candidates.push_back(std::uint32_t(j));
        }
    }
}

solidIntersection::threadJob* solidIntersection::pickFreeJob(const std::vector<threadJob*>& jobs)
{
    std::unique_lock<std::mutex> guard(jobLock);
    for (threadJob* j : jobs)
        if (!j->started)
            return j;
    threadJob* found = nullptr;
    jobDone.wait(guard, [&] {
        for (threadJob* j : jobs)
            if (j->done)
                return (found = j) != nullptr;
        return false;
    });
    return found;
}

void solidIntersection::waitForJobs(std::vector<threadJob*>& jobs, bool remove)
{
    {
        std::unique_lock<std::mutex> guard(jobLock);
        jobDone.wait(guard, [&] {
            return std::all_of(jobs.begin(), jobs.end(), [](const threadJob* j) { return !j->started || j->done; });
        });
    }
    if (!remove)
        return;
    for (threadJob* j : jobs)
        delete j;
    jobs.clear();
}

void solidIntersection::test(SYSTEM::callBack* progress, unsigned jobCount)
{
    const auto report = [progress](float v) {
        if (progress)
            progress->setValue(v);
    };
    report(1);
    failedPairs.clear();
    const std::uint32_t n = std::uint32_t(models.size());
    jobCount = std::max(1u, std::min(jobCount, maximumJobs));
    std::vector<std::uint32_t> pairIndex(std::size_t(n) * n, noPair);
    std::vector<pairRecord> pairs(std::size_t(n) * n);
    // The copies are placed and smoothed side by side, one model a piece; the jobs' loops share their
    // pieces between as many threads (at most the loops' own limit).
    const unsigned threads = std::min(jobCount, SYSTEM::MAX_THREADS);
    SYSTEM::forEachPiece(
        models.size(), 1,
        [this](std::size_t begin, std::size_t end) {
            for (std::size_t k = begin; k < end; ++k)
                models[k]->prepare();
        },
        threads);
    findPairToTest();
    // The vertex trees serve the nearest-vertex loops after each boolean, which reads only the copies'
    // positions and faces: they are built while the booleans run.
    const std::shared_future<void> trees =
        std::async(std::launch::async, [this, threads] {
            SYSTEM::forEachPiece(
                models.size(), 1,
                [this](std::size_t begin, std::size_t end) {
                    for (std::size_t k = begin; k < end; ++k)
                        models[k]->node.computeVABBTree(8);
                },
                threads);
        }).share();

    std::vector<threadJob*> jobs;
    for (unsigned k = 0; k < jobCount; ++k)
        jobs.push_back(new threadJobAnd(*this));
    std::uint32_t pairCount = 0;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        const float value = float(std::max(90u * i / n, 1u));
        if (progress && progress->value.cV() != value)
            progress->setValue(value);
        if (!models[i]->tested)
            continue;
        for (std::uint32_t j : models[i]->candidates)
        {
            if (pairIndex[std::size_t(i) * n + j] != noPair)
                continue;
            pairIndex[std::size_t(i) * n + j] = pairIndex[std::size_t(j) * n + i] = pairCount;
            threadJobAnd* job = static_cast<threadJobAnd*>(pickFreeJob(jobs));
            job->models = &models;
            job->threads = threads;
            job->trees = &trees;
            job->pair = &pairs[pairCount];
            job->pair->first = i;
            job->pair->second = j;
            job->start();
            ++pairCount;
        }
    }
    waitForJobs(jobs, true);
    trees.get();
    for (std::uint32_t k = 0; k < pairCount; ++k)
    {
        const pairRecord& p = pairs[k];
        if (!p.failed)
            continue;
        failedPairs.emplace_back(p.first, p.second);
        if (!p.error.empty())
            std::cerr << "solidIntersection: " << p.error << std::endl;
        std::cerr << "solidIntersection: boolean of models " << p.first << " and " << p.second << " failed"
                  << std::endl;
    }
    report(95);

    for (unsigned k = 0; k < jobCount; ++k)
        jobs.push_back(new threadJobMarkIntersection(*this));
    for (std::uint32_t i = 0; i < n; ++i)
    {
        threadJobMarkIntersection* job = static_cast<threadJobMarkIntersection*>(pickFreeJob(jobs));
        job->pairs = &pairs;
        job->pairCount = pairCount;
        job->models = &models;
        job->threads = threads;
        job->modelIndex = i;
        if (models[i]->distances)
            job->start();
    }
    waitForJobs(jobs, true);
    report(99);

    for (testModel* m : models)
    {
        if (!m->distances)
            continue;
        float smallest = std::numeric_limits<float>::max();
        for (float& d : *m->distances)
        {
            d = -d;
            smallest = std::min(smallest, d);
        }
        if (m->minValue)
            *m->minValue = smallest;
    }
    report(100);
}

} // namespace MEASUREMENT
} // namespace ALGO
} // namespace MESH
} // namespace RIR
