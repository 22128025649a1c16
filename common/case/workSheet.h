// The open case. So far only the arch selector the panels and tools share and the crown numbers of
// the sixteen tooth slots of each arch.
#pragma once

class workSheet
{
public:
    enum CROWN_SET : unsigned long
    {
        CROWN_SET_UPPER = 0,
        CROWN_SET_LOWER = 1,
        CROWN_SET_BOTH = 2,
    };
    enum CROWN_NUMERATION : unsigned long
    {
        CROWN_NUMERATION_FDI = 0,
        CROWN_NUMERATION_UNIVERSAL = 1,
    };
    static const unsigned TOOTH_SLOTS = 16;

    // The crown number of a slot (0 the patient's right third molar to 15 the left one) of the upper
    // or lower arch; 0 for a numeration, arch or slot outside the table.
    static int getCrownNumber(unsigned long numeration, unsigned long arch, unsigned slot);
};
