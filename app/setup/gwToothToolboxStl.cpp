// The tooth toolbox's tooth: the entry chosen in its tooth list, and that tooth saved as binary STL as
// the set-up places it.
#include "app/setup/gwToothToolbox.h"

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/setup/gSetup.h"
#include "common/frame/applicationInterface.h"
#include "engine/gui/combobox.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/textEncoding.h"
#include "platform/fileDialog.h"
#include "platform/messageBox.h"

#include <algorithm>
#include <cwchar>

namespace
{

const unsigned TEXT_NOT_WRITTEN = 59;
const unsigned TEXT_NO_FILE_CHOOSER = 1205;
const unsigned NOTICE = RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONINFORMATION;

} // namespace

bool gwToothToolbox::getSelectedTooth(std::size_t& position, unsigned& arch, unsigned& tooth) const
{
    if (!teethCombo || teethCombo->getItemSelect() < 0 || !application || !application->settings)
        return false;
    const std::wstring& caption = teethCombo->getItemCaptionSelect();
    wchar_t* end = nullptr;
    const unsigned long number = std::wcstoul(caption.c_str(), &end, 10);
    if (caption.empty() || end == caption.c_str())
        return false;
    unsigned long foundArch = 0;
    const unsigned slot =
        workSheet::getCrownIndexFromNumber(application->settings->CrownNumeration.cV(), unsigned(number), foundArch);
    orthoWorkSheet* sheet = openOrthoCase(application);
    orthoModelSet* first = sheet ? sheet->getOrthoModelSet(0) : nullptr;
    if (slot == workSheet::NOT_A_CROWN || foundArch > 1 || !first)
        return false;
    const std::vector<int>& segmented = first->setups[foundArch].segmentation.toothIds;
    position = std::size_t(std::find(segmented.begin(), segmented.end(), int(slot)) - segmented.begin());
    arch = unsigned(foundArch);
    tooth = slot;
    return true;
}

void gwToothToolbox::saveToothStl(bool withRoot)
{
    if (!application)
        return;
    std::size_t position = 0;
    unsigned arch = 0, tooth = 0;
    const bool chosen = getSelectedTooth(position, arch, tooth);
    // The layer the arch shows; its list's first entry (-1) is the arch as segmented.
    const std::int32_t layer = chosen && exportSetup ? std::max(0, exportSetup->getSelectedLayer(arch)) : 0;
    bool extracted = false;
    const RIR::MESH::EDITING::editMeshNode* node =
        chosen && exportSetup ? exportSetup->getToothNode(arch, layer, tooth, withRoot, extracted) : nullptr;
    if (!chosen || extracted)
    {
        application->postMessageBox(TEXT_NO_TOOTH, NOTICE);
        return;
    }

    std::string caption, path;
    RIR::GUI::convertUnicodeToUtf8(application->getCaption(), caption);
    std::wstring number = teethCombo->getItemCaptionSelect();
    number.resize(std::size_t(std::find_if(number.begin(), number.end(), [](wchar_t c) { return c < L'0' || c > L'9'; }) -
                              number.begin()));
    std::string suggested;
    RIR::GUI::convertUnicodeToUtf8(number + L".stl", suggested);
    const RIR::PLATFORM::FILE_DIALOG_RESULT answer =
        RIR::PLATFORM::saveFileDialog(caption, suggested, {{"Stl File Format (*.stl)", "stl"}}, "stl", path);
    if (answer == RIR::PLATFORM::FILE_DIALOG_UNAVAILABLE)
        application->postMessageBox(TEXT_NO_FILE_CHOOSER, NOTICE);
    if (answer != RIR::PLATFORM::FILE_DIALOG_CHOSEN || !node)
        return;
    std::array<RIR::MATH::matrix4<float>, setupStageRecord::TOOTH_COUNT> placements;
    placements.fill(RIR::MATH::matrix4<float>::IDENTITY());
    exportSetup->getLayerToothMatrices(arch, layer, placements);
    RIR::MESH::EDITING::editMeshNode placed;
    placed.buildFrom({node}, {position < placements.size() ? placements[position]
                                                           : RIR::MATH::matrix4<float>::IDENTITY()});
    // A tooth without vertices has no file to write.
    if (placed.vn() > 0 && !placed.writeStlToFile(path, true, nullptr))
        application->postMessageBox(TEXT_NOT_WRITTEN, NOTICE);
}
