#include "common/case/lmTree.h"

#include "common/case/gwLoadModels.h"
#include "common/frame/applicationInterface.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/treeview.h"
#include "engine/io/xmlNode.h"

#include <iostream>

using RIR::GUI::item;
using RIR::IO::XML::xmlElement;
using RIR::SYSTEM::INPUT::EVENT_ITEM_SELECT;
using RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_DOUBLE_CLICK;

lmTree::lmTree()
    : showArch(true), showGingiva(true), showWaxup(true), showStump(true), showAntagonists(true),
      showCustom(true), showRangeMap(true), showRangeMapPart(true), showScanBody(true)
{
}

lmTree::~lmTree()
{
    handlers.clear();
    for (attachedFiles& f : files)
        if (!f.alive.expired() && f.target->userPointer == &f.paths)
            f.target->userPointer = nullptr;
}

bool lmTree::init(applicationInterface* app, RIR::GUI::guiController* controller)
{
    application = app;
    gui = controller;
    return true;
}

bool lmTree::getDataFolder(std::string& out) const
{
    if (!application || !application->settings)
        return false;
    application->getZelvarFolderData(out);
    return !out.empty();
}

std::wstring lmTree::getText(unsigned id) const
{
    return application ? application->getTranslation(id) : std::wstring();
}

const RIR::SYSTEM::field<bool>* lmTree::filterOf(unsigned kind) const
{
    switch (kind)
    {
    case ZDS_OBJECT_ARC: return &showArch;
    case ZDS_OBJECT_GINGIVA: return &showGingiva;
    case ZDS_OBJECT_WAXUP: return &showWaxup;
    case ZDS_OBJECT_STUMP: return &showStump;
    case ZDS_OBJECT_ANTAGONISTS: return &showAntagonists;
    case ZDS_OBJECT_CUSTOM: return &showCustom;
    case ZDS_OBJECT_RANGE_MAP: return &showRangeMap;
    case ZDS_OBJECT_RANGE_MAP_PART: return &showRangeMapPart;
    case ZDS_OBJECT_SCAN_BODY: return &showScanBody;
    default: return nullptr;
    }
}

std::string lmTree::iconOf(const zdsObject& object)
{
    const bool lower = object.crownSet != 0;
    switch (object.kind)
    {
    case ZDS_OBJECT_ARC: return lower ? "RES_TREE_ARCH_LOWER" : "RES_TREE_ARCH_UPPER";
    case ZDS_OBJECT_GINGIVA: return "RES_TREE_GINGIVA";
    case ZDS_OBJECT_WAXUP: return "RES_TREE_WAXUP";
    case ZDS_OBJECT_STUMP: return "RES_TREE_STUMP";
    case ZDS_OBJECT_ANTAGONISTS: return "RES_TREE_ANTA";
    case ZDS_OBJECT_RANGE_MAP_PART: return "RES_TREE_RM16";
    case ZDS_OBJECT_SCAN_BODY: return "RES_SCANBODY16";
    case ZDS_OBJECT_RANGE_MAP:
        switch (object.kindToBecome)
        {
        case ZDS_OBJECT_ARC: return lower ? "RES_TREE_RM_ARCH_LOWER" : "RES_TREE_RM_ARCH_UPPER";
        case ZDS_OBJECT_GINGIVA: return "RES_TREE_RM_GINGIVA";
        case ZDS_OBJECT_WAXUP: return "RES_TREE_RM_WAXUP";
        case ZDS_OBJECT_STUMP:
        case ZDS_OBJECT_SCAN_BODY: return "RES_TREE_RM_STUMP";
        case ZDS_OBJECT_ANTAGONISTS: return "RES_TREE_RM_ANTA";
        case ZDS_OBJECT_CUSTOM: return "RES_TREE_RM16";
        default: return std::string();
        }
    default: return std::string(); // the tree's default item icon
    }
}

item* lmTree::insertItem(const std::string& icon, const std::wstring& caption, item* parent, item* after)
{
    if (!gui || !treeView)
        return nullptr;
    item* made = gui->addItem();
    if (!made)
        return nullptr;
    if (!icon.empty())
        made->setItemIcon(icon);
    made->setCaptionAutosize(caption, false);
    if (after)
        treeView->attachItemAfter(after, made);
    else if (parent || rootItem)
        treeView->attachItem(parent ? parent : rootItem, made);
    else
        treeView->addItem(made, false);
    return made;
}

item* lmTree::addGR(const std::wstring& caption, item* parent, item* after)
{
    item* group = insertItem("RES_TREE_GROUP", caption, parent, after);
    if (group)
        handlers.bind<&lmTree::onGroupDoubleClick>(group, EVENT_MOUSE_LEFT_DOUBLE_CLICK, this);
    return group;
}

treeBase::objectHandle lmTree::addModels(const zdsObject& object, item* parent, item* after, bool)
{
    const RIR::SYSTEM::field<bool>* shown = filterOf(object.kind);
    if (!shown || !shown->cV())
        return nullptr;
    item* made = insertItem(iconOf(object), object.caption, parent, after);
    if (made)
        handlers.bind<&lmTree::itemSelect>(made, EVENT_ITEM_SELECT, this);
    return made;
}

void lmTree::appendPath(const std::string& name, std::vector<std::string>& paths) const
{
    std::string path;
    if (dataFilePath(name, path))
        paths.push_back(path);
}

void lmTree::evaluateChilds(const xmlElement& element, std::vector<std::string>& paths) const
{
    for (int i = 0; i < element.getSlavesCount(); ++i)
    {
        const RIR::IO::XML::xmlNode* node = dynamic_cast<const RIR::IO::XML::xmlNode*>(element.getSlaveAtIndex(i));
        if (!node || node->getType() != RIR::IO::XML::XML_ELEMENT)
            continue;
        const xmlElement& child = *static_cast<const xmlElement*>(node);
        appendPath(child.getAttributeValue("FileName"), paths);
        evaluateChilds(child, paths);
    }
}

bool lmTree::targetModel_openFromXML(objectHandle object, const xmlElement& element)
{
    item* it = static_cast<item*>(object);
    if (!it)
        return false;
    files.push_back({it, it->getAliveToken(), {}});
    std::vector<std::string>& paths = files.back().paths;
    appendPath(element.getAttributeValue("FileName"), paths);
    evaluateChilds(element, paths);
    it->userPointer = &paths;
    return true;
}

bool lmTree::openZelvarTreeData()
{
    dropGoneItems();
    return parseTreeFile();
}

const std::vector<std::string>* lmTree::getItemFiles(const item* it) const
{
    for (const attachedFiles& f : files)
        if (f.target == it && !f.alive.expired())
            return &f.paths;
    return nullptr;
}

void lmTree::dropGoneItems()
{
    files.remove_if([](const attachedFiles& f) { return f.alive.expired(); });
}

void lmTree::onGroupDoubleClick(const RIR::SYSTEM::INPUT::inputEvent* event)
{
    item* group = event ? dynamic_cast<item*>(event->widget) : nullptr;
    if (!group)
        return;
    if (group->isTreeOpen())
        group->setTreeClose();
    else
        group->setTreeOpen();
}

void lmTree::itemSelect(const RIR::SYSTEM::INPUT::inputEvent* event)
{
    const item* selected = event ? dynamic_cast<const item*>(event->widget) : nullptr;
    const std::vector<std::string>* paths = getItemFiles(selected);
    if (!paths)
        return;
    for (const std::string& p : *paths)
        std::cout << "lmTree: " << p << '\n';
    if (preview)
        preview->loadPlyModel(paths);
    if (selectDelegate.get())
        selectDelegate->invoke(this);
}
