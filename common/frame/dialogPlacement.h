// Where the frame's operating-system dialogs open: centred over the main window's rectangle and kept
// on the screen.
#pragma once

struct dialogOrigin
{
    int left;
    int top;
};

// One axis: the integer part of the window's centre less half the dialog's extent, at least 0, then
// moved back so that the dialog ends at the screen's edge when it would run past it (negative when the
// screen is smaller than the dialog).
int centredOnScreen(float windowPosition, float windowExtent, int dialogExtent, int screenExtent);

// Both axes of a dialogWidth x dialogHeight dialog over the window (x, y, width, height).
dialogOrigin centreDialogOver(float x, float y, float width, float height, int dialogWidth, int dialogHeight,
                              int screenWidth, int screenHeight);
