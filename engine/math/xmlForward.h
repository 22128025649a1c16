// The XML tree classes by name only, for value types that store themselves in XML.
#pragma once

namespace RIR
{
namespace IO
{
namespace XML
{
class xmlNode;
class xmlElement;
} // namespace XML
} // namespace IO
} // namespace RIR
