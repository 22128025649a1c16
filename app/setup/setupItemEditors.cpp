#include "app/setup/setupItemEditors.h"

#include <cstring>

namespace
{
// The channel tags are fixed texts of the set-up file format.
const char attachmentTag[] = "ROVEZE-ATTACHMENT-CHANNEL-0001-ITEMS-ON-TEETH-V0001";
const char labelTag[] = "ROVEZE-LABEL3D-CHANNEL-0001-TEXT-ITEMS-ON-TEETH-AND-GINGIVA-V001";
static_assert(sizeof(attachmentTag) - 1 == 51, "the attachment channel tag has 51 characters");
static_assert(sizeof(labelTag) - 1 == 64, "the label channel tag has 64 characters");
} // namespace

setupItemEditor::setupItemEditor(const std::string& namePrefix, const std::string& folder)
    : prefix(namePrefix), libraryFolder(folder)
{
}

void setupItemEditor::reset()
{
    active.setValue(false);
    selected.setValue(false);
    addMode.setValue(false);
    manipulator.disconnectFromAll();
    manipulator.enabled.setValue(false);
}

bool setupItemEditor::initToolbox(applicationInterface* app, void* layerTree)
{
    application = app;
    tree = layerTree;
    return true;
}

bool setupItemEditor::deselect()
{
    const bool had = manipulator.disconnectFromAll() || selected.cV();
    selected.setValue(false);
    return had;
}

void setupItemEditor::deleteSelected()
{
    selected.setValue(false);
}

const char* const attachmentModifier::CHANNEL_TAG = attachmentTag;

attachmentModifier::attachmentModifier() : setupItemEditor("attachmentModifier_", "\\attachment\\")
{
    reset();
}

const char* const label3dModifier::CHANNEL_TAG = labelTag;

label3dModifier::label3dModifier() : setupItemEditor("label3dModifier_", "\\attachment\\label3D\\")
{
    reset();
}

void label3dModifier::reset()
{
    setupItemEditor::reset();
    textEditing = false;
    editedLabel = nullptr;
}

const std::array<std::uint8_t, bracketModifier::TAG_BYTES>& bracketModifier::channelTag()
{
    // A fixed byte pattern: the text of the channel, zero-padded.
    static const std::array<std::uint8_t, TAG_BYTES> tag = [] {
        std::array<std::uint8_t, TAG_BYTES> bytes{};
        const char text[] = "ROVEZE-BRACKET-CHANNEL-0001";
        std::memcpy(bytes.data(), text, sizeof(text) - 1);
        return bytes;
    }();
    return tag;
}

bracketModifier::bracketModifier() : setupItemEditor("bracketModifier_", "\\brackets\\")
{
    reset();
}

void bracketModifier::reset()
{
    setupItemEditor::reset();
    selectedBracket = nullptr;
    selectedSlot = nullptr;
    bracketName.clear();
}
