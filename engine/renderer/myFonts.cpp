#include "engine/renderer/myFonts.h"

#include "platform/dynamicLibrary.h"

namespace RIR
{
namespace THIRD_PARTY
{
namespace FONTS
{

myFonts::~myFonts()
{
    PLATFORM::freeLibrary(module);
}

glyphRenderer* myFonts::create()
{
    failedToLoad = false;
    if (!module)
        module = PLATFORM::loadLibrary(libraryName);
    if (!module)
    {
        failedToLoad = true;
        return nullptr;
    }
    auto factory = reinterpret_cast<createClassInstanceFunction>(PLATFORM::getProcAddress(module, "createClassInstance"));
    glyphRenderer* made = factory ? factory() : nullptr;
    if (!made)
    {
        PLATFORM::freeLibrary(module);
        module = nullptr;
    }
    return made;
}

} // namespace FONTS
} // namespace THIRD_PARTY
} // namespace RIR
