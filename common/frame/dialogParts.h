// What the frame's operating-system dialogs share: pictures from an image pack of the running program,
// the screen render target they draw on, and modality over the parent window.
#pragma once

#include "engine/core/color.h"
#include "platform/winTypes.h"

#include <initializer_list>
#include <string>

namespace RIR
{
namespace CORE
{
class textureStorage;
}
namespace RENDERING
{
class renderingContext;
}
namespace SG
{
class sgController;
}
} // namespace RIR

struct packPicture
{
    const char* entry;
    const char* id;
};

// Reads the resource pack (type "zip") of the running program and loads each picture entry into the
// storage under its id (linear mipmap filter, priority 1); false when the pack or any picture is missing.
bool loadPackPictures(RIR::CORE::textureStorage& storage, const std::string& pack,
                      std::initializer_list<packPicture> pictures);

// A screen render target "RENDER_TARGET" clearing to the colour, following the context's drawing area,
// made the scene's root; false when the scene refuses it.
bool addDialogRenderTarget(RIR::SG::sgController& scene, RIR::RENDERING::renderingContext* context,
                           const RIR::CORE::color& clearColour);

class applicationInterface;
class winMainInterface;

// The rectangle a dialog is shown over: the application's main window, or the whole screen without one.
void dialogOwnerRect(applicationInterface* application, float& x, float& y, float& width, float& height);

// The dialog brought to the front at dialogWidth x dialogHeight, centred over the rectangle (x, y,
// width, height) and kept on the screen, shown normally; the caller has disabled the parent.
void showDialogCentredOver(winMainInterface& dialog, float x, float y, float width, float height, int dialogWidth,
                           int dialogHeight);

// The input of the parent window of a modal dialog, disabled while the dialog is shown. Enabling gives
// back only what this guard took, once; the destructor enables too, so no closing path leaves the
// parent disabled.
class parentModality
{
public:
    parentModality() = default;
    ~parentModality() { release(); }
    parentModality(const parentModality&) = delete;
    parentModality& operator=(const parentModality&) = delete;

    // Disables the parent; nothing without one or when it is disabled already (then the guard holds
    // nothing and gives nothing back).
    void hold(RIR::PLATFORM::HWND parent);
    void release();
    bool isHeld() const { return held != nullptr; }

private:
    RIR::PLATFORM::HWND held = nullptr;
};
