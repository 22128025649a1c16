// The set-up report as an XLS workbook, filled into a copy of a template workbook whose cells give the
// report its look: the title and the company lines in column 7, the case data in column 0 from row 11,
// then one block of 22 rows per report row (caption, column titles, the 16 tooth positions), whose
// cells take the formats of the template's cells (19, 0), (21, 0) and (22, 0) to (22, 7).
#pragma once

#include <string>

class exporterSettings;

// Writes the report of record into a copy of the workbook at templatePath, saved as fileName through a
// temporary file (a failed write keeps the file that was there; the template is not changed). False
// when the template cannot be opened for reading and writing, is no workbook the spreadsheet kit
// reads, or the file cannot be written.
[[nodiscard]] bool writeReportXls(const exporterSettings& record, const std::string& templatePath,
                                  const std::string& fileName);
