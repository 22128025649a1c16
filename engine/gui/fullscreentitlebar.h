// The bar an engine window shows at the top of the screen while it runs full screen with a title bar:
// the window's caption, a pin button and the minimise, restore and close buttons of the native window.
// It slides up out of sight when the mouse leaves it, leaving a strip of 4 pixels to find it by, and
// back when the mouse enters, unless pinned. The controller makes one per window.
#pragma once

#include "engine/gui/widget.h"

namespace RIR
{
namespace GUI
{

class button;
class label;
class panel;

class fullscreentitlebar : public widget
{
public:
    explicit fullscreentitlebar(SYSTEM::winBase* window);

    // The parts' places and the bar's size from the window's caption and buttons.
    void doRefresh() override;
    // Nothing of the bar goes into or comes from a descriptor.
    bool saveChilds(IO::XML::xmlNode*) const override { return true; }
    bool saveAttrib(IO::XML::xmlElement*) const override { return true; }
    bool openAttrib(IO::XML::xmlElement&) override { return true; }
    // The parts and their handlers; hidden, sliding out.
    bool config() override;
    // Slides 0.05 pixels per millisecond of the last update.
    bool preUpdate(RENDERING::renderingContext* ctx, SYSTEM::updateContext* update) override;

    // Shown and sliding into view; hidden and sliding out.
    void on();
    void off();
    void onMouseMoveEnter(const SYSTEM::INPUT::inputEvent* e);
    void onMouseMove(const SYSTEM::INPUT::inputEvent*) {}
    void onMouseMoveLeave(const SYSTEM::INPUT::inputEvent* e);
    void onPin(const SYSTEM::INPUT::inputEvent* e);
    // Posts the close message to the native window.
    void onClose(const SYSTEM::INPUT::inputEvent* e);
    // Leaves full-screen mode as the window's setFullScreen does.
    void onRestore(const SYSTEM::INPUT::inputEvent* e);
    void onMinimized(const SYSTEM::INPUT::inputEvent* e);

    bool isSlidingOut() const { return hasFlag(WFLAGS_CLASS_DIRTY); }
    bool isSlidingIn() const { return hasFlag(WFLAGS_TREEVIEWITEM_OPEN); }
    // How far the bar's upper edge is above the top of its parent.
    float getSlideOffset() const { return slideOffset; }
    panel* getBar() const { return bar; }
    button* getCloseButton() const { return bCloseComponent; }
    button* getMinimizeButton() const { return bMinComponent; }
    button* getRestoreButton() const { return bMaxComponent; }
    button* getPinButton() const { return pinComponent; }
    label* getCaptionPart() const { return captionComponent; }

private:
    // The bar's place in its parent: centred, its upper edge slideOffset above the parent's top.
    void place();

    panel* bar = nullptr;
    button* bCloseComponent = nullptr;
    button* bMinComponent = nullptr;
    button* bMaxComponent = nullptr;
    label* captionComponent = nullptr;
    button* pinComponent = nullptr;
    float slideOffset = 0.0f;
};

} // namespace GUI
} // namespace RIR
