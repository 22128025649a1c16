// The tablet-viewer file of the case: written through the safe writer, read whole into memory.
#include "app/documents/orthoWorkSheet.h"

#include "app/documents/orthoIpadFile.h"
#include "app/documents/orthoModelSet.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/guiMutex.h"
#include "common/frame/winMainInterface.h"
#include "engine/io/ioFile.h"
#include "engine/io/safeFile.h"
#include "engine/system/callBack.h"
#include "platform/threads.h"

#include <cstdlib>

namespace
{

// The whole file; false for one that cannot be read.
bool readWholeFile(const std::string& path, std::vector<char>& bytes)
{
    void* data = nullptr;
    unsigned long size = 0;
    if (!RIR::IO::ioFile::readFromFile(path, data, size, true))
        return false;
    const char* begin = static_cast<const char*>(data);
    bytes.assign(begin, begin + size);
    std::free(data);
    return true;
}

} // namespace

bool orthoWorkSheet::writeOrthoIpadFile(const std::string& path)
{
    orthoModelSet* set = getOrthoModelSet(0);
    if (!set)
        return false;
    orthoIpadFile::record content;
    set->writeModelsIpad(content, orthoIpadFile::FACE_LIMIT, progress());
    const std::wstring* texts[orthoIpadFile::TEXT_COUNT] = {&cid,         &surgeryName,   &doctorName,
                                                            &patientName, &patientAddress, &patientCity,
                                                            &patientCountry};
    for (unsigned i = 0; i < orthoIpadFile::TEXT_COUNT; ++i)
        content.texts[i] = *texts[i];
    if (const modelSet* current = getCurrentModelSet())
    {
        content.openMouthTransforms[0] = current->getOpenMouthUpperTransform();
        content.openMouthTransforms[1] = current->getOpenMouthLowerTransform();
    }
    std::vector<char> bytes;
    return orthoIpadFile::writeTabletFile(content, bytes) &&
           RIR::IO::saveFileSafely(path, bytes.data(), bytes.size());
}

unsigned orthoWorkSheet::openOrthoIpadFile(const std::string& path, unsigned long nextState)
{
    beginOpen();
    std::vector<char> bytes;
    orthoIpadFile::record content;
    const bool read = readWholeFile(path, bytes) && bytes.size() >= orthoIpadFile::MIN_FILE_SIZE;
    reportProgress(20);
    reportProgress(80);
    orthoModelSet* set = getOrthoModelSet(0);
    if (!read || !set || !orthoIpadFile::readTabletFile(bytes, content))
        return failOpen();
    bytes = std::vector<char>();
    set->readModelsIpad(content, progress());
    set->setLocalOrigoDone();
    reportProgress(98);
    withGuiHeld([&] {
        std::wstring* texts[orthoIpadFile::TEXT_COUNT] = {&cid,         &surgeryName,    &doctorName, &patientName,
                                                          &patientAddress, &patientCity, &patientCountry};
        for (unsigned i = 0; i < orthoIpadFile::TEXT_COUNT; ++i)
            *texts[i] = content.texts[i];
        set->setOpenMouthTransforms(content.openMouthTransforms[0], content.openMouthTransforms[1]);
    });
    if (application && application->stateManager)
        application->stateManager->setBusy(false);
    const unsigned answer = finishOpen(nextState);
    if (winMainInterface* main = application ? application->getWinMainInterface() : nullptr)
        withGuiHeld([main] { main->onChangeMeshShadingToFlat(nullptr); });
    return answer;
}
