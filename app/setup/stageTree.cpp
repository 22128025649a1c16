#include "app/setup/stageTree.h"

#include "common/frame/applicationInterface.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/treeview.h"

#include <string>

namespace
{
const unsigned TEXT_UPPER_ARCH = 145, TEXT_LOWER_ARCH = 146, TEXT_STAGE = 363;
} // namespace

std::vector<RIR::GUI::item*> stageTree::fill(RIR::GUI::guiController* gui, RIR::GUI::treeview* tree,
                                             const std::size_t (&stages)[ARCHES], applicationInterface* app)
{
    std::vector<RIR::GUI::item*> made;
    if (!gui || !tree)
        return made;
    tree->setSelectionMode(RIR::GUI::treeview::SM_SINGLE_LEAF);
    for (unsigned a = 0; a < ARCHES; ++a)
    {
        if (stages[a] == 0 || !(archItems[a] = gui->addItem()))
            continue;
        archItems[a]->setItemIcon(std::string("RES_TREE_GROUP"));
        tree->addItem(archItems[a], false);
        for (std::size_t k = 0; k < stages[a]; ++k)
            if (RIR::GUI::item* entry = gui->addItem())
            {
                tree->addItem(entry, false);
                tree->attachItem(archItems[a], entry);
                stageItems[a].push_back(entry);
                made.push_back(entry);
            }
        archItems[a]->setTreeOpen();
    }
    caption(app);
    if (!made.empty())
        tree->setItemSelect(made.front());
    return made;
}

void stageTree::caption(applicationInterface* app)
{
    if (!app)
        return;
    for (unsigned a = 0; a < ARCHES; ++a)
    {
        if (archItems[a])
            archItems[a]->setCaptionAutosize(app->getTranslation(a == 0 ? TEXT_UPPER_ARCH : TEXT_LOWER_ARCH), false);
        for (std::size_t k = 0; k < stageItems[a].size(); ++k)
            stageItems[a][k]->setCaptionAutosize(app->getTranslation(TEXT_STAGE) + L" " + std::to_wstring(k), false);
    }
}

void stageTree::forget()
{
    for (unsigned a = 0; a < ARCHES; ++a)
    {
        archItems[a] = nullptr;
        stageItems[a].clear();
    }
}

RIR::GUI::item* stageTree::stageItem(unsigned arch, std::size_t k) const
{
    return arch < ARCHES && k < stageItems[arch].size() ? stageItems[arch][k] : nullptr;
}

bool stageTree::find(const RIR::GUI::widget* picked, unsigned& arch, std::size_t& k) const
{
    for (unsigned a = 0; a < ARCHES; ++a)
        for (std::size_t i = 0; i < stageItems[a].size(); ++i)
            if (picked && static_cast<const RIR::GUI::widget*>(stageItems[a][i]) == picked)
            {
                arch = a;
                k = i;
                return true;
            }
    return false;
}
