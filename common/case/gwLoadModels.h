// The load-models window of a new case: up to three model slots side by side, each filled from a mesh
// file on disk or from an object of the scanner data tree, seen in a small preview of its own and
// removable again. Next checks the slots and hands them to the case's background import; Prev goes
// back to the database window, Cancel to the main state. It acts only in the load-models state.
//
//   +-- Next panel: Prev ........................................ Cancel Next --+
//   | slot 0: Open Remove   | slot 1: Open Remove   | (slot 2, three-slot layout)  |
//   |  scanner data tree    |  scanner data tree    |                              |
//   +-- preview panel: preview 0 | preview 1 | (preview 2) ------------------------+
#pragma once

#include "common/case/lmTree.h"
#include "common/frame/boundHandlers.h"
#include "common/frame/winInterface.h"
#include "common/wizard/gwPreview.h"
#include "engine/system/engine.h"
#include "engine/system/flags.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class workSheet;

namespace RIR
{
namespace GUI
{
class button;
class label;
class panel;
} // namespace GUI
} // namespace RIR

// A slot's preview: the preview window with a title label at its top.
class gwLoadModelPreview : public gwPreview
{
public:
    gwLoadModelPreview(RIR::SYSTEM::winBase* parent, const std::string& name);

    // The preview's own texts, then its toolbar dimmed.
    void setGuiLanguage() override;
    RIR::GUI::label* getTitle() const { return title; }

protected:
    // The title label, then the preview's widgets; no background picture, a transparent untextured
    // desktop.
    bool widgetsInit() override;

private:
    RIR::GUI::label* title = nullptr;
};

class gwLoadModels : public gWinInterface
{
public:
    static constexpr unsigned SLOTS = 3;
    // Option bits: slot 0 must hold a file; slots 0 and 1 must; three slots instead of two.
    enum OPTIONS : int
    {
        OPTION_SLOT0_REQUIRED = 1,
        OPTION_SLOTS01_REQUIRED = 2,
        OPTION_THREE_SLOTS = 4,
    };
    static constexpr unsigned long LOAD_MODELS_STATE = 1098;
    static constexpr unsigned long DATABASE_STATE = 1097;
    static constexpr unsigned long MAIN_STATE = 1000;

    gwLoadModels(RIR::SYSTEM::winBase* parent, int options, unsigned long nextState);
    ~gwLoadModels() override;

    // The window's scene graph (render target over a viewport), client area only, widgetsInit; on
    // success GUI skin 4.
    bool init() override;
    void setGuiLanguage() override;
    // Makes the window visible.
    void show() override;
    using winInterface::show;
    // Empties the three slots.
    void onNew() override;
    // Called after every change of a slot; nothing here.
    virtual void modelChange() {}
    // Heights and widths of the slot panels and previews for the window's size.
    void resize(int width, int height) override;
    // The window's own geometry marks, then resize with its new size.
    void sizePositionChanged() override;

    // For each slot: an emptied tree view with the root item "Zelvar Data Scan", data.xml read into it.
    void updateTree();
    void hideZelvarData();

    gwLoadModelPreview* getPreview(unsigned slot) const { return slot < SLOTS ? previews[slot] : nullptr; }
    lmTree& getTree(unsigned slot) { return trees[slot < SLOTS ? slot : 0]; }
    RIR::GUI::button* getNextButton() const { return next; }

    // Filled by a derived window before setGuiLanguage runs: M1 nothing loaded, M2 slot 0 required, M3
    // slots 0 and 1 required, M4 one file in two slots.
    std::wstring messageNothingLoaded, messageSlot0Required, messageSlots01Required, messageSameFile;
    std::wstring toolTipOpen, toolTipRemove;
    std::array<std::wstring, SLOTS> slotTitles;
    std::wstring captionNext, captionCancel, captionPrev;
    // The case to import into; set by a derived window.
    workSheet* sheet = nullptr;
    // Takes over Next when no file is loaded.
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> nextDelegate;

protected:
    bool widgetsInit() override;
    void widgetsEngineInit();
    void onOpenFromDisk(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onClear(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onPrev(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onNext(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onCancel(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onItemSelect(const void* tree);
    void computeEngineVisibleDelegate(void* computed);
    void computeEngineToolsEnabledDelegate(void* computed);

    // The case's background import of the slots' files, or of their first meshes (null for an empty
    // slot), moving to nextState when it ends; false when there is no case to import into.
    virtual bool importFiles(const std::array<std::vector<std::string>, SLOTS>& files, unsigned long state);
    virtual bool importMeshes(const std::array<gwPreview::editMeshNode*, SLOTS>& meshes, unsigned long state);
    // Asks for an STL file; false when none was chosen.
    virtual bool chooseFile(std::string& path);
    // An information box owned by the parent window, captioned with the application caption.
    virtual void showMessage(const std::wstring& text);

    RIR::SYSTEM::flags<int> options;
    unsigned long nextState;
    std::array<gwLoadModelPreview*, SLOTS> previews{};
    std::array<lmTree, SLOTS> trees;
    RIR::GUI::panel* panelNext = nullptr;
    RIR::GUI::button* next = nullptr;
    RIR::GUI::button* cancel = nullptr;
    RIR::GUI::panel* panelForm = nullptr;
    RIR::GUI::panel* panelPreview = nullptr;
    RIR::GUI::button* prev = nullptr;
    std::array<RIR::GUI::button*, SLOTS> open{};
    std::array<RIR::GUI::panel*, SLOTS> slotPanels{};
    std::array<RIR::GUI::button*, SLOTS> clear{};

private:
    bool lookUpWidgets();
    void layoutSlots();
    // The slot whose button raised the event; SLOTS for none.
    unsigned slotOf(const RIR::SYSTEM::INPUT::inputEvent* event,
                    const std::array<RIR::GUI::button*, SLOTS>& buttons) const;
    void clearSlot(unsigned slot);
    bool inLoadModelsState() const;
    // The message that stops Next, or null when the slots pass the checks.
    const std::wstring* refusal() const;

    std::unique_ptr<RIR::SYSTEM::engine<bool>> visibleEngine;
    std::unique_ptr<RIR::SYSTEM::engine<bool>> enableEngine;
    bool wasVisible = false;
    bool resizing = false;
    boundHandlers handlers;
};
