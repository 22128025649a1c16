// The renderer's loader of the glyph-renderer library: loads it once, hands out new glyph-renderer
// objects and frees the library when destroyed.
#pragma once

#include "engine/renderer/glyphRenderer.h"

#include <string>

namespace RIR
{
namespace THIRD_PARTY
{
namespace FONTS
{

class myFonts
{
public:
    explicit myFonts(std::string libraryName = "fonts.dll") : libraryName(std::move(libraryName)) {}
    ~myFonts();
    myFonts(const myFonts&) = delete;
    myFonts& operator=(const myFonts&) = delete;

    // A new object, null when the library cannot be loaded (loadFailed then tells) or its export is
    // missing or returns null (the library is then freed).
    glyphRenderer* create();
    bool loadFailed() const { return failedToLoad; }
    bool isLoaded() const { return module != nullptr; }
    void setLibraryName(const std::string& name) { libraryName = name; }

private:
    std::string libraryName;
    void* module = nullptr;
    bool failedToLoad = false;
};

} // namespace FONTS
} // namespace THIRD_PARTY
} // namespace RIR
