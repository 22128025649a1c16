// The set-up report as a PDF document: one page per report row, each with the company header and logo,
// the case box, the table of the 16 tooth positions of the row's arch and the footer. Texts print as
// single bytes (the low 8 bits of each UTF-16 unit) in Helvetica's WinAnsi encoding, so Latin-1 texts
// print as written.
#pragma once

#include <string>

class exporterSettings;

// Writes the report of record to fileName; the logo, when record names one, is read from folder.
// True exactly when the file now holds the whole document; a failed write keeps the file that was there.
// A record without rows gives a document without pages.
[[nodiscard]] bool writeReportPdf(const std::string& folder, const exporterSettings& record,
                                  const std::string& fileName);

// A text as the report prints it: the low 8 bits of each UTF-16 unit.
std::string reportBytes(const std::wstring& text);
// A number as the report prints it: the stream's default form with four significant digits.
std::string reportNumber(float value);
