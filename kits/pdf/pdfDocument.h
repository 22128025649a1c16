// A PDF document drawn page by page: the program's one wrapper of the PDF library, so that no other file
// includes it. Coordinates are the library's points with the origin at the bottom left and y upwards;
// colours are fill colours in 0 to 1 (strokes stay black). Texts are in their font's encoding: UTF-8 for
// a TrueType font. Errors of the library are printed on the standard output, one line each, and drawing goes
// on; only saving decides the result.
#pragma once

#include <string>

namespace RIR
{
namespace PDF
{

class pdfDocument
{
public:
    // An opaque font of this document; null when the library refused the name or encoding.
    using font = void*;

    // A new empty document whose page contents are not compressed (embedded fonts are); isOpen false when
    // the library could not make one.
    pdfDocument();
    ~pdfDocument();
    pdfDocument(const pdfDocument&) = delete;
    pdfDocument& operator=(const pdfDocument&) = delete;

    bool isOpen() const { return document != nullptr; }
    // One of the library's standard fonts ("Helvetica", "Helvetica-Bold", ...) in an encoding
    // ("WinAnsiEncoding"; null for the font's own).
    font getFont(const char* name, const char* encoding);
    // The TrueType font file at path, its glyphs embedded, taking UTF-8 texts; null when the file cannot be
    // read as such a font.
    font loadTrueTypeFont(const std::string& path);
    // A new page of the library's default size becomes the page that the calls below draw on; false
    // when none could be added (the calls then do nothing).
    bool addPage();
    float pageWidth() const;
    float pageHeight() const;

    void setFont(font face, float size);
    void setFillColour(float red, float green, float blue);
    void setLineWidth(float width);
    void strokeRectangle(float left, float bottom, float width, float height);
    void strokeLine(float x0, float y0, float x1, float y1);
    // The width of text in the current font and size; 0 without a font.
    float textWidth(const std::string& text) const;
    // text with its baseline starting at (x, y), in a text group of its own.
    void drawText(float x, float y, const std::string& text);
    // The PNG file stretched into the rectangle; false, nothing drawn, when it cannot be read as a PNG.
    bool drawPng(const std::string& path, float left, float bottom, float width, float height);

    // The whole document written to path through a temporary file beside it, so that a failed save
    // keeps the file that was there. True exactly when the library made the document and the file now
    // holds it. A document without pages is a valid document.
    [[nodiscard]] bool saveToFile(const std::string& path);

private:
    void* document = nullptr;
    void* page = nullptr;
    void* currentFont = nullptr;
    bool utf8Ready = false;
};

// The printed form of one library error, "ERROR: error_no=%04X, detail_no=%u" and a line end.
std::string errorLine(unsigned long errorNumber, unsigned long detailNumber);

} // namespace PDF
} // namespace RIR
