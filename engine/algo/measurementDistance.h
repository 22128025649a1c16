// The distance measurements of the mesh algorithms, one class: the stateless static forms from query
// points to a target surface (meshDistance.cpp), and the object's per-vertex distance maps between
// registered mesh nodes (proximity: unsigned within a range; intersection: signed, negative inside the
// other model), painted through a five-band colour ramp, with the solid-intersection test over the
// registered models (measurementDistance.cpp).
// Every registered model is measured in world coordinates: its mesh, box and vertex normals are taken
// through the matrix it was registered with. The solid-intersection test may run on a worker while the
// models are drawn: it copies each model under the node's render mutex and then works on the copies.
#pragma once

#include "engine/algo/algoForward.h"
#include "engine/algo/triangleWorkMesh.h"
#include "engine/algo/workMeshSurfaceTree.h"
#include "engine/core/color.h"
#include "engine/math/matrix4.h"
#include "engine/system/field.h"

#include <cstdint>
#include <map>
#include <memory>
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

// What one model's vertices found on another model's surface, kept while both stay registered as
// they are: a later measurement in the same mode within the limit searched then needs no search,
// and one with a wider limit searches only the vertices that found nothing yet.
struct distanceSearch
{
    // The other model and the generation it had.
    const EDITING::editMeshNode* to = nullptr;
    std::uint64_t toGeneration = 0;
    bool proximity = false;
    // The squared limit searched within.
    float limit = 0;
    // Per vertex the squared distance of the element found, the largest float where none was found,
    // and the distance taken from it (signed in the intersection mode).
    std::vector<float> squared, value;
};

struct distanceModel
{
    distanceModel(EDITING::editMeshNode& node, const MATH::matrix4<float>& world);
    distanceModel(const distanceModel&) = delete;
    distanceModel& operator=(const distanceModel&) = delete;

    // Unique to this registration: a model registered again is another generation.
    const std::uint64_t generation;
    triangleWorkMesh mesh;
    // The exact closest points of mesh's surface.
    workMeshSurfaceTree tree;
    std::vector<float> distances;
    float minValue = 0;
    bool colorDirty = true;
    MATH::matrix4<float> worldMatrix;
    // The world box's centre and half diagonal.
    MATH::point3<float> centre;
    float radius = 0;
    // This model's vertices against each other model it was measured against.
    std::vector<distanceSearch> searches;
};

class distance
{
public:
    // ---- stateless measurements (meshDistance.cpp)
    // The query points are the vertices of from (all of them, deleted ones included, in index order;
    // or with selectedOnly the selected live ones) or a point list. Every output gets one entry per
    // query point. The closest point is the nearest point of the target's surface: its faces (a face
    // without area counts as its sides) and its vertices that belong to no face. A point with nothing
    // of the target nearer than maxDistance (half the diagonal of the target's box when maxDistance is
    // 0 or less) keeps the start values: the distance maxDistance (positive), the closest point
    // (maxDistance, maxDistance, maxDistance) for computeClosestPoint and (0, 0, 0) for the signed
    // forms, face 0. A signed distance is negative behind the target surface (against the direction of its
    // vertex normals, which are computed on the target first when it has none); points on the surface
    // count positive. Face numbers count the target's live faces. False, nothing touched, for a null
    // mesh or an empty point list. The progress reporter (may be null) gets 1, the loop's percentages
    // when they change and 100.
    static bool computeDistance(const meshInterface* from, const meshInterface* to, float maxDistance,
                                std::vector<float>& distances, SYSTEM::callBack* progress);
    static bool computeClosestPoint(const meshInterface* from, const meshInterface* to, float maxDistance,
                                    std::vector<MATH::point3<float>>& closest, SYSTEM::callBack* progress);
    static bool computeSignedDistance(const meshInterface* from, meshInterface* to, bool selectedOnly,
                                      float maxDistance, std::vector<float>& distances, SYSTEM::callBack* progress);
    static bool computeSignedDistance(const meshInterface* from, meshInterface* to, bool selectedOnly,
                                      float maxDistance, std::vector<float>& distances,
                                      std::vector<MATH::point3<float>>& closest, std::vector<std::uint32_t>& faces,
                                      SYSTEM::callBack* progress);
    static bool computeSignedDistance(const std::vector<MATH::point3<float>>& points, meshInterface* to,
                                      float maxDistance, std::vector<float>& distances, SYSTEM::callBack* progress);
    static bool computeSignedDistance(const std::vector<MATH::point3<float>>& points, meshInterface* to,
                                      float maxDistance, std::vector<float>& distances,
                                      std::vector<MATH::point3<float>>& closest, std::vector<std::uint32_t>& faces,
                                      SYSTEM::callBack* progress);
    // The same with the target's vertex normals given (one per vertex of to, or false), which to need not
    // have: its own are neither read nor computed.
    static bool computeSignedDistance(const std::vector<MATH::point3<float>>& points, const meshInterface* to,
                                      const std::vector<MATH::point3<float>>& normals, float maxDistance,
                                      std::vector<float>& distances, std::vector<MATH::point3<float>>& closest,
                                      std::vector<std::uint32_t>& faces, SYSTEM::callBack* progress);
    // The closest points and faces the signed forms give, without the distances: the target's
    // normals are neither read nor computed.
    static bool computeClosestPoints(const std::vector<MATH::point3<float>>& points, const meshInterface* to,
                                     float maxDistance, std::vector<MATH::point3<float>>& closest,
                                     std::vector<std::uint32_t>& faces, SYSTEM::callBack* progress);

    // ---- registered models and their distance maps (measurementDistance.cpp)
    using modelMap = std::map<EDITING::editMeshNode*, distanceModel*>;
    using nodePair = std::pair<EDITING::editMeshNode*, EDITING::editMeshNode*>;

    distance();
    distance(const distance&) = delete;
    distance& operator=(const distance&) = delete;
    virtual ~distance();

    void addModel(EDITING::editMeshNode* node);
    void updateModel(EDITING::editMeshNode* node, const MATH::matrix4<float>& world);
    void clear();
    void resetDistance();
    // Lowers a's distances by its distances to b; minimum receives a's smallest value (untouched when
    // a node is not registered or the models cannot come within the ramp's reach). The surface search
    // is shared out between threads; what it found is kept for the next call on the pair (a range
    // change of the ramp over models that stayed where they were needs no new search). A proximity
    // search reaches the ramp's range; where a running widening holds a wider search of the pair than
    // the kept one and the range needs more than that, the call waits for the widening first.
    void updateDistance(EDITING::editMeshNode* a, EDITING::editMeshNode* b, float& minimum);
    void updateDistance(EDITING::editMeshNode* a, EDITING::editMeshNode* b);
    bool getMinMaxValue(EDITING::editMeshNode* node, float& value) const;
    const std::vector<float>* getModelDistPerVert(EDITING::editMeshNode* node) const;
    bool updateColor(EDITING::editMeshNode* node, const CORE::color& above, bool force);
    void updateColor();
    void updateColorTo(const CORE::color& c);
    void getColor(std::vector<float>& values, std::vector<CORE::color>& colors, unsigned char alpha) const;
    void computeSolidIntersection(EDITING::editMeshNode* node, SYSTEM::callBack* progress, SYSTEM::field<bool>* busy);
    void computeSolidIntersection(SYSTEM::callBack* progress, SYSTEM::field<bool>* busy);
    // Widens every kept proximity search that reaches less far than searchReach, on a worker, while
    // the measurements go on with the narrow answers; the wide ones replace them at the first
    // measurement after the worker has ended (or at finishWidening). Nothing starts while a widening
    // runs. Registering, placing or clearing models stops a running widening and drops its answers.
    void widenSearches();
    // Waits for a running widening and takes its answers.
    void finishWidening();
    bool isWidening() const { return widening != nullptr; }
    // The node pairs whose boolean failed in the last solid-intersection test (they got no depths).
    const std::vector<nodePair>& getFailedIntersectionPairs() const { return failedIntersectionPairs; }

    SYSTEM::field<float> rampMax;
    SYSTEM::field<float> rampMin;
    // How far widenSearches widens the proximity searches (0: not at all). What a search finds
    // beyond the range is kept, so widening the range up to this reach later is only a recolouring.
    SYSTEM::field<float> searchReach;
    SYSTEM::field<CORE::color> belowColor;
    SYSTEM::field<CORE::color> aboveColor;
    SYSTEM::field<unsigned long> distanceMode;
    modelMap models;

protected:
    bool updateColor(modelMap::iterator it, bool force);
    bool updateColor(modelMap::iterator it, const CORE::color& above, bool force);

private:
    // The search of a's vertices against b within the squared limit, brought up to date.
    const distanceSearch& searchAgainst(distanceModel& a, EDITING::editMeshNode* b, const distanceModel& mb,
                                        bool proximity, float limit);
    void runSolidIntersection(EDITING::editMeshNode* only, SYSTEM::callBack* progress, SYSTEM::field<bool>* busy);
    // The answers of an ended widening, or with wait of a running one once it has ended, put in place
    // of the kept searches they widen.
    void takeWidening(bool wait);
    // A running widening stopped, its answers dropped.
    void stopWidening();
    std::vector<nodePair> failedIntersectionPairs;
    struct wideningJob;
    std::unique_ptr<wideningJob> widening;
};

} // namespace MEASUREMENT
} // namespace ALGO
} // namespace MESH
} // namespace RIR
