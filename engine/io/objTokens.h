// The tokens of one OBJ line (used by the OBJ reader of the editable mesh).
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace RIR
{
namespace MESH
{

// Reads lines up to the next one that is neither empty nor starts with '#', and fills tokens
// with its runs of characters other than space, tab and CR. False, tokens untouched, when the
// text ends first.
bool readObjTokens(std::istream& in, std::vector<std::string>& tokens);

} // namespace MESH
} // namespace RIR
