// What a set-up report shows: the company that made the set-up and its logo, kept in
// config/exporter/settings.xml of the program folder, and the content the report fills from the case and
// the set-up (title, heading colour, case fields, column titles, one block of rows per set-up layer).
// A plain value: every report builds its own.
#pragma once

#include "engine/core/color.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One tooth position of a layer's row; a position without a segmented tooth carries only its crown
// number and the reduction.
struct reportToothCell
{
    std::uint32_t crownNumber = 0;
    std::uint8_t present = 0;
    std::uint8_t extracted = 0;
    // Euler angles in degrees.
    std::array<float, 3> rotation{};
    std::array<float, 3> translation{};
    // Thickness of the interproximal reduction towards the next tooth index; 0 for none.
    float ipr = 0.0f;
};

// One set-up layer of one arch: a caption and the 16 tooth positions by tooth index.
struct reportRow
{
    static const unsigned TOOTH_COUNT = 16;
    std::wstring caption;
    std::array<reportToothCell, TOOTH_COUNT> teeth{};
};

// The text of column k (1 to 7) of tooth index r in a report's tooth table: empty for a position
// without a tooth, "-" for an extracted tooth, the three angles and the three translations with
// precision significant digits, and the reduction towards the next tooth index with four, after that
// tooth's crown number in brackets ("(12) 0.25"; the last tooth index has no neighbour to name).
std::wstring reportToothText(const reportRow& row, unsigned r, unsigned k, int precision);
// A number as the reports print it: the stream's default form with precision significant digits.
std::wstring reportNumberText(float value, int precision);

class exporterSettings
{
public:
    // Every text and the rows empty; the company defaults come with readFromXmlFile.
    exporterSettings();

    // The company defaults and "logo.png" first, then what the file's "settings" root holds of them.
    // False, the defaults kept, when the file cannot be read or has no such root.
    bool readFromXmlFile(const std::string& path);
    // The file whole: the seven company fields and the logo file name. False, the old file kept, when
    // it cannot be written.
    [[nodiscard]] bool writeToXmlFile(const std::string& path) const;

    std::wstring title;
    std::vector<reportRow> rows;
    RIR::CORE::color headerColor;
    std::wstring CompanyName;
    std::wstring CompanyAddress1;
    std::wstring CompanyAddress2;
    std::wstring CompanyTel;
    std::wstring CompanyFax;
    std::wstring CompanyWeb;
    std::wstring CompanyMail;
    // Label and value of each case datum.
    std::array<std::pair<std::wstring, std::wstring>, 6> caseFields;
    // Relative to config/exporter.
    std::string LogoFilename;
    std::array<std::wstring, 8> columnTitles;
};
