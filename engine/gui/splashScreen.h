// The splash window: a borderless, topmost window shaped by its bitmap, whose top-left pixel colour is
// transparent. The application shows it and closes it after the first pass of its main loop.
#pragma once

#include "platform/splashShape.h"
#include "platform/winTypes.h"

class skin
{
public:
    skin() = default;
    // Takes the window's shape away and destroys the window when it is still there.
    virtual ~skin();
    skin(const skin&) = delete;
    skin& operator=(const skin&) = delete;

    // Keeps the image and builds its shape; false, nothing kept, when the bytes are no bitmap.
    bool setBitmap(const RIR::PLATFORM::bitmap24& image);

    RIR::PLATFORM::HWND window = nullptr;
    RIR::PLATFORM::colourKeyRegion region;
    RIR::PLATFORM::bitmap24 bitmap;
    int width = 0;
    int height = 0;
    // True while the shape and the window's link to this object are set.
    bool applied = false;
};
