// The plug-in's one export: a new surface-editing engine, holding no mesh yet.
#include "plugins/ile/laplacianSurfaceEngine.h"

#include <new>

extern "C" __attribute__((visibility("default"))) RIR::THIRD_PARTY::ILE::ileEngine* createClassInstance()
{
    return new (std::nothrow) RIR::THIRD_PARTY::ILE::laplacianSurfaceEngine();
}
