// The step object as one manipulator over its six widgets: which widget a drag belongs to, the
// value changes it listens to, and the shape modifiers' adaptation to the base style.
#include "app/bases/virtualBaseComputation.h"

#include <iostream>

namespace RIR
{
namespace ORTHOENGINE
{

namespace
{
using P3 = MATH::point3<float>;
using MESH::EDITING::MANIPULATOR::hitPoint;
using MESH::EDITING::MANIPULATOR::manipulator;

const unsigned NO_WIDGET = 666;
// Widgets 0 to 3 take a drag only where the ray hits them; 4 and 5 only with a grabbed arrow.
const unsigned HIT_TESTED_WIDGETS = 4;
} // namespace

std::array<manipulator*, 6> virtualBaseComputation::widgetsInOrder() const
{
    return {upperShapeModifier.get(), lowerShapeModifier.get(),  upperHeightArrow.get(),
            lowerHeightArrow.get(),   upperBorderModifier.get(), lowerBorderModifier.get()};
}

void virtualBaseComputation::onMouseMove(int x, int y, MATH::ray3<float>& ray)
{
    for (manipulator* w : widgetsInOrder())
        w->onMouseMove(x, y, ray);
}

void virtualBaseComputation::onMouseDragEnter(int x, int y, MATH::ray3<float>& ray)
{
    currManipID = NO_WIDGET;
    currManip = nullptr;
    const auto widgets = widgetsInOrder();
    unsigned i = 0;
    for (; i < widgets.size(); ++i)
    {
        manipulator* w = widgets[i];
        if (i < HIT_TESTED_WIDGETS)
        {
            std::vector<hitPoint> hits;
            w->intersectRay(ray, hits);
            if (hits.empty())
                continue;
            w->onMouseDragEnter(x, y, ray);
            currManip = w;
            break;
        }
        w->onMouseDragEnter(x, y, ray);
        if (static_cast<virtualBaseBorderModifier*>(w)->currentArrow.cV() != -1)
        {
            currManip = w;
            break;
        }
    }
    if (currManip && i < widgets.size())
        currManipID = i;
    else
        currManip = nullptr;
}

void virtualBaseComputation::onMouseDrag(int x, int y, MATH::ray3<float>& ray)
{
    const auto widgets = widgetsInOrder();
    if (currManip && currManipID < widgets.size())
    {
        widgets[currManipID]->onMouseDrag(x, y, ray);
        return;
    }
    for (manipulator* w : widgets)
        w->onMouseDrag(x, y, ray);
}

void virtualBaseComputation::onMouseDragLeave(int x, int y, MATH::ray3<float>& ray)
{
    for (manipulator* w : widgetsInOrder())
        w->onMouseDragLeave(x, y, ray);
}

void virtualBaseComputation::onMouseDoubleClick(int x, int y, MATH::ray3<float>& ray)
{
    virtualBaseComputation::onMouseDragEnter(x, y, ray);
    virtualBaseComputation::onMouseDragLeave(x, y, ray);
}

void virtualBaseComputation::registerCallbacks(SYSTEM::winBase* window)
{
    manipulator::registerCallbacks(window);
    if (!fieldBindings.empty())
        return;
    using SYSTEM::makeSharedDelegate;
    auto bind = [this](SYSTEM::fieldBase& observed, const SYSTEM::sharedPointer<SYSTEM::delegate>& handler) {
        observed.registerEventOnChangeValue(handler);
        fieldBindings.emplace_back(&observed, handler);
    };
    virtualBaseBorderModifier& upperBorder = *upperBorderModifier;
    virtualBaseBorderModifier& lowerBorder = *lowerBorderModifier;
    const auto upperRefit = makeSharedDelegate<&virtualBaseComputation::onUpperBorderRefit>(this);
    const auto lowerRefit = makeSharedDelegate<&virtualBaseComputation::onLowerBorderRefit>(this);
    const auto editState = makeSharedDelegate<&virtualBaseComputation::onBorderEditStateChanged>(this);
    bind(upperHeightArrow->lastTranslation, makeSharedDelegate<&virtualBaseComputation::onUpperArrowMoved>(this));
    bind(lowerHeightArrow->lastTranslation, makeSharedDelegate<&virtualBaseComputation::onLowerArrowMoved>(this));
    bind(upperBorder.borderEditState, editState);
    bind(lowerBorder.borderEditState, editState);
    bind(upperShapeModifier->dragStepCount, makeSharedDelegate<&virtualBaseComputation::onUpperOutlineDrag>(this));
    bind(upperShapeModifier->currentHandle,
         makeSharedDelegate<&virtualBaseComputation::onUpperOutlineArrowDrag>(this));
    bind(lowerShapeModifier->dragStepCount, makeSharedDelegate<&virtualBaseComputation::onLowerOutlineDrag>(this));
    bind(lowerShapeModifier->currentHandle,
         makeSharedDelegate<&virtualBaseComputation::onLowerOutlineArrowDrag>(this));
    bind(upperBorder.dragStepCount, upperRefit);
    bind(upperBorder.borderEditState, upperRefit);
    bind(upperBorder.pointCountChanged, upperRefit);
    bind(upperBorder.currentArrow, makeSharedDelegate<&virtualBaseComputation::onUpperArrowDrag>(this));
    bind(lowerBorder.currentArrow, makeSharedDelegate<&virtualBaseComputation::onLowerArrowDrag>(this));
    bind(lowerBorder.dragStepCount, lowerRefit);
    bind(lowerBorder.borderEditState, lowerRefit);
    bind(lowerBorder.pointCountChanged, lowerRefit);
    bind(overallHeight, makeSharedDelegate<&virtualBaseComputation::onOverallHeightChanged>(this));
}

void virtualBaseComputation::removeFieldBindings()
{
    for (auto& binding : fieldBindings)
        binding.first->removeEventOnChangeValue(binding.second);
    fieldBindings.clear();
}

void virtualBaseComputation::checkBaseModifierGUI(baseType bt)
{
    const bool abo = bt == ABO || bt == ABO2013;
    for (virtualBaseShapeModifier* s : {upperShapeModifier.get(), lowerShapeModifier.get()})
    {
        s->fixedCorners.clear();
        s->hiddenHandles.clear();
        if (abo)
        {
            s->fixedCorners = {2, 5};
            s->hiddenHandles = {1, 4};
        }
    }
    upperShapeModifier->hideHandles(upperShapeModifier->hiddenHandles);
    lowerShapeModifier->hideHandles(lowerShapeModifier->hiddenHandles);
    std::cout << "void virtualBaseComputation::checkBaseModifierGUI(virtualBaseComputation::baseType bt)" << std::endl;
}

void virtualBaseComputation::onUpperArrowMoved()
{
    if (takeHeightFrom(*upperHeightArrow))
        refreshHeightArrows();
}

void virtualBaseComputation::onLowerArrowMoved()
{
    // The lower arrow stays where the drag left it.
    takeHeightFrom(*lowerHeightArrow);
}

bool virtualBaseComputation::takeHeightFrom(const MESH::EDITING::MANIPULATOR::arrowManipulator& arrow)
{
    if (arrow.lastTranslation.cV() == P3(0, 0, 0))
        return false;
    upperArrowMoved = lowerArrowMoved = true;
    // Each arrow stands at half the overall height from the base frame's origin.
    float h = 2.0f * arrow.getOrigin().length();
    fitHeight(h);
    overallHeight = h;
    return true;
}

void virtualBaseComputation::onOverallHeightChanged()
{
    if (aboStyle || !currentUpperOutline || !currentLowerOutline || !currentUpperDescriptor ||
        !currentLowerDescriptor || !currentUpperBorder || !currentLowerBorder || !currentUpperWork ||
        !currentLowerWork)
        return;
    buildUpperProfile(upperHull, *currentUpperDescriptor, *currentUpperOutline, *currentUpperBorder,
                      *currentUpperWork, true, false);
    buildLowerProfile(lowerHull, *currentLowerDescriptor, *currentLowerOutline, *currentLowerBorder,
                      *currentLowerWork, true, false);
    if (currentUpperShape)
        loadShapeModifier(*currentUpperShape, *currentUpperDescriptor);
    if (currentLowerShape)
        loadShapeModifier(*currentLowerShape, *currentLowerDescriptor);
}

void virtualBaseComputation::lockBordersWhileShaping()
{
    const bool shaping = upperShapeModifier->dragStepCount.cV() > 0 || upperShapeModifier->currentHandle.cV() > 0 ||
                         lowerShapeModifier->dragStepCount.cV() > 0 || lowerShapeModifier->currentHandle.cV() > 0;
    if (!shaping)
        return;
    upperBorderModifier->locked = true;
    lowerBorderModifier->locked = true;
}

} // namespace ORTHOENGINE
} // namespace RIR
