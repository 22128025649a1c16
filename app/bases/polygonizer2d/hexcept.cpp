#include "app/bases/polygonizer2d/hexcept.h"

#include <new>

namespace RIR
{
namespace POLYGONIZER2D
{

void Except::Report(std::FILE* stream) const
{
    std::fprintf(stream, "FILE:%s - LINE:%d;\n", source.c_str(), line);
    std::fprintf(stream, "    %s: %s\n", TypeName(), message.c_str());
}

void ExceptFile::Report(std::FILE* stream) const
{
    std::fprintf(stream, "FILE:%s - LINE:%d;\n", Source().c_str(), Line());
    std::fprintf(stream, "    %s: %s '%s'\n", TypeName(), Message().c_str(), fileName.c_str());
}

void RaiseInter(const char* message, const char* source, int line)
{
    throw new ExceptInter(message, source, line);
}

void RaiseMem(const char* message, const char* source, int line)
{
    throw new ExceptMem(message, source, line);
}

void RaiseFile(const char* message, const std::string& fileName, const char* source, int line)
{
    throw new ExceptFile(message, fileName, source, line);
}

void ReportAndDestroy(Except* failure, std::FILE* stream)
{
    failure->Report(stream);
    delete failure;
}

void ReportStandard(const std::exception& failure, const char* source, std::FILE* stream)
{
    const bool memory = dynamic_cast<const std::bad_alloc*>(&failure) != nullptr;
    std::fprintf(stream, "FILE:%s - LINE:%d;\n", source, 0);
    std::fprintf(stream, "    %s: %s\n", memory ? "MEM" : "INTERNAL", failure.what());
}

} // namespace POLYGONIZER2D
} // namespace RIR
