// One pass of iterative closest points between two registration scans: pairing in both
// directions through the scans' normal-cone trees, rejection of the farthest pairs, and rigid
// motion steps on a working copy of the moving pose. Pairs are kept in world coordinates.
#pragma once

#include "engine/postprocessing/registrationScan.h"

#include <vector>

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{

class icpPair
{
public:
    // Stores both scans and copies their poses.
    void initIcpPair(GenericScan* moving, GenericScan* fixed);
    // Rebuilds the pair lists: every moving sample against the fixed scan, then every fixed sample
    // against the moving scan, each with a fresh radius (exclusive). (Also known as pairScans.)
    void findIcpPairs(float radius);
    // Drops the pairs whose squared distance exceeds the one at rank trunc((n - 0.5)(100 - P)/100)
    // when compact is set; returns the distance at that rank (1e33 for 0 percent, nothing dropped).
    // (Also known as rejectPairs.)
    float rejectIcpPairs(int percent, bool compact);
    // Two point-to-plane steps on the moving pose and points; the RMS pair distance afterwards.
    // (Also known as pointToPlaneIteration.)
    float icpPointToPlaneStep();
    // One closed-form point-to-point step; the RMS pair distance afterwards. (Also known as
    // pointToPointIteration.)
    float icpPointToPointStep();
    // sqrt(sum |moving - fixed|^2 / n); the lists must not be empty.
    float computePairRmsDistance() const;
    // The pairs in their own scans' local frames (normals by rotation only), still paired by
    // index. (Also known as collectPairsForGlobal.)
    void copyIcpPairLists(std::vector<float3>& movingLocal, std::vector<float3>& movingLocalNormals,
                          std::vector<float3>& fixedLocal, std::vector<float3>& fixedLocalNormals) const;
    std::size_t pairCount() const { return movingPoints.size(); }

    // Whether a pair may end at a border vertex; the registration's passes set it.
    bool acceptBorder = false;
    GenericScan* movingScan = nullptr;
    GenericScan* fixedScan = nullptr;
    MATH::matrix4<float> movingMatrix;
    MATH::matrix4<float> fixedMatrix;
    std::vector<float3> movingPoints;
    std::vector<float3> fixedPoints;
    std::vector<float3> movingNormals;
    std::vector<float3> fixedNormals;
    // How many pairs, from the front, came from moving samples. (Also known as forwardPairCount.)
    int firstDirectionPairs = 0;

private:
    void pairDirection(GenericScan* from, const MATH::matrix4<float>& fromMatrix, GenericScan* to,
                       const MATH::matrix4<float>& toMatrix, float radius, bool forward);
    void moveMovingPoints(const MATH::matrix4<float>& motion);

    double fraction = 0.5;
    std::vector<double> ranks;
    // Per direction the samples in spatial order, made on the pass's first pairing; the search
    // results in sample order.
    std::vector<int> queryOrders[2];
    std::vector<float3> found;
    std::vector<float3> foundNormals;
    std::vector<unsigned char> hit;
};

// Indices of points in the order of their Morton codes over the points' box (10 bits an axis), ties by
// index.
void sampleQueryOrder(const std::vector<float3>& points, std::vector<int>& order);

// The k-th smallest value (0-based) moved to position k by in-place selection; returns it.
double selectKth(std::vector<double>& values, std::size_t k);

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
