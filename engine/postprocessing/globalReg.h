// The store of pairwise registration results and the global pass over it. Every accepted pairwise
// result keeps a sample of its point pairs in both scans' local frames and the relative pose found;
// the pass moves the scans so that each scan's stored points land where the relative poses of its
// partners predict, by repeated closed-form rigid alignments, and then moves every connected group
// back onto its earlier overall placement. Scans are ordered by their index, so runs repeat.
#pragma once

#include "engine/postprocessing/registrationScan.h"

#include <ctime>
#include <map>
#include <set>
#include <vector>

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{

struct scanIndexLess
{
    bool operator()(const RigidScan* a, const RigidScan* b) const { return a->index < b->index; }
};

// Union-find over positions 0 .. n-1 whose labels always point to an index no larger than their
// own. (find is also known as findRoot, nextComponent as nextGroup.)
class componentLabels
{
public:
    explicit componentLabels(std::size_t n);
    // Follows the labels to the root, pointing every label on the way at it.
    int find(int i);
    // Hangs the larger root under the smaller.
    void join(int a, int b);
    // label[i] = label[label[i]] upwards; records the largest root (-1 with fewer than two).
    void flatten();
    // The next group, in increasing order of its smallest member; false after the last.
    bool nextComponent(std::vector<int>& out);

    std::vector<int> labels;
    int largestRoot = -1;
    int nextLabel = 0;

private:
    bool flattened = false;
};

class GlobalReg
{
public:
    // One stored pairwise result: scanA was moved onto scanB.
    class mapEntry
    {
    public:
        virtual ~mapEntry() = default;
        GenericScan* scanA = nullptr;
        GenericScan* scanB = nullptr;
        std::vector<float3> pointsA;
        std::vector<float3> pointsB;
        // scanA-local to scanB-local at the time of storing. (Also known as relative.)
        MATH::matrix4<float> relativeMatrix;
        bool flag = false;
        int count = 0;
        // The last evaluation against the current poses.
        float maxSquaredError = 0.0f;
        float meanError = 0.0f;
        float rmsError = 0.0f;
        // How well relativeMatrix fitted all given pairs: RMS point distance, and the same projected
        // on both normals. (Also known as fitPointRms and fitPlaneRms.)
        float pointError = 0.0f;
        float planeError = 0.0f;
        std::time_t timeStamp = 0;
    };

    struct cell
    {
        std::vector<float3> points;
        scanBounds box;
    };

    GlobalReg() = default;
    GlobalReg(const GlobalReg&) = delete;
    GlobalReg& operator=(const GlobalReg&) = delete;
    virtual ~GlobalReg();

    // Replaces any entry of the two scans; keeps at most maxPairs pairs (0 keeps all), chosen at
    // random with their order kept.
    void addPair(GenericScan* a, GenericScan* b, const std::vector<float3>& pointsA,
                 const std::vector<float3>& normalsA, const std::vector<float3>& pointsB,
                 const std::vector<float3>& normalsB, const MATH::matrix4<float>& relative, int maxPairs,
                 bool flag = false, int count = 0);
    void removePair(GenericScan* a, GenericScan* b);
    // Refreshes the entry's error figures; returns rmsError.
    static float evaluatePairError(mapEntry& entry);
    // The pair-weighted RMS error of the scan's entries; 0 and a line on standard error without any.
    float evaluate(GenericScan* scan);
    // Error figures of every entry of the listed scans, each once. (Also known as evaluateGroupPairs.)
    void reevaluate(const std::vector<GenericScan*>& scans);
    // The scan's stored points and their predicted positions, both in world coordinates, over the
    // entries with partner (all entries when partner is null).
    void collectPairs(GenericScan* scan, std::vector<float3>& self, std::vector<float3>& other,
                      GenericScan* partner) const;
    // The same over the entries whose other scan is listed. (Also known as gatherGroupPairs.)
    void collectPairsWith(GenericScan* scan, std::vector<float3>& self, std::vector<float3>& other,
                          const std::vector<GenericScan*>& partners) const;
    // Relaxes one scan until its relative improvement falls to the tolerance.
    void alignScan(GenericScan* scan, GenericScan* partner);
    // Moves the group back onto its saved placement (every 20th stored point) and
    // re-orthonormalises every pose. (Also known as reanchorGroup.)
    void reanchor(const std::vector<GenericScan*>& group, const std::vector<MATH::matrix4<float>>& saved);
    // Cubes of the given edge over the scan's world box (all scans' when null; fallback when
    // empty), x outermost; returns their number.
    int buildCells(std::vector<cell>& cells, const scanBounds& fallback, GenericScan* scan, float edge) const;
    // One global pass (a given scan is only re-aligned onto its partner).
    void alignAll(float tolerance, GenericScan* scan, GenericScan* partner);
    // The pass over one connected group of at least two scans.
    void alignGroup(const std::vector<GenericScan*>& group);

    float tolerance = 1e-4f;
    std::multimap<GenericScan*, mapEntry*, scanIndexLess> pairsByScan;
    std::set<GenericScan*, scanIndexLess> scansWithPairs;
    std::set<GenericScan*, scanIndexLess> pendingScans;

private:
    int entriesWith(GenericScan* scan, const std::vector<GenericScan*>& partners) const;
};

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
