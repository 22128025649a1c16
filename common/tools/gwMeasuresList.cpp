#include "common/tools/gwMeasures.h"

#include "engine/gui/checkbox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/treeview.h"
#include "engine/math/mathBase.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"

#include <cwchar>

using namespace RIR;
using GUI::layout;

namespace
{
const float MM_TO_INCH = 0.03937008f;
} // namespace

// ---------------------------------------------------------------- values and texts

std::wstring gwWizardContainerMeasures::numberText(float value)
{
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%g", double(value));
    return buffer;
}

bool gwWizardContainerMeasures::measureOf(const std::vector<point3>& p, bool inches, bool radians,
                                          const std::wstring& unit, measureValue& out)
{
    if (p.size() == 2)
    {
        const float d = (p[1] - p[0]).norm();
        out.isAngle = false;
        out.value = inches ? d * MM_TO_INCH : d;
    }
    else if (p.size() == 3)
    {
        point3 a = p[0] - p[1], b = p[2] - p[1];
        a.normalize();
        b.normalize();
        const float angle = MATH::mathBase<float>::aCos(a.dot(b));
        out.isAngle = true;
        out.value = radians ? angle : angle * MATH::mathBase<float>::RAD_TO_DEG();
    }
    else
        return false;
    out.text = numberText(out.value) + L" " + unit;
    return true;
}

// ---------------------------------------------------------------- measures, list and labels

std::vector<std::size_t> gwWizardContainerMeasures::measurePolylines() const
{
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < measureManager.polylineCount(); ++i)
    {
        const std::size_t n = measureManager.getScheme(i).descriptor->controlPoints.size();
        if (n == 2 || n == 3)
            out.push_back(i);
    }
    return out;
}

void gwWizardContainerMeasures::eraseLabel(std::size_t i)
{
    GUI::guiController* gui = getGuiController();
    const std::pair<GUI::panel*, GUI::label*> pair = valueLabels[i];
    valueLabels.erase(valueLabels.begin() + std::ptrdiff_t(i));
    if (!gui)
        return;
    gui->erase(pair.second->getId());
    gui->erase(pair.first->getId());
}

void gwWizardContainerMeasures::resizeList(std::size_t n)
{
    GUI::guiController* gui = getGuiController();
    if (!gui || !tree || !rootItem)
        return;
    while (rootItem->getItemCount() > n)
        gui->erase(rootItem->getChildItemAtIndex(0)->getId());
    while (rootItem->getItemCount() < n)
    {
        GUI::item* made = gui->addItem();
        if (!made)
            return;
        itemHandlers.bind<&gwWizardContainerMeasures::onSectionSelect>(made, SYSTEM::INPUT::EVENT_ITEM_SELECT, this);
        itemHandlers.bind<&gwWizardContainerMeasures::onSectionDeSelect>(made, SYSTEM::INPUT::EVENT_ITEM_DESELECT,
                                                                         this);
        made->userDouble = 0.0;
        made->setUserString(std::wstring());
        tree->attachItem(rootItem, made);
    }
}

void gwWizardContainerMeasures::resizeLabels(std::size_t n)
{
    GUI::guiController* gui = getGuiController();
    while (valueLabels.size() > n)
        eraseLabel(0);
    if (!gui || !measureStep)
        return;
    while (valueLabels.size() < n)
    {
        GUI::panel* box = gui->addPanel(measureStep);
        GUI::label* value = box ? gui->addLabel(measureStep) : nullptr;
        if (!value)
        {
            if (box)
                gui->erase(box->getId());
            return;
        }
        box->setColorNormal(CORE::color(255, 255, 225, 255));
        box->setShadow(static_cast<GUI::WIDGET_SHADOW>(2));
        box->visible.setValue(false);
        value->connect(box, true);
        value->layout.place(layout::HA_CENTER, 0, layout::VA_CENTER, 0);
        box->setRedirect(measureStep);
        value->setRedirect(box);
        valueLabels.emplace_back(box, value);
    }
}

void gwWizardContainerMeasures::showMeasure(std::size_t index, const measureValue& m, const point3& labelAt)
{
    GUI::panel* box = valueLabels[index].first;
    GUI::label* value = valueLabels[index].second;
    value->setCaptionAutosize(m.text, false);
    const float w = value->getWidth() + 20.0f, h = value->getHeight() + 10.0f;
    box->setSize(w, h);
    point3 window(0.0f, 0.0f, 0.0f);
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    if (context && context->renderer)
        context->renderer->project(labelAt, window);
    box->setPosition(window.x - w / 2.0f + 32.0f, window.y - h / 2.0f + 32.0f);
    if (GUI::item* entry = rootItem ? rootItem->getChildItemAtIndex(unsigned(index)) : nullptr)
    {
        entry->setItemIcon(std::string(m.isAngle ? ANGLE_ICON : DISTANCE_ICON));
        entry->setCaptionAutosize(m.text, false);
    }
}

void gwWizardContainerMeasures::measureWorkDoneDelegate()
{
    const std::vector<std::size_t> shown = measurePolylines();
    resizeList(shown.size());
    resizeLabels(shown.size());
    const bool inInches = !(millimetres && millimetres->checked.cV());
    const bool inRadians = radians && radians->checked.cV();
    std::vector<point3> points;
    for (std::size_t k = 0; k < shown.size() && k < valueLabels.size(); ++k)
    {
        const manager::polylineScheme& s = measureManager.getScheme(shown[k]);
        points.clear();
        for (const auto& cp : s.descriptor->controlPoints)
            points.push_back(cp.position);
        const unsigned unit = points.size() == 2 ? (inInches ? TEXT_INCHES : TEXT_MM)
                                                 : (inRadians ? TEXT_RADIANS : TEXT_DEGREES);
        measureValue m;
        measureOf(points, inInches, inRadians, text(unit), m);
        showMeasure(k, m, (points[0] + points[1]) * 0.5f);
        valueLabels[k].first->visible.setValue(s.modifier->visible.cV());
    }
}

void gwWizardContainerMeasures::onSectionSelect(const SYSTEM::INPUT::inputEvent*)
{
    if (!tree)
        return;
    const std::vector<GUI::item*>& selected = tree->getSelectedItems();
    if (selected.size() == 1 && selected.front() != rootItem)
    {
        sectionSelect.setValue(sectionSelect.cV() + 1);
        refresh();
    }
}

void gwWizardContainerMeasures::onSectionDeSelect(const SYSTEM::INPUT::inputEvent*)
{
    // Never below 0: a wrapped counter would read as a selection.
    if (sectionSelect.cV() != 0)
        sectionSelect.setValue(sectionSelect.cV() - 1);
}

void gwWizardContainerMeasures::onDel(const SYSTEM::INPUT::inputEvent*)
{
    if (!rootItem)
        return;
    const std::vector<std::size_t> shown = measurePolylines();
    for (unsigned i = 0; i < rootItem->getItemCount(); ++i)
    {
        const GUI::item* entry = rootItem->getChildItemAtIndex(i);
        if (!entry || !entry->isSelected())
            continue;
        if (i < shown.size())
            measureManager.deletePolyline(shown[i]);
        refresh();
        return;
    }
}
