// The base of the process's one application object: through it every window, tool, panel and the case
// reach what is application-wide (settings, state manager, translation tables, caption, logo, the
// patient database holder), the render presets that give a mesh the look of its role, and the registry
// entries by which the program publishes its path and finds the scanner program. The main program
// derives the concrete application and creates the settings and the state manager.
//
// applicationInterface.cpp: construction, caption, registry, shell and status texts;
// applicationTranslations.cpp: the language files; applicationRenderPresets.cpp: the render presets.
#pragma once

#include "common/case/myDB.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/customLogoNode.h"
#include "engine/gui/application.h"

#include <mutex>
#include <string>
#include <vector>

namespace RIR
{
namespace MESH
{
class meshInterface;
}
namespace SYSTEM
{
namespace INPUT
{
class inputEvent;
}
} // namespace SYSTEM
} // namespace RIR

class winMainInterface;
class workSheet;

// The statuses of the scanner data folder.
enum ZDS_STATUS : int
{
    ZDS_STATUS_NONE = 0,
};

// Hands the multi-step wizard its list of preview files.
class previewFileProvider
{
public:
    virtual ~previewFileProvider() = default;
    virtual void getPreviewFiles(std::vector<std::string>& files) = 0;
    // The same list as untyped entries.
    virtual void getPreviewEntries(std::vector<void*>& entries) = 0;
};

class applicationInterface : public RIR::SYSTEM::application
{
public:
    using materialstate = RIR::RENDERING::RENDERSTATE::materialstate;
    using meshInterface = RIR::MESH::meshInterface;

    // With a mutex name, ends the process when another instance holds it. Reads the language files of
    // the config folder; the settings and the state manager stay null for the derived application.
    applicationInterface(const std::string& mutexName, const std::wstring& caption);
    // Ends the database holder first; never deletes the settings, the state manager or the provider.
    // Removes the scratch folder with all it holds (links in it are removed, never followed).
    ~applicationInterface() override;

    // The process's own folder for temporary files: made at the first call under $TMPDIR (else the
    // system's temporary folder), for the owner only (mode 0700), the same folder after that, from any
    // thread. False, folder untouched, when it cannot be made.
    bool getScratchFolder(std::string& folder);

    virtual void changeMeshRendering(meshInterface* mesh, const materialstate& material, bool vertexColour,
                                     unsigned char alpha) const;
    virtual void changeMeshRenderingToScanHolder(meshInterface* mesh) const;
    virtual void changeMeshRenderingToPutty(meshInterface* mesh) const;
    // The three normal presets are the main program's; the base leaves the mesh as it is.
    virtual void changeMeshRenderingToNormal(meshInterface* mesh) const;
    virtual void changeMeshRenderingToNormalBlend(meshInterface* mesh, unsigned char alpha) const;
    virtual void changeMeshRenderingToNormalBlend(meshInterface* mesh) const;
    virtual void changeMeshRenderingToNormalWithVertexColor(meshInterface* mesh) const;
    virtual void changeMeshRenderingTo123AlignFix(meshInterface* mesh) const;
    virtual void changeMeshRenderingTo123AlignAuxFix(meshInterface* mesh) const;
    virtual void changeMeshRenderingTo123AlignMov(meshInterface* mesh) const;
    virtual void changeMeshRenderingTo123AlignAuxMov(meshInterface* mesh) const;
    virtual void changeMeshRenderingToSb(meshInterface* mesh) const;
    virtual void changeMeshRenderingToWaxup(meshInterface* mesh) const;
    virtual void changeMeshRenderingToTooth(meshInterface* mesh) const;
    virtual void changeMeshRenderingToToothBlend(meshInterface* mesh, unsigned char alpha) const;
    virtual void changeMeshRenderingToToothWithVertexColor(meshInterface* mesh) const;
    virtual void changeMeshRenderingToGengiva(meshInterface* mesh) const;
    virtual void changeMeshRenderingToGengivaBlend(meshInterface* mesh, unsigned char alpha) const;
    virtual void changeMeshRenderingWithVertexColor(meshInterface* mesh) const;
    virtual void changeMeshRenderingToLabel3D(meshInterface* mesh) const;
    virtual void changeMeshRenderingToAttachment(meshInterface* mesh) const;
    virtual void changeMeshRenderingToBracket(meshInterface* mesh) const;
    virtual void changeMeshRenderingToSelectedAttachment(meshInterface* mesh) const;
    virtual void changeMeshRenderingToClearAligner(meshInterface* mesh) const;
    virtual void changeMeshRenderingToClearAlignerBlend(meshInterface* mesh, unsigned char alpha) const;
    // The base has no main window and no case.
    virtual winMainInterface* getWinMainInterface();
    virtual void onNew();
    virtual workSheet* getWorkSheet();

    // The language files of the config folder: en, it and es first when present, then the other "*.xml"
    // files in listing order; flags gets the flag picture of each at the same position (empty when it
    // has none). Both lists are appended to.
    static void getOrderLang(std::vector<std::string>& files, std::vector<std::string>& flags);
    // The "unicode" attribute of the Translations element of language file index; false when unreadable.
    static bool fontNeedUnicode(unsigned index);
    // The text of a translation id in the settings' language; empty for a language or id outside the
    // tables.
    const std::wstring& getTranslation(unsigned id) const;
    // The text of the status in the current language; null for a status without a text.
    const wchar_t* getStatusString(ZDS_STATUS status) const;

    // The name of the first "*.caption" file of the program folder without its extension; empty when
    // there is none.
    static std::wstring findCaption();
    const wchar_t* getCaption() const { return caption.c_str(); }
    void setCaption(const std::wstring& text) { caption = text; }

    // Writes the running executable's full path and the version as the default values of the subkeys
    // "Path" and "Version" of key in the HKEY_LOCAL_MACHINE hive; results are ignored.
    void setApplicationInfoIntoRegistry(const std::string& key, const std::string& version);
    // The scanner program's path from the registry; false, path unchanged, when it is not there.
    bool getApplicationPathFromRegistryOfNembra(std::string& path);
    // No such entries here: false, path unchanged.
    bool getApplicationPathFromRegistryOfRoveze(std::string& path);
    bool getApplicationPathFromRegistryOfCadApplication(std::string& path);

    // Hands a message box to the main loop, which shows it owned by the main window with the caption
    // as its title; any thread, without waiting.
    void postMessageBox(unsigned translationId, unsigned int type);
    // The same with a text of the caller's.
    void postMessageBoxText(const std::wstring& text, unsigned int type);
    // Hands a line to the main loop, which shows it on the main window's info bar and writes it to the log
    // (standard output); an empty text gives the bar its own hint back and writes nothing. Any thread,
    // without waiting.
    void postInfo(const std::wstring& text);
    // Asks a question in a message box owned by the main window, on the main thread, and answers the
    // button chosen (IDYES, ...). From any other thread the box goes to the main loop and the caller
    // waits, holding no lock, until it is answered; 0 when it cannot be handed over.
    int askMessageBox(unsigned translationId, unsigned int type);
    // The same with a text of the caller's.
    int askMessageBoxText(const std::wstring& text, unsigned int type);

    // Opens the user string of the event's source widget (a web address) as shellExecute does.
    void onWeb(const RIR::SYSTEM::INPUT::inputEvent* event);
    // Opens the address or file with the desktop's opener (xdg-open), without waiting; results ignored.
    static void shellExecute(const std::string& target);

    void getZelvarFolderData(std::string& out) const;
    void setZelvarFolderData(const std::string& folder);

    applicationSettingsInterface* settings = nullptr;
    applicationStateManagerInterface* stateManager = nullptr;
    previewFileProvider* previewProvider = nullptr;
    customLogoNode logoNode;
    std::vector<std::vector<std::wstring>> translations;
    RIR::THIRD_PARTY::DB::myDB database;
    std::wstring caption;

protected:
    // Reads a language file into table index; false, the table as it was, when the file cannot be read
    // or has no Translations element.
    bool openTranslations(const std::string& path, unsigned index);

private:
    std::mutex scratchLock;
    std::string scratchFolder;

    // The plain look of a role: no colour material, the material, edge and point colours, no blending
    // or culling; the vertex-colour flag stays.
    void ruleB(meshInterface* mesh, const materialstate& material) const;
    // Faces drawn flat, then the plain look.
    void ruleA(meshInterface* mesh, const materialstate& material) const;
    // The four ambient and diffuse alphas, blending and back-face culling on.
    static void applyAlpha(meshInterface* mesh, unsigned char alpha);
    static void applyVertexColour(meshInterface* mesh, int colourMaterialMode);
};
