// The program's one application object: it makes and owns the settings, the state manager, the open
// case and the CAD engine, creates the data folders, writes the settings and exporter settings files
// back at start, answers for the main window and the case, resets the work on New and gives meshes the
// looks of the workflow.
//
// application.cpp: construction and New; applicationRenderPresets.cpp: the looks.
#pragma once

#include "common/frame/applicationInterface.h"

#include <memory>
#include <string>

class applicationSettings;
class applicationStateManager;
class orthoWorkSheet;
class winInterface;

namespace RIR
{
namespace ORTHOENGINE
{
class orthoCadEngine;
}
} // namespace RIR

class application : public applicationInterface
{
public:
    static constexpr const char* SETTINGS_FILE = "application.settings.xml";
    // Below the program folder.
    static constexpr const char* EXPORTER_FOLDER = "config/exporter";
    static constexpr const char* EXPORTER_FILE = "settings.xml";

    // Both arguments go to the framework (the single-instance name, none when empty, and the caption).
    // Then, in this order: the settings, the state manager (state 1000), the case and the CAD engine;
    // the default data folder and its cases folder made for the owner only where missing; the settings
    // file of the program folder read and written back; config/exporter made where missing and its
    // settings file read and written back. Failures are left for the later file operations to meet.
    application(const std::string& instanceName, const std::wstring& caption);
    // Releases the case, the CAD engine, the state manager and the settings.
    ~application() override;
    application(const application&) = delete;
    application& operator=(const application&) = delete;

    // The framework's normal looks, with the settings' "FaceMaterial".
    void changeMeshRenderingToNormal(meshInterface* mesh) const override;
    void changeMeshRenderingToNormalBlend(meshInterface* mesh, unsigned char alpha) const override;
    void changeMeshRenderingToNormalBlend(meshInterface* mesh) const override;
    // Null until the start routine stores the main window.
    winMainInterface* getWinMainInterface() override;
    // The main window's New, the case's, the state 1000, the settings' volatile values, the main
    // window's smooth shading, faces and parallel projection; then the scratch files removed. Without a
    // main window its steps are skipped.
    void onNew() override;
    // Deletes what the program leaves in the application's own scratch folder ("*.ocd", "trash*",
    // "*.tmp"); nothing elsewhere, since the program folder may be shared with other programs.
    void removeScratchFiles();
    workSheet* getWorkSheet() override;
    // The opposing arch see-through, with the settings' "MATERIAL_BLEND_ANTAGONIST".
    virtual void changeMeshRenderingToAntagonistBlend(meshInterface* mesh, unsigned char alpha) const;
    virtual void changeMeshRenderingToAntagonistBlend(meshInterface* mesh) const;
    // A model base see-through ("MATERIAL_BLEND_BASE"), its faces drawn flat and depth-sorted.
    void setBlendBaseRenderState(meshInterface* mesh) const;
    // A selected tooth ("FaceMaterialSelectedTooth").
    void setSelectedToothRenderState(meshInterface* mesh) const;

    // Stored once by the start routine, right after it constructs the main window.
    void setWinMainInterface(winMainInterface* win) { mainWindow = win; }
    applicationSettings* getSettings() const { return programSettings.get(); }
    applicationStateManager* getStateManager() const { return programStates.get(); }
    orthoWorkSheet* getOrthoWorkSheet() const { return openCase.get(); }
    RIR::ORTHOENGINE::orthoCadEngine* getCadEngine() const { return cadEngineObject.get(); }

    // The one operating-system dialog window held at a time: whoever opens one deletes the window held
    // here and stores the new one.
    winInterface* dialogWindow = nullptr;

private:
    // The preset rows of applicationRenderPresets.cpp.
    enum LOOK
    {
        LOOK_NORMAL,
        LOOK_NORMAL_BLEND_ALPHA,
        LOOK_NORMAL_BLEND,
        LOOK_ANTAGONIST_BLEND_ALPHA,
        LOOK_ANTAGONIST_BLEND,
        LOOK_BLEND_BASE,
        LOOK_SELECTED_TOOTH,
    };
    void applyLook(meshInterface* mesh, LOOK look, unsigned char alpha) const;
    void createDataFolders();
    void rewriteSettingsFiles();

    winMainInterface* mainWindow = nullptr;
    std::unique_ptr<applicationSettings> programSettings;
    std::unique_ptr<applicationStateManager> programStates;
    std::unique_ptr<orthoWorkSheet> openCase;
    std::unique_ptr<RIR::ORTHOENGINE::orthoCadEngine> cadEngineObject;
};
