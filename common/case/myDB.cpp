#include "common/case/myDB.h"

#include "platform/dynamicLibrary.h"

namespace RIR
{
namespace THIRD_PARTY
{
namespace DB
{

myDB::~myDB()
{
    deInit();
}

bool myDB::init(const std::string& absoluteLibraryPath)
{
    deInit();
    module = PLATFORM::loadLibraryFile(absoluteLibraryPath);
    auto factory = reinterpret_cast<createClassInstanceFunction>(PLATFORM::getProcAddress(module, "createClassInstance"));
    object = factory ? factory() : nullptr;
    if (!object)
        deInit();
    return object != nullptr;
}

void myDB::deInit()
{
    delete object;
    object = nullptr;
    PLATFORM::freeLibrary(module);
    module = nullptr;
}

} // namespace DB
} // namespace THIRD_PARTY
} // namespace RIR
