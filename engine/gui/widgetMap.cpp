#include "engine/gui/widgetMap.h"

#include "engine/gui/canvas.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/textedit.h"
#include "engine/gui/widget.h"
#include "engine/gui/winMain.h"
#include "engine/renderer/drawnViews.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/inputContext.h"
#include "engine/system/textEncoding.h"

#include <cstdio>
#include <fstream>

namespace RIR
{
namespace GUI
{

namespace
{

std::string oneLine(std::string text)
{
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return text.empty() ? std::string("-") : text;
}

void writeShown(guiController& gui, widget& w, int height, std::ostream& out)
{
    if (!w.visible.cV())
        return;
    const MATH::point3<float> at = w.getAbsolutePos();
    const float width = w.getWidth(), tall = w.getHeight();
    // GUI positions count from the bottom of the client area.
    const float top = float(height) - (at.y + tall);
    widget* hit = gui.getWidgetBelowMouse(at.x + width / 2, at.y + tall / 2);
    bool reached = false;
    for (const widget* h = hit; h && !reached; h = h->getParent())
        reached = h == &w;
    // A text field being typed into shows what is typed so far, the caption only once it is accepted.
    const textedit* field = dynamic_cast<const textedit*>(&w);
    const item* entry = dynamic_cast<const item*>(&w);
    const std::string icon = entry ? entry->getItemIcon() : std::string();
    std::string caption;
    convertUnicodeToUtf8(field && field->isInEditMode() ? field->getWorkingText() : w.getCaption(), caption);
    out << oneLine(w.getId()) << '\t' << int(w.getClass()) << '\t' << (w.isEnabled() ? 1 : 0) << '\t'
        << int(at.x) << '\t' << int(top) << '\t' << int(width) << '\t' << int(tall) << '\t'
        << (reached ? 1 : 0) << '\t' << oneLine(caption) << '\t' << oneLine(icon) << '\n';
    for (int i = 0; i < w.getSlavesCount(); ++i)
        if (widget* child = dynamic_cast<widget*>(w.getSlaveAtIndex(i)))
            writeShown(gui, *child, height, out);
}

void writeInputLine(const char* kind, SYSTEM::winMain& win, int height, std::ostream& out)
{
    const SYSTEM::INPUT::inputContext* input = win.getInputContext();
    if (input)
        out << kind << '\t' << int(input->getMouseX()) << '\t' << int(float(height) - input->getMouseY()) << '\t'
            << (input->events.empty() ? 0 : 1) << '\t' << input->getPressCount() << '\n';
}

} // namespace

void writeWidgetMap(guiController& gui, int width, int height, std::ostream& out,
                    const std::vector<SYSTEM::winMain*>& dialogs)
{
    out << "window " << width << ' ' << height << '\n';
    for (canvas* layer : gui.getCanvasList())
        if (layer)
            writeShown(gui, *layer, height, out);
    out.precision(9);
    for (const RENDERING::drawnView& view : RENDERING::takeDrawnViews())
    {
        out << "view\t" << oneLine(view.kind) << '\t' << (view.visible ? 1 : 0) << '\t';
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                out << view.worldViewProjection(row, column) << (row == 3 && column == 3 ? '\t' : ' ');
        out << view.x << '\t' << view.y << '\t' << view.width << '\t' << view.height;
        if (view.ballRadius > 0.0f)
        {
            const MATH::point3<float>& c = view.ballCentre;
            const MATH::point3<float>& a = view.ballAxisPoint;
            out << '\t' << c.x << ' ' << c.y << ' ' << c.z << ' ' << view.ballRadius << ' ' << a.x << ' ' << a.y
                << ' ' << a.z;
        }
        out << '\n';
    }
    if (SYSTEM::winMain* win = gui.getEngineWindow())
        if (const SYSTEM::INPUT::inputContext* input = win->getInputContext())
        {
            const auto& last = input->getLastLeftPress();
            out << "press\t" << last.press << '\t' << last.kind << '\t'
                << (last.widget ? oneLine(last.widget->getId()) : std::string("-")) << '\n';
        }
    out << "rest\t" << RENDERING::takesAlike() << '\n';
    if (SYSTEM::winMain* win = gui.getEngineWindow())
        writeInputLine("input", *win, height, out);
    for (SYSTEM::winMain* dialog : dialogs)
        if (const RENDERING::renderingContext* context = dialog ? dialog->getRenderingContext() : nullptr)
            writeInputLine("dialog", *dialog, context->height.cV(), out);
}

bool writeWidgetMapFile(guiController& gui, int width, int height, const std::string& path,
                        const std::vector<SYSTEM::winMain*>& dialogs)
{
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        writeWidgetMap(gui, width, height, out, dialogs);
        if (!out.flush())
            return false;
    }
    return std::rename(part.c_str(), path.c_str()) == 0;
}

} // namespace GUI
} // namespace RIR
