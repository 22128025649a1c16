// How deeply the elements of an XML text nest, measured before the parser sees it (internal).
#pragma once

#include <string>

namespace RIR
{
namespace IO
{
namespace XML
{
namespace detail
{

struct xmlNesting
{
    // The most elements open at one time.
    int deepest = 0;
    // Just past the end of the first top-level element; npos when none ends.
    size_t firstElementEnd = std::string::npos;
};

// The parser walks nested elements by recursion, so a text is measured first.
// The scan reads markup the way the parser does (comments, CDATA sections,
// quoted values, character references, declarations, unknown markup, and the
// multi-byte characters it steps over whole once it reads UTF-8), so that
// nothing the parser would open as an element is missed; nesting inside
// comments, CDATA and quoted values does not count. Where the text could be
// read in more than one encoding, the deepest reading counts. Text after a
// zero byte is measured too, although the parser never sees it.
xmlNesting measureXmlNesting(const std::string& text);

} // namespace detail
} // namespace XML
} // namespace IO
} // namespace RIR
