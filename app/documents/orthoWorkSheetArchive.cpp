// The case archive: written from files made in the scratch folder, opened by unpacking into a folder of
// its own there; either way every file made goes again.
#include "app/documents/orthoWorkSheet.h"

#include "app/documents/orthoModelSet.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/guiMutex.h"
#include "common/frame/winMainInterface.h"
#include "engine/io/ioFile.h"
#include "engine/io/xmlDocument.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/callBack.h"
#include "engine/system/fileUtilities.h"
#include "engine/system/pathUtilities.h"
#include "engine/system/textEncoding.h"
#include "platform/fileSystem.h"
#include "platform/sdlWindow.h"
#include "platform/threads.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using RIR::IO::ioFile;
using RIR::IO::XML::xmlDocument;
using RIR::IO::XML::xmlElement;

namespace
{

const char* const INFO_MEMBER = "info.xml";
const char* const CASE_MEMBER = "case.xml";
// The older layout: upper model, lower model, case information.
const char* const OLDER_MEMBERS[] = {"u.m", "l.m", "c.xml"};
// Room the member lists reserve.
const std::size_t MEMBERS_RESERVED = 128;

// The files an archive operation made in the scratch folder. At the end each is deleted, only by a
// name that stays inside its folder, and then the folder made for unpacking.
class scratchFiles
{
public:
    scratchFiles() = default;
    scratchFiles(const scratchFiles&) = delete;
    scratchFiles& operator=(const scratchFiles&) = delete;
    ~scratchFiles()
    {
        for (const auto& file : files)
            if (RIR::SYSTEM::isConfinedName(file.first, file.second))
                RIR::PLATFORM::deleteFile(RIR::SYSTEM::joinPath(file.first, file.second));
        if (!unpackFolder.empty())
        {
            std::error_code ignored;
            std::filesystem::remove(unpackFolder, ignored);
        }
    }
    // A new folder inside the scratch folder, the unpacked members' only place; false without one.
    bool makeUnpackFolder(applicationInterface* app)
    {
        std::string scratch, made;
        if (!app || !app->getScratchFolder(scratch) ||
            !RIR::SYSTEM::getUniqueFoldername(made, RIR::SYSTEM::joinPath(scratch, std::string()), "unpack", false,
                                              false, true))
            return false;
        unpackFolder = made;
        return true;
    }
    const std::string& folder() const { return unpackFolder; }
    void add(const std::string& folder, const std::string& name) { files.emplace_back(folder, name); }

private:
    std::vector<std::pair<std::string, std::string>> files;
    std::string unpackFolder;
};

// A fresh file in the scratch folder, reserved at once: a source of the archive under another name.
bool reserveSource(const std::string& scratch, const std::string& stem, const std::string& member,
                   std::vector<std::string>& members, std::vector<std::string>& sources, scratchFiles& made)
{
    std::string name, path;
    if (!modelSet::getUniqueFilename(scratch, stem, ".xml", name, path))
        return false;
    made.add(scratch, name);
    members.push_back(member);
    sources.push_back(path);
    return true;
}

} // namespace

bool orthoWorkSheet::writeOrthoFile(const std::string& path, bool includeSetups)
{
    std::string scratch;
    orthoModelSet* set = getOrthoModelSet(0);
    if (!set || !application || !application->getScratchFolder(scratch))
        return false;
    scratchFiles made;
    std::vector<std::string> members, sources;
    members.reserve(MEMBERS_RESERVED);
    sources.reserve(MEMBERS_RESERVED);
    if (!reserveSource(scratch, "info", INFO_MEMBER, members, sources, made) ||
        !saveInfoToXMLFile(sources.back()))
        return false;

    xmlDocument document;
    xmlElement* sets = buildCaseDocument(document);
    const std::size_t first = members.size();
    const bool setWritten =
        sets && set->saveToArchive(sets, "ModelSet0", members, includeSetups, progress());
    // What the set wrote goes again, whether or not all of it was written.
    for (std::size_t i = first; i < members.size(); ++i)
    {
        made.add(scratch, members[i]);
        sources.push_back(RIR::SYSTEM::joinPath(scratch, members[i]));
    }
    if (!setWritten || !reserveSource(scratch, "case", CASE_MEMBER, members, sources, made) ||
        !document.writeToFile(sources.back()))
        return false;
    return ioFile::writeToZipFile(path, members, sources, progress());
}

void orthoWorkSheet::beginOpen()
{
    RIR::PLATFORM::enableWindow(getParentHwnd(), false);
    reportProgress(1);
    withGuiHeld([this] { onNew(); });
}

void orthoWorkSheet::withGuiHeld(const std::function<void()>& f) const
{
    winMainInterface* main = application && !RIR::PLATFORM::isMainThread() ? application->getWinMainInterface() : nullptr;
    underGuiMutex(main ? main->getGuiController() : nullptr, f);
}

unsigned orthoWorkSheet::failOpen()
{
    postNotice(MESSAGE_OPEN_FAILED);
    reportProgress(100);
    RIR::PLATFORM::enableWindow(getParentHwnd(), true);
    withGuiHeld([this] { onNew(); });
    return MESSAGE_OPEN_FAILED;
}

unsigned orthoWorkSheet::finishOpen(unsigned long nextState)
{
    reportProgress(100);
    const bool whole = missingOnOpen.empty();
    if (whole)
        postNotice(MESSAGE_OPENED);
    else
        postMissingOnOpen();
    RIR::PLATFORM::enableWindow(getParentHwnd(), true);
    reportProgress(100);
    if (application && application->stateManager)
        application->stateManager->changeTo(nextState, nullptr);
    return whole ? MESSAGE_OPENED : MESSAGE_OPENED_INCOMPLETE;
}

unsigned orthoWorkSheet::openOrthoFile(const std::string& path, unsigned long nextState)
{
    beginOpen();
    const std::vector<std::string> older(std::begin(OLDER_MEMBERS), std::end(OLDER_MEMBERS));
    if (ioFile::findFromZipFile(path, older))
        return openOldLayoutFile(path, nextState);
    bool opened = false;
    {
        scratchFiles made;
        std::vector<std::string> names;
        if (made.makeUnpackFolder(application))
        {
            // A refused archive lists nothing; one that stops part-way lists every member it meant to write.
            opened = ioFile::exportAllFromZipFile(path, made.folder(), names);
            for (const std::string& name : names)
                made.add(made.folder(), name);
            opened = opened && readArchive(made.folder());
        }
    }
    return opened ? finishOpen(nextState) : failOpen();
}

bool orthoWorkSheet::readArchive(const std::string& folder)
{
    const std::string inFolder = RIR::SYSTEM::joinPath(folder, std::string());
    bool read = false;
    // An archive may be saved without its set-ups.
    withGuiHeld([&] { read = readCaseXml(RIR::SYSTEM::joinPath(folder, CASE_MEMBER), inFolder, false); });
    if (!read)
        return false;
    orthoModelSet* set = getOrthoModelSet(0);
    if (!set || !set->loadModelsAsEm2FromFile(false, inFolder))
        return false;
    const RIR::CORE::color gum = application && application->settings
                                     ? application->settings->FaceMaterialGengiva.frontAmbient.cV()
                                     : RIR::CORE::color();
    for (setupDescriptor& setup : set->setups)
    {
        toothSegmentationDescriptor& segmentation = setup.segmentation;
        for (modelDataBase* store :
             {&segmentation.teeth, &segmentation.gingiva, &segmentation.plugs, &segmentation.rootedTeeth})
        {
            store->setType(modelDataBase::STORE_EM2);
            store->loadModels(application, folder, progress(), true);
            if (store != &segmentation.plugs)
                continue;
            for (unsigned k = 0; k < store->modelCount(); ++k)
                store->getModel(k)->setVertexColor(gum);
        }
    }
    openInfoFromXMLFile(RIR::SYSTEM::joinPath(folder, INFO_MEMBER));
    forgetOpenedFiles();
    return true;
}

unsigned orthoWorkSheet::openOldLayoutFile(const std::string& path, unsigned long nextState)
{
    beginOpen();
    scratchFiles made;
    bool unpacked = made.makeUnpackFolder(application);
    // 10 before the first read, then 20 to 60 over the reads and writes that follow it.
    float percent = 10;
    reportProgress(percent);
    bool firstStep = true;
    auto stepDone = [&] {
        if (!firstStep)
            reportProgress(percent = std::min(percent + 10, 60.0f));
        firstStep = false;
    };
    for (const char* member : OLDER_MEMBERS)
    {
        void* data = nullptr;
        unsigned long size = 0;
        unpacked = unpacked && ioFile::readFromZipFile(path, member, data, size);
        stepDone();
        if (unpacked)
            made.add(made.folder(), member);
        unpacked = unpacked && ioFile::writeToFile(RIR::SYSTEM::joinPath(made.folder(), member), data, size);
        std::free(data);
        stepDone();
    }
    modelSet* set = getOriginalModelSet();
    if (!unpacked || !set)
        return failOpen();
    set->setFilename(0, OLDER_MEMBERS[0]);
    set->setFilename(1, OLDER_MEMBERS[1]);
    RIR::PLATFORM::SYSTEMTIME archiveMade;
    if (fileCreationSystemTime(path, archiveMade))
        set->setCreationTime(archiveMade);
    set->loadModelsFromFile(false, RIR::SYSTEM::joinPath(made.folder(), std::string()));
    // A model that cannot be read leaves its arch empty: the open names it.
    withGuiHeld([&] {
        for (unsigned arch = 0; arch < ARCHES; ++arch)
        {
            const editMeshNode* mesh = set->getMesh(arch, false);
            std::wstring member;
            RIR::GUI::convertUtf8ToUnicode(OLDER_MEMBERS[arch], member);
            if (!mesh || mesh->fn() == 0)
                missingOnOpen.push_back(member + archSuffix(int(arch)));
        }
    });
    openInfoFromXMLFile(RIR::SYSTEM::joinPath(made.folder(), OLDER_MEMBERS[2]));
    if (modelSet* current = getCurrentModelSet())
        current->setLocalOrigoDone();
    forgetOpenedFiles();
    return finishOpen(nextState);
}

void orthoWorkSheet::forgetOpenedFiles()
{
    const std::string root = getOrthoCaseFolderFrom(workSheetFilename);
    for (unsigned k = 0; k < getModelSetCount(); ++k)
    {
        orthoModelSet* set = getOrthoModelSet(k);
        if (!set)
            continue;
        const bool loaded = set->isLoaded();
        for (unsigned arch = 0; arch < ARCHES; ++arch)
            set->setFilename(arch, std::string());
        if (loaded)
            set->getFlags().setFlag(modelSet::MODELS_LOADED);
        set->setCasePath(root);
        for (setupDescriptor& setup : set->setups)
        {
            toothSegmentationDescriptor& segmentation = setup.segmentation;
            for (modelDataBase* store :
                 {&segmentation.teeth, &segmentation.gingiva, &segmentation.plugs, &segmentation.rootedTeeth})
            {
                // The next save writes them into a case folder, whose stores are PLY files.
                store->setType(modelDataBase::STORE_PLY);
                for (unsigned i = 0; i < store->modelCount(); ++i)
                    store->setFilename(i, std::string());
            }
        }
    }
}
