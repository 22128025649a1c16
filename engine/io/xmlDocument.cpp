// The document tree meets the XML parser here; no parser type leaves this file.
#include "engine/io/xmlDocument.h"

#include "engine/io/ioFilePaths.h"
#include "engine/io/safeFile.h"
#include "engine/io/xmlNesting.h"

#include <tinyxml.h>

#include <cstdio>
#include <sstream>

namespace RIR
{
namespace IO
{
namespace XML
{

namespace
{

// The parser can step up to a few bytes past the end of its text (a UTF-8
// lead byte or an unclosed quote at the very end); what it then finds must
// still be zero bytes.
const size_t PARSER_PADDING = 16;

// What the parser reads of bytes: everything up to the first zero byte.
std::string parserText(const std::string& bytes)
{
    return bytes.substr(0, bytes.find('\0'));
}

// Line ends as the parser's file loading leaves them: CR LF and lone CR become LF.
std::string withUnixLineEnds(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\r')
            out += text[i];
        else
        {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        }
    }
    return out;
}

// Whether every multi-byte sequence of text is whole: a lead byte followed by exactly its continuation
// bytes.
bool isWholeUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();)
    {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80 ? 1 : lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

// Parses text (no zero bytes) into parsed; false when it is not well-formed. Text that is UTF-8 throughout
// is read as UTF-8 whatever its declaration says, so a character reference becomes that character's UTF-8
// bytes (read as single bytes it would keep only its low byte: "&#x12F;" would become "/"); other text is
// read byte by byte.
bool parse(const std::string& text, TiXmlDocument& parsed)
{
    std::string padded = text;
    padded.append(PARSER_PADDING, '\0');
    parsed.Parse(padded.c_str(), nullptr, isWholeUtf8(text) ? TIXML_ENCODING_UTF8 : TIXML_DEFAULT_ENCODING);
    return !parsed.Error();
}

bool readWholeFile(const std::string& path, std::string& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char buffer[1 << 16];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, got);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return !failed;
}

} // namespace

// Appends to parent, depth first, what the parser built under source. Each node is made on the heap and
// linked as it is, where connect would link a copy of it.
struct detail::treeBuilder
{
    static void fromParser(const TiXmlNode& source, xmlNode& parent)
    {
        for (const TiXmlNode* n = source.FirstChild(); n; n = n->NextSibling())
            if (xmlNode* made = append(nodeFor(*n), parent))
                fromParser(*n, *made);
    }

private:
    static xmlNode* nodeFor(const TiXmlNode& n)
    {
        switch (n.Type())
        {
        case TiXmlNode::TINYXML_ELEMENT:
        {
            xmlElement* element = new xmlElement(n.ValueStr());
            for (const TiXmlAttribute* a = n.ToElement()->FirstAttribute(); a; a = a->Next())
                element->setAttribute(a->NameTStr(), a->ValueStr());
            return element;
        }
        case TiXmlNode::TINYXML_COMMENT:
            return new xmlComment(n.ValueStr());
        case TiXmlNode::TINYXML_TEXT:
            return new xmlText(n.ValueStr());
        case TiXmlNode::TINYXML_DECLARATION:
        {
            const TiXmlDeclaration* d = n.ToDeclaration();
            return new xmlDeclaration(d->Version(), d->Encoding(), d->Standalone());
        }
        default: // document type declarations, processing instructions
            return nullptr;
        }
    }
    static xmlNode* append(xmlNode* node, xmlNode& parent)
    {
        if (!node || node->connectTo(&parent, true))
            return node;
        delete node;
        return nullptr;
    }
};

namespace
{

// Appends to target, depth first, the parser's form of the children of source.
void toParser(const xmlNode& source, TiXmlNode& target)
{
    for (int i = 0; i < source.getSlavesCount(); ++i)
    {
        const xmlNode* child = source.getChildNode(i);
        if (!child)
            continue;
        TiXmlNode* made = nullptr;
        switch (child->getType())
        {
        case XML_ELEMENT:
            if (const xmlElement* e = dynamic_cast<const xmlElement*>(child))
            {
                TiXmlElement* element = new TiXmlElement(e->getValue());
                for (int k = 0; k < e->getAttributesCount(); ++k)
                {
                    const xmlAttribute* a = e->getAttribute(k);
                    element->SetAttribute(a->getName(), a->getValue());
                }
                made = element;
            }
            break;
        case XML_COMMENT:
        {
            TiXmlComment* comment = new TiXmlComment();
            comment->SetValue(child->getValue());
            made = comment;
            break;
        }
        case XML_TEXT:
            made = new TiXmlText(child->getValue());
            break;
        case XML_DECLARATION:
            if (const xmlDeclaration* d = dynamic_cast<const xmlDeclaration*>(child))
                made = new TiXmlDeclaration(d->getVersion(), d->getEncoding(), d->getStandAlone());
            break;
        default:
            break;
        }
        if (!made)
            continue;
        target.LinkEndChild(made);
        toParser(*child, *made);
    }
}

} // namespace

const char* const ENGINE_BANNER = " Vaz3I 3D engine - Korvalis ";

xmlDocument::xmlDocument() : xmlNode(XML_DOCUMENT, std::string()) {}

bool xmlDocument::readFromFile(const std::string& fileName)
{
    std::string bytes;
    if (!readWholeFile(IO::detail::withForwardSlashes(fileName), bytes))
        return false;
    const std::string text = withUnixLineEnds(parserText(bytes));
    if (detail::measureXmlNesting(text).deepest > MAX_NESTING)
        return false;
    TiXmlDocument parsed;
    if (!parse(text, parsed))
        return false;
    detail::treeBuilder::fromParser(parsed, *this);
    return true;
}

bool xmlDocument::readFrom(const std::string& text)
{
    const std::string all = parserText(text);
    const detail::xmlNesting nesting = detail::measureXmlNesting(all);
    if (nesting.deepest > MAX_NESTING)
        return false;
    TiXmlDocument parsed;
    const bool wellFormed = parse(all.substr(0, nesting.firstElementEnd), parsed);
    detail::treeBuilder::fromParser(parsed, *this);
    return wellFormed;
}

bool xmlDocument::writeToFile(const std::string& fileName) const
{
    TiXmlDocument printed;
    toParser(*this, printed);
    // Replaced whole: a failed or interrupted save leaves the old file as it was.
    IO::safeFileWriter out;
    if (!out.open(fileName))
        return false;
    if (!printed.SaveFile(out.stream()))
        return false;
    return out.commit();
}

const std::string& xmlDocument::writeTo()
{
    output.clear();
    TiXmlDocument printed;
    toParser(*this, printed);
    std::ostringstream out;
    out << printed;
    output = out.str();
    return output;
}

} // namespace XML
} // namespace IO
} // namespace RIR
