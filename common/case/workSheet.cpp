#include "common/case/workSheet.h"

namespace
{

const int crownNumbers[2][2][workSheet::TOOTH_SLOTS] = {
    {{18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28},
     {48, 47, 46, 45, 44, 43, 42, 41, 31, 32, 33, 34, 35, 36, 37, 38}},
    {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
     {32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17}},
};

} // namespace

int workSheet::getCrownNumber(unsigned long numeration, unsigned long arch, unsigned slot)
{
    if (numeration > CROWN_NUMERATION_UNIVERSAL || arch > CROWN_SET_LOWER || slot >= TOOTH_SLOTS)
        return 0;
    return crownNumbers[numeration][arch][slot];
}
