// Reading the figures of an admesh report.
#pragma once

#include <sstream>
#include <string>

namespace roveze_test
{

// The figure admesh prints after "name :"; fallback when the report has none.
inline std::string admeshFigure(const std::string& report, const std::string& name, const std::string& fallback = "")
{
    const std::size_t at = report.find(name);
    const std::size_t colon = at == std::string::npos ? at : report.find(':', at + name.size());
    if (colon == std::string::npos)
        return fallback;
    std::istringstream in(report.substr(colon + 1));
    std::string figure;
    return in >> figure ? figure : fallback;
}

} // namespace roveze_test
