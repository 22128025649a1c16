#include "engine/gui/item.h"

#include "engine/gui/menu.h"
#include "engine/gui/picturebox.h"
#include "engine/io/xmlNode.h"
#include "engine/system/textEncoding.h"

namespace RIR
{
namespace GUI
{

bool item::openAttrib(IO::XML::xmlElement& e)
{
    panel::openAttrib(e);
    setItemIcon(e.getAttributeValue("ICON_TEXTURE"));
    int v = 16;
    if (!e.queryIntValue("ICON_SIZE", v))
        v = 16;
    setItemSizeIcon(v);
    // Kept until a menu takes the item and turns it into an entry that opens the menu of that name.
    userString.clear();
    convertUtf8ToUnicode(e.getAttributeValue("SUB_MENU"), userString);
    // Kept until a tree view attaches the item under the item of that name.
    iconTextureId = e.getAttributeValue("TREE_PARENT");
    if (e.queryIntValue("WFLAGS_TREEVIEWITEM_OPEN", v))
        setFlag(WFLAGS_TREEVIEWITEM_OPEN, v != 0);
    return true;
}

bool item::saveAttrib(IO::XML::xmlElement* e) const
{
    panel::saveAttrib(e);
    e->setAttribute("ICON_TEXTURE", iconTexture);
    e->setAttribute("ICON_SIZE", iconPictureBox ? static_cast<int>(iconPictureBox->getWidth()) : 16);
    if (hasFlag(WFLAGS_SUBMENU) && subMenu)
        e->setAttribute("SUB_MENU", subMenu->getId());
    if (parentItem)
        e->setAttribute("TREE_PARENT", parentItem->getId());
    if (hasFlag(WFLAGS_TREEVIEWITEM_OPEN))
        e->setAttribute("WFLAGS_TREEVIEWITEM_OPEN", 1);
    return true;
}

} // namespace GUI
} // namespace RIR
