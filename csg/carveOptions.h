// The command-line style option parser and the options of the CSG expression driver.
// "--help" (the listing goes to standard output) and an expression argument after "--file" (a line on
// the error stream) stop the parse with false: nothing is evaluated.
#pragma once

#include "kits/carve/carve.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace RIR
{
namespace MESH
{
class editMesh;
}
} // namespace RIR

namespace opt
{

// The parser's failure, a message like the kit's own.
class exception : public carve::exception
{
public:
    using carve::exception::exception;
};

class Parser
{
public:
    virtual ~Parser() = default;
    void addOption(const std::string& name, char character, bool takesValue, const std::string& help);
    // False after a parse error, whose message and the help listing went to the error stream, and
    // when a handler stopped the parse.
    bool parse(const std::string& programName, const std::vector<std::string>& arguments);

    virtual void printHelp(std::ostream& out);
    virtual std::string usageLine();
    // False stops the parse.
    virtual bool handleOption(const std::string& option, const std::string& value);
    virtual bool handleArgument(const std::string& argument);

protected:
    struct shortOption
    {
        char character;
        bool takesValue;
        std::string help;
    };
    struct longOption
    {
        std::string name;
        bool takesValue;
        std::string help;
    };
    struct helpEntry
    {
        std::string longForm, shortForm;
        bool takesValue;
        std::string help;
    };
    std::vector<shortOption> shortOptions;
    std::vector<longOption> longOptions;
    std::vector<helpEntry> helpEntries;
    std::string program;

private:
    // False when the handler stopped the parse.
    bool handleLong(const std::vector<std::string>& arguments, std::size_t& at);
    bool handleShort(const std::vector<std::string>& arguments, std::size_t& at);
};

} // namespace opt

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MODIFIER
{
namespace carveLib
{

class Options : public opt::Parser
{
public:
    Options(const editMesh* left, const editMesh* right);

    std::string usageLine() override;
    void printHelp(std::ostream& out) override;
    bool handleOption(const std::string& option, const std::string& value) override;
    bool handleArgument(const std::string& argument) override;
    // Appends everything the stream delivers to the expression text.
    void readExpression(std::istream& in);

    bool ascii = true;
    bool obj = false;
    bool em = false;
    bool vtk = false;
    bool rescale = false;
    bool canonicalize = false;
    bool fromFile = false;
    bool triangulate = false;
    bool noHoles = false;
    const editMesh* leftMesh;
    const editMesh* rightMesh;
    bool improve = false;
    int classification = 0;
    std::string expression;
};

} // namespace carveLib
} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
