// The bracket library: brand folders below the brackets folder, model folders in each brand, the
// "*.bm" templates of the chosen model, the template chosen for a tooth by its crown number, and the
// replacement of every bracket of the shown layers when another brand or model is chosen.
#pragma once

#include "engine/math/point3.h"

#include <functional>
#include <list>
#include <string>

class attachmentDescriptor;
class attachmentLibrary;
class bracketDescriptor;
class toothSegmentationDescriptor;
class virtualSetupModifier;
struct templateRules;

namespace RIR
{
namespace GUI
{
class combobox;
class guiController;
class listwidget;
} // namespace GUI
namespace RENDERING
{
class renderer;
}
} // namespace RIR

// list emptied, then one entry per sub-folder of folder in the file system's order: caption the
// folder name, user text the folder's path (folder followed by the name), second user text the bare
// name, the icon given.
void scanFolders(RIR::GUI::guiController* gui, RIR::GUI::listwidget* list, const std::string& folder,
                 const std::string& icon);
// The templates of a model folder ("*.bm", file-system order), read again only when the folder is not
// the one loaded or holds another number of files than the library: then loadedFolder becomes it and
// the library is emptied and refilled. Answers whether the folder was read.
bool loadModelFolder(const std::string& modelFolder, const templateRules& rules, attachmentLibrary& library,
                     std::string& loadedFolder);

// The crown number (FDI) of the tooth at a position of the arch's tooth list; false without one.
bool toothCrownNumber(const toothSegmentationDescriptor* segmentation, unsigned arch, unsigned position,
                      unsigned& crownNumber);
// The first template name, in name order, that contains the crown number as decimal text and does not
// contain "key"; false, name empty, when there is none.
bool findBracketFile(const attachmentLibrary& library, unsigned crownNumber, std::string& name);

// The same for the tooth at a position of the arch's tooth list (its crown number); false, name empty,
// without such a tooth.
bool findBracketFile(const attachmentLibrary& library, const toothSegmentationDescriptor* segmentation,
                     unsigned arch, unsigned position, std::string& name);

// The steps the brand and model lists run. A brand chosen: the model list becomes the brand folder's
// models (the entry's path followed by a separator); false, the model list untouched, without a chosen
// brand.
bool showBrandModels(RIR::GUI::guiController* gui, const RIR::GUI::combobox* brandList,
                     RIR::GUI::combobox* modelList);
// A model chosen: loadModelFolder on its folder; false without a chosen model.
bool loadChosenModel(const RIR::GUI::combobox* modelList, const templateRules& rules, attachmentLibrary& library,
                     std::string& loadedFolder);
// The bare names (second user texts) of the chosen brand and model; false, outputs untouched, unless both
// lists have a chosen entry.
bool chosenBrandAndModel(const RIR::GUI::combobox* brandList, const RIR::GUI::combobox* modelList,
                         std::string& brand, std::string& model);

// Where a bracket's template comes from and how a rebuilt bracket goes back onto its tooth.
struct bracketReplacement
{
    // The template file for a bracket (findBracketFile for its arch and tooth); false when none.
    std::function<bool(const bracketDescriptor&, std::string&)> findFile;
    // Places the rebuilt bracket again at the point (on its tooth, snapped).
    std::function<void(bracketDescriptor&, const RIR::MATH::point3<float>&)> place;
};
// Gives every bracket of the upper, then the lower arch's current layer the brand, the model and the
// template found for it: the three are written together once the template is found and the new mesh
// built, then the bracket is placed again where it sat (the origin carried by its current matrix,
// RotMatrix and TraMatrix). The first bracket whose template is missing ends with false; it and the
// brackets after it keep brand, model, file and mesh. False, nothing changed, without both arches.
bool replaceAllBrackets(virtualSetupModifier* upper, virtualSetupModifier* lower, const std::string& brand,
                        const std::string& model, const attachmentLibrary& library,
                        RIR::RENDERING::renderer* renderer, const bracketReplacement& how);
// The point a placed item sits at: the origin carried by its current matrix × RotMatrix × TraMatrix.
RIR::MATH::point3<float> itemAnchor(const attachmentDescriptor& item);
