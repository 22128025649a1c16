// The program's hold on the patient database plug-in: the loaded library and the one database object
// its export made.
#pragma once

#include "common/case/dbInterface.h"

#include <string>

namespace RIR
{
namespace THIRD_PARTY
{
namespace DB
{

class myDB
{
public:
    myDB() = default;
    ~myDB();
    myDB(const myDB&) = delete;
    myDB& operator=(const myDB&) = delete;

    // Loads the library at the absolute path (a bare name is refused, never searched for), calls its
    // export and keeps the object. Any failure leaves nothing loaded and returns false. An object held
    // before is released first.
    bool init(const std::string& absoluteLibraryPath);
    // Deletes the object, then closes the library.
    void deInit();

    // Null until init succeeded.
    dbInterface* get() const { return object; }
    dbInterface* operator->() const { return object; }

private:
    void* module = nullptr;
    dbInterface* object = nullptr;
};

} // namespace DB
} // namespace THIRD_PARTY
} // namespace RIR
