// The boolean-operation modifier: a manipulator without state of its own, the object through which the
// boolean library offers its operations to the engine. Its constructor and destructor touch no window,
// so worker threads make and destroy such objects.
#pragma once

#include "engine/editing/manipulators/manipulator.h"

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MODIFIER
{

class Velkar : public MANIPULATOR::manipulator
{
public:
    Velkar();
    Velkar(const Velkar& other);
    ~Velkar() override;
};

} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
