// A mix-in that gives a window its own groups of models (typically one group per dental arch): each
// group holds models and auxiliary models with their own placements, added from meshes or files,
// loaded late, drawn, picked, shown per arch and framed in the window's view.
#pragma once

#include "engine/editing/manipulators/globalManipulatorState.h"
#include "engine/geometry/axisAlignedBox3.h"
#include "engine/math/matrix4.h"
#include "engine/math/point3.h"
#include "engine/system/field.h"
#include "engine/system/flags.h"

#include <cstddef>
#include <string>
#include <vector>

namespace RIR
{
namespace MESH
{
class meshInterface;
namespace EDITING
{
class editMeshNode;
}
} // namespace MESH
namespace RENDERING
{
class renderer;
class renderingContext;
class transformState;
} // namespace RENDERING
namespace CAM
{
class trackballNode;
}
namespace SYSTEM
{
class callBack;
}
} // namespace RIR

class applicationInterface;
class workSheet;

class winPlugin
{
public:
    using editMeshNode = RIR::MESH::EDITING::editMeshNode;
    using box3 = RIR::MATH::axisAlignedBox3<float>;
    using point3 = RIR::MATH::point3<float>;
    using matrix4 = RIR::MATH::matrix4<float>;

    class modelData
    {
    public:
        explicit modelData(bool external);
        virtual ~modelData();
        modelData(const modelData&) = delete;
        modelData& operator=(const modelData&) = delete;

        matrix4 getTra() const { return placement.getCurrentMatrix(); }
        bool isExternalPointer() const { return externalPointer; }

        editMeshNode* mesh = nullptr;
        std::string fileName;
        RIR::MESH::EDITING::MANIPULATOR::globalManipulatorState placement;
        unsigned userValue = 0;
        RIR::SYSTEM::flags<int> userFlags;
        unsigned userTag = 0;
        bool externalPointer;
        // How a file model is read when it is loaded late.
        bool em2File = false;
    };

    // What the open case says about the arches: the show-model mode (0 first arch, 1 second, 2 both)
    // and the boxes of its first and second model as they are shown.
    struct archDisplay
    {
        int mode = 2;
        box3 first;
        box3 second;
    };

    explicit winPlugin(unsigned groups);
    virtual ~winPlugin();
    winPlugin(const winPlugin&) = delete;
    winPlugin& operator=(const winPlugin&) = delete;

    virtual void clearModelsData(std::size_t group);
    virtual void clearModelsData();
    virtual void clearAuxModelsData(std::size_t group);
    virtual bool pickSG(const point3& eye, int x, int y, unsigned& index, unsigned& group, bool& auxiliary,
                        point3& point, unsigned& vertex0, unsigned& vertex1, unsigned& vertex2, unsigned long& tag,
                        void*& record);
    virtual bool registerCallBacks(applicationInterface* application, RIR::RENDERING::transformState* view);
    virtual void drawData(applicationInterface* application, RIR::RENDERING::renderingContext* context,
                          RIR::RENDERING::transformState* view);
    virtual void onShowModelMode(void* application, void* view);

    std::size_t getGroupCount() const { return models.size(); }
    std::size_t getModelsCount(std::size_t group) const { return models[group].size(); }
    std::size_t getAuxModelsCount(std::size_t group) const { return auxModels[group].size(); }
    editMeshNode* getModel(std::size_t index, std::size_t group) { return models[group][index]->mesh; }
    const editMeshNode* getModel(std::size_t index, std::size_t group) const { return models[group][index]->mesh; }
    editMeshNode* getAuxModel(std::size_t index, std::size_t group) { return auxModels[group][index]->mesh; }
    const editMeshNode* getAuxModel(std::size_t index, std::size_t group) const
    {
        return auxModels[group][index]->mesh;
    }
    modelData* getModelData(std::size_t index, std::size_t group) { return models[group][index]; }
    modelData* getAuxModelData(std::size_t index, std::size_t group) { return auxModels[group][index]; }
    void reserveMemory(std::size_t group, std::size_t modelCount, std::size_t auxModelCount);

    bool addModelFromMesh(RIR::MESH::meshInterface* mesh, applicationInterface* application, unsigned long value,
                          int flags, unsigned group, bool external);
    bool addAuxModelFromMesh(RIR::MESH::meshInterface* mesh, applicationInterface* application,
                             unsigned long value, int flags, unsigned group, bool external);
    bool addModelFromPlyFile(const std::string& path, applicationInterface* application, bool loadNow,
                             unsigned long value, int flags, unsigned group);
    bool addAuxModelFromPlyFile(const std::string& path, applicationInterface* application, bool loadNow,
                                unsigned long value, int flags, unsigned group);
    bool addModelFromEm2File(const std::string& path, applicationInterface* application, bool loadNow,
                             unsigned long value, int flags, unsigned group);

    bool needToLoad(unsigned group) const;
    void load(RIR::SYSTEM::callBack* progress, unsigned group);
    void computedBoundingBoxRef(box3& box);
    void changeRotationCenter(applicationInterface* application, const point3& eye, int x, int y,
                              RIR::RENDERING::transformState* view, RIR::CAM::trackballNode* trackball);

    // Centres a box in view, its diagonal scaled to size and x mirrored; an empty or unusable box
    // (diagonal 0 or not finite) leaves the view as it was. Returns whether the view changed.
    static bool frameView(RIR::RENDERING::transformState* view, const point3& centre, float diagonal,
                          float size = 0.5f);

    // The mesh's shading and render flags follow the settings' common ones (nothing without settings).
    static void linkToSettings(RIR::MESH::meshInterface* mesh, applicationInterface* application);
    // Normals of a read mesh, then the application's normal look.
    static void prepareLoaded(editMeshNode* mesh, applicationInterface* application);

    std::vector<matrix4> groupTransforms;
    RIR::SYSTEM::field<bool> hidden{false};

protected:
    using modelList = std::vector<modelData*>;

    virtual modelData* buildModelData(bool external);
    // The renderer the holder's own mesh nodes are made on (the main window's).
    virtual RIR::RENDERING::renderer* modelRenderer(applicationInterface* application);
    // True while the open case shows its open-mouth view.
    virtual bool openMouthView(applicationInterface* application);
    // The open case's arch display; false when there is no case to read it from.
    virtual bool readArchDisplay(applicationInterface* application, archDisplay& display);

    bool addFromMesh(modelList& list, RIR::MESH::meshInterface* mesh, applicationInterface* application,
                     unsigned long value, int flags, bool external);
    bool addFromPlyFile(modelList& list, const std::string& path, applicationInterface* application, bool loadNow,
                        unsigned long value, int flags);
    bool addFromEm2File(modelList& list, const std::string& path, applicationInterface* application, bool loadNow,
                        unsigned long value, int flags);


    std::vector<modelList> models;
    std::vector<modelList> auxModels;

private:
    bool addFromFile(modelList& list, const std::string& path, applicationInterface* application, bool loadNow,
                     unsigned long value, int flags, bool em2);
    modelData* newRecord(modelList& list, applicationInterface* application, bool external, unsigned long value,
                         int flags);
    static void deleteRecords(modelList& list);

    // The case whose show-model mode the holder follows, and its listener there.
    workSheet* showModeCase = nullptr;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> showModeListener;
    static bool needsLoading(const modelData* record);
    static void loadRecord(modelData* record, RIR::SYSTEM::callBack* progress);
};
