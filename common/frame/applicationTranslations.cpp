#include "common/frame/applicationInterface.h"

#include "common/frame/frameXml.h"
#include "common/frame/programFolder.h"
#include "engine/io/xmlDocument.h"
#include "engine/system/textEncoding.h"
#include "platform/fileSystem.h"

#include <iostream>

using namespace RIR;
using RIR::IO::XML::xmlDocument;
using RIR::IO::XML::xmlElement;

namespace
{

std::string lowerCase(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

// The real name of the listed file whose name is wanted without regard to ASCII case; empty when none.
std::string realName(const std::vector<PLATFORM::folderEntry>& listed, const std::string& wanted)
{
    for (const PLATFORM::folderEntry& e : listed)
        if (!e.isFolder && lowerCase(e.name) == wanted)
            return e.name;
    return std::string();
}

struct configFolder
{
    configFolder()
    {
        getProgramFolder(path);
        path += "config/";
        PLATFORM::findMatching(path + "*.xml", languages);
        PLATFORM::findMatching(path + "*.png", pictures);
    }
    // Appends the language file's path and its flag's, or an empty entry when it has no flag.
    void add(const std::string& file, std::vector<std::string>& files, std::vector<std::string>& flags) const
    {
        files.push_back(path + file);
        const std::string lower = lowerCase(file);
        const std::string flag = realName(pictures, lower.substr(0, lower.size() - 4) + ".png");
        flags.push_back(flag.empty() ? std::string() : path + flag);
    }

    std::string path;
    std::vector<PLATFORM::folderEntry> languages;
    std::vector<PLATFORM::folderEntry> pictures;
};

const xmlElement* translationsOf(const xmlDocument& doc)
{
    return findChildElement(doc, "Translations");
}

} // namespace

void applicationInterface::getOrderLang(std::vector<std::string>& files, std::vector<std::string>& flags)
{
    const configFolder config;
    for (const char* code : {"en.xml", "it.xml", "es.xml"})
    {
        const std::string file = realName(config.languages, code);
        if (!file.empty())
            config.add(file, files, flags);
    }
    for (const PLATFORM::folderEntry& e : config.languages)
    {
        const std::string name = lowerCase(e.name);
        if (e.isFolder || name == "en.xml" || name == "it.xml" || name == "es.xml")
            continue;
        std::cout << "found extra lang: " << name << std::endl;
        config.add(e.name, files, flags);
    }
}

bool applicationInterface::openTranslations(const std::string& path, unsigned index)
{
    xmlDocument doc;
    if (index >= translations.size() || !doc.readFromFile(path))
        return false;
    const xmlElement* table = translationsOf(doc);
    if (!table)
        return false;
    std::vector<std::wstring>& texts = translations[index];
    texts.reserve(2048);
    for (int i = 0; table->getChildNode(i); ++i)
        if (const xmlElement* entry = childElementAt(*table, i))
        {
            std::wstring text;
            GUI::convertUtf8ToUnicode(entry->getAttributeValue("v"), text);
            texts.push_back(text);
        }
    std::cout << "openTranslations index: " << index << "   qty: " << texts.size() << std::endl;
    return true;
}

bool applicationInterface::fontNeedUnicode(unsigned index)
{
    std::vector<std::string> files, flags;
    getOrderLang(files, flags);
    xmlDocument doc;
    if (index >= files.size() || !doc.readFromFile(files[index]))
        return false;
    const xmlElement* table = translationsOf(doc);
    int unicode = 0;
    return table && table->queryIntValue("unicode", unicode) && unicode != 0;
}
