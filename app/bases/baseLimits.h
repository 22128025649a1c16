// The limits every accepted base outline keeps, and the overall height's range.
#pragma once

#include <cfloat>

struct baseLimits
{
    // The outline ranges a reset widens to.
    void resetOutlineRanges()
    {
        backWidthMinimum = 30;
        backWidthMaximum = 150;
        heelLengthMinimum = 5;
        heelLengthMaximum = 70;
        sideLengthMinimum = 5;
        sideLengthMaximum = 150;
    }

    float overallHeightMinimum = 50;
    float overallHeightMaximum = 150;
    float backWidthMinimum = 30;
    float backWidthMaximum = 80;
    float heelLengthMinimum = 5;
    float heelLengthMaximum = 40;
    float sideLengthMinimum = 10;
    float sideLengthMaximum = 70;
    // The back edge's y keeps within [referenceLevel - 50, referenceLevel + 15]; no outline passes
    // until the first build has set it.
    float referenceLevel = FLT_MAX;
    float heightReference = 70;
};
