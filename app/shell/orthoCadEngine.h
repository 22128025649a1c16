// The program's CAD engine object: the framework's stateless mesh surgery as it is.
#pragma once

#include "common/cadengine/cadEngine.h"

namespace RIR
{
namespace ORTHOENGINE
{

class orthoCadEngine : public CADENGINE::cadEngine
{
public:
    ~orthoCadEngine() override;
};

} // namespace ORTHOENGINE
} // namespace RIR
