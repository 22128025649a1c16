// The interproximal-reduction tool of the teeth-position wizard: while its mode is on, a click picks the
// two teeth whose contact is reduced. Here: its mode and reset; the panel and the reduction come with the
// tool.
#pragma once

#include "engine/system/field.h"

class applicationInterface;

namespace RIR
{
namespace GUI
{
class toolbox;
}
} // namespace RIR

class iprModifier
{
public:
    iprModifier() = default;
    iprModifier(const iprModifier&) = delete;
    iprModifier& operator=(const iprModifier&) = delete;

    bool widgetInit(applicationInterface* app)
    {
        application = app;
        return true;
    }
    void reset() { iprMode.setValue(false); }
    void endIprMode() { iprMode.setValue(false); }
    void setGuiLanguage() {}

    RIR::SYSTEM::field<bool> iprMode{false};
    // Null until the tool's panel exists.
    RIR::GUI::toolbox* toolbox = nullptr;
    applicationInterface* application = nullptr;
};
