#include "app/documents/orthoModelSet.h"

#include "common/frame/applicationInterface.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/callBack.h"
#include "engine/system/pathUtilities.h"
#include "platform/fileSystem.h"

#include <cctype>

namespace
{

void report(RIR::SYSTEM::callBack* progress, float percent)
{
    if (progress)
        progress->setValue(percent);
}

std::string upperCase(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

orthoModelSet::orthoModelSet(const std::string& path) : modelSet(ARCHES, path)
{
    orthoModelSet::onNew();
}

orthoModelSet::~orthoModelSet() = default;

void orthoModelSet::onNew()
{
    modelSet::onNew();
    for (unsigned arch = 0; arch < ARCHES; ++arch)
    {
        archPolylines[arch].clear();
        setups[arch].reset();
    }
    teethMeasures.clear();
    sections.onNew();
    freeMeasures.clear();
    missingParts.clear();
    openMouthUpper = matrix4::IDENTITY();
    openMouthLower = matrix4::IDENTITY();
}

void orthoModelSet::transform(const std::vector<matrix4>& matrices)
{
    modelSet::transform(matrices);
    for (unsigned arch = 0; arch < ARCHES && arch < matrices.size(); ++arch)
        archPolylines[arch].transform(matrices[arch]);
    teethMeasures.transform(matrices);
    if (hasOpenMouthTransforms() && matrices.size() >= ARCHES)
    {
        openMouthUpper = matrices[0] * openMouthUpper;
        openMouthLower = matrices[1] * openMouthLower;
    }
}

void orthoModelSet::transform(const matrix4& matrix)
{
    transform(std::vector<matrix4>{matrix, matrix});
}

void orthoModelSet::cloneTo(modelSet* destination, bool swap, std::vector<std::string>& names)
{
    orthoModelSet* target = dynamic_cast<orthoModelSet*>(destination);
    if (!destination || destination == this)
        return;
    // The copy takes the meshes, not the names: they must be in memory first.
    getMesh(0, true);
    modelSet::cloneTo(destination, swap, names);
    if (!target)
        return;
    for (unsigned arch = 0; arch < ARCHES; ++arch)
        target->archPolylines[swap ? ARCHES - 1 - arch : arch] = archPolylines[arch];
    target->teethMeasures.upperMeasures = swap ? teethMeasures.lowerMeasures : teethMeasures.upperMeasures;
    target->teethMeasures.lowerMeasures = swap ? teethMeasures.upperMeasures : teethMeasures.lowerMeasures;
    target->sections.deleteItems();
    for (const sectionData::sectionItem* item : sections.items)
        target->sections.items.push_back(new sectionData::sectionItem(*item));
    target->freeMeasures = freeMeasures;
    for (unsigned arch = 0; arch < ARCHES; ++arch)
        setups[arch].copyTo(target->setups[swap ? ARCHES - 1 - arch : arch], names);
}

bool orthoModelSet::loadModelFromFile(editMeshNode* node, const std::string& path)
{
    if (!node)
        return false;
    const std::string extension = upperCase(RIR::SYSTEM::splitPath(path).extension);
    if (extension == ".STL")
        return node->readStlFromFile(path, true, nullptr);
    if (extension == ".PLY" || extension == ".TMP" || extension == ".M")
        return node->readPlyFromFile(path, nullptr);
    return false;
}

bool orthoModelSet::loadFromXML(const xmlElement& element, callBack* progress)
{
    onNew();
    return openFromXML(element, progress);
}

bool orthoModelSet::saveToCaseFolder(xmlNode* parent, const std::string& elementName, callBack* progress)
{
    std::vector<std::string> unused;
    return saveModelFiles(casePath, progress) &&
           saveToXML(parent, elementName, fileNames[0], fileNames[1], false, unused, true, progress);
}

void orthoModelSet::deleteFilesQueuedForSave()
{
    deleteFileAfterSave();
}

bool orthoModelSet::saveToArchive(xmlNode* parent, const std::string& elementName,
                                  std::vector<std::string>& members, bool includeSetups, callBack* progress)
{
    const std::size_t before = members.size();
    if (!saveModelFilesForArchive(members, progress) || members.size() != before + ARCHES)
        return false;
    const std::string upper = members[before], lower = members[before + 1];
    return saveToXML(parent, elementName, upper, lower, true, members, includeSetups, progress);
}

bool orthoModelSet::saveModelFiles(const std::string& folder, callBack* progress)
{
    // The meshes are written from memory: a set not read yet is read before its files are replaced.
    getMesh(0, true);
    for (unsigned arch = 0; arch < ARCHES; ++arch)
    {
        std::string chosenPath;
        if (fileNames[arch].empty())
        {
            report(progress, 1);
            std::string name;
            if (!getUniqueFilename(folder, "orthm" + std::to_string(arch),
                                   ".m", name, chosenPath))
                return false;
            fileNames[arch] = name;
        }
        else if (!RIR::SYSTEM::isConfinedName(folder, fileNames[arch]))
            return false;
        if (!meshes[arch]->writePlyToFile(RIR::SYSTEM::joinPath(folder, fileNames[arch]), false, true, progress))
        {
            if (!chosenPath.empty())
            {
                RIR::PLATFORM::deleteFile(chosenPath);
                fileNames[arch].clear();
            }
            return false;
        }
    }
    report(progress, 100);
    return true;
}

bool orthoModelSet::saveModelFilesForArchive(std::vector<std::string>& members, callBack* progress)
{
    report(progress, 1);
    std::string scratch;
    if (!application || !application->getScratchFolder(scratch))
        return false;
    getMesh(0, true);
    for (unsigned arch = 0; arch < ARCHES; ++arch)
    {
        if (progress)
            progress->incrementOf(45);
        std::string name, path;
        if (!getUniqueFilename(scratch, "orth_m" + std::to_string(arch),
                               ".m", name, path))
            return false;
        if (!meshes[arch]->writeEm2ToFile(path, false, false, progress != nullptr, false, false, nullptr))
        {
            RIR::PLATFORM::deleteFile(path);
            return false;
        }
        members.push_back(name);
    }
    report(progress, 100);
    return true;
}
