// The object manipulator: a transform gizmo connected to one or more model records that moves them. With
// one record connected the gizmo and the model follow each other both ways; with several the gizmo rests
// at the default placement and the models are moved together by a common offset or rotation, measured
// from the placements taken by backupManipState. Listeners hear of every change of the connected set.
#pragma once

#include "common/frame/winPlugin.h"
#include "engine/editing/manipulators/globalManipulator.h"
#include "engine/geometry/axisAlignedBox3.h"
#include "engine/system/delegate.h"
#include "engine/system/sharedPointer.h"

#include <cstdint>
#include <limits>
#include <list>
#include <set>
#include <vector>

// A model record that the manipulator can move: where the model sits in its holder's groups, the placement
// the last backup took, and a local origin and box for owners that place the gizmo in the model's frame.
struct objManipulatorPositionData : public winPlugin::modelData
{
    static constexpr std::uint64_t NONE = ~std::uint64_t(0);

    explicit objManipulatorPositionData(bool external);
    ~objManipulatorPositionData() override;

    std::uint64_t group = NONE;
    std::uint64_t index = NONE;
    RIR::MESH::EDITING::MANIPULATOR::globalManipulatorState backupState;
    RIR::MESH::EDITING::MANIPULATOR::globalManipulatorState localOrigoState;
    // Empty until an owner sets it; its centre is then the origin.
    RIR::MATH::axisAlignedBox3<float> localBox;
};

// The record of the object-position tool: the distance limits and results of each model.
struct objPositionData : public objManipulatorPositionData
{
    // Bits of userFlags.
    enum POSITION_FLAG : int
    {
        FIRST_OF_PAIR = 1,
        SECOND_OF_PAIR = 2,
        PLACEMENT_CHANGED = 4,
    };

    explicit objPositionData(bool external) : objManipulatorPositionData(external) {}

    float maxDistance = std::numeric_limits<float>::max();
    float intersectionDepth = 0.0f;
    bool outOfRange = true;
    bool selected = true;
    float minDistance = std::numeric_limits<float>::max();
};

// The records are not owned: whoever holds them disconnects a record before deleting it.
class objManipulator : public RIR::MESH::EDITING::MANIPULATOR::globalManipulator
{
public:
    using positionData = objManipulatorPositionData;
    using point3 = RIR::MATH::point3<float>;
    using matrix4 = RIR::MATH::matrix4<float>;

    objManipulator();
    ~objManipulator() override;

    // Each of the three changes of the connected set rebuilds the pick list, re-places the gizmo and
    // then tells the listeners, also when the set stayed as it was.
    void connectToObj(positionData* record);
    void disconnectFromObj(positionData* record);
    // Whether anything was connected.
    bool disconnectFromAll();

    const std::set<positionData*>& getConnections() const { return connections; }
    std::uint32_t getConnectionsCount() const { return static_cast<std::uint32_t>(connections.size()); }
    bool findObj(positionData* record) const;
    bool findObjInsideAuxMesh(positionData* record) const;
    void findObjGroup01(bool& inGroup0, bool& inGroup1) const;
    bool allModelsConnectedAreVisible() const;

    // The gizmo from the records: the default placement without a record, the single record's placement
    // on its local origin, the unit cube for several. The transform field's listeners are not told
    // (except for the identity placed when nothing is connected).
    void updateManipulatorMatrixFromObj();
    // The gizmo's state into the single connected record; nothing for none or several.
    void updateObjMatrixFromManipulator();
    void backupManipState();
    // offsets[i] moves the i-th connected record (in set order) away from its backup.
    void preMulTranslationMatrix(const std::vector<point3>& offsets);
    // Turns every connected record from its backup about the centre of its local box.
    void preMulRotationMatrix(const matrix4& rotation);

    void registerChangeSelectionDelegate(const RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>& d);

protected:
    void invokeDelegate();

private:
    // After every change of the connected set.
    void connectionsChanged(bool clearHover);
    void rebuildAuxMeshes();

    bool updating = false;
    std::set<positionData*> connections;
    std::list<RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>> changeSelectionDelegates;
};
