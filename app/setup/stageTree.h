// The stage tree of the clear-aligner steps: per arch with stages an item holding an item per stage,
// captioned "Upper arch" / "Lower arch" and "Stage k"; the owner binds the stage items' picks.
#pragma once

#include <cstddef>
#include <vector>

class applicationInterface;

namespace RIR
{
namespace GUI
{
class guiController;
class item;
class treeview;
class widget;
} // namespace GUI
} // namespace RIR

class stageTree
{
public:
    static constexpr unsigned ARCHES = 2;

    // Adds to tree, with single-leaf selection, an open item per arch with stages[a] > 0 holding that
    // many stage items, captions them and selects the first stage item; returns the stage items made.
    std::vector<RIR::GUI::item*> fill(RIR::GUI::guiController* gui, RIR::GUI::treeview* tree,
                                      const std::size_t (&stages)[ARCHES], applicationInterface* app);
    // The captions in the application's language.
    void caption(applicationInterface* app);
    // Forgets the items (the tree's clear deletes them).
    void forget();

    RIR::GUI::item* archItem(unsigned arch) const { return arch < ARCHES ? archItems[arch] : nullptr; }
    RIR::GUI::item* stageItem(unsigned arch, std::size_t k) const;
    // The arch and stage of a stage item; false for any other widget.
    bool find(const RIR::GUI::widget* picked, unsigned& arch, std::size_t& k) const;

private:
    RIR::GUI::item* archItems[ARCHES] = {nullptr, nullptr};
    std::vector<RIR::GUI::item*> stageItems[ARCHES];
};
