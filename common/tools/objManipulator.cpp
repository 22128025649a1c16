#include "common/tools/objManipulator.h"

#include "engine/meshnode/editMeshNode.h"

#include <algorithm>

using colour = RIR::CORE::color;
using RIR::MESH::EDITING::MANIPULATOR::globalManipulatorState;

objManipulatorPositionData::objManipulatorPositionData(bool external) : winPlugin::modelData(external)
{
    localBox.setNull();
}

objManipulatorPositionData::~objManipulatorPositionData() = default;

objManipulator::objManipulator()
{
    const colour green(0, 198, 0, 255), red(255, 0, 0, 255), blue(0, 0, 255, 255);
    const colour axis[12] = {green, red, blue, red, blue, green, green, red, blue, red, blue, green};
    for (int f = 0; f < 6; ++f)
    {
        translationArrowHeadColors[f].setValue(axis[f]);
        translationArrowBodyColors[f].setValue(axis[6 + f]);
    }
    const int labelSource[3] = {2, 5, 1};
    for (int i = 0; i < 3; ++i)
        circleColors[i].setValue(axis[labelSource[i]]);
}

objManipulator::~objManipulator() = default;

void objManipulator::connectToObj(positionData* record)
{
    connections.insert(record);
    connectionsChanged(false);
}

void objManipulator::disconnectFromObj(positionData* record)
{
    connections.erase(record);
    connectionsChanged(true);
}

bool objManipulator::disconnectFromAll()
{
    const bool any = !connections.empty();
    connections.clear();
    connectionsChanged(true);
    return any;
}

void objManipulator::connectionsChanged(bool clearHover)
{
    rebuildAuxMeshes();
    if (clearHover)
        highlighted.setValue(false);
    updateManipulatorMatrixFromObj();
    invokeDelegate();
}

void objManipulator::rebuildAuxMeshes()
{
    auxMeshes.clear();
    for (positionData* r : connections)
        auxMeshes.push_back(r->mesh);
}

bool objManipulator::findObj(positionData* record) const
{
    return connections.count(record) != 0;
}

bool objManipulator::findObjInsideAuxMesh(positionData* record) const
{
    return record && std::find(auxMeshes.begin(), auxMeshes.end(), record->mesh) != auxMeshes.end();
}

void objManipulator::findObjGroup01(bool& inGroup0, bool& inGroup1) const
{
    inGroup0 = inGroup1 = false;
    for (const positionData* r : connections)
    {
        inGroup0 = inGroup0 || r->group == 0;
        inGroup1 = inGroup1 || r->group == 1;
    }
}

bool objManipulator::allModelsConnectedAreVisible() const
{
    if (connections.empty())
        return false;
    return std::all_of(connections.begin(), connections.end(),
                       [](const positionData* r) { return r->mesh && r->mesh->visible.cV(); });
}

void objManipulator::updateManipulatorMatrixFromObj()
{
    if (updating)
        return;
    updating = true;
    auto& field = manipulator::transform;
    if (connections.empty())
    {
        field.setNotificationEnabled(true);
        reset();
        transform(matrix4::IDENTITY());
        updating = false;
        return;
    }
    globalManipulatorState a, b;
    if (connections.size() == 1)
    {
        const positionData* r = *connections.begin();
        b = r->placement;
        a = r->localOrigoState;
    }
    field.setNotificationEnabled(false);
    reset();
    a.referenceShape = a.manipShape;
    b.setNewLocalOrigoState(a);
    setState(b);
    field.setNotificationEnabled(true);
    updating = false;
}

void objManipulator::updateObjMatrixFromManipulator()
{
    if (updating || connections.size() != 1)
        return;
    getState((*connections.begin())->placement);
}

void objManipulator::backupManipState()
{
    for (positionData* r : connections)
        r->backupState = r->placement;
}

void objManipulator::preMulTranslationMatrix(const std::vector<point3>& offsets)
{
    std::size_t i = 0;
    for (positionData* r : connections)
    {
        if (i >= offsets.size())
            break;
        r->placement = r->backupState;
        r->placement.rigidTranslate(offsets[i++]);
    }
    updateManipulatorMatrixFromObj();
}

void objManipulator::preMulRotationMatrix(const matrix4& rotation)
{
    for (positionData* r : connections)
    {
        r->placement = r->backupState;
        const point3 q = r->localBox.getCenter() * r->placement.getCurrentMatrix();
        r->placement.transform(matrix4().setTranslate(-q));
        r->placement.transform(rotation);
        r->placement.transform(matrix4().setTranslate(q));
    }
    updateManipulatorMatrixFromObj();
}

void objManipulator::registerChangeSelectionDelegate(const RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>& d)
{
    changeSelectionDelegates.push_back(d);
}

void objManipulator::invokeDelegate()
{
    // A copy: a delegate may register further listeners.
    const auto listeners = changeSelectionDelegates;
    for (const auto& d : listeners)
        if (d)
            d->invoke();
}
