// Stand-ins for a database plug-in that breaks the contract: without ROVEZE_EXPORT_NULL it lacks the
// export, with it the export makes no object.
#ifdef ROVEZE_EXPORT_NULL
extern "C" __attribute__((visibility("default"))) void* createClassInstance()
{
    return nullptr;
}
#else
extern "C" __attribute__((visibility("default"))) int notTheDatabaseExport()
{
    return 0;
}
#endif
