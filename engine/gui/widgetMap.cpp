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
#include <deque>
#include <fstream>
#include <functional>
#include <set>
#include <vector>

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

// A shown widget's line, the point at its centre and the widget a click there reaches.
struct shownWidget
{
    widget* w;
    MATH::point3<float> at;
    float width, tall;
    float x, y;
    widget* hit = nullptr;
    bool done = false;
};

using pointList = std::vector<std::size_t>;

// The hit test of guiController::getWidgetBelowMouse for every centre at once, in one walk over the
// screen canvases: each widget's focus and rectangle are read once for all the points below its parent
// instead of once per point.
class centreHits
{
public:
    explicit centreHits(std::vector<shownWidget>& shown) : shown(shown) {}

    void run(guiController& gui)
    {
        using RENDERING::INSTANCING::renderTargetInstance;
        pointList all(shown.size());
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = i;
        bool textureLayers = false;
        for (canvas* c : gui.getCanvasList())
        {
            if (c->renderTarget.getTarget() == renderTargetInstance::RT_SCREEN)
                onCanvas(*c, all, 0);
            textureLayers |= c->renderTarget.getTarget() == renderTargetInstance::RT_TEXTURE;
        }
        // Past the screen's widgets the layers drawn into textures are asked, through their own
        // transform of the point: as the controller does.
        if (textureLayers)
            for (shownWidget& s : shown)
                if (!s.hit || s.hit == gui.getDesktopWidget())
                    s.hit = gui.getWidgetBelowMouse(s.x, s.y);
    }

private:
    // The points of in not found yet that lie in w's focus (as widget::isInFocus answers), into out.
    void inFocus(widget& w, const pointList& in, pointList& out)
    {
        out.clear();
        bool any = false;
        for (std::size_t i : in)
            any |= !shown[i].done;
        if (!any || !w.visible.cV() || !(w.enabled.cV() || w.isFlagSkipDisabled()))
            return;
        float left = 0, bottom = 0, right = 0, top = 0;
        const bool whole = w.hitsWholeRectangle();
        if (whole && !w.hitRectangle(left, bottom, right, top))
            return;
        for (std::size_t i : in)
        {
            const shownWidget& s = shown[i];
            if (!s.done && (whole ? left <= s.x && s.x <= right && bottom <= s.y && s.y <= top : w.isInRect(s.x, s.y)))
                out.push_back(i);
        }
    }

    pointList& scratch(std::size_t depth)
    {
        if (depth >= lists.size())
            lists.resize(depth + 1);
        return lists[depth];
    }

    void found(const pointList& in, widget* w)
    {
        for (std::size_t i : in)
            if (!shown[i].done)
            {
                shown[i].hit = w;
                shown[i].done = true;
            }
    }

    // As widget::getChildBelowMouse: the children from the top down, the innermost target first.
    void belowChildren(widget& node, const pointList& in, std::size_t depth)
    {
        for (int i = node.getSlavesCount() - 1; i >= 0; i--)
        {
            widget* child = dynamic_cast<widget*>(node.getSlaveAtIndex(i));
            if (!child)
                continue;
            pointList& inChild = scratch(depth);
            inFocus(*child, in, inChild);
            if (inChild.empty())
                continue;
            belowChildren(*child, inChild, depth + 1);
            if (child->hasFlag(WFLAGS_MOUSE_TARGET))
                found(scratch(depth), child);
        }
    }

    // As guiController::getWidgetBelowMouse on one canvas: its top-most layer first.
    void onCanvas(canvas& c, const pointList& in, std::size_t depth)
    {
        pointList& inCanvas = scratch(depth);
        inFocus(c, in, inCanvas);
        if (inCanvas.empty())
            return;
        const std::set<widget*>& layer = c.getTopMost();
        for (auto it = layer.rbegin(); it != layer.rend(); ++it)
        {
            pointList& inTop = scratch(depth + 1);
            inFocus(**it, scratch(depth), inTop);
            if (inTop.empty())
                continue;
            belowChildren(**it, inTop, depth + 2);
            if ((*it)->hasFlag(WFLAGS_MOUSE_TARGET))
                found(scratch(depth + 1), *it);
        }
        belowChildren(c, scratch(depth), depth + 1);
        if (c.hasFlag(WFLAGS_MOUSE_TARGET))
            found(scratch(depth), &c);
    }

    std::vector<shownWidget>& shown;
    // One list per depth of the walk; a deque keeps the lists of the walk's outer steps in place.
    std::deque<pointList> lists;
};

// The shown widgets of w's tree in the map's order, with their rectangles.
void collectShown(widget& w, std::vector<shownWidget>& out)
{
    if (!w.visible.cV())
        return;
    shownWidget s{&w, w.getAbsolutePos(), w.getWidth(), w.getHeight(), 0.0f, 0.0f};
    s.x = s.at.x + s.width / 2;
    s.y = s.at.y + s.tall / 2;
    out.push_back(s);
    for (int i = 0; i < w.getSlavesCount(); ++i)
        if (widget* child = dynamic_cast<widget*>(w.getSlaveAtIndex(i)))
            collectShown(*child, out);
}

void writeShown(const shownWidget& s, int height, std::ostream& out)
{
    widget& w = *s.w;
    // GUI positions count from the bottom of the client area.
    const float top = float(height) - (s.at.y + s.tall);
    bool reached = false;
    for (const widget* h = s.hit; h && !reached; h = h->getParent())
        reached = h == &w;
    // A text field being typed into shows what is typed so far, the caption only once it is accepted.
    const textedit* field = dynamic_cast<const textedit*>(&w);
    const item* entry = dynamic_cast<const item*>(&w);
    const std::string icon = entry ? entry->getItemIcon() : std::string();
    std::string caption;
    convertUnicodeToUtf8(field && field->isInEditMode() ? field->getWorkingText() : w.getCaption(), caption);
    out << oneLine(w.getId()) << '\t' << int(w.getClass()) << '\t' << (w.isEnabled() ? 1 : 0) << '\t'
        << int(s.at.x) << '\t' << int(top) << '\t' << int(s.width) << '\t' << int(s.tall) << '\t'
        << (reached ? 1 : 0) << '\t' << oneLine(caption) << '\t' << oneLine(icon) << '\n';
}

void writeInputLine(const char* kind, SYSTEM::winMain& win, int height, std::ostream& out)
{
    const SYSTEM::INPUT::inputContext* input = win.getInputContext();
    if (input)
        out << kind << '\t' << int(input->getMouseX()) << '\t' << int(float(height) - input->getMouseY()) << '\t'
            << (input->events.empty() ? 0 : 1) << '\t' << input->getPressCount() << '\n';
}

bool replaceFile(const std::string& path, const std::function<void(std::ostream&)>& write)
{
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        write(out);
        if (!out.flush())
            return false;
    }
    return std::rename(part.c_str(), path.c_str()) == 0;
}

} // namespace

void writeWidgetMap(guiController& gui, int width, int height, std::ostream& out,
                    const std::vector<SYSTEM::winMain*>& dialogs)
{
    out << "window " << width << ' ' << height << '\n';
    std::vector<shownWidget> shown;
    for (canvas* layer : gui.getCanvasList())
        if (layer)
            collectShown(*layer, shown);
    centreHits(shown).run(gui);
    for (const shownWidget& s : shown)
        writeShown(s, height, out);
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
    return replaceFile(path, [&](std::ostream& out) { writeWidgetMap(gui, width, height, out, dialogs); });
}

bool writeInputLineFile(SYSTEM::winMain& win, int height, const std::string& path)
{
    return replaceFile(path, [&](std::ostream& out) { writeInputLine("input", win, height, out); });
}

} // namespace GUI
} // namespace RIR
