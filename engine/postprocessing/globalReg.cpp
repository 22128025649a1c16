#include "engine/postprocessing/globalReg.h"

#include "engine/postprocessing/registrationSolvers.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <iostream>

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{

// ---------------------------------------------------------------- connected groups

componentLabels::componentLabels(std::size_t n) : labels(n)
{
    for (std::size_t i = 0; i < n; ++i)
        labels[i] = int(i);
}

int componentLabels::find(int i)
{
    int root = i;
    while (labels[std::size_t(root)] != root)
        root = labels[std::size_t(root)];
    while (labels[std::size_t(i)] != root)
    {
        const int next = labels[std::size_t(i)];
        labels[std::size_t(i)] = root;
        i = next;
    }
    return root;
}

void componentLabels::join(int a, int b)
{
    const int ra = find(a);
    const int rb = find(b);
    if (ra < rb)
        labels[std::size_t(rb)] = ra;
    else if (rb < ra)
        labels[std::size_t(ra)] = rb;
}

void componentLabels::flatten()
{
    largestRoot = -1;
    for (std::size_t i = 1; i < labels.size(); ++i)
        labels[i] = labels[std::size_t(labels[i])];
    if (labels.size() < 2)
        return;
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (labels[i] == int(i))
            largestRoot = int(i);
    flattened = true;
}

bool componentLabels::nextComponent(std::vector<int>& out)
{
    if (!flattened)
        flatten();
    if (nextLabel > largestRoot)
        return false;
    out.clear();
    while (labels[std::size_t(nextLabel)] != nextLabel)
        ++nextLabel;
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (labels[i] == nextLabel)
            out.push_back(int(i));
    ++nextLabel;
    return true;
}

// ---------------------------------------------------------------- entries

namespace
{

GenericScan* otherScan(const GlobalReg::mapEntry& e, const GenericScan* s)
{
    return e.scanA == s ? e.scanB : e.scanA;
}

// (p - translation) times the transposed rotation block.
float3 inverseRigid(const float3& p, const MATH::matrix4<float>& m)
{
    const float3 d(p.x - m(3, 0), p.y - m(3, 1), p.z - m(3, 2));
    return float3(d.x * m(0, 0) + d.y * m(0, 1) + d.z * m(0, 2), d.x * m(1, 0) + d.y * m(1, 1) + d.z * m(1, 2),
                  d.x * m(2, 0) + d.y * m(2, 1) + d.z * m(2, 2));
}

} // namespace

GlobalReg::~GlobalReg()
{
    std::set<mapEntry*> owned;
    for (auto& listed : pairsByScan)
        owned.insert(listed.second);
    for (mapEntry* e : owned)
        delete e;
    pairsByScan.clear();
    scansWithPairs.clear();
    pendingScans.clear();
}

void GlobalReg::addPair(GenericScan* a, GenericScan* b, const std::vector<float3>& pointsA,
                        const std::vector<float3>& normalsA, const std::vector<float3>& pointsB,
                        const std::vector<float3>& normalsB, const MATH::matrix4<float>& relative, int maxPairs,
                        bool flag, int count)
{
    removePair(a, b);
    auto* e = new mapEntry;
    e->scanA = a;
    e->scanB = b;
    e->pointsA = pointsA;
    e->pointsB = pointsB;
    e->relativeMatrix = relative;
    e->flag = flag;
    e->count = count;
    e->timeStamp = std::time(nullptr);
    const std::size_t n = std::min(pointsA.size(), pointsB.size());
    e->pointsA.resize(n);
    e->pointsB.resize(n);
    if (n > 0)
    {
        double point = 0.0;
        double plane = 0.0;
        for (std::size_t i = 0; i < n; ++i)
        {
            const float3 d = transformPoint(pointsA[i], relative) - pointsB[i];
            point += double(d.squaredLength());
            const float3 m = i < normalsA.size() ? transformNormal(normalsA[i], relative) : float3(0, 0, 0);
            const float3 nb = i < normalsB.size() ? normalsB[i] : float3(0, 0, 0);
            plane += double(m * d) * double(m * d) + double(d * nb) * double(d * nb);
        }
        e->pointError = float(std::sqrt(point / double(n)));
        e->planeError = float(std::sqrt(plane / (2.0 * double(n))));
    }
    if (maxPairs > 0 && n > std::size_t(maxPairs))
    {
        registrationRandom& random = registrationGenerator();
        random.reseed();
        std::vector<char> keep(n, 0);
        std::size_t needed = std::size_t(maxPairs);
        std::size_t remaining = n;
        for (std::size_t i = n; i-- > 0; --remaining)
        {
            const float u = float(random()) / 32767.0f;
            if (needed > 0 && float(needed) >= u * float(remaining))
            {
                keep[i] = 1;
                --needed;
            }
        }
        std::size_t kept = 0;
        for (std::size_t i = 0; i < n; ++i)
            if (keep[i])
            {
                e->pointsA[kept] = e->pointsA[i];
                e->pointsB[kept] = e->pointsB[i];
                ++kept;
            }
        e->pointsA.resize(kept);
        e->pointsB.resize(kept);
    }
    pairsByScan.emplace(a, e);
    pairsByScan.emplace(b, e);
    scansWithPairs.insert(a);
    scansWithPairs.insert(b);
    pendingScans.insert(a);
    pendingScans.insert(b);
    evaluatePairError(*e);
}

void GlobalReg::removePair(GenericScan* a, GenericScan* b)
{
    const auto unlist = [&](GenericScan* s, GenericScan* partner) -> mapEntry* {
        auto range = pairsByScan.equal_range(s);
        for (auto it = range.first; it != range.second; ++it)
            if (it->second->scanA == partner || it->second->scanB == partner)
            {
                mapEntry* e = it->second;
                pairsByScan.erase(it);
                return e;
            }
        return nullptr;
    };
    mapEntry* first = unlist(a, b);
    mapEntry* second = a == b ? first : unlist(b, a);
    delete second;
    if (first != second)
    {
        bool listed = false;
        for (auto& entry : pairsByScan)
            listed = listed || entry.second == first;
        if (!listed)
            delete first;
    }
    for (GenericScan* s : {a, b})
    {
        if (pairsByScan.count(s) == 0)
        {
            scansWithPairs.erase(s);
            pendingScans.erase(s);
        }
        else
            pendingScans.insert(s);
    }
}

float GlobalReg::evaluatePairError(mapEntry& e)
{
    const MATH::matrix4<float> T = e.scanA->matrix * rigidInverse(e.scanB->matrix);
    const std::size_t n = e.pointsA.size();
    double maxSq = 0.0;
    double sum = 0.0;
    double sumSq = 0.0;
    const auto add = [&](const float3& d) {
        const double sq = double(d.squaredLength());
        maxSq = std::max(maxSq, sq);
        sum += std::sqrt(sq);
        sumSq += sq;
    };
    for (const float3& p : e.pointsA)
        add(transformPoint(p, T) - transformPoint(p, e.relativeMatrix));
    for (const float3& p : e.pointsB)
        add(inverseRigid(p, T) - inverseRigid(p, e.relativeMatrix));
    if (n == 0)
    {
        e.maxSquaredError = e.meanError = e.rmsError = 0.0f;
        return 0.0f;
    }
    e.maxSquaredError = float(maxSq);
    e.meanError = float(sum / (2.0 * double(n)));
    e.rmsError = float(std::sqrt(sumSq / (2.0 * double(n))));
    return e.rmsError;
}

float GlobalReg::evaluate(GenericScan* scan)
{
    double pairs = 0.0;
    double weighted = 0.0;
    auto range = pairsByScan.equal_range(scan);
    for (auto it = range.first; it != range.second; ++it)
    {
        const double rms = evaluatePairError(*it->second);
        const double count = double(it->second->pointsA.size());
        pairs += count;
        weighted += count * rms * rms;
    }
    if (pairs > 0.0)
        return float(std::sqrt(weighted / pairs));
    std::cerr << "GlobalReg::evaluate() didn't have entries to" << " evaluate" << std::endl;
    return 0.0f;
}

void GlobalReg::reevaluate(const std::vector<GenericScan*>& scans)
{
    for (GenericScan* s : scans)
    {
        auto range = pairsByScan.equal_range(s);
        for (auto it = range.first; it != range.second; ++it)
            if (it->second->scanA == s && it->second->scanB != s)
                evaluatePairError(*it->second);
    }
}

void GlobalReg::collectPairsWith(GenericScan* s, std::vector<float3>& self, std::vector<float3>& other,
                                 const std::vector<GenericScan*>& partners) const
{
    self.clear();
    other.clear();
    auto range = pairsByScan.equal_range(s);
    for (auto it = range.first; it != range.second; ++it)
    {
        const mapEntry& e = *it->second;
        GenericScan* partner = otherScan(e, s);
        if (std::find(partners.begin(), partners.end(), partner) == partners.end())
            continue;
        const bool isA = e.scanA == s;
        const std::vector<float3>& x = isA ? e.pointsA : e.pointsB;
        const MATH::matrix4<float> toPartner = isA ? e.relativeMatrix : rigidInverse(e.relativeMatrix);
        for (const float3& p : x)
        {
            self.push_back(transformPoint(p, s->matrix));
            other.push_back(transformPoint(transformPoint(p, toPartner), partner->matrix));
        }
    }
}

void GlobalReg::collectPairs(GenericScan* s, std::vector<float3>& self, std::vector<float3>& other,
                             GenericScan* partner) const
{
    std::vector<GenericScan*> partners;
    auto range = pairsByScan.equal_range(s);
    for (auto it = range.first; it != range.second; ++it)
    {
        GenericScan* o = otherScan(*it->second, s);
        if ((partner == nullptr || o == partner) && std::find(partners.begin(), partners.end(), o) == partners.end())
            partners.push_back(o);
    }
    collectPairsWith(s, self, other, partners);
}

void GlobalReg::alignScan(GenericScan* s, GenericScan* partner)
{
    double previous = 1.7014117e38f;
    std::vector<float3> self, other;
    for (;;)
    {
        collectPairs(s, self, other, partner);
        double current = previous;
        if (!self.empty())
        {
            rigidMotion motion;
            horn_align(self.data(), other.data(), int(self.size()), motion);
            s->matrix = s->matrix * matrixFromQuaternionF(motion);
            current = evaluate(s);
        }
        if (!(2.0 * (previous - current) > (previous + current + 1e-10) * double(tolerance)))
            return;
        previous = current;
    }
}

void GlobalReg::reanchor(const std::vector<GenericScan*>& group, const std::vector<MATH::matrix4<float>>& saved)
{
    const auto savedOf = [&](const GenericScan* s) -> const MATH::matrix4<float>& {
        const auto at = std::find(group.begin(), group.end(), s);
        return at == group.end() ? s->matrix : saved[std::size_t(at - group.begin())];
    };
    std::vector<float3> K, S;
    for (GenericScan* s : group)
    {
        auto range = pairsByScan.equal_range(s);
        for (auto it = range.first; it != range.second; ++it)
        {
            const mapEntry& e = *it->second;
            if (e.scanA != s)
                continue;
            for (std::size_t i = 0; i < e.pointsA.size(); i += 20)
            {
                K.push_back(transformPoint(e.pointsA[i], e.scanA->matrix));
                S.push_back(transformPoint(e.pointsA[i], savedOf(e.scanA)));
            }
            for (std::size_t i = 0; i < e.pointsB.size(); i += 20)
            {
                K.push_back(transformPoint(e.pointsB[i], e.scanB->matrix));
                S.push_back(transformPoint(e.pointsB[i], savedOf(e.scanB)));
            }
        }
    }
    rigidMotion motion;
    horn_align(K.data(), S.data(), int(K.size()), motion);
    const MATH::matrix4<float> T = matrixFromQuaternionF(motion);
    for (GenericScan* s : group)
    {
        MATH::matrix4<float> m = s->matrix * T;
        m(0, 3) = m(1, 3) = m(2, 3) = 0.0f;
        m(3, 3) = 1.0f;
        rigidMotion turn;
        quaternionFromMatrixF(m, turn.q);
        const double len = std::sqrt(turn.q[0] * turn.q[0] + turn.q[1] * turn.q[1] + turn.q[2] * turn.q[2] +
                                     turn.q[3] * turn.q[3]);
        for (double& c : turn.q)
            c = len > 0.0 ? c / len : c;
        for (int k = 0; k < 3; ++k)
            turn.t[k] = m(3, k);
        s->matrix = matrixFromQuaternionF(turn);
    }
}

int GlobalReg::buildCells(std::vector<cell>& cells, const scanBounds& fallback, GenericScan* scan, float edge) const
{
    const auto worldBox = [](const GenericScan* s) {
        scanBounds box;
        if (s->bounds.isEmpty())
            return box;
        for (int c = 0; c < 8; ++c)
        {
            const float3 corner((c & 1) ? s->bounds.max.x : s->bounds.min.x, (c & 2) ? s->bounds.max.y : s->bounds.min.y,
                                (c & 4) ? s->bounds.max.z : s->bounds.min.z);
            box.add(transformPoint(corner, s->matrix));
        }
        return box;
    };
    scanBounds box;
    if (scan)
        box = worldBox(scan);
    else
        for (GenericScan* s : scansWithPairs)
        {
            const scanBounds b = worldBox(s);
            if (!b.isEmpty())
                box.add(b);
        }
    if (box.isEmpty())
        box = fallback;
    const float inv = 1.0f / edge;
    const int nx = int(std::ceil((box.max.x - box.min.x) * inv));
    const int ny = int(std::ceil((box.max.y - box.min.y) * inv));
    const int nz = int(std::ceil((box.max.z - box.min.z) * inv));
    const int count = int(float(nx) * float(ny) * float(nz));
    cells.assign(std::size_t(std::max(count, 0)), cell());
    std::size_t c = 0;
    float x = box.min.x;
    for (int i = 0; i < nx; ++i, x += edge)
    {
        float y = box.min.y;
        for (int j = 0; j < ny; ++j, y += edge)
        {
            float z = box.min.z;
            for (int k = 0; k < nz && c < cells.size(); ++k, z += edge, ++c)
            {
                cells[c].box.min = float3(x, y, z);
                cells[c].box.max = float3(x + edge, y + edge, z + edge);
            }
        }
    }
    return int(cells.size());
}

void GlobalReg::alignAll(float tol, GenericScan* scan, GenericScan* partner)
{
    tolerance = tol;
    if (scan)
    {
        alignScan(scan, partner);
        return;
    }
    const std::vector<GenericScan*> listed(scansWithPairs.begin(), scansWithPairs.end());
    const auto position = [&](GenericScan* s) {
        return int(std::find(listed.begin(), listed.end(), s) - listed.begin());
    };
    componentLabels groups(listed.size());
    for (auto& entry : pairsByScan)
        groups.join(position(entry.second->scanA), position(entry.second->scanB));
    std::vector<int> members;
    while (groups.nextComponent(members))
    {
        if (members.size() < 2)
            continue;
        std::vector<GenericScan*> group;
        for (int m : members)
            group.push_back(listed[std::size_t(m)]);
        alignGroup(group);
    }
    pendingScans.clear();
}

int GlobalReg::entriesWith(GenericScan* scan, const std::vector<GenericScan*>& partners) const
{
    int n = 0;
    auto range = pairsByScan.equal_range(scan);
    for (auto it = range.first; it != range.second; ++it)
        if (std::find(partners.begin(), partners.end(), otherScan(*it->second, scan)) != partners.end())
            ++n;
    return n;
}

void GlobalReg::alignGroup(const std::vector<GenericScan*>& group)
{
    std::vector<MATH::matrix4<float>> saved;
    for (GenericScan* s : group)
        saved.push_back(s->matrix);
    std::vector<GenericScan*> placed, waiting;
    if (!pendingScans.empty())
        for (GenericScan* s : group)
            (pendingScans.count(s) ? waiting : placed).push_back(s);
    if (placed.empty())
    {
        GenericScan* anchor = group.front();
        for (GenericScan* s : group)
            if (pairsByScan.count(s) > pairsByScan.count(anchor))
                anchor = s;
        placed = {anchor};
        waiting.clear();
        for (GenericScan* s : group)
            if (s != anchor)
                waiting.push_back(s);
    }
    std::vector<float3> a, b;
    while (!waiting.empty())
    {
        std::size_t pick = 0;
        for (std::size_t i = 1; i < waiting.size(); ++i)
            if (entriesWith(waiting[i], placed) > entriesWith(waiting[pick], placed))
                pick = i;
        GenericScan* s = waiting[pick];
        waiting.erase(waiting.begin() + long(pick));
        placed.push_back(s);
        std::deque<GenericScan*> queue{s};
        int steps = 0;
        while (!queue.empty())
        {
            GenericScan* t = queue.front();
            queue.pop_front();
            std::vector<GenericScan*> partners;
            auto range = pairsByScan.equal_range(t);
            for (auto it = range.first; it != range.second; ++it)
            {
                GenericScan* o = otherScan(*it->second, t);
                if (std::find(placed.begin(), placed.end(), o) != placed.end())
                    partners.push_back(o);
            }
            collectPairsWith(t, a, b, partners);
            double before = 0.0;
            for (std::size_t k = 0; k < a.size(); ++k)
                before += double((a[k] - b[k]).squaredLength());
            rigidMotion motion;
            horn_align(a.data(), b.data(), int(a.size()), motion);
            const MATH::matrix4<float> T = matrixFromQuaternionF(motion);
            double after = 0.0;
            for (std::size_t k = 0; k < a.size(); ++k)
                after += double((transformPoint(a[k], T) - b[k]).squaredLength());
            const double gain = before - after;
            if (gain > 0.0)
                t->matrix = t->matrix * T;
            if (gain > double(tolerance) * after && gain > 1e-6)
            {
                if (steps++ < 200)
                    for (GenericScan* o : partners)
                        if (std::find(queue.begin(), queue.end(), o) == queue.end())
                            queue.push_back(o);
            }
        }
    }
    reanchor(group, saved);
    reevaluate(group);
}

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
