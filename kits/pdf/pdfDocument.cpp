#include "kits/pdf/pdfDocument.h"

#include "engine/io/safeFile.h"

#include <hpdf.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace RIR
{
namespace PDF
{

namespace
{

void HPDF_STDCALL printError(HPDF_STATUS errorNumber, HPDF_STATUS detailNumber, void*)
{
    std::fputs(errorLine(errorNumber, detailNumber).c_str(), stdout);
    std::fflush(stdout);
}

HPDF_Doc doc(void* document)
{
    return static_cast<HPDF_Doc>(document);
}

HPDF_Page pageOf(void* page)
{
    return static_cast<HPDF_Page>(page);
}

std::uint32_t bigEndian(const unsigned char* bytes, unsigned count)
{
    std::uint32_t value = 0;
    for (unsigned i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

// The library reads a font file's tables without checking where they lie and fails in memory on a file that
// is no TrueType font, so the table directory is checked first: a TrueType version, every table inside the
// file and the tables the library reads all there.
bool isTrueTypeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return false;
    const std::streamoff size = file.tellg();
    unsigned char header[12];
    if (size < 12 || !file.seekg(0).read(reinterpret_cast<char*>(header), 12) || bigEndian(header, 4) != 0x00010000u)
        return false;
    const std::uint32_t tables = bigEndian(header + 4, 2);
    std::vector<unsigned char> directory(16 * std::size_t(tables));
    if (12 + std::streamoff(directory.size()) > size ||
        !file.read(reinterpret_cast<char*>(directory.data()), std::streamsize(directory.size())))
        return false;
    const char* const needed[] = {"head", "hhea", "maxp", "cmap", "hmtx", "loca", "glyf", "name", "OS/2"};
    unsigned found = 0;
    for (std::uint32_t t = 0; t < tables; ++t)
    {
        const unsigned char* entry = directory.data() + 16 * t;
        if (std::uint64_t(bigEndian(entry + 8, 4)) + bigEndian(entry + 12, 4) > std::uint64_t(size))
            return false;
        for (const char* tag : needed)
            if (std::memcmp(entry, tag, 4) == 0)
                ++found;
    }
    return found == sizeof needed / sizeof needed[0];
}

} // namespace

std::string errorLine(unsigned long errorNumber, unsigned long detailNumber)
{
    char line[64];
    std::snprintf(line, sizeof line, "ERROR: error_no=%04X, detail_no=%u\n", unsigned(errorNumber),
                  unsigned(detailNumber));
    return line;
}

pdfDocument::pdfDocument() : document(HPDF_New(printError, nullptr))
{
    if (document)
        HPDF_SetCompressionMode(doc(document), HPDF_COMP_METADATA);
}

pdfDocument::~pdfDocument()
{
    if (document)
        HPDF_Free(doc(document));
}

pdfDocument::font pdfDocument::getFont(const char* name, const char* encoding)
{
    return document ? HPDF_GetFont(doc(document), name, encoding) : nullptr;
}

pdfDocument::font pdfDocument::loadTrueTypeFont(const std::string& path)
{
    if (!document || !isTrueTypeFile(path))
        return nullptr;
    if (!utf8Ready)
    {
        if (HPDF_UseUTFEncodings(doc(document)) != HPDF_OK ||
            HPDF_SetCurrentEncoder(doc(document), "UTF-8") != HPDF_OK)
            return nullptr;
        utf8Ready = true;
    }
    const char* name = HPDF_LoadTTFontFromFile(doc(document), path.c_str(), HPDF_TRUE);
    if (!name)
    {
        // The error was printed; a document drawn without this font must still be able to save.
        HPDF_ResetError(doc(document));
        return nullptr;
    }
    return HPDF_GetFont(doc(document), name, "UTF-8");
}

bool pdfDocument::addPage()
{
    page = document ? HPDF_AddPage(doc(document)) : nullptr;
    currentFont = nullptr;
    return page != nullptr;
}

float pdfDocument::pageWidth() const
{
    return page ? HPDF_Page_GetWidth(pageOf(page)) : 0.0f;
}

float pdfDocument::pageHeight() const
{
    return page ? HPDF_Page_GetHeight(pageOf(page)) : 0.0f;
}

void pdfDocument::setFont(font face, float size)
{
    if (!page || !face)
        return;
    HPDF_Page_SetFontAndSize(pageOf(page), static_cast<HPDF_Font>(face), size);
    currentFont = face;
}

void pdfDocument::setFillColour(float red, float green, float blue)
{
    if (page)
        HPDF_Page_SetRGBFill(pageOf(page), red, green, blue);
}

void pdfDocument::setLineWidth(float width)
{
    if (page)
        HPDF_Page_SetLineWidth(pageOf(page), width);
}

void pdfDocument::strokeRectangle(float left, float bottom, float width, float height)
{
    if (!page)
        return;
    HPDF_Page_Rectangle(pageOf(page), left, bottom, width, height);
    HPDF_Page_Stroke(pageOf(page));
}

void pdfDocument::strokeLine(float x0, float y0, float x1, float y1)
{
    if (!page)
        return;
    HPDF_Page_MoveTo(pageOf(page), x0, y0);
    HPDF_Page_LineTo(pageOf(page), x1, y1);
    HPDF_Page_Stroke(pageOf(page));
}

float pdfDocument::textWidth(const std::string& text) const
{
    return page && currentFont ? HPDF_Page_TextWidth(pageOf(page), text.c_str()) : 0.0f;
}

void pdfDocument::drawText(float x, float y, const std::string& text)
{
    if (!page || !currentFont)
        return;
    HPDF_Page_BeginText(pageOf(page));
    HPDF_Page_TextOut(pageOf(page), x, y, text.c_str());
    HPDF_Page_EndText(pageOf(page));
}

bool pdfDocument::drawPng(const std::string& path, float left, float bottom, float width, float height)
{
    if (!page)
        return false;
    HPDF_Image image = HPDF_LoadPngImageFromFile(doc(document), path.c_str());
    if (!image)
    {
        // The error was printed; the document stays whole without the picture, so the library must not
        // keep the failure, or the save would be refused for it.
        HPDF_ResetError(doc(document));
        return false;
    }
    HPDF_Page_DrawImage(pageOf(page), image, left, bottom, width, height);
    return true;
}

bool pdfDocument::saveToFile(const std::string& path)
{
    if (!document || HPDF_SaveToStream(doc(document)) != HPDF_OK)
        return false;
    std::vector<HPDF_BYTE> bytes(HPDF_GetStreamSize(doc(document)));
    HPDF_UINT32 size = HPDF_UINT32(bytes.size());
    const HPDF_STATUS read = HPDF_ReadFromStream(doc(document), bytes.data(), &size);
    // The whole stream read ends with the end-of-stream status.
    if ((read != HPDF_OK && read != HPDF_STREAM_EOF) || size != bytes.size())
        return false;
    return IO::saveFileSafely(path, bytes.data(), bytes.size());
}

} // namespace PDF
} // namespace RIR
