// The database's schema as a list of steps: step i turns a file of schema version i into version
// i + 1 (kept in PRAGMA user_version), so the newest version is the number of steps.
#pragma once

#include <string>
#include <vector>

namespace RIR
{
namespace THIRD_PARTY
{
namespace DB
{

using schemaSteps = std::vector<std::string>;

const schemaSteps& currentSchema();

// The tables every file of the current schema holds.
const std::vector<std::string>& schemaTables();

} // namespace DB
} // namespace THIRD_PARTY
} // namespace RIR
