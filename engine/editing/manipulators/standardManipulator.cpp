#include "engine/editing/manipulators/standardManipulator.h"

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MANIPULATOR
{

standardManipulator::standardManipulator()
{
    displayCenterSphere.setValue(false);
    displayCorners.setValue(false);
    displayScaleArrows.setValue(false);
    displayTranslationArrows.setValue(true);
    const bool shown[6] = {false, true, true, false, false, true};
    for (int f = 0; f < 6; ++f)
        translationArrowDisplayed[f].setValue(shown[f]);
    const CORE::color blue(0, 0, 255, 255), red(255, 0, 0, 255), green(0, 198, 0, 255);
    const int faces[3] = {1, 2, 5};
    const CORE::color colours[3] = {blue, red, green};
    for (int i = 0; i < 3; ++i)
    {
        translationArrowHeadColors[faces[i]].setValue(colours[i]);
        translationArrowBodyColors[faces[i]].setValue(colours[i]);
    }
    circleColors[0].setValue(translationArrowHeadColors[2].cV());
    circleColors[1].setValue(translationArrowHeadColors[5].cV());
    circleColors[2].setValue(translationArrowHeadColors[1].cV());
    circlePlanesColor.V() = CORE::color(100, 100, 100, 50);
    displayRotationCircles.setValue(true);
    displayShape.setValue(false);
    displayCirclePlanes.setValue(true);
    circleRadiusFactor.V() = 50.0f;
    circleThicknessFactor.V() = 0.4f;
    const float arrowSizes[4] = {8.0f, 5.0f, 8.0f, 1.0f};
    for (int i = 0; i < 4; ++i)
        translationArrowSizeFactors[i].V() = arrowSizes[i];
    proportionalDisplay.V() = false;
}

} // namespace MANIPULATOR
} // namespace EDITING
} // namespace MESH
} // namespace RIR
