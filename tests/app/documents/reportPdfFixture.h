// A report record of known company texts and rows, and what the outside PDF tools read from a file.
#pragma once

#include "app/documents/exporterSettings.h"
#include "tests/support/commandOutput.h"

#include <sstream>
#include <string>
#include <vector>

namespace report_test
{

// A row whose tooth index j has crown number 11 + j and is present, nothing moved.
inline reportRow numberedRow(const std::wstring& caption)
{
    reportRow row;
    row.caption = caption;
    for (unsigned j = 0; j < reportRow::TOOTH_COUNT; ++j)
    {
        row.teeth[j].crownNumber = 11 + j;
        row.teeth[j].present = 1;
    }
    return row;
}

inline exporterSettings companyRecord()
{
    exporterSettings record;
    record.title = L"Set-up report";
    record.headerColor = RIR::CORE::color(102, 102, 153, 255);
    record.CompanyName = L"Müller Lab";
    record.CompanyAddress1 = L"Hauptstraße 1";
    record.CompanyAddress2 = L"Zürich";
    record.CompanyTel = L"+41 1";
    record.CompanyFax = L"+41 2";
    record.CompanyWeb = L"www.example.org";
    record.CompanyMail = L"lab@example.org";
    const wchar_t* labels[6] = {L"Surgery", L"Doctor", L"Chart", L"Patient", L"Case  ID:", L"Date"};
    const wchar_t* values[6] = {L"Smile", L"Dr Lee", L"CH-9", L"Ann Müller", L"C-00042", L"05/03/2024"};
    for (unsigned i = 0; i < 6; ++i)
        record.caseFields[i] = {labels[i], values[i]};
    const wchar_t* columns[8] = {L"Tooth", L"Rx", L"Ry", L"Rz", L"Mesial-Distal", L"Ty", L"Buccal-Lingual", L"IPR"};
    for (unsigned i = 0; i < 8; ++i)
        record.columnTitles[i] = columns[i];
    return record;
}

// The layout text of page (from 1) of a PDF file.
inline std::string pageText(const std::string& file, unsigned page)
{
    const std::string n = std::to_string(page);
    return roveze_test::commandOutput("pdftotext -layout -f " + n + " -l " + n + " '" + file + "' -");
}

// The page count qpdf reads (pdfinfo reads no document without pages); -1 when it reads none.
inline int pageCount(const std::string& file)
{
    bool read = false;
    const std::string count = roveze_test::commandOutput("qpdf --show-npages '" + file + "'", &read);
    return read ? std::stoi(count) : -1;
}

// The pictures pdfimages lists (their soft masks not counted).
inline std::size_t imageCount(const std::string& file)
{
    const std::string list = roveze_test::commandOutput("pdfimages -list '" + file + "'");
    std::size_t n = 0;
    for (std::size_t at = list.find('\n'); at != std::string::npos; at = list.find('\n', at + 1))
    {
        std::istringstream line(list.substr(at + 1, list.find('\n', at + 1) - at - 1));
        std::string page, number, type;
        if (line >> page >> number >> type && type == "image")
            ++n;
    }
    return n;
}

// The line of the layout text whose first word is word; empty when none is.
inline std::string lineStartingWith(const std::string& text, const std::string& word)
{
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        const std::size_t first = line.find_first_not_of(' ');
        if (first != std::string::npos && line.compare(first, word.size() + 1, word + " ") == 0)
            return line;
        start = end + 1;
    }
    return std::string();
}

} // namespace report_test
