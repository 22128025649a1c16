#include "app/documents/exportNames.h"

#include "engine/system/pathUtilities.h"
#include "engine/system/textEncoding.h"

namespace EXPORTS
{

std::string namePart(const std::wstring& text)
{
    std::string part;
    RIR::GUI::convertUnicodeToUtf8(text, part);
    for (char& c : part)
        if (c == '/' || c == '\\' || c == '\0')
            c = '_';
    return part;
}

bool fileName(const std::wstring& name, std::string& out)
{
    std::string part = namePart(name);
    if (part.empty() || part == "." || part == "..")
        return false;
    out = std::move(part);
    return true;
}

bool filePath(const std::string& folder, const std::wstring& name, std::string& out)
{
    std::string part;
    if (!fileName(name, part) || !RIR::SYSTEM::isConfinedName(folder, part))
        return false;
    out = RIR::SYSTEM::joinPath(folder, part);
    return true;
}

} // namespace EXPORTS
