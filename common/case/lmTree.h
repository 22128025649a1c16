// The scanner data tree of the load-models window: data.xml's groups and objects as items of a tree
// view, with icons by kind and filters by kind. Each object item carries the full paths of its mesh
// files (its own file first, then those of its child elements, depth first); selecting it loads them
// into the tree's preview and calls the tree's delegate.
#pragma once

#include "common/case/treeBase.h"
#include "common/frame/boundHandlers.h"
#include "engine/system/delegate.h"
#include "engine/system/field.h"
#include "engine/system/sharedPointer.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

class gwLoadModelPreview;

namespace RIR
{
namespace GUI
{
class treeview;
}
} // namespace RIR

class lmTree : public treeBase
{
public:
    lmTree();
    // Detaches the file lists from the items still alive.
    ~lmTree() override;

    // Stores both; true.
    bool init(applicationInterface* app, RIR::GUI::guiController* gui) override;
    void setGuiLanguage() override {}
    RIR::GUI::item* addGR(const std::wstring& caption, RIR::GUI::item* parent, RIR::GUI::item* after) override;
    // The object's item, or null when its kind is filtered out or unknown.
    objectHandle addModels(const zdsObject& object, RIR::GUI::item* parent, RIR::GUI::item* after,
                           bool flag) override;
    // Attaches the object's file list to its item; true.
    bool targetModel_openFromXML(objectHandle object, const RIR::IO::XML::xmlElement& element) override;

    // Reads data.xml of the settings' data folder into the tree; false, adding nothing, when it is
    // missing, unreadable or has no "root".
    bool openZelvarTreeData();
    // The file list attached to an item of this tree; null for any other item.
    const std::vector<std::string>* getItemFiles(const RIR::GUI::item* it) const;
    // Forgets the file lists of items that are gone (the caller cleared the tree view).
    void dropGoneItems();

    applicationInterface* application = nullptr;
    // Show-kind filters: arch, gingiva, wax-up, stump, antagonists, custom object, range map, range-map
    // part, scan body.
    RIR::SYSTEM::field<bool> showArch, showGingiva, showWaxup, showStump, showAntagonists, showCustom,
        showRangeMap, showRangeMapPart, showScanBody;
    RIR::GUI::treeview* treeView = nullptr;
    RIR::GUI::item* rootItem = nullptr;
    gwLoadModelPreview* preview = nullptr;
    // Called with the tree after every selection.
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> selectDelegate;
    RIR::GUI::guiController* gui = nullptr;

protected:
    bool getDataFolder(std::string& out) const override;
    std::wstring getText(unsigned id) const override;
    // Appends <data folder>//<FileName> of every descendant element, depth first in document order.
    void evaluateChilds(const RIR::IO::XML::xmlElement& element, std::vector<std::string>& paths) const;
    void onGroupDoubleClick(const RIR::SYSTEM::INPUT::inputEvent* event);
    void itemSelect(const RIR::SYSTEM::INPUT::inputEvent* event);

private:
    struct attachedFiles
    {
        RIR::GUI::item* target;
        std::weak_ptr<char> alive;
        std::vector<std::string> paths;
    };

    const RIR::SYSTEM::field<bool>* filterOf(unsigned kind) const;
    static std::string iconOf(const zdsObject& object);
    // Creates an item with icon and caption, placed after `after`, else under parent, else under the
    // root item (or at the top of the tree view without one).
    RIR::GUI::item* insertItem(const std::string& icon, const std::wstring& caption, RIR::GUI::item* parent,
                               RIR::GUI::item* after);
    // The path of a name inside the data folder; false for a name that would leave it.
    void appendPath(const std::string& name, std::vector<std::string>& paths) const;

    std::list<attachedFiles> files;
    boundHandlers handlers;
};
