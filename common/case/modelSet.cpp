#include "common/case/modelSet.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/winMainInterface.h"
#include "engine/geometry/axisAlignedBox3.h"
#include "engine/io/xmlNode.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/fileUtilities.h"
#include "engine/system/pathUtilities.h"
#include "platform/fileSystem.h"

#include <cmath>
#include <cstdio>

using RIR::MESH::EDITING::editMeshNode;

namespace
{

// 0 Sunday, for a date of the Gregorian calendar.
std::uint16_t dayOfWeek(int year, int month, int day)
{
    static const int shift[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3)
        year -= 1;
    return std::uint16_t((year + year / 4 - year / 100 + year / 400 + shift[(month + 11) % 12] + day) % 7);
}

RIR::PLATFORM::SYSTEMTIME toSystemTime(const RIR::PLATFORM::localTime& t)
{
    RIR::PLATFORM::SYSTEMTIME s;
    s.wYear = std::uint16_t(t.year);
    s.wMonth = std::uint16_t(t.month);
    s.wDay = std::uint16_t(t.day);
    s.wDayOfWeek = dayOfWeek(t.year, t.month, t.day);
    s.wHour = std::uint16_t(t.hour);
    s.wMinute = std::uint16_t(t.minute);
    s.wSecond = std::uint16_t(t.second);
    s.wMilliseconds = std::uint16_t(t.millisecond);
    return s;
}

// A whole number from an attribute: digits, a sign and a fraction that is cut off.
bool readWholeNumber(const RIR::IO::XML::xmlElement* element, const char* name, int& out)
{
    double value = 0;
    if (!element->queryDoubleValue(name, value) || !std::isfinite(value) || std::fabs(value) > 1e9)
        return false;
    out = int(value);
    return true;
}

} // namespace

RIR::PLATFORM::SYSTEMTIME localSystemTime()
{
    return toSystemTime(RIR::PLATFORM::localTimeNow());
}

bool fileCreationSystemTime(const std::string& path, RIR::PLATFORM::SYSTEMTIME& out)
{
    std::int64_t seconds = 0;
    RIR::PLATFORM::localTime made;
    if (!RIR::PLATFORM::fileCreationTime(path, seconds) || !RIR::PLATFORM::localTimeOf(seconds, made))
        return false;
    out = toSystemTime(made);
    return true;
}

modelSet::modelSet(unsigned count, const std::string& path) : casePath(path), meshCount(count)
{
    fileNames.resize(count);
    meshes.reserve(count);
    for (unsigned i = 0; i < count; ++i)
        meshes.push_back(new editMeshNode());
    onNew();
}

modelSet::~modelSet()
{
    for (editMeshNode* mesh : meshes)
    {
        mesh->clear();
        delete mesh;
    }
}

void modelSet::onNew()
{
    for (unsigned i = 0; i < meshCount; ++i)
    {
        fileNames[i].clear();
        meshes[i]->clear();
    }
    flags.clearAllFlags();
    creationTime = localSystemTime();
    deleteAfterSave.clear();
    openMouthUpper = matrix4::IDENTITY();
    openMouthLower = matrix4::IDENTITY();
}

void modelSet::linkToApplication(editMeshNode* mesh, applicationInterface* app)
{
    if (!mesh || !app)
        return;
    if (winMainInterface* win = app->getWinMainInterface())
        if (RIR::RENDERING::renderingContext* context = win->getRenderingContext())
            mesh->setRender(context->renderer);
    if (!app->settings)
        return;
    mesh->shading.disconnectFromAllMaster();
    mesh->shading.connect(&app->settings->meshShading, true);
    mesh->renderFlags.disconnectFromAllMaster();
    mesh->renderFlags.connect(&app->settings->meshRenderFlags, true);
}

void modelSet::prepareLoaded(editMeshNode* mesh, bool clean)
{
    if (clean)
    {
        mesh->removeDuplicateFaces();
        mesh->removeNotManifoldFlagFaces();
        mesh->removeNotManifoldVertices();
    }
    mesh->computeVertexFaceNormalizedNormals(true);
    mesh->invalidateRenderData();
}

bool modelSet::loadModelsAsEm2FromFile(bool clean, const std::string& folder)
{
    flags.clearFlag(MODELS_LOADED);
    for (unsigned i = 0; i < meshCount; ++i)
    {
        editMeshNode* mesh = meshes[i];
        mesh->clear();
        if (!RIR::SYSTEM::isConfinedName(folder, fileNames[i]) ||
            !mesh->readEm2FromFile(folder + fileNames[i], nullptr))
            return false;
        prepareLoaded(mesh, clean);
        if (application)
            application->changeMeshRenderingToNormal(mesh);
    }
    flags.setFlag(MODELS_LOADED);
    return true;
}

bool modelSet::loadModelsFromFile(bool clean, const std::string& folder)
{
    flags.clearFlag(MODELS_LOADED);
    for (unsigned i = 0; i < meshCount; ++i)
    {
        if (fileNames[i].empty())
            continue;
        editMeshNode* mesh = meshes[i];
        mesh->clear();
        if (RIR::SYSTEM::isConfinedName(folder, fileNames[i]) && loadModelFromFile(mesh, folder + fileNames[i]))
            prepareLoaded(mesh, clean);
        else
            mesh->clear();
        if (application)
            application->changeMeshRenderingToNormal(mesh);
    }
    flags.setFlag(MODELS_LOADED);
    return true;
}

bool modelSet::loadModelFromFile(editMeshNode*, const std::string&)
{
    return false;
}

void modelSet::loadIfNeeded()
{
    if (!isLoaded())
        loadModelsFromFile(false, casePath);
}

void modelSet::transform(const std::vector<matrix4>& matrices)
{
    loadIfNeeded();
    for (unsigned i = 0; i < meshCount && i < matrices.size(); ++i)
        meshes[i]->transform(matrices[i]);
}

void modelSet::transform(const matrix4& matrix)
{
    loadIfNeeded();
    for (editMeshNode* mesh : meshes)
        mesh->transform(matrix);
}

void modelSet::cloneTo(modelSet* destination, bool swap, std::vector<std::string>& names)
{
    if (!destination || destination == this)
        return;
    destination->casePath = casePath;
    destination->flags = flags;
    // The destination keeps one node and one name per mesh of this set.
    while (destination->meshes.size() < meshCount)
        destination->meshes.push_back(new editMeshNode());
    while (destination->meshes.size() > meshCount)
    {
        delete destination->meshes.back();
        destination->meshes.pop_back();
    }
    destination->meshCount = meshCount;
    destination->fileNames.assign(meshCount, std::string());
    for (unsigned i = 0; i < meshCount; ++i)
        destination->meshes[swap ? meshCount - 1 - i : i]->clone(meshes[i]);
    for (const std::string& name : fileNames)
        if (!name.empty())
            names.push_back(name);
    destination->creationTime = creationTime;
    destination->deleteAfterSave = deleteAfterSave;
    destination->openMouthUpper = swap ? openMouthLower : openMouthUpper;
    destination->openMouthLower = swap ? openMouthUpper : openMouthLower;
}

editMeshNode* modelSet::getMesh(unsigned index, bool load)
{
    if (index >= meshCount)
        return nullptr;
    if (load)
        loadIfNeeded();
    return meshes[index];
}

const std::string& modelSet::getFilename(unsigned index) const
{
    static const std::string none;
    return index < meshCount ? fileNames[index] : none;
}

void modelSet::setFilename(unsigned index, const std::string& name)
{
    if (index >= meshCount)
        return;
    fileNames[index] = name;
    flags.clearFlag(MODELS_LOADED);
}

std::string modelSet::getCreationTime2String() const
{
    char text[32];
    std::snprintf(text, sizeof(text), "%u_%02u_%02u", unsigned(creationTime.wYear), unsigned(creationTime.wMonth),
                  unsigned(creationTime.wDay));
    return text;
}

void modelSet::setOpenMouthTransforms(const matrix4& upper, const matrix4& lower)
{
    flags.setFlag(OPEN_MOUTH_TRANSFORMS);
    openMouthUpper = upper;
    openMouthLower = lower;
}

const modelSet::matrix4& modelSet::getOpenMouthTransform(unsigned index) const
{
    return index == 0 ? openMouthUpper : openMouthLower;
}

void modelSet::setRender(RIR::RENDERING::renderer* renderer)
{
    for (editMeshNode* mesh : meshes)
        mesh->setRender(renderer);
}

void modelSet::computedBoundingBoxRef(unsigned index, RIR::MATH::axisAlignedBox3<float>& box)
{
    loadIfNeeded();
    if (index < meshCount)
        box.add(meshes[index]->computedBoundingBoxRef(false));
}

void modelSet::render(unsigned index, RIR::RENDERING::renderingContext* context)
{
    loadIfNeeded();
    if (index < meshCount && context)
        meshes[index]->render(context);
}

bool modelSet::getUniqueFilename(const std::string& folder, const std::string& name, const std::string& extension,
                                 std::string& fileName, std::string& fullPath)
{
    std::string path;
    path.reserve(260);
    // The engine's unique-name maker takes its folder as a plain prefix of the path.
    if (!RIR::SYSTEM::getUniqueFilename(path, RIR::SYSTEM::joinPath(folder, std::string()), name, extension, false,
                                        true, true))
        return false;
    fullPath = path;
    RIR::SYSTEM::getFileNameExtension(path, fileName);
    return true;
}

void modelSet::addFilenameToDeleteAfterSave(const std::vector<std::string>& names)
{
    deleteAfterSave.insert(deleteAfterSave.end(), names.begin(), names.end());
}

void modelSet::deleteFileAfterSave()
{
    for (const std::string& name : deleteAfterSave)
        if (RIR::SYSTEM::isConfinedName(casePath, name))
            RIR::PLATFORM::deleteFile(RIR::SYSTEM::joinPath(casePath, name));
    deleteAfterSave.clear();
}

bool modelSet::saveCreationTimeToXML(RIR::IO::XML::xmlNode* node) const
{
    if (!node)
        return false;
    RIR::IO::XML::xmlElement date("Date");
    date.setAttribute("Day", int(creationTime.wDay));
    date.setAttribute("Month", int(creationTime.wMonth));
    date.setAttribute("Year", int(creationTime.wYear));
    return date.connect(node, true) != nullptr;
}

bool modelSet::openCreationTimeToXML(const RIR::IO::XML::xmlElement* element)
{
    creationTime = localSystemTime();
    int day = 0, month = 0, year = 0;
    if (element && readWholeNumber(element, "Day", day) && readWholeNumber(element, "Month", month) &&
        readWholeNumber(element, "Year", year))
    {
        RIR::PLATFORM::SYSTEMTIME date;
        date.wYear = std::uint16_t(year);
        date.wMonth = std::uint16_t(month);
        date.wDay = std::uint16_t(day);
        creationTime = date;
        return true;
    }
    if (fileNames.empty() || fileNames[0].empty() || !application || !application->settings)
        return true;
    std::string dataFolder;
    application->settings->getZelvarFolderData(dataFolder);
    if (RIR::SYSTEM::isConfinedName(dataFolder, fileNames[0]))
        fileCreationSystemTime(RIR::SYSTEM::joinPath(dataFolder, fileNames[0]), creationTime);
    return true;
}
