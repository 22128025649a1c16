#include "app/shell/application.h"

#include "app/documents/exporterSettings.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/shell/applicationSettings.h"
#include "app/shell/applicationStateManager.h"
#include "app/shell/orthoCadEngine.h"
#include "common/frame/programFolder.h"
#include "common/frame/winMainInterface.h"
#include "engine/system/fileUtilities.h"
#include "engine/system/pathUtilities.h"
#include "platform/fileSystem.h"

using RIR::SYSTEM::joinPath;

namespace
{

// What the program leaves in its scratch folder: stage meshes, archive members, temporary files.
const char* const SCRATCH_PATTERNS[] = {"*.ocd", "trash*", "*.tmp"};

// The folder and every missing folder above it, for the owner only (a new user has no data home yet);
// a failure is met by the first file operation in it.
void createPrivateFolderIfMissing(const std::string& folder)
{
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1))
    {
        const std::string level = folder.substr(0, end);
        if (!level.empty() && !RIR::PLATFORM::isFolder(level))
            RIR::PLATFORM::createPrivateFolder(level);
        if (end == std::string::npos)
            return;
    }
}

} // namespace

application::application(const std::string& instanceName, const std::wstring& caption)
    : applicationInterface(instanceName, caption), programSettings(new applicationSettings()),
      programStates(new applicationStateManager()), openCase(new orthoWorkSheet()),
      cadEngineObject(new RIR::ORTHOENGINE::orthoCadEngine())
{
    settings = programSettings.get();
    stateManager = programStates.get();
    openCase->setApplication(this);
    createDataFolders();
    programStates->owner = this;
    rewriteSettingsFiles();
}

application::~application()
{
    openCase.reset();
    cadEngineObject.reset();
    stateManager = nullptr;
    programStates.reset();
    settings = nullptr;
    programSettings.reset();
}

void application::createDataFolders()
{
    // The default data folder, whatever the settings file will name: the file's folder is taken only
    // when it exists.
    std::string data, cases;
    programSettings->getZelvarFolderData(data);
    programSettings->getOrthoFolderData(cases);
    createPrivateFolderIfMissing(data);
    createPrivateFolderIfMissing(joinPath(data, cases));
}

void application::rewriteSettingsFiles()
{
    std::string program;
    getProgramFolder(program);
    const std::string settingsPath = joinPath(program, SETTINGS_FILE);
    programSettings->setDefaultValue();
    programSettings->readFromXmlFile(settingsPath);
    // The program goes on with the values in memory when the folder cannot be written.
    (void)programSettings->writeToXmlFile(settingsPath);

    const std::string exporterFolder = joinPath(program, EXPORTER_FOLDER);
    if (!RIR::PLATFORM::isFolder(exporterFolder))
        RIR::PLATFORM::createFolder(exporterFolder);
    const std::string exporterPath = joinPath(exporterFolder, EXPORTER_FILE);
    exporterSettings exporter;
    exporter.readFromXmlFile(exporterPath);
    (void)exporter.writeToXmlFile(exporterPath);
}

winMainInterface* application::getWinMainInterface()
{
    return mainWindow;
}

workSheet* application::getWorkSheet()
{
    return openCase.get();
}

void application::onNew()
{
    if (mainWindow)
        mainWindow->onNew();
    openCase->onNew();
    programStates->reset();
    programSettings->onNew();
    if (mainWindow)
    {
        mainWindow->onChangeMeshShadingToSmooth(nullptr);
        mainWindow->onChangeRenderFlagsToShowFaces(nullptr);
        mainWindow->onChangeProjectionToParallel(nullptr);
    }
    removeScratchFiles();
}

void application::removeScratchFiles()
{
    std::string scratch;
    if (!getScratchFolder(scratch))
        return;
    for (const char* pattern : SCRATCH_PATTERNS)
        RIR::SYSTEM::removeAllFilterFile(scratch + "/", pattern);
}
