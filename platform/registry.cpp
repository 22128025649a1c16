#include "platform/registry.h"

#include "platform/fileReplace.h"

#include <tinyxml.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace RIR
{
namespace PLATFORM
{

namespace
{

// Changes are read, modified and rewritten under this lock, so two threads never lose each other's value.
std::mutex hiveLock;

bool sameName(const std::string& a, const char* b)
{
    if (!b)
        return false;
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
    {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return i == a.size() && !b[i];
}

// The key's names; false for an empty key or an empty name inside it.
bool splitKey(const std::string& key, std::vector<std::string>& names)
{
    std::string name;
    for (char c : key + '\\')
        if (c == '\\' || c == '/')
        {
            if (name.empty())
                return false;
            names.push_back(name);
            name.clear();
        }
        else
            name += c;
    return !names.empty();
}

TiXmlElement* child(TiXmlElement* parent, const char* tag, const std::string& name)
{
    for (TiXmlElement* e = parent->FirstChildElement(tag); e; e = e->NextSiblingElement(tag))
        if (sameName(name, e->Attribute("name")))
            return e;
    return nullptr;
}

bool makeFolders(const std::string& folder)
{
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1))
    {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

// The hive's root element, read from its file; a new empty hive when there is no file. False when a file
// is there but holds no hive.
bool readHive(registryHive hive, const std::string& file, TiXmlDocument& doc)
{
    struct stat info;
    if (stat(file.c_str(), &info) != 0)
    {
        doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
        TiXmlElement* root = new TiXmlElement("hive");
        root->SetAttribute("name", registryHiveName(hive));
        doc.LinkEndChild(root);
        return true;
    }
    return doc.LoadFile(file.c_str(), TIXML_ENCODING_UTF8) && doc.RootElement() &&
           std::string(doc.RootElement()->Value()) == "hive";
}

bool writeHive(const std::string& file, const TiXmlDocument& doc)
{
    const size_t slash = file.find_last_of('/');
    if (slash == std::string::npos || !makeFolders(file.substr(0, slash)))
        return false;
    std::string temporary;
    std::FILE* out = openReplacement(file, temporary);
    if (!out)
        return false;
    if (!doc.SaveFile(out))
    {
        abandonReplacement(out, temporary);
        return false;
    }
    return commitReplacement(out, temporary, file);
}

// The hive's file and the key's names; false when either is missing.
bool locate(registryHive hive, const std::string& key, std::string& file, std::vector<std::string>& names)
{
    file = registryHiveFile(hive);
    return !file.empty() && splitKey(key, names);
}

} // namespace

const char* registryHiveName(registryHive hive)
{
    return hive == registryHive::LOCAL_MACHINE ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

std::string registryHiveFile(registryHive hive)
{
    std::string folder;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (config && config[0] == '/')
        folder = config;
    else if (home && home[0] == '/')
        folder = std::string(home) + "/.config";
    else
        return std::string();
    return folder + "/roveze/registry/" + registryHiveName(hive) + ".xml";
}

bool registrySetString(registryHive hive, const std::string& key, const std::string& valueName,
                       const std::string& data)
{
    std::vector<std::string> names;
    std::string file;
    if (!locate(hive, key, file, names))
        return false;
    std::lock_guard<std::mutex> hold(hiveLock);
    TiXmlDocument doc;
    if (!readHive(hive, file, doc))
        return false;
    TiXmlElement* at = doc.RootElement();
    for (const std::string& name : names)
    {
        TiXmlElement* next = child(at, "key", name);
        if (!next)
        {
            next = new TiXmlElement("key");
            next->SetAttribute("name", name.c_str());
            at->LinkEndChild(next);
        }
        at = next;
    }
    TiXmlElement* value = child(at, "value", valueName);
    if (!value)
    {
        value = new TiXmlElement("value");
        value->SetAttribute("name", valueName.c_str());
        at->LinkEndChild(value);
    }
    value->SetAttribute("data", data.c_str());
    return writeHive(file, doc);
}

bool registryGetString(registryHive hive, const std::string& key, const std::string& valueName,
                       std::string& data)
{
    std::vector<std::string> names;
    std::string file;
    struct stat info;
    if (!locate(hive, key, file, names) || stat(file.c_str(), &info) != 0)
        return false;
    std::lock_guard<std::mutex> hold(hiveLock);
    TiXmlDocument doc;
    if (!readHive(hive, file, doc))
        return false;
    TiXmlElement* at = doc.RootElement();
    for (const std::string& name : names)
        if (!(at = child(at, "key", name)))
            return false;
    const TiXmlElement* value = child(at, "value", valueName);
    const char* text = value ? value->Attribute("data") : nullptr;
    if (!text)
        return false;
    data = text;
    return true;
}

} // namespace PLATFORM
} // namespace RIR
