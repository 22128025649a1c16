#include "app/attachments/bracketLibrary.h"

#include "app/attachments/attachmentDescriptor.h"
#include "app/attachments/attachmentLibrary.h"
#include "app/segmentation/toothSegmentationDescriptor.h"
#include "app/setup/virtualSetupModifier.h"
#include "common/case/workSheet.h"
#include "engine/gui/combobox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/listwidget.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/fileUtilities.h"
#include "engine/system/pathUtilities.h"
#include "engine/system/textEncoding.h"
#include "platform/fileSystem.h"

#include <vector>

using RIR::MESH::EDITING::editMeshNode;

namespace
{

std::wstring wide(const std::string& text)
{
    std::wstring out;
    RIR::GUI::convertUtf8ToUnicode(text, out);
    return out;
}

// The names matching folder + filter that are not "." or ".." and, as folders wanted or not, are folders
// or files; in the file system's order.
std::vector<std::string> entriesOf(const std::string& folder, const std::string& filter, bool folders)
{
    const std::string base = RIR::SYSTEM::withForwardSlashes(folder);
    std::vector<std::string> found;
    RIR::SYSTEM::findAllFilterFile(base, filter, found);
    std::vector<std::string> kept;
    for (const std::string& name : found)
        if (name != "." && name != ".." && RIR::PLATFORM::isFolder(base + name) == folders)
            kept.push_back(name);
    return kept;
}

std::list<bracketDescriptor>* currentBrackets(virtualSetupModifier& arch)
{
    vsLayerDescriptor* layer = arch.getLayer(arch.currentLayer);
    return layer ? &layer->brackets : nullptr;
}

// The bracket takes brand, model, file and the mesh built from the template together; nothing changes
// when the template is missing or its mesh cannot be built.
bool rebuildBracket(bracketDescriptor& bracket, const std::string& brand, const std::string& model,
                    const attachmentLibrary& library, RIR::RENDERING::renderer* renderer,
                    const bracketReplacement& how)
{
    std::string file;
    if (!how.findFile || !how.findFile(bracket, file))
        return false;
    editMeshNode built;
    if (!buildLibraryMesh(built, bracket.thickness.cV(), file, library, renderer))
        return false;
    if (!bracket.mesh)
        bracket.mesh = new editMeshNode();
    *bracket.mesh = built;
    bracket.mesh->computeFABBTree(40);
    bracket.brand = brand;
    bracket.model = model;
    bracket.fileName = file;
    if (how.place)
        how.place(bracket, itemAnchor(bracket));
    return true;
}

} // namespace

void scanFolders(RIR::GUI::guiController* gui, RIR::GUI::listwidget* list, const std::string& folder,
                 const std::string& icon)
{
    if (!list)
        return;
    list->clear();
    if (!gui)
        return;
    for (const std::string& name : entriesOf(folder, "*.*", true))
    {
        RIR::GUI::item* entry = gui->addItem();
        if (!entry)
            return;
        entry->setCaption(wide(name), false);
        entry->setUserString(wide(folder + name));
        entry->setUserString2(wide(name));
        entry->setItemIcon(icon);
        list->addItem(entry, false);
    }
}

bool loadModelFolder(const std::string& modelFolder, const templateRules& rules, attachmentLibrary& library,
                     std::string& loadedFolder)
{
    const std::vector<std::string> files = entriesOf(modelFolder, "*.bm", false);
    if (modelFolder == loadedFolder && files.size() == library.size())
        return false;
    loadedFolder = modelFolder;
    library.clear();
    for (const std::string& file : files)
        readAttachmentFile(library.add(file), modelFolder + file, rules);
    return true;
}

bool toothCrownNumber(const toothSegmentationDescriptor* segmentation, unsigned arch, unsigned position,
                      unsigned& crownNumber)
{
    if (!segmentation || position >= segmentation->toothIds.size() || segmentation->toothIds[position] < 0)
        return false;
    const unsigned number =
        workSheet::getCrownNumber(arch, workSheet::CROWN_NUMERATION_FDI, unsigned(segmentation->toothIds[position]));
    if (number == 0)
        return false;
    crownNumber = number;
    return true;
}

bool findBracketFile(const attachmentLibrary& library, unsigned crownNumber, std::string& name)
{
    name.clear();
    const std::string number = std::to_string(crownNumber);
    for (const std::string& candidate : library.names())
        if (candidate.find(number) != std::string::npos && candidate.find("key") == std::string::npos)
        {
            name = candidate;
            return true;
        }
    return false;
}

bool findBracketFile(const attachmentLibrary& library, const toothSegmentationDescriptor* segmentation,
                     unsigned arch, unsigned position, std::string& name)
{
    unsigned crown = 0;
    if (!toothCrownNumber(segmentation, arch, position, crown))
    {
        name.clear();
        return false;
    }
    return findBracketFile(library, crown, name);
}

namespace
{

// The chosen entry's user text (second: its bare name) narrowed; false without a chosen entry.
bool chosenText(const RIR::GUI::combobox* list, bool bareName, std::string& out)
{
    const int chosen = list ? list->getItemSelect() : -1;
    const RIR::GUI::item* entry = chosen >= 0 ? list->getItemAtIndex(std::size_t(chosen)) : nullptr;
    if (!entry)
        return false;
    out = narrowed(bareName ? entry->getUserString2() : entry->getUserString());
    return true;
}

} // namespace

bool showBrandModels(RIR::GUI::guiController* gui, const RIR::GUI::combobox* brandList, RIR::GUI::combobox* modelList)
{
    std::string brandPath;
    if (!chosenText(brandList, false, brandPath))
        return false;
    scanFolders(gui, modelList, brandPath + "\\", "RES_BRACKETS16");
    return true;
}

bool loadChosenModel(const RIR::GUI::combobox* modelList, const templateRules& rules, attachmentLibrary& library,
                     std::string& loadedFolder)
{
    std::string modelPath;
    if (!chosenText(modelList, false, modelPath))
        return false;
    loadModelFolder(modelPath + "\\", rules, library, loadedFolder);
    return true;
}

bool chosenBrandAndModel(const RIR::GUI::combobox* brandList, const RIR::GUI::combobox* modelList, std::string& brand,
                         std::string& model)
{
    std::string b, m;
    if (!chosenText(brandList, true, b) || !chosenText(modelList, true, m))
        return false;
    brand = b;
    model = m;
    return true;
}

bool replaceAllBrackets(virtualSetupModifier* upper, virtualSetupModifier* lower, const std::string& brand,
                        const std::string& model, const attachmentLibrary& library,
                        RIR::RENDERING::renderer* renderer, const bracketReplacement& how)
{
    if (!upper || !lower)
        return false;
    for (virtualSetupModifier* arch : {upper, lower})
    {
        std::list<bracketDescriptor>* brackets = currentBrackets(*arch);
        if (!brackets)
            continue;
        for (bracketDescriptor& bracket : *brackets)
            if (!rebuildBracket(bracket, brand, model, library, renderer, how))
                return false;
    }
    return true;
}

RIR::MATH::point3<float> itemAnchor(const attachmentDescriptor& item)
{
    const RIR::MATH::matrix4<float> m = item.placement.getCurrentMatrix() * item.rotMatrix * item.traMatrix;
    const float w = m[3][3];
    const float scale = w != 0.0f ? 1.0f / w : 1.0f;
    return RIR::MATH::point3<float>(m[3][0] * scale, m[3][1] * scale, m[3][2] * scale);
}
