// The root of an XML document tree: reading it from and writing it to files and texts.
#pragma once

#include "engine/io/xmlNode.h"

#include <string>

namespace RIR
{
namespace IO
{
namespace XML
{

// The text of the comment line that opens the engine's own files.
extern const char* const ENGINE_BANNER;

// The top-level nodes of a file (comments, the declaration, the root element)
// are the document's children. Reading appends to them; nothing empties a
// document short of destroying it, so a document is read once. Document type
// declarations, processing instructions and other unknown markup are dropped
// on reading; CDATA sections come back as plain text.
class xmlDocument : public xmlNode
{
public:
    // Elements nested deeper than this are refused before parsing, so that a
    // hostile file cannot exhaust a worker thread's stack.
    static constexpr int MAX_NESTING = 512;

    xmlDocument();

    // Appends the nodes of the file. False, with the document unchanged, for a
    // file that cannot be read, is not well-formed XML or nests too deeply.
    // The encoding is the parser's to detect. Paths take '/' or '\'.
    bool readFromFile(const std::string& fileName);
    // Appends the nodes of text up to the end of its first top-level element;
    // whatever follows is ignored. False for text that nests too deeply
    // (nothing appended) or is not well-formed; then the nodes read before the
    // fault are appended all the same, for callers that look at them.
    bool readFrom(const std::string& text);

    // The file replaced by the tree: one top-level node per line, children
    // indented by four spaces per level, an element without children as an
    // empty-element tag, one whose only child is text on one line, attributes in
    // name order, no byte-order mark. False when the file cannot be written.
    [[nodiscard]] bool writeToFile(const std::string& fileName) const;
    // The tree printed without indentation or line breaks. The reference stays
    // valid until the next writeTo or the document's end.
    const std::string& writeTo();

private:
    std::string output;
};

} // namespace XML
} // namespace IO
} // namespace RIR
