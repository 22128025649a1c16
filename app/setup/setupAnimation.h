// The set-up animation of the teeth-position wizard: its play panel and the frames it plays. Here: the
// panel and its reset; the frames come with the animation.
#pragma once

#include "common/wizard/gAnimation.h"

class setupAnimation
{
public:
    setupAnimation() = default;
    setupAnimation(const setupAnimation&) = delete;
    setupAnimation& operator=(const setupAnimation&) = delete;

    void reset()
    {
        panel.started.setValue(false);
        panel.onNew();
    }
    bool isPlaying() const { return panel.started.cV(); }

    gAnimation panel;
};
