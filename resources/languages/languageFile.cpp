// Build tool: turns a table of "id<TAB>text" lines into a language file of the program's config
// folder: root "Translations" with one child per id from 0 to the highest, each text in its attribute
// "v" (empty for an id without a line), so a text can never move to another id. A line
// "unicode<TAB>N" sets the root's "unicode" attribute; empty lines and lines starting with '#' are
// skipped. Fails, writing nothing, on a malformed line, a repeated id or an id above 65535.
//
//   languageFile <table> <language file>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

namespace
{

const unsigned long LAST_ID = 65535;

std::string escaped(const std::string& text)
{
    std::string out;
    for (unsigned char c : text)
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            if (c < 0x20)
                out += "&#" + std::to_string(int(c)) + ";";
            else
                out += char(c);
        }
    return out;
}

bool fail(const std::string& table, int line, const std::string& why)
{
    std::cerr << table << ":" << line << ": " << why << std::endl;
    return false;
}

bool readTable(const std::string& table, std::map<unsigned long, std::string>& texts, std::string& unicode)
{
    std::ifstream in(table, std::ios::binary);
    if (!in)
        return fail(table, 0, "cannot be read");
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0)
            return fail(table, number, "no \"id<TAB>text\" line");
        const std::string key = line.substr(0, tab), text = line.substr(tab + 1);
        if (key == "unicode")
        {
            unicode = text;
            continue;
        }
        if (key.find_first_not_of("0123456789") != std::string::npos || key.size() > 5)
            return fail(table, number, "the id is not a number up to 65535");
        const unsigned long id = std::stoul(key);
        if (id > LAST_ID)
            return fail(table, number, "the id is not a number up to 65535");
        if (!texts.emplace(id, text).second)
            return fail(table, number, "id " + key + " is given twice");
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: languageFile <table> <language file>" << std::endl;
        return 2;
    }
    std::map<unsigned long, std::string> texts;
    std::string unicode = "0";
    if (!readTable(argv[1], texts, unicode))
        return 1;
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out << "<Translations unicode=\"" << escaped(unicode) << "\">\n";
    const unsigned long count = texts.empty() ? 0 : texts.rbegin()->first + 1;
    for (unsigned long id = 0; id < count; ++id)
    {
        const auto found = texts.find(id);
        out << "    <t id=\"" << id << "\" v=\"" << (found == texts.end() ? "" : escaped(found->second)) << "\"/>\n";
    }
    out << "</Translations>\n";
    const std::string target = argv[2], temporary = target + ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << out.str();
        if (!file.flush())
        {
            fail(temporary, 0, "cannot be written");
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0)
    {
        fail(target, 0, "cannot be written");
        return 1;
    }
    return 0;
}
