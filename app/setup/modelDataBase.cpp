#include "app/setup/modelDataBase.h"

#include "common/case/modelSet.h"
#include "common/frame/applicationInterface.h"
#include "engine/io/xmlNode.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/callBack.h"
#include "engine/system/fileUtilities.h"
#include "engine/system/pathUtilities.h"
#include "platform/fileSystem.h"

namespace
{

// The store records names inside its folder only; anything else in a file is refused.
bool isBareFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

void setProgress(RIR::SYSTEM::callBack* progress, float percent)
{
    if (progress)
        progress->setValue(percent);
}

} // namespace

const char* const modelDataBase::MODEL_EXTENSION = ".m";

modelDataBase::modelDataBase(int storeType, unsigned modelCount) : type(storeType), fixedCount(modelCount)
{
    reset();
}

modelDataBase::modelDataBase(const modelDataBase& other) : type(other.type), fixedCount(other.fixedCount)
{
    *this = other;
}

modelDataBase& modelDataBase::operator=(const modelDataBase& other)
{
    if (this == &other)
        return *this;
    clearModels();
    type = other.type;
    fixedCount = other.fixedCount;
    fileNames = other.fileNames;
    cloneModelsFrom(other);
    return *this;
}

modelDataBase::~modelDataBase()
{
    clearModels();
}

void modelDataBase::clearModels()
{
    for (editMeshNode* model : models)
        delete model;
    models.clear();
    fileNames.clear();
}

void modelDataBase::cloneModelsFrom(const modelDataBase& source)
{
    models.reserve(source.models.size());
    for (const editMeshNode* model : source.models)
    {
        editMeshNode* copy = new editMeshNode();
        copy->clone(model);
        models.push_back(copy);
    }
}

void modelDataBase::reset()
{
    resetTo(fixedCount);
}

void modelDataBase::resetTo(unsigned n)
{
    clearModels();
    models.reserve(n);
    for (unsigned i = 0; i < n; ++i)
        models.push_back(new editMeshNode());
    fileNames.assign(n, std::string());
}

bool modelDataBase::isPresent(unsigned index) const
{
    const bool faces = index < models.size() && models[index]->fn() > 0;
    return faces || !getFilename(index).empty();
}

unsigned modelDataBase::presentCount() const
{
    unsigned present = 0;
    for (unsigned i = 0; i < models.size(); ++i)
        present += isPresent(i) ? 1 : 0;
    return present;
}

bool modelDataBase::isComplete() const
{
    if (models.empty() && fileNames.empty())
        return false;
    if (models.empty())
    {
        for (const std::string& name : fileNames)
            if (name.empty())
                return false;
        return true;
    }
    return presentCount() == models.size();
}

bool modelDataBase::hasModels() const
{
    return isComplete() || (!models.empty() && models[0]->fn() > 0);
}

bool modelDataBase::areNamesConfined(const std::string& folder) const
{
    for (const std::string& name : fileNames)
        if (!name.empty() && !RIR::SYSTEM::isConfinedName(folder, name))
            return false;
    return true;
}

modelDataBase::editMeshNode* modelDataBase::getModel(unsigned index) const
{
    return index < models.size() ? models[index] : nullptr;
}

const std::string& modelDataBase::getFilename(unsigned index) const
{
    static const std::string none;
    return index < fileNames.size() ? fileNames[index] : none;
}

void modelDataBase::setFilename(unsigned index, const std::string& name)
{
    if (index < fileNames.size())
        fileNames[index] = name;
}

bool modelDataBase::readModel(unsigned index, const std::string& path)
{
    editMeshNode* model = models[index];
    model->clear();
    const bool read = type == STORE_EM2 ? model->readEm2FromFile(path, nullptr) : model->readPlyFromFile(path, nullptr);
    if (!read)
    {
        model->clear();
        return false;
    }
    model->invalidateRenderData();
    return true;
}

void modelDataBase::balance()
{
    while (models.size() < fileNames.size())
        models.push_back(new editMeshNode());
    fileNames.resize(models.size());
}

void modelDataBase::clearDerivedData(unsigned index)
{
    editMeshNode* model = models[index];
    model->clearFaceFaceTopology();
    model->clearSpatialIndexing();
    model->invalidateRenderData();
}

bool modelDataBase::loadModels(applicationInterface* app, const std::string& folder, callBack* progress,
                               bool renderSetUp)
{
    return load(app, folder, progress, renderSetUp, *this);
}

bool modelDataBase::loadInto(applicationInterface* app, const std::string& folder, modelDataBase& target,
                             callBack* progress)
{
    return load(app, folder, progress, true, target);
}

bool modelDataBase::load(applicationInterface* app, const std::string& folder, callBack* progress, bool renderSetUp,
                         modelDataBase& target)
{
    setProgress(progress, 1);
    balance();
    if (&target != this)
        target.resetTo(unsigned(models.size()));
    bool failed = false;
    for (unsigned i = 0; i < models.size(); ++i)
    {
        setProgress(progress, 99.0f * float(i + 1) / float(models.size()));
        const std::string& name = getFilename(i);
        if (models[i]->fn() > 0 || name.empty())
        {
            clearDerivedData(i);
            if (&target != this)
                target.models[i]->clone(models[i]);
        }
        else if (!failed)
            failed = !RIR::SYSTEM::isConfinedName(folder, name) ||
                     !target.readModel(i, RIR::SYSTEM::joinPath(folder, name));
        if (renderSetUp && app)
        {
            modelSet::linkToApplication(target.models[i], app);
            app->changeMeshRenderingToNormal(target.models[i]);
        }
    }
    setProgress(progress, 100);
    return !failed;
}

void modelDataBase::dropLoadedModels()
{
    if (fileNames.empty())
        return;
    for (const std::string& name : fileNames)
        if (name.empty())
            return;
    for (editMeshNode* model : models)
        delete model;
    models.clear();
    for (unsigned i = 0; i < fixedCount; ++i)
        models.push_back(new editMeshNode());
}

void modelDataBase::releaseForNewModels(std::vector<std::string>& files)
{
    for (const std::string& name : fileNames)
        if (!name.empty())
            files.push_back(name);
    clearModels();
}

void modelDataBase::copyTo(modelDataBase& target, std::vector<std::string>& files) const
{
    if (this == &target)
        return;
    target.releaseForNewModels(files);
    target.cloneModelsFrom(*this);
    target.fileNames.assign(models.size(), std::string());
}

void modelDataBase::moveTo(modelDataBase& target, std::vector<std::string>& files)
{
    if (this == &target)
        return;
    target.releaseForNewModels(files);
    target.models.reserve(models.size());
    for (editMeshNode* model : models)
    {
        editMeshNode* taken = new editMeshNode();
        taken->take(*model);
        target.models.push_back(taken);
    }
    target.fileNames.assign(models.size(), std::string());
}

std::string modelDataBase::attributeFor(const std::string& attributeName, unsigned index) const
{
    return fixedCount == 1 ? attributeName : attributeName + std::to_string(index);
}

bool modelDataBase::writeModel(unsigned index, const std::string& path, bool writerOption) const
{
    const editMeshNode* model = models[index];
    if (type == STORE_EM2)
        return model->writeEm2ToFile(path, writerOption, false, false, false, false, nullptr);
    return model->writePlyToFile(path, writerOption, true, nullptr);
}

bool modelDataBase::writeToFreshFile(unsigned index, const std::string& folder, const std::string& prefix,
                                     bool writerOption, std::string& name) const
{
    // Short and as given: the name keeps the prefix's case ("c_aligner__0_...").
    std::string fullPath, fileName;
    if (!RIR::SYSTEM::getUniqueFilename(fullPath, RIR::SYSTEM::joinPath(folder, std::string()),
                                        prefix + "_" + std::to_string(index) + "_", MODEL_EXTENSION, true, false,
                                        true))
        return false;
    RIR::SYSTEM::getFileNameExtension(fullPath, fileName);
    if (!writeModel(index, fullPath, writerOption))
    {
        // The reservation is this save's own empty file.
        RIR::PLATFORM::deleteFile(fullPath);
        return false;
    }
    name = fileName;
    return true;
}

bool modelDataBase::saveToXML(xmlElement* element, const std::string& folder, const std::string& prefix,
                              const std::string& attributeName, bool writerOption)
{
    if (!element)
        return false;
    balance();
    for (unsigned i = 0; i < models.size(); ++i)
    {
        const bool faces = models[i]->fn() > 0;
        std::string& name = fileNames[i];
        if (faces && name.empty())
        {
            if (!writeToFreshFile(i, folder, prefix, writerOption, name))
                return false;
        }
        else if (faces)
        {
            if (!RIR::SYSTEM::isConfinedName(folder, name) ||
                !writeModel(i, RIR::SYSTEM::joinPath(folder, name), writerOption))
                return false;
        }
        if (!name.empty())
            element->setAttribute(attributeFor(attributeName, i), name);
    }
    return true;
}

bool modelDataBase::saveCopyToXML(xmlElement* element, const std::string& folder, std::vector<std::string>& files,
                                  const std::string& prefix, const std::string& attributeName,
                                  bool writerOption) const
{
    if (!element)
        return false;
    for (unsigned i = 0; i < models.size(); ++i)
    {
        if (models[i]->fn() == 0)
            continue;
        std::string name;
        if (!writeToFreshFile(i, folder, prefix, writerOption, name))
            return false;
        files.push_back(name);
        element->setAttribute(attributeFor(attributeName, i), name);
    }
    return true;
}

bool modelDataBase::openFromXML(const xmlElement* element, const std::string& attributeName)
{
    reset();
    if (!element)
        return true;
    std::vector<std::string> names;
    if (fixedCount == 1)
    {
        if (element->isAttribute(attributeName))
            names.push_back(element->getAttributeValue(attributeName));
    }
    else
    {
        for (unsigned i = 0; fixedCount == 0 || i < fixedCount; ++i)
        {
            const std::string& name = element->getAttributeValue(attributeName + std::to_string(i));
            if (name.empty())
                break;
            names.push_back(name);
        }
    }
    for (const std::string& name : names)
        if (!name.empty() && !isBareFileName(name))
            return false;
    for (unsigned i = 0; i < names.size(); ++i)
    {
        if (i >= models.size())
        {
            models.push_back(new editMeshNode());
            fileNames.emplace_back();
        }
        fileNames[i] = names[i];
    }
    return true;
}
