// The four context menus of the teeth-position wizard: tooth, layer, attachment and bracket. A right
// click opens one of them at the click with what was hit; Escape and the wizard's New close them. Here:
// their construction, opening and closing with what they were opened on; their entries come with the
// operations they run.
#pragma once

#include "engine/math/point3.h"

#include <cstdint>
#include <string>

class applicationInterface;

class gSetupContextMenuInterface
{
public:
    // What a right click hit: the pick kind, the tooth (or item) and arch indices, the hit point and face.
    struct target
    {
        int x = 0;
        int y = 0;
        std::int32_t kind = 0;
        std::uint32_t index = 0;
        std::uint32_t arch = 0;
        RIR::MATH::point3<float> hit;
        std::uint32_t face = 0;
    };

    gSetupContextMenuInterface() = default;
    gSetupContextMenuInterface(const gSetupContextMenuInterface&) = delete;
    gSetupContextMenuInterface& operator=(const gSetupContextMenuInterface&) = delete;
    virtual ~gSetupContextMenuInterface() = default;

    void create(applicationInterface* app) { application = app; }
    void show(const target& at);
    void close() { open = false; }
    // Closed, nothing remembered.
    void reset();
    void setGuiLanguage() {}

    bool isOpen() const { return open; }
    // What the menu was last opened on.
    const target& openedOn() const { return last; }
    applicationInterface* getApplication() const { return application; }

private:
    applicationInterface* application = nullptr;
    bool open = false;
    target last;
};

class toothContextMenu : public gSetupContextMenuInterface
{
};

class vsContextMenu : public gSetupContextMenuInterface
{
};

// The attachment and bracket menus hold two item descriptors: the one clicked and the one copied.
class itemContextMenu : public gSetupContextMenuInterface
{
public:
    void init(applicationInterface* app, const std::string& namePrefix)
    {
        create(app);
        prefix = namePrefix;
    }
    const std::string& getPrefix() const { return prefix; }
    void* descriptors[2] = {nullptr, nullptr};

private:
    std::string prefix;
};

class attachmentContextMenu : public itemContextMenu
{
};

class bracketContextMenu : public itemContextMenu
{
};
