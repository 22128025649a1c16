// Per-vertex distance maps between registered mesh nodes (proximity: unsigned within a range;
// intersection: signed, negative inside the other model), painted through a five-band colour ramp,
// and the solid-intersection test over the registered models.
// Every model is measured in world coordinates: its mesh, box and vertex normals are taken through the
// matrix it was registered with.
#pragma once

#include "engine/algo/KDtree.h"
#include "engine/algo/algoForward.h"
#include "engine/algo/triangleWorkMesh.h"
#include "engine/core/color.h"
#include "engine/math/matrix4.h"
#include "engine/system/field.h"

#include <map>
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

struct distanceModel
{
    distanceModel(EDITING::editMeshNode& node, const MATH::matrix4<float>& world);
    distanceModel(const distanceModel&) = delete;
    distanceModel& operator=(const distanceModel&) = delete;

    triangleWorkMesh mesh;
    KDtree tree;
    std::vector<float> distances;
    float minValue = 0;
    bool colorDirty = true;
    MATH::matrix4<float> worldMatrix;
    // The world box's centre and half diagonal.
    MATH::point3<float> centre;
    float radius = 0;
};

class distance
{
public:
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
    // a node is not registered or the models cannot come within the ramp's reach).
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
    // The node pairs whose boolean failed in the last solid-intersection test (they got no depths).
    const std::vector<nodePair>& getFailedIntersectionPairs() const { return failedIntersectionPairs; }

    SYSTEM::field<float> rampMax;
    SYSTEM::field<float> rampMin;
    SYSTEM::field<CORE::color> belowColor;
    SYSTEM::field<CORE::color> aboveColor;
    SYSTEM::field<unsigned long> distanceMode;
    modelMap models;

protected:
    bool updateColor(modelMap::iterator it, bool force);
    bool updateColor(modelMap::iterator it, const CORE::color& above, bool force);

private:
    void runSolidIntersection(EDITING::editMeshNode* only, SYSTEM::callBack* progress, SYSTEM::field<bool>* busy);
    std::vector<nodePair> failedIntersectionPairs;
};

} // namespace MEASUREMENT
} // namespace ALGO
} // namespace MESH
} // namespace RIR
