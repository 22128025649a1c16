// The five numbers the user shapes one arch's base by, as observable fields so that the step's
// widgets and handlers can follow them. Builders and fits write them through V(), which tells
// nobody, so that rebuilding a base does not re-enter the field handlers.
#pragma once

#include "engine/system/field.h"

struct baseParameterSet
{
    RIR::SYSTEM::field<bool> aboFlag;
    RIR::SYSTEM::field<float> param0; // side length: y distance of corners 1 and 2
    RIR::SYSTEM::field<float> param1; // heel length: y distance of corners 2 and 3
    RIR::SYSTEM::field<float> param2; // y of the back corners
    RIR::SYSTEM::field<float> param3; // back width: twice the |x| of a back corner
    RIR::SYSTEM::field<float> param4; // signed; the lower arch holds it with the other sign
};

// Every value of from into to, raw (no change events).
inline void copyParameterValues(const baseParameterSet& from, baseParameterSet& to)
{
    to.aboFlag.V() = from.aboFlag.cV();
    to.param0.V() = from.param0.cV();
    to.param1.V() = from.param1.cV();
    to.param2.V() = from.param2.cV();
    to.param3.V() = from.param3.cV();
    to.param4.V() = from.param4.cV();
}
