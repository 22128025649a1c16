// Keeps the system's GL driver loaded for the life of a test process.
//
// The GL dispatch library unloads the vendor library, and with it Mesa's DRI driver, when a display closes.
// What the driver allocated and still holds then belongs to no module any more, and the leak check can neither
// name it nor tell it from ours. Opened once here with RTLD_NODELETE, before any window, neither is ever
// unloaded, so tests/lsan.supp suppresses their allocations by module name. This file is linked into every test
// program on its own (cmake/Tests.cmake), since nothing refers to it.
#include <climits>
#include <dlfcn.h>
#include <string>

namespace
{

struct glDriverPin
{
    glDriverPin()
    {
        void* vendor = dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_NODELETE);
        if (!vendor)
            return; // not Mesa: nothing to keep
        // Mesa's DRI drivers are one file under several names (swrast, iris, radeonsi...): keeping one keeps
        // whichever the display picks.
        char folder[PATH_MAX] = {};
        if (dlinfo(vendor, RTLD_DI_ORIGIN, folder) == 0)
            dlopen((std::string(folder) + "/dri/swrast_dri.so").c_str(), RTLD_NOW | RTLD_NODELETE);
    }
};

const glDriverPin pin;

} // namespace
