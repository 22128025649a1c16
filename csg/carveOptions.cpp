#include "csg/carveOptions.h"

#include "kits/carve/carve.h"

#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>

namespace opt
{

void Parser::addOption(const std::string& name, char character, bool takesValue, const std::string& help)
{
    shortOptions.push_back({character, takesValue, help});
    longOptions.push_back({name, takesValue, help});
    helpEntries.push_back({"--" + name, std::string("-") + character, takesValue, help});
}

bool Parser::handleLong(const std::vector<std::string>& arguments, std::size_t& at)
{
    const std::string& argument = arguments[at];
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    std::string value = equals == std::string::npos ? std::string() : argument.substr(equals + 1);
    for (const longOption& o : longOptions)
    {
        if (o.name != name)
            continue;
        if (o.takesValue)
        {
            if (at + 1 >= arguments.size())
                throw exception("missing argument for option --" + name + ".");
            value = arguments[++at];
        }
        else if (equals != std::string::npos)
            throw exception("unexpected argument for option --" + name + ".");
        return handleOption("--" + name, value);
    }
    throw exception("unrecognised option --" + name + ".");
}

bool Parser::handleShort(const std::vector<std::string>& arguments, std::size_t& at)
{
    const std::string argument = arguments[at];
    for (std::size_t k = 1; k < argument.size(); ++k)
    {
        const char c = argument[k];
        const shortOption* found = nullptr;
        for (const shortOption& o : shortOptions)
            if (o.character == c)
            {
                found = &o;
                break;
            }
        if (!found)
            throw exception(std::string("unrecognised option -") + c + ".");
        if (!found->takesValue)
        {
            if (!handleOption(std::string("-") + c, std::string()))
                return false;
            continue;
        }
        if (k + 1 < argument.size())
            return handleOption(std::string("-") + c, argument.substr(k + 1));
        if (at + 1 >= arguments.size())
            throw exception(std::string("missing argument for option -") + c + ".");
        return handleOption(std::string("-") + c, arguments[++at]);
    }
    return true;
}

bool Parser::parse(const std::string& programName, const std::vector<std::string>& arguments)
{
    program = programName;
    std::size_t at = 0;
    try
    {
        for (; at < arguments.size(); ++at)
        {
            const std::string& argument = arguments[at];
            if (argument.empty() || argument[0] != '-')
                break;
            if (argument == "-" || argument == "--")
            {
                ++at;
                break;
            }
            if (!(argument.compare(0, 2, "--") == 0 ? handleLong(arguments, at) : handleShort(arguments, at)))
                return false;
        }
    }
    catch (const exception& e)
    {
        std::cerr << e.str() << std::endl;
        printHelp(std::cerr);
        return false;
    }
    for (; at < arguments.size(); ++at)
        if (!handleArgument(arguments[at]))
            return false;
    return true;
}

void Parser::printHelp(std::ostream& out)
{
    std::size_t longWidth = 0, shortWidth = 0;
    for (const helpEntry& e : helpEntries)
    {
        longWidth = std::max(longWidth, e.longForm.size());
        shortWidth = std::max(shortWidth, e.shortForm.size());
    }
    out << usageLine() << std::endl;
    for (const helpEntry& e : helpEntries)
        out << std::left << std::setw(int(longWidth + 1)) << e.longForm << std::setw(int(shortWidth + 1))
            << e.shortForm << (e.takesValue ? "{arg} " : "      ") << e.help << std::endl;
}

std::string Parser::usageLine()
{
    return "Usage: " + program + " [options] [args]";
}

bool Parser::handleOption(const std::string&, const std::string&)
{
    return true;
}

bool Parser::handleArgument(const std::string&)
{
    return true;
}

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

Options::Options(const editMesh* left, const editMesh* right) : leftMesh(left), rightMesh(right)
{
    addOption("canonicalize", 'c', false, "Canonicalize before output (for comparing output).");
    addOption("binary", 'b', false, "Produce binary output.");
    addOption("ascii", 'a', false, "ASCII output (default).");
    addOption("obj", 'O', false, "Output in .obj format.");
    addOption("em", 'Y', false, "Output in .em format.");
    addOption("vtk", 'V', false, "Output in .vtk format.");
    addOption("rescale", 'r', false, "Rescale prior to CSG operations.");
    addOption("triangulate", 't', false, "Triangulate output.");
    addOption("no-holes", 'n', false, "Split faces containing holes.");
    addOption("improve", 'i', false, "Improve triangulation by minimising internal edge lengths.");
    addOption("edge", 'e', false, "Use edge classifier.");
    addOption("epsilon", 'E', true, "Set epsilon used for calculations.");
    addOption("file", 'f', true, "Read CSG expression from file.");
    addOption("help", 'h', false, "This help message.");
}

std::string Options::usageLine()
{
    return "Usage: " + program + " [options] expression";
}

void Options::printHelp(std::ostream& out)
{
    opt::Parser::printHelp(out);
    static const char* const lines[] = {
        "",
        "expression is an infix expression:",
        "",
        "For objects A and B, the following operators are defined",
        "  A | B      A UNION B                - CSG union of A and B.",
        "  A & B      A INTERSECTION B         - CSG intersection of A and B.",
        "  A ^ B      A SYMMETRIC_DIFFERENCE B - CSG symmetric difference of A and B.",
        "             A A_MINUS_B B            - CSG subtraction of B from a.",
        "             A B_MINUS_A B            - CSG subtraction of A from B.",
        "",
        "an object can be any of the following:",
        "  CUBE                                - a cube from {-1,-1,-1} to {+1,+1,+1}.",
        "  TORUS(slices, rings, rad1, rad2)    - a torus defined by the provided.",
        "                                        parameters.",
        "  file.ply                            - an object in stanford .ply format.",
        "  file.obj                            - an object in wavefront .obj format.",
        "  (expression)                        - a subexpression to be evaluated.",
        "",
        "an object, A, may be operated on by the following functions:",
        "  SCALE(x, y, z, A)                   - scaling of A by {x,y,z}.",
        "  TRANS(x, y, z, A)                   - translation of A by {x,y,z}.",
        "  ROT(a, x, y, z, A)                  - rotation of about the axis{x,y,z}",
        "                                        by a radians.",
        "  FLIP(A)                             - normal-flipped A.",
        "  SELECT(i, A)                        - selection of manifold i from A.",
        "",
        "examples:",
        "  CUBE & ROT(0.78539816339744828,1,1,1,CUBE)",
        "  data/cylinderx.ply | data/cylindery.ply | data/cylinderz.ply",
    };
    for (const char* line : lines)
        out << line << std::endl;
}

bool Options::handleOption(const std::string& option, const std::string& value)
{
    struct flagOption
    {
        const char* longForm;
        const char* shortForm;
        bool Options::*flag;
        bool on;
    };
    static const flagOption flags[] = {
        {"--canonicalize", "-c", &Options::canonicalize, true}, {"--binary", "-b", &Options::ascii, false},
        {"--obj", "-O", &Options::obj, true},                   {"--em", "-Y", &Options::em, true},
        {"--vtk", "-V", &Options::vtk, true},                   {"--ascii", "-a", &Options::ascii, true},
        {"--rescale", "-r", &Options::rescale, true},           {"--triangulate", "-t", &Options::triangulate, true},
        {"--no-holes", "-n", &Options::noHoles, true},          {"--improve", "-i", &Options::improve, true},
    };
    for (const flagOption& f : flags)
        if (option == f.longForm || option == f.shortForm)
        {
            this->*f.flag = f.on;
            return true;
        }
    if (option == "--edge" || option == "-e")
        classification = 1;
    else if (option == "--epsilon" || option == "-E")
        carve::setEpsilon(std::strtod(value.c_str(), nullptr));
    else if (option == "--help" || option == "-h")
    {
        printHelp(std::cout);
        return false;
    }
    else if (option == "--file" || option == "-f")
    {
        fromFile = true;
        if (value == "-")
            readExpression(std::cin);
        else
        {
            std::ifstream file(value, std::ios::binary);
            if (file)
                readExpression(file);
        }
    }
    return true;
}

bool Options::handleArgument(const std::string& argument)
{
    if (fromFile)
    {
        std::cerr << "Can't mix command line arguments and -f" << std::endl;
        return false;
    }
    if (!expression.empty())
        expression += ' ';
    expression += argument;
    return true;
}

void Options::readExpression(std::istream& in)
{
    char block[1024];
    while (in)
    {
        in.read(block, sizeof block);
        expression.append(block, std::size_t(in.gcount()));
    }
}

} // namespace carveLib
} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
