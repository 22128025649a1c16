// The plug-in's one export: a new, not yet opened patient database.
#include "plugins/patientdb/sqliteDatabase.h"

#include <new>

extern "C" __attribute__((visibility("default"))) RIR::THIRD_PARTY::DB::dbInterface* createClassInstance()
{
    return new (std::nothrow) RIR::THIRD_PARTY::DB::sqliteDatabase();
}
