// The three library editors of the teeth-position wizard: attachments, 3-D labels and brackets placed on
// the teeth. Each has a library folder and the tag that names its channel in a set-up file, an active
// flag (its panel is in use), a selected flag (something of its kind is selected) and an add mode in
// which a Shift double click places a new item. Here: their construction, state, reset and the
// operations the wizard's keys and selection reach; the placing and their panels come with the editors.
#pragma once

#include "common/tools/objManipulator.h"
#include "engine/math/point3.h"
#include "engine/system/field.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class applicationInterface;

namespace RIR
{
namespace GUI
{
class toolbox;
}
} // namespace RIR

class setupItemEditor
{
public:
    setupItemEditor(const std::string& prefix, const std::string& libraryFolder);
    setupItemEditor(const setupItemEditor&) = delete;
    setupItemEditor& operator=(const setupItemEditor&) = delete;
    virtual ~setupItemEditor() = default;

    // Not active, nothing selected, not adding.
    virtual void reset();
    // The wizard's application and layer tree (not owned); the panel is made when the editor brings one.
    bool initToolbox(applicationInterface* app, void* layerTree);
    // Drops the selection (the gizmo let go of its item); true when something was selected.
    bool deselect();
    // Deletes the selected items (none are held yet), then nothing is selected.
    void deleteSelected();
    // A new item at hit on model index of arch; the placing comes with the editor, here it is counted.
    void placeItem(unsigned arch, unsigned index, const RIR::MATH::point3<float>& hit)
    {
        (void)arch;
        (void)index;
        (void)hit;
        ++placed;
    }
    unsigned placedCount() const { return placed; }
    // The add mode inverted.
    void switchAddMode() { addMode.setValue(!addMode.cV()); }
    void setGuiLanguage() {}
    // The editor's own reaction to its add mode being switched on (its panel and cursor come with it).
    virtual void onAddModeChanged() {}

    const std::string& getPrefix() const { return prefix; }
    const std::string& getLibraryFolder() const { return libraryFolder; }
    applicationInterface* getApplication() const { return application; }
    void* getTree() const { return tree; }

    RIR::SYSTEM::field<bool> active{false};
    RIR::SYSTEM::field<bool> selected{false};
    RIR::SYSTEM::field<bool> addMode{false};
    // The gizmo connected to the item being edited; the wizard's trackballs yield to it.
    objManipulator manipulator;
    // Null until the editor's panel exists.
    RIR::GUI::toolbox* toolbox = nullptr;

private:
    const std::string prefix;
    const std::string libraryFolder;
    applicationInterface* application = nullptr;
    void* tree = nullptr;
    unsigned placed = 0;
};

class attachmentModifier : public setupItemEditor
{
public:
    static const char* const CHANNEL_TAG;
    attachmentModifier();
};

class label3dModifier : public setupItemEditor
{
public:
    static const char* const CHANNEL_TAG;
    label3dModifier();
    void reset() override;

    bool textEditing = false;
    void* editedLabel = nullptr;
};

class bracketModifier : public setupItemEditor
{
public:
    static constexpr std::size_t TAG_BYTES = 243;
    static const std::array<std::uint8_t, TAG_BYTES>& channelTag();
    bracketModifier();
    void reset() override;

    void* selectedBracket = nullptr;
    void* selectedSlot = nullptr;
    std::wstring bracketName;
    // Snap to the tooth axis, keep the slot height, show the wire.
    bool options[3] = {false, true, true};
};
