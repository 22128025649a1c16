// Stand-in of the teeth-position tree while the set-up trees are built beside this wizard: only the
// parts the wizard reads. Replaced by the tree of gVsTree.h when it lands.
#pragma once

#include "app/setup/gVsTree.h"
#include "engine/system/delegate.h"
#include "engine/system/field.h"
#include "engine/system/sharedPointer.h"

#include <cstdint>
#include <map>
#include <set>

namespace RIR
{
namespace GUI
{
class guiController;
class toolbox;
} // namespace GUI
} // namespace RIR

class virtualSetupModifier;

class gVsPositionTree : public gVsTree
{
public:
    using handlerTable = std::map<std::uint32_t, RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>>;

    bool init(RIR::GUI::guiController*, applicationInterface* app)
    {
        setApplication(app);
        return true;
    }
    void clear()
    {
        archModifiers[0] = archModifiers[1] = nullptr;
        selectedLayer[0].setValue(0);
        selectedLayer[1].setValue(0);
    }
    void setGuiLanguage() {}
    // The entry selected among the arch's layer entries is its last layer (true without layers).
    bool isLastLayerSelected(unsigned arch) const { return arch < 2 && lastLayer[arch]; }

    RIR::SYSTEM::field<unsigned> selectedLayer[2];
    bool lastLayer[2] = {true, true};
    std::set<std::uint32_t> visibleStates;
    handlerTable selectHandlers[2];
    handlerTable deselectHandlers[2];
    virtualSetupModifier* archModifiers[2] = {nullptr, nullptr};
    RIR::GUI::toolbox* toolbox = nullptr;
};
