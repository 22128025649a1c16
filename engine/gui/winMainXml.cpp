#include "engine/gui/guiControllerInterface.h"
#include "engine/gui/winMain.h"
#include "engine/io/xmlNode.h"

namespace RIR
{
namespace SYSTEM
{

namespace
{

bool readInt(const IO::XML::xmlElement& element, const char* name, int& value)
{
    const IO::XML::xmlAttribute* attribute = element.getAttribute(name);
    return attribute && attribute->queryIntValue(value);
}

} // namespace

bool winMain::openFromXML(IO::XML::xmlElement& element)
{
    int v = 0;
    if (readInt(element, "SKIN", v) && gui)
        gui->setSkin(static_cast<GUI::guiControllerInterface::GUI_SKIN>(v));
    if (readInt(element, "X", v))
        setPositionX(static_cast<float>(v));
    if (readInt(element, "Y", v))
        setPositionY(static_cast<float>(v));
    if (readInt(element, "WIDTH", v))
        setWidth(static_cast<float>(v));
    if (readInt(element, "HEIGHT", v))
        setHeight(static_cast<float>(v));
    if (readInt(element, "BUTTON_CLOSE", v))
        showButtonClose(v != 0);
    if (readInt(element, "BUTTON_RESTORE", v))
        showButtonRestore(v != 0);
    if (readInt(element, "BUTTON_MINIMIZE", v))
        showButtonMinimized(v != 0);
    if (readInt(element, "TOOLWIN", v))
        showToolWindow(v != 0);
    if (readInt(element, "RESIZABLE", v))
        setResizable(v != 0);
    return true;
}

bool winMain::saveToXML(IO::XML::xmlNode* parent)
{
    IO::XML::xmlElement element("MAIN_WINDOW");
    element.setAttribute("SKIN", static_cast<int>(gui ? gui->getSkin() : 0));
    element.setAttribute("CAPTION", caption);
    element.setAttribute("X", static_cast<int>(getPositionX()));
    element.setAttribute("Y", static_cast<int>(getPositionY()));
    element.setAttribute("WIDTH", static_cast<int>(getWidth()));
    element.setAttribute("HEIGHT", static_cast<int>(getHeight()));
    element.setAttribute("BUTTON_CLOSE", buttonClose ? 1 : 0);
    element.setAttribute("BUTTON_RESTORE", buttonRestore ? 1 : 0);
    element.setAttribute("BUTTON_MINIMIZE", buttonMinimize ? 1 : 0);
    element.setAttribute("TOOLWIN", toolWindow ? 1 : 0);
    element.setAttribute("RESIZABLE", isResizable() ? 1 : 0);
    if (parent)
        element.connect(parent, true);
    return true;
}

} // namespace SYSTEM
} // namespace RIR
