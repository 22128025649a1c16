#include "engine/algo/measurementDistance.h"

#include "engine/algo/solidIntersection.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/callBack.h"
#include "engine/system/thread.h"
#include "engine/system/workPieces.h"
#include "platform/kernelObjects.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace MEASUREMENT
{

namespace
{
using P3 = MATH::point3<float>;
const float noDistance = std::numeric_limits<float>::max();
std::atomic<std::uint64_t> registrations{0};
// Vertices per piece of a search shared out between threads.
const std::size_t SEARCH_PIECE = 2048;

bool isIdentity(const MATH::matrix4<float>& m)
{
    const MATH::matrix4<float> identity;
    return std::memcmp(m.getArray(), identity.getArray(), sizeof(float) * 16) == 0;
}

// s brought from its limit to the wider squared limit: only the vertices of a that found nothing within
// s.limit search again (the element found within a wider limit is the one a narrower search finds, when
// it lies within that). A raised stop ends the search early, s.limit left as it was.
void widenSearch(const distanceModel& ma, const distanceModel& mb, distanceSearch& s, float limit,
                 const std::atomic<bool>* stop)
{
    const std::size_t count = ma.mesh.vertices.size();
    const bool signedByNormals = !s.proximity && mb.mesh.normals.size() == mb.mesh.vertices.size();
    SYSTEM::forEachPiece(count, SEARCH_PIECE, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
        {
            if (stop && stop->load(std::memory_order_relaxed))
                return;
            if (s.squared[i] < s.limit)
                continue;
            const P3& p = ma.mesh.vertices[i];
            P3 q;
            std::int32_t f = -1;
            float squared = noDistance;
            if (!mb.tree.closestPoint(p, limit, q, f, &squared))
                continue;
            float d = (q - p).length();
            if (signedByNormals && f >= 0 && std::size_t(f) < mb.mesh.faces.size())
            {
                const auto& corners = mb.mesh.faces[std::size_t(f)].v;
                float u = 0, v = 0, w = 0;
                P3::getBarycentrics(mb.mesh.vertices[std::size_t(corners[0])],
                                    mb.mesh.vertices[std::size_t(corners[1])],
                                    mb.mesh.vertices[std::size_t(corners[2])], q, u, v, w);
                P3 n = mb.mesh.normals[std::size_t(corners[0])] * u + mb.mesh.normals[std::size_t(corners[1])] * v +
                       mb.mesh.normals[std::size_t(corners[2])] * w;
                const float l = n.length();
                if (l > 0)
                    n = n * (1.0f / l);
                if ((p - q).dot(n) < 0)
                    d = -d;
            }
            s.squared[i] = squared;
            s.value[i] = d;
        }
    });
    if (!stop || !stop->load())
        s.limit = limit;
}
} // namespace

// The searches a widening brings to the reach, each a copy of the kept one taken when it started. The
// models it reads stay registered until it has ended: every change of the registrations stops and
// joins it first.
struct distance::wideningJob
{
    struct pairSearch
    {
        EDITING::editMeshNode* from = nullptr;
        const distanceModel* a = nullptr;
        const distanceModel* b = nullptr;
        float limit = 0;
        distanceSearch search;
    };
    wideningJob() = default;
    wideningJob(const wideningJob&) = delete;
    wideningJob& operator=(const wideningJob&) = delete;
    ~wideningJob()
    {
        stop = true;
        join();
        delete worker;
    }
    void start()
    {
        worker = new SYSTEM::thread(SYSTEM::sharedPointer<SYSTEM::delegate>(
                                        new SYSTEM::delegate(SYSTEM::delegate::create<&wideningJob::run>(this))),
                                    true);
        // No worker: the widening runs here.
        if (!worker->resume())
            run();
    }
    void join()
    {
        if (worker && worker->getHandleThread() && !worker->isSuspend())
            PLATFORM::waitForSingleObject(worker->getHandleThread(), PLATFORM::INFINITE);
    }
    // Whether it widens a's search against b.
    bool holds(const EDITING::editMeshNode* from, const EDITING::editMeshNode* to) const
    {
        for (const pairSearch& p : pairs)
            if (p.from == from && p.search.to == to)
                return true;
        return false;
    }
    void run()
    {
        for (pairSearch& p : pairs)
            widenSearch(*p.a, *p.b, p.search, p.limit, &stop);
        ended = true;
    }

    std::vector<pairSearch> pairs;
    std::atomic<bool> stop{false}, ended{false};
    SYSTEM::thread* worker = nullptr;
};

distanceModel::distanceModel(EDITING::editMeshNode& node, const MATH::matrix4<float>& world)
    : generation(++registrations), worldMatrix(world)
{
    node.computeVertexFaceNormalizedNormals(false);
    if (isIdentity(world))
        loadFromMeshInterface(&node, &mesh);
    else
    {
        loadTransformedFromMeshInterface(&node, &mesh, world);
        // Normals turn with the placement (a rigid motion).
        for (P3& n : mesh.normals)
        {
            P3 t(n.x * world[0][0] + n.y * world[1][0] + n.z * world[2][0],
                 n.x * world[0][1] + n.y * world[1][1] + n.z * world[2][1],
                 n.x * world[0][2] + n.y * world[1][2] + n.z * world[2][2]);
            const float l = t.length();
            n = l > 0 ? t * (1.0f / l) : t;
        }
    }
    if (node.vn() > 0)
    {
        tree.build(mesh);
        P3 lo = mesh.vertices[0], hi = mesh.vertices[0];
        for (const P3& p : mesh.vertices)
        {
            lo = P3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
            hi = P3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        }
        centre = (lo + hi) * 0.5f;
        radius = (hi - lo).length() * 0.5f;
    }
    distances.assign(node.vn(), noDistance);
}

distance::distance()
    : rampMax(0.0f), rampMin(-1.0f), searchReach(0.0f), belowColor(CORE::color(128, 64, 64, 255)),
      aboveColor(CORE::color(0, 0, 0, 0)), distanceMode(0ul)
{
}

distance::~distance()
{
    clear();
}

void distance::addModel(EDITING::editMeshNode* node)
{
    if (!node)
        return;
    stopWidening();
    distanceModel*& slot = models[node];
    delete slot;
    slot = new distanceModel(*node, MATH::matrix4<float>());
}

void distance::updateModel(EDITING::editMeshNode* node, const MATH::matrix4<float>& world)
{
    const modelMap::iterator it = models.find(node);
    if (it == models.end())
        return;
    stopWidening();
    delete it->second;
    it->second = nullptr;
    it->second = new distanceModel(*node, world);
}

void distance::clear()
{
    stopWidening();
    for (modelMap::value_type& m : models)
        delete m.second;
    models.clear();
}

void distance::resetDistance()
{
    for (modelMap::value_type& m : models)
    {
        m.second->distances.assign(m.first->vn(), noDistance);
        m.second->colorDirty = true;
    }
}

void distance::updateDistance(EDITING::editMeshNode* a, EDITING::editMeshNode* b)
{
    float ignored = 0;
    updateDistance(a, b, ignored);
}

void distance::updateDistance(EDITING::editMeshNode* a, EDITING::editMeshNode* b, float& minimum)
{
    const modelMap::iterator ia = models.find(a), ib = models.find(b);
    if (ia == models.end() || ib == models.end())
        return;
    distanceModel& ma = *ia->second;
    const distanceModel& mb = *ib->second;
    const float reach = std::max(std::fabs(rampMin.cV()), std::fabs(rampMax.cV()));
    const float gap = std::max(0.0f, (ma.centre - mb.centre).length() - ma.radius - mb.radius);
    if (gap > reach)
        return;
    minimum = noDistance;
    const bool proximity = distanceMode.cV() != 0;
    const float limit = mb.tree.searchLimit(proximity ? reach * reach : noDistance);
    if (widening && (widening->ended || (proximity && widening->holds(a, b))))
    {
        const distanceSearch* kept = nullptr;
        for (const distanceSearch& s : ma.searches)
            if (s.to == b && s.toGeneration == mb.generation && s.proximity)
                kept = &s;
        takeWidening(!kept || kept->limit < limit);
    }
    const distanceSearch& found = searchAgainst(ma, b, mb, proximity, limit);
    const std::size_t count = std::min(ma.mesh.vertices.size(), ma.distances.size());
    for (std::size_t i = 0; i < count; ++i)
    {
        if (!(found.squared[i] < limit))
            continue;
        const float d = found.value[i];
        if (ma.distances[i] > d)
        {
            ma.distances[i] = d;
            ma.colorDirty = true;
        }
        minimum = std::min(minimum, ma.distances[i]);
    }
}

const distanceSearch& distance::searchAgainst(distanceModel& ma, EDITING::editMeshNode* b, const distanceModel& mb,
                                              bool proximity, float limit)
{
    distanceSearch* kept = nullptr;
    for (distanceSearch& s : ma.searches)
        if (s.to == b)
            kept = &s;
    if (!kept)
    {
        ma.searches.emplace_back();
        kept = &ma.searches.back();
        kept->to = b;
    }
    distanceSearch& s = *kept;
    const std::size_t count = ma.mesh.vertices.size();
    if (s.toGeneration != mb.generation || s.proximity != proximity || s.squared.size() != count)
    {
        s.toGeneration = mb.generation;
        s.proximity = proximity;
        s.limit = 0;
        s.squared.assign(count, noDistance);
        s.value.assign(count, noDistance);
    }
    if (limit > s.limit)
        widenSearch(ma, mb, s, limit, nullptr);
    return s;
}

void distance::widenSearches()
{
    takeWidening(false);
    const float reach = searchReach.cV();
    if (widening || !(reach > 0))
        return;
    std::unique_ptr<wideningJob> job(new wideningJob());
    for (modelMap::value_type& m : models)
        for (const distanceSearch& s : m.second->searches)
        {
            const modelMap::const_iterator to = models.find(const_cast<EDITING::editMeshNode*>(s.to));
            if (!s.proximity || to == models.end() || to->second->generation != s.toGeneration ||
                s.squared.size() != m.second->mesh.vertices.size())
                continue;
            const float limit = to->second->tree.searchLimit(reach * reach);
            if (!(limit > s.limit))
                continue;
            job->pairs.emplace_back();
            wideningJob::pairSearch& p = job->pairs.back();
            p.from = m.first;
            p.a = m.second;
            p.b = to->second;
            p.limit = limit;
            p.search = s;
        }
    if (job->pairs.empty())
        return;
    widening = std::move(job);
    widening->start();
}

void distance::finishWidening()
{
    takeWidening(true);
}

void distance::takeWidening(bool wait)
{
    if (!widening || (!wait && !widening->ended))
        return;
    widening->join();
    for (wideningJob::pairSearch& p : widening->pairs)
    {
        const modelMap::iterator from = models.find(p.from);
        if (from == models.end() || from->second != p.a)
            continue;
        for (distanceSearch& s : from->second->searches)
            if (s.to == p.search.to)
            {
                if (s.toGeneration == p.search.toGeneration && s.proximity == p.search.proximity &&
                    s.squared.size() == p.search.squared.size() && p.search.limit > s.limit)
                    s = std::move(p.search);
                break;
            }
    }
    widening.reset();
}

void distance::stopWidening()
{
    if (widening)
        widening->stop = true;
    widening.reset();
}

bool distance::getMinMaxValue(EDITING::editMeshNode* node, float& value) const
{
    value = 0;
    const modelMap::const_iterator it = models.find(node);
    if (it == models.end())
        return false;
    value = it->second->minValue;
    return true;
}

const std::vector<float>* distance::getModelDistPerVert(EDITING::editMeshNode* node) const
{
    const modelMap::const_iterator it = models.find(node);
    return it == models.end() ? nullptr : &it->second->distances;
}

bool distance::updateColor(EDITING::editMeshNode* node, const CORE::color& above, bool force)
{
    return updateColor(models.find(node), above, force);
}

void distance::updateColor()
{
    for (modelMap::iterator it = models.begin(); it != models.end(); ++it)
        if (it->second->colorDirty)
            updateColor(it, false);
}

bool distance::updateColor(modelMap::iterator it, bool force)
{
    return updateColor(it, aboveColor.cV(), force);
}

bool distance::updateColor(modelMap::iterator it, const CORE::color& above, bool force)
{
    if (it == models.end() || (!force && !it->second->colorDirty))
        return false;
    distanceModel& m = *it->second;
    m.colorDirty = false;
    std::vector<float> values;
    std::vector<CORE::color> colors;
    getColor(values, colors, 255);
    colors.back() = above;
    const CORE::color below = distanceMode.cV() == 1 ? belowColor.cV() : CORE::color(255, 0, 0, 255);
    EDITING::editMeshNode& node = *it->first;
    const std::size_t count = std::min<std::size_t>(m.distances.size(), node.vn());
    const bool flat = rampMax.cV() == rampMin.cV();
    for (std::size_t i = 0; i < count; ++i)
    {
        CORE::color& c = node.vCol(unsigned(i));
        if (flat)
            c = m.distances[i] <= rampMin.cV() ? below : above;
        else
            CORE::color::colorCustomizeRamp(values, colors, m.distances[i], c, below, above);
    }
    node.getEditMesh().invalidateSurfaceRenderFlags(false, false, true);
    return true;
}

void distance::updateColorTo(const CORE::color& c)
{
    for (modelMap::value_type& m : models)
    {
        m.second->colorDirty = false;
        m.first->setVertexColor(c);
        m.first->getEditMesh().invalidateSurfaceRenderFlags(false, false, true);
    }
}

void distance::getColor(std::vector<float>& values, std::vector<CORE::color>& colors, unsigned char alpha) const
{
    const float lo = rampMin.cV(), hi = rampMax.cV(), s = std::fabs(hi - lo) / 5.0f;
    const CORE::color ramp[6] = {CORE::color(255, 0, 0, alpha),   CORE::color(255, 255, 0, alpha),
                                 CORE::color(0, 255, 0, alpha),   CORE::color(0, 255, 255, alpha),
                                 CORE::color(0, 0, 255, alpha),   CORE::color(aboveColor.cV().r, aboveColor.cV().g,
                                                                              aboveColor.cV().b, alpha)};
    for (int k = 0; k < 5; ++k)
        values.push_back(lo + float(k) * s);
    values.push_back(hi);
    colors.insert(colors.end(), ramp, ramp + 6);
}

void distance::computeSolidIntersection(EDITING::editMeshNode* node, SYSTEM::callBack* progress,
                                        SYSTEM::field<bool>* busy)
{
    runSolidIntersection(node, progress, busy);
}

void distance::computeSolidIntersection(SYSTEM::callBack* progress, SYSTEM::field<bool>* busy)
{
    runSolidIntersection(nullptr, progress, busy);
}

void distance::runSolidIntersection(EDITING::editMeshNode* only, SYSTEM::callBack* progress, SYSTEM::field<bool>* busy)
{
    if (busy)
    {
        busy->V() = true;
        busy->touch();
    }
    if (progress)
        progress->setValue(1);
    solidIntersection test;
    std::vector<EDITING::editMeshNode*> nodes;
    for (modelMap::value_type& m : models)
    {
        // The test works on a copy of each model; the copy is taken under the node's render mutex, as the
        // models may be drawn meanwhile.
        m.first->lockRender();
        test.addModelToTest(*m.first, m.second->worldMatrix, &m.second->distances, &m.second->minValue,
                            !only || m.first == only);
        m.first->unlockRender();
        m.second->colorDirty = true;
        nodes.push_back(m.first);
    }
    test.test(progress, 8);
    failedIntersectionPairs.clear();
    for (const std::pair<std::uint32_t, std::uint32_t>& p : test.getFailedPairs())
        failedIntersectionPairs.emplace_back(nodes[p.first], nodes[p.second]);
    if (progress)
        progress->setValue(100);
    if (busy)
    {
        busy->V() = false;
        busy->touch();
    }
    test.clear();
}

} // namespace MEASUREMENT
} // namespace ALGO
} // namespace MESH
} // namespace RIR
