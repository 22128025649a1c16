// The teeth-position step shown on the two-arch case of box teeth with stored layers (upper arch: the
// given count, lower arch: one), headless; the tooth panel's list chooses a tooth by its crown number.
#pragma once

#include "engine/gui/combobox.h"
#include "engine/gui/treeview.h"
#include "tests/app/setup/teethPositionCase.h"

#include <string>
#include <vector>

namespace teeth_position_test
{

struct toothPanelHost : teethPositionHost
{
    explicit toothPanelHost(unsigned upperLayers = 2)
    {
        kase.storeLayers(0, upperLayers);
        kase.storeLayers(1, 1);
    }
    // Shown, then the stored set-ups taken as the working ones and both trees rebuilt (last layers shown).
    void open()
    {
        show();
        for (unsigned arch = 0; arch < 2; ++arch)
        {
            std::vector<std::string> files;
            kase.setup(arch).virtualSetup.copyTo(c->workingSetups[arch], files);
        }
        c->tree.build(c->archModifiers[0].get(), c->archModifiers[1].get());
    }
    gwToothToolbox& panel() { return c->toothToolbox; }
    unsigned crownIndex(unsigned arch, unsigned position) { return unsigned(kase.segmentation(arch).toothIds[position]); }
    unsigned crownNumber(unsigned arch, unsigned position)
    {
        return workSheet::getCrownNumber(arch, app().settings->CrownNumeration.cV(), crownIndex(arch, position));
    }
    // The tooth chosen in the panel's list as the person chooses it (the selection raised).
    bool choose(unsigned arch, unsigned position)
    {
        return panel().teethCombo->setItemSelect(std::to_wstring(crownNumber(arch, position)), true);
    }
    void selectLayer(unsigned arch, unsigned layer)
    {
        c->tree.treeviews[arch]->deSelectAll();
        c->tree.treeviews[arch]->setItemSelect(c->tree.layerEntry(arch, layer));
    }
    objPositionData& tooth(unsigned arch, unsigned position) { return *c->positionRecord(position, arch); }
    // Where the tooth's box centre stands as its placement moves it.
    RIR::MATH::point3<float> toothCentre(unsigned arch, unsigned position)
    {
        const objPositionData& record = tooth(arch, position);
        return record.mesh->computedBoundingBoxRef(false).getCenter() * record.placement.getCurrentMatrix();
    }
    vsLayerDescriptor& currentLayer(unsigned arch)
    {
        return *c->archModifiers[arch]->getLayer(c->archModifiers[arch]->currentLayer);
    }
    // Every text id t reads "T" and t.
    void numberTexts()
    {
        app().translations = {std::vector<std::wstring>(1500)};
        for (unsigned id = 0; id < 1500; ++id)
            app().translations[0][id] = L"T" + std::to_wstring(id);
    }
};

} // namespace teeth_position_test
