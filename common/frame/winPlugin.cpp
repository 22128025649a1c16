#include "common/frame/winPlugin.h"

#include "common/case/modelSet.h"
#include "common/case/workSheet.h"
#include "common/frame/applicationInterface.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/trackballNode.h"
#include "engine/renderer/transformStack.h"
#include "engine/renderer/transformState.h"
#include "engine/system/callBack.h"

#include <algorithm>
#include <cmath>
#include <limits>

using RIR::MESH::meshInterface;

winPlugin::modelData::modelData(bool external) : externalPointer(external) {}

winPlugin::modelData::~modelData()
{
    if (!externalPointer)
        delete mesh;
}

winPlugin::winPlugin(unsigned groups)
    : groupTransforms(groups, matrix4::IDENTITY()), models(groups), auxModels(groups)
{
}

winPlugin::~winPlugin()
{
    if (showModeCase)
        showModeCase->showModelMode.removeEventOnChangeValue(showModeListener);
    clearModelsData();
}

namespace
{

workSheet* openCase(applicationInterface* application)
{
    return application ? application->getWorkSheet() : nullptr;
}

} // namespace

void winPlugin::deleteRecords(modelList& list)
{
    for (modelData* record : list)
        delete record;
    modelList().swap(list);
}

void winPlugin::clearModelsData(std::size_t group)
{
    deleteRecords(models[group]);
}

void winPlugin::clearAuxModelsData(std::size_t group)
{
    deleteRecords(auxModels[group]);
}

void winPlugin::clearModelsData()
{
    for (std::size_t g = 0; g < models.size(); ++g)
    {
        deleteRecords(models[g]);
        deleteRecords(auxModels[g]);
    }
    std::fill(groupTransforms.begin(), groupTransforms.end(), matrix4::IDENTITY());
}

void winPlugin::reserveMemory(std::size_t group, std::size_t modelCount, std::size_t auxModelCount)
{
    models[group].reserve(modelCount);
    auxModels[group].reserve(auxModelCount);
}

winPlugin::modelData* winPlugin::buildModelData(bool external)
{
    return new modelData(external);
}

RIR::RENDERING::renderer* winPlugin::modelRenderer(applicationInterface*)
{
    return nullptr;
}

bool winPlugin::openMouthView(applicationInterface* application)
{
    workSheet* sheet = openCase(application);
    return sheet && sheet->openMouth.cV();
}

bool winPlugin::readArchDisplay(applicationInterface* application, archDisplay& display)
{
    workSheet* sheet = openCase(application);
    if (!sheet)
        return false;
    display.mode = int(sheet->showModelMode.cV());
    display.first = box3();
    display.second = box3();
    modelSet* set = sheet->getCurrentModelSet();
    if (!set)
        return true;
    const bool openMouth = display.mode == 2 && groupTransforms.size() >= 2 && openMouthView(application);
    box3* boxes[2] = {&display.first, &display.second};
    for (unsigned i = 0; i < 2 && i < set->getMeshCount(); ++i)
    {
        set->computedBoundingBoxRef(i, *boxes[i]);
        if (openMouth && !boxes[i]->isNull())
            boxes[i]->transform(set->getOpenMouthTransform(i));
    }
    return true;
}

// ---------------------------------------------------------------- adding

winPlugin::modelData* winPlugin::newRecord(modelList& list, applicationInterface* application, bool external,
                                           unsigned long value, int flags)
{
    modelData* record = buildModelData(external);
    if (!external)
        record->mesh = new editMeshNode(modelRenderer(application));
    record->placement.reset();
    record->userValue = static_cast<unsigned>(value);
    record->userFlags = RIR::SYSTEM::flags<int>(flags);
    list.push_back(record);
    return record;
}

void winPlugin::linkToSettings(RIR::MESH::meshInterface* mesh, applicationInterface* application)
{
    if (!application || !application->settings)
        return;
    mesh->shading.disconnectFromAllMaster();
    mesh->shading.connect(&application->settings->meshShading, true);
    mesh->renderFlags.disconnectFromAllMaster();
    mesh->renderFlags.connect(&application->settings->meshRenderFlags, true);
}

void winPlugin::prepareLoaded(editMeshNode* mesh, applicationInterface* application)
{
    mesh->computeVertexFaceNormalizedNormals(false);
    if (application)
        application->changeMeshRenderingToNormal(mesh);
}

bool winPlugin::addFromMesh(modelList& list, meshInterface* mesh, applicationInterface* application,
                            unsigned long value, int flags, bool external)
{
    editMeshNode* node = dynamic_cast<editMeshNode*>(mesh);
    if (!mesh || (external && !node))
        return false;
    modelData* record = newRecord(list, application, external, value, flags);
    if (external)
        record->mesh = node;
    else
        record->mesh->importFromMeshInterface(mesh);
    linkToSettings(record->mesh, application);
    prepareLoaded(record->mesh, application);
    return true;
}

bool winPlugin::addFromFile(modelList& list, const std::string& path, applicationInterface* application,
                            bool loadNow, unsigned long value, int flags, bool em2)
{
    modelData* record = newRecord(list, application, false, value, flags);
    record->fileName = path;
    record->em2File = em2;
    if (loadNow)
    {
        const bool read = em2 ? record->mesh->readEm2FromFile(path, nullptr)
                              : record->mesh->readPlyFromFile(path, nullptr);
        if (!read)
        {
            list.pop_back();
            delete record;
            return false;
        }
        prepareLoaded(record->mesh, application);
    }
    linkToSettings(record->mesh, application);
    return true;
}

bool winPlugin::addFromPlyFile(modelList& list, const std::string& path, applicationInterface* application,
                               bool loadNow, unsigned long value, int flags)
{
    return addFromFile(list, path, application, loadNow, value, flags, false);
}

bool winPlugin::addFromEm2File(modelList& list, const std::string& path, applicationInterface* application,
                               bool loadNow, unsigned long value, int flags)
{
    return addFromFile(list, path, application, loadNow, value, flags, true);
}

bool winPlugin::addModelFromMesh(meshInterface* mesh, applicationInterface* application, unsigned long value,
                                 int flags, unsigned group, bool external)
{
    return addFromMesh(models[group], mesh, application, value, flags, external);
}

bool winPlugin::addAuxModelFromMesh(meshInterface* mesh, applicationInterface* application, unsigned long value,
                                    int flags, unsigned group, bool external)
{
    return addFromMesh(auxModels[group], mesh, application, value, flags, external);
}

bool winPlugin::addModelFromPlyFile(const std::string& path, applicationInterface* application, bool loadNow,
                                    unsigned long value, int flags, unsigned group)
{
    return addFromPlyFile(models[group], path, application, loadNow, value, flags);
}

bool winPlugin::addAuxModelFromPlyFile(const std::string& path, applicationInterface* application, bool loadNow,
                                       unsigned long value, int flags, unsigned group)
{
    return addFromPlyFile(auxModels[group], path, application, loadNow, value, flags);
}

bool winPlugin::addModelFromEm2File(const std::string& path, applicationInterface* application, bool loadNow,
                                    unsigned long value, int flags, unsigned group)
{
    return addFromEm2File(models[group], path, application, loadNow, value, flags);
}

// ---------------------------------------------------------------- deferred loading

bool winPlugin::needsLoading(const modelData* record)
{
    return record->mesh->fn() == 0 && record->mesh->vn() == 0;
}

bool winPlugin::needToLoad(unsigned group) const
{
    return std::any_of(models[group].begin(), models[group].end(), needsLoading) ||
           std::any_of(auxModels[group].begin(), auxModels[group].end(), needsLoading);
}

void winPlugin::loadRecord(modelData* record, RIR::SYSTEM::callBack* progress)
{
    if (!needsLoading(record))
        return;
    editMeshNode* mesh = record->mesh;
    const bool read = record->em2File ? mesh->readEm2FromFile(record->fileName, progress)
                                      : mesh->readPlyFromFile(record->fileName, progress);
    if (!read)
        return;
    if (progress)
        progress->setValue(40);
    mesh->computeVertexFaceNormalizedNormals(false);
    if (progress)
        progress->setValue(99);
}

void winPlugin::load(RIR::SYSTEM::callBack* progress, unsigned group)
{
    for (modelData* record : models[group])
        loadRecord(record, progress);
    for (modelData* record : auxModels[group])
        loadRecord(record, progress);
    if (progress)
        progress->setValue(100);
}

void winPlugin::computedBoundingBoxRef(box3& box)
{
    box.setNull();
    for (const std::vector<modelList>* lists : {&models, &auxModels})
        for (const modelList& list : *lists)
            for (modelData* record : list)
                box.add(record->mesh->computedBoundingBoxRef(false));
}

// ---------------------------------------------------------------- drawing and framing

void winPlugin::drawData(applicationInterface* application, RIR::RENDERING::renderingContext* context,
                         RIR::RENDERING::transformState* view)
{
    if (hidden.cV() || !context || !view)
        return;
    const matrix4 world = view->world().cV();
    const bool openMouth = openMouthView(application);
    for (const std::vector<modelList>* lists : {&models, &auxModels})
        for (std::size_t g = 0; g < lists->size(); ++g)
        {
            RIR::RENDERING::transformState state;
            state.initWorldMatrix(openMouth && g < groupTransforms.size() ? groupTransforms[g] * world : world);
            for (modelData* record : (*lists)[g])
            {
                context->transformStack->pushTransformState(state, true);
                record->mesh->setTransformMatrix(record->getTra());
                record->mesh->render(context);
                context->transformStack->popTransformState(true);
            }
        }
}

bool winPlugin::frameView(RIR::RENDERING::transformState* view, const point3& centre, float diagonal, float size)
{
    if (!view || !std::isfinite(diagonal) || diagonal <= 0.0f)
        return false;
    matrix4 translate, scale;
    translate.setTranslate(-centre.x, -centre.y, -centre.z);
    scale.setScale(-size / diagonal, size / diagonal, size / diagonal);
    view->initWorldMatrix(translate * scale);
    return true;
}

void winPlugin::onShowModelMode(void* application, void* view)
{
    applicationInterface* app = static_cast<applicationInterface*>(application);
    archDisplay display;
    if (!readArchDisplay(app, display) || display.mode < 0 || display.mode > 2)
        return;
    const bool showFirst = display.mode == 2 || display.mode == 0;
    const bool showSecond = display.mode == 2 || display.mode == 1;
    for (const std::vector<modelList>* lists : {&models, &auxModels})
        for (std::size_t g = 0; g < lists->size(); ++g)
            for (modelData* record : (*lists)[g])
                record->mesh->setVisible(g == 0 ? showFirst : showSecond);
    box3 box;
    if (showFirst)
        box.add(display.first);
    if (showSecond)
        box.add(display.second);
    if (!box.isNull())
        frameView(static_cast<RIR::RENDERING::transformState*>(view), box.getCenter(), box.diag());
}

bool winPlugin::registerCallBacks(applicationInterface* application, RIR::RENDERING::transformState* view)
{
    workSheet* sheet = openCase(application);
    if (!sheet)
        return false;
    if (showModeCase)
        showModeCase->showModelMode.removeEventOnChangeValue(showModeListener);
    showModeListener = RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>(new RIR::SYSTEM::delegate2(
        RIR::SYSTEM::delegate2::create<&winPlugin::onShowModelMode>(this, static_cast<void*>(application),
                                                                  static_cast<void*>(view))));
    sheet->showModelMode.registerEventOnChangeValue(showModeListener);
    showModeCase = sheet;
    return true;
}

// ---------------------------------------------------------------- picking

bool winPlugin::pickSG(const point3& eye, int x, int y, unsigned& index, unsigned& group, bool& auxiliary,
                       point3& point, unsigned& vertex0, unsigned& vertex1, unsigned& vertex2, unsigned long& tag,
                       void*& record)
{
    const float far = std::numeric_limits<float>::max();
    index = group = vertex0 = vertex1 = vertex2 = 4294967295u;
    tag = 4294967295ul;
    auxiliary = false;
    point = point3(far, far, far);
    record = nullptr;

    float nearest = far;
    bool found = false;
    for (const std::vector<modelList>* lists : {&models, &auxModels})
        for (std::size_t g = 0; g < lists->size(); ++g)
            for (std::size_t i = 0; i < (*lists)[g].size(); ++i)
            {
                modelData* candidate = (*lists)[g][i];
                editMeshNode* mesh = candidate->mesh;
                if (!mesh->isVisible() || mesh->getMaterial().frontAmbient.cV().a == 0)
                    continue;
                point3 hit;
                unsigned face = 0;
                if (!mesh->getRayIntersect(x, y, hit, face))
                    continue;
                const float distance = (hit * mesh->getTransformState().world().cV() - eye).length();
                if (found && !(distance < nearest))
                    continue;
                found = true;
                nearest = distance;
                index = static_cast<unsigned>(i);
                group = static_cast<unsigned>(g);
                auxiliary = lists == &auxModels;
                point = hit;
                vertex0 = mesh->fV0(face);
                vertex1 = mesh->fV1(face);
                vertex2 = mesh->fV2(face);
                tag = candidate->userTag;
                record = candidate;
            }
    return found;
}

void winPlugin::changeRotationCenter(applicationInterface* application, const point3& eye, int x, int y,
                                     RIR::RENDERING::transformState* view, RIR::CAM::trackballNode* trackball)
{
    unsigned index = 0, group = 0, v0 = 0, v1 = 0, v2 = 0;
    bool auxiliary = false;
    point3 hit;
    unsigned long tag = 0;
    void* picked = nullptr;
    if (!view || !pickSG(eye, x, y, index, group, auxiliary, hit, v0, v1, v2, tag, picked))
        return;
    matrix4 m = static_cast<modelData*>(picked)->getTra();
    if (group < groupTransforms.size() && openMouthView(application))
        m = m * groupTransforms[group];
    const point3 p = hit * m;
    box3 box;
    computedBoundingBoxRef(box);
    if (!frameView(view, p, box.diag()) || !trackball)
        return;
    trackball->rotationCenter.setValue(p * view->world().cV());
    trackball->resetTranslationVector();
}
