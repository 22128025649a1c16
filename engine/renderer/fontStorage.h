// The fonts of a rendering context by id ("ID_FONT1", ...), read from the font list fonts/fonts.xml of
// the program folder when the window is created. A face name is the file name of a TrueType file of the
// fonts folder without ".ttf".
#pragma once

#include "engine/renderer/font.h"
#include "engine/renderer/resourceStorage.h"

#include <string>

namespace RIR
{
namespace CORE
{

using fontPointer = SYSTEM::sharedPointer<GUI::font>;
using fontServer = sharedResourceServer<fontPointer>;
using fontClient = sharedResourceClient<fontPointer>;

class fontStorage : public resourceStorage<SYSTEM::sharedPointer<fontServer>>
{
public:
    // Fonts made here are bound to the renderer (not owned).
    explicit fontStorage(RENDERING::renderer* render);
    ~fontStorage() override;

    // <program folder>/fonts/fonts.xml.
    static std::string getFontListPath();

    // Adds and caches every font of the list: each element child of the first top-level "fontStorage"
    // element, with the attributes "Id", "Name" and "Size" (12 when missing or not an integer). An
    // element whose id ends up holding no font of its own (empty id, id taken, or the same name and
    // size already stored under another id) adds nothing. Fonts whose file is missing stay uncached.
    // False, changing nothing, when the file cannot be read or has no such root.
    bool openFromXml();
    bool openFromXml(const std::string& path);
    // Writes the list of the current fonts in ascending id order; the result of the write.
    bool saveToXml() const;
    bool saveToXml(const std::string& path) const;

    // The font of an entry; empty for an id not held.
    fontPointer getFont(const std::string& id) const;

private:
    fontStorage();

    // The id under which a font of that name and size is now stored, or the empty name when nothing was
    // added; an equal font already stored answers its own id.
    const std::string& _addFont(const std::string& id, const std::string& name, int size);
    // The same under an id the storage generates.
    const std::string& _addFont(const std::string& name, int size);
    // The id of the first entry (ascending ids) holding exactly that name and size, else null.
    const std::string* findEqual(const std::string& name, int size) const;
    bool addNewFont(const std::string& id, const std::string& name, int size);
};

} // namespace CORE
} // namespace RIR
