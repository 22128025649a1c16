#include "common/frame/dialogPlacement.h"

int centredOnScreen(float windowPosition, float windowExtent, int dialogExtent, int screenExtent)
{
    int start = static_cast<int>(windowPosition + windowExtent * 0.5f) - dialogExtent / 2;
    if (start < 0)
        start = 0;
    if (start + dialogExtent > screenExtent)
        start = screenExtent - dialogExtent;
    return start;
}

dialogOrigin centreDialogOver(float x, float y, float width, float height, int dialogWidth, int dialogHeight,
                              int screenWidth, int screenHeight)
{
    return {centredOnScreen(x, width, dialogWidth, screenWidth),
            centredOnScreen(y, height, dialogHeight, screenHeight)};
}
