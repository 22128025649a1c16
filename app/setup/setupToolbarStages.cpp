// The set-up toolbar's layer lists: what each arch can show (its scan and the stages of its time line),
// the chosen stage shown from the case's stage model set, the lists selected again, and the end of an
// animation run.
#include "app/setup/setupToolbar.h"

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/setup/gwWizardContainerTeethPosition.h"
#include "app/shell/applicationStateManager.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "engine/gui/combobox.h"
#include "engine/gui/item.h"
#include "engine/meshnode/editMeshNode.h"

using namespace RIR;

std::vector<std::wstring> setupToolbar::stageCaptions(const std::vector<std::wstring>& names,
                                                      const std::vector<std::int32_t>& kinds,
                                                      const std::wstring& stageText,
                                                      const std::wstring& itemText)
{
    std::vector<std::wstring> captions;
    int j = 0;
    for (std::size_t k = 0; k < kinds.size(); ++k)
    {
        const std::wstring number = std::to_wstring(j) + L" - ";
        switch (kinds[k])
        {
        case timeLineStage::LAYER_STAGE:
            captions.push_back(j > 0 ? number + names[k] : names[k]);
            ++j;
            break;
        case timeLineStage::ITEM_STAGE:
            captions.push_back(number + itemText);
            break;
        case timeLineStage::INTERMEDIATE_STAGE:
            captions.push_back(j > 0 ? number + stageText : stageText);
            ++j;
            break;
        default:
            captions.emplace_back();
            break;
        }
    }
    return captions;
}

void setupToolbar::fillLayerComboboxes()
{
    if (!application)
        return;
    orthoWorkSheet* sheet = openOrthoCase(application);
    orthoModelSet* first = sheet ? sheet->getOrthoModelSet(0) : nullptr;
    fillingLists = true;
    for (unsigned arch = 0; arch < layerCombos.size(); ++arch)
    {
        GUI::combobox* combo = layerCombos[arch];
        if (!combo)
            continue;
        combo->clear();
        auto add = [combo](const std::string& icon, const std::wstring& caption, std::int32_t user)
        {
            const int at = combo->addItem(icon, caption, 16, true);
            if (GUI::item* entry = at >= 0 ? combo->getItemAtIndex(std::size_t(at)) : nullptr)
                entry->userDouble = double(user);
        };
        add("RES_SMILE16_GREY", application->getTranslation(arch == 0 ? TEXT_UPPER_ARCH : TEXT_LOWER_ARCH),
            SCANNED_MODEL);
        if (!first)
            continue;
        std::vector<std::wstring> names;
        std::vector<std::int32_t> kinds;
        for (const std::unique_ptr<timeLineStage>& stage : first->setups[arch].timeLine.stages)
        {
            names.push_back(stage->caption);
            kinds.push_back(stage->kind);
        }
        const std::vector<std::wstring> captions =
            stageCaptions(names, kinds, application->getTranslation(TEXT_STAGE),
                          application->getTranslation(TEXT_ITEM_STAGE));
        for (std::size_t k = 0; k < captions.size(); ++k)
            add("RES_SMILE16", captions[k], std::int32_t(k));
    }
    for (GUI::combobox* combo : layerCombos)
        if (combo)
        {
            combo->setItemSelect(-1, false);
            combo->setItemSelect(combo->getItemCount() - 1, false);
        }
    fillingLists = false;
}

void setupToolbar::showStage(std::int32_t k, unsigned arch)
{
    orthoWorkSheet* sheet = openOrthoCase(application);
    orthoModelSet* first = sheet ? sheet->getOrthoModelSet(0) : nullptr;
    if (!first || arch >= shownStages.size())
        return;
    if (sheet->getWorkingSetIndex() < 0)
        sheet->addDerivedModelSet(setup.getDrawDelegate());
    const int stageSet = sheet->getWorkingSetIndex();
    modelSet* stages = sheet->getModelSet(unsigned(stageSet));
    if (!stages)
        return;
    // The stage set draws through the set-up, which adds the chosen stages' items and the animation.
    if (stages->delegateRef.get() != setup.getDrawDelegate().get())
        stages->delegateRef = setup.getDrawDelegate();
    sheet->currentModelSet.setValue(unsigned(stageSet));
    MESH::EDITING::editMeshNode* mesh = stages->getMesh(arch, false);
    if (!mesh)
        return;
    mesh->clear();
    mesh->stageMarker = k;
    shownStages[arch] = k;
    if (k == SCANNED_MODEL)
    {
        mesh->clone(first->getMesh(arch, true));
        if (application->settings)
            mesh->setVertexColor(application->settings->FaceMaterial.frontAmbient.cV());
        return;
    }
    if (const setupStageRecord* stage = setup.getStage(arch, std::size_t(k)))
    {
        stageParts parts;
        parts.gum = true;
        parts.teeth = true;
        buildStageMesh(setup, arch, *stage, setup.stageGumPath(*stage), parts, *mesh);
    }
}

void setupToolbar::showCaseModelSet()
{
    const orthoWorkSheet* sheet = openOrthoCase(application);
    if (!sheet || sheet->getWorkingSetIndex() < 0 || int(sheet->currentModelSet.cV()) != sheet->getWorkingSetIndex())
        return;
    // Both lists on the starting situation make the case's own set current again.
    for (GUI::combobox* combo : layerCombos)
        if (combo && combo->getItemCount() > 0)
            combo->setItemSelect(0, true);
}

std::int32_t setupToolbar::selectedEntry(unsigned arch) const
{
    GUI::combobox* combo = arch < layerCombos.size() ? layerCombos[arch] : nullptr;
    const GUI::item* entry = combo && combo->getItemSelect() >= 0
                                 ? combo->getItemAtIndex(std::size_t(combo->getItemSelect()))
                                 : nullptr;
    return entry ? std::int32_t(entry->userDouble) : SCANNED_MODEL;
}

void setupToolbar::onStageSelected(unsigned arch)
{
    if (fillingLists)
        return;
    const unsigned other = 1 - arch;
    const std::int32_t k = selectedEntry(arch);
    if (k == SCANNED_MODEL)
    {
        GUI::combobox* combo = layerCombos[other];
        if (combo && combo->getItemSelect() >= 0 && selectedEntry(other) == SCANNED_MODEL)
        {
            if (orthoWorkSheet* sheet = openOrthoCase(application))
                sheet->currentModelSet.setValue(0);
            return;
        }
        showStage(SCANNED_MODEL, arch);
        return;
    }
    showStage(k, arch);
    if (layerCombos[other] && layerCombos[other]->getItemSelect() >= 0)
        showStage(selectedEntry(other), other);
}

void setupToolbar::onUpperStageSelected(const SYSTEM::INPUT::inputEvent*)
{
    onStageSelected(0);
}

void setupToolbar::onLowerStageSelected(const SYSTEM::INPUT::inputEvent*)
{
    onStageSelected(1);
}

void setupToolbar::refreshLayerCombos()
{
    for (GUI::combobox* combo : layerCombos)
        if (combo)
        {
            const int remembered = combo->getItemSelect();
            combo->setItemSelect(-1, true);
            combo->setItemSelect(remembered, true);
        }
}

bool setupToolbar::storeSetup()
{
    return !teethPosition || teethPosition->storeSetup();
}
