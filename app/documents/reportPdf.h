// The set-up report as a PDF document: one page per report row, each with the company header and logo,
// the case box, the table of the 16 tooth positions of the row's arch and the footer. Texts print in
// DejaVu Sans (regular and bold) embedded from the system's font files, so names in any script the font
// covers print as typed.
#pragma once

#include <string>

class exporterSettings;

// The TrueType font files a report embeds.
struct reportFontFiles
{
    std::string regular;
    std::string bold;
};
// DejaVu Sans and DejaVu Sans Bold where the system's font package (fonts-dejavu-core) installs them.
const reportFontFiles& systemReportFonts();
// The first of the files that is not there; empty when both are.
std::string missingFontFile(const reportFontFiles& fonts);

// Writes the report of record to fileName; the logo, when record names one, is read from folder.
// True exactly when the file now holds the whole document; a failed write keeps the file that was there.
// A record without rows gives a document without pages. False, nothing written, when a font file cannot be
// read as a TrueType font.
[[nodiscard]] bool writeReportPdf(const std::string& folder, const exporterSettings& record,
                                  const std::string& fileName, const reportFontFiles& fonts = systemReportFonts());

// A text as the report prints it: UTF-8.
std::string reportText(const std::wstring& text);
// A number as the report prints it: the stream's default form with four significant digits.
std::string reportNumber(float value);
