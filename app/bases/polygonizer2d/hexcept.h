// The triangulator's own failures. They are raised as newly allocated objects inside the module
// only, caught through the base class by whoever runs a step (HGrid::Generate, the entry operations),
// reported on a standard I/O stream and destroyed there: none leaves the module.
#pragma once

#include <cstdio>
#include <exception>
#include <string>

namespace RIR
{
namespace POLYGONIZER2D
{

class Except
{
public:
    virtual ~Except() = default;
    virtual int Code() const = 0;
    virtual const char* TypeName() const = 0;
    // "FILE:<source> - LINE:<line>;" then "    <type>: <message>", each on its own line.
    virtual void Report(std::FILE* stream) const;

    const std::string& Source() const { return source; }
    int Line() const { return line; }
    const std::string& Message() const { return message; }

protected:
    Except(const char* message_, const char* source_, int line_)
        : source(source_), line(line_), message(message_)
    {
    }

private:
    std::string source;
    int line;
    std::string message;
};

// An object the module could not allocate.
class ExceptMem : public Except
{
public:
    ExceptMem(const char* message_, const char* source_, int line_) : Except(message_, source_, line_) {}
    int Code() const override { return 103; }
    const char* TypeName() const override { return "MEM"; }
};

// A step that cannot go on with the grid it has (flat cell, failed recovery, broken links).
class ExceptInter : public Except
{
public:
    ExceptInter(const char* message_, const char* source_, int line_) : Except(message_, source_, line_) {}
    int Code() const override { return 104; }
    const char* TypeName() const override { return "INTERNAL"; }
};

// A file that cannot be opened or does not hold a polygon; the report names the file.
class ExceptFile : public Except
{
public:
    ExceptFile(const char* message_, const std::string& fileName_, const char* source_, int line_)
        : Except(message_, source_, line_), fileName(fileName_)
    {
    }
    int Code() const override { return 101; }
    const char* TypeName() const override { return "FILE"; }
    void Report(std::FILE* stream) const override;
    const std::string& FileName() const { return fileName; }

private:
    std::string fileName;
};

// Raise newly allocated failures.
[[noreturn]] void RaiseInter(const char* message, const char* source, int line);
[[noreturn]] void RaiseMem(const char* message, const char* source, int line);
[[noreturn]] void RaiseFile(const char* message, const std::string& fileName, const char* source, int line);

// Reports a caught failure on stream and destroys it.
void ReportAndDestroy(Except* failure, std::FILE* stream);
// Reports, in the same form, a container's allocation or length error caught in source.
void ReportStandard(const std::exception& failure, const char* source, std::FILE* stream);

} // namespace POLYGONIZER2D
} // namespace RIR
