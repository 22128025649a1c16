// Loops of vertices found by the CAD engine's region operations.
#pragma once

#include <vector>

namespace RIR
{
namespace CADENGINE
{

// A copy of the longest loop (the first of equally long ones); empty when there is none.
std::vector<unsigned> getGreatestLoop(const std::vector<std::vector<unsigned>>& loops);

} // namespace CADENGINE
} // namespace RIR
