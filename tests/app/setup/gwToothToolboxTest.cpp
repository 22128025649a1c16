#include "app/setup/gwToothToolbox.h"
#include "tests/app/setup/reportFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace report_test;

struct dateCase
{
    unsigned short day, month, year;
    const wchar_t* text;
};

TEST(gwToothToolboxReport, theCaseDateIsDayMonthYearWithTwoDigitDayAndMonth)
{
    const dateCase cases[] = {{5, 3, 2024, L"05/03/2024"}, {12, 11, 2024, L"12/11/2024"}, {1, 1, 987, L"01/01/987"}};
    for (const dateCase& c : cases)
    {
        reportApplication app;
        RIR::PLATFORM::SYSTEMTIME created;
        created.wDay = c.day;
        created.wMonth = c.month;
        created.wYear = c.year;
        app.firstSet().setCreationTime(created);
        gwToothToolbox toolbox(&app);
        exporterSettings record;
        virtualSetupDescriptor upper, lower;
        toolbox.fillReportContent(record, upper, lower);
        EXPECT_EQ(record.caseFields[5].second, c.text);
    }
}

TEST(gwToothToolboxReport, titleColourCaseFieldsAndColumnTitlesComeFromTheTextsAndTheCase)
{
    reportApplication app;
    app.sheet.setNewSheet(L"S", L"Smile Surgery", L"D", L"Dr Lee", L"", L"Lee", L"P12", L"Ann Müller", L"Ann",
                          L"Müller", L"", L"", L"", L"2000-01-02", L"7", L"F");
    app.sheet.setChartNumber(L"CH-9");
    gwToothToolbox toolbox(&app);
    exporterSettings record;
    virtualSetupDescriptor upper, lower;
    toolbox.fillReportContent(record, upper, lower);

    EXPECT_EQ(record.title, L"T570");
    EXPECT_EQ(record.headerColor.r, 102);
    EXPECT_EQ(record.headerColor.g, 102);
    EXPECT_EQ(record.headerColor.b, 153);
    EXPECT_EQ(record.headerColor.a, 255);
    const wchar_t* labels[6] = {L"T199", L"T200", L"T236", L"T201", L"T202  ID:", L"T85"};
    const std::wstring values[5] = {L"Smile Surgery", L"Dr Lee", L"CH-9", L"Ann Müller", app.sheet.getCID()};
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_EQ(record.caseFields[i].first, labels[i]) << i;
    for (unsigned i = 0; i < 5; ++i)
        EXPECT_EQ(record.caseFields[i].second, values[i]) << i;
    EXPECT_FALSE(values[4].empty());
    const wchar_t* columns[8] = {L"T70", L"T600", L"T564", L"T601", L"T578-T579", L"T568", L"T580-T581", L"T598"};
    for (unsigned i = 0; i < 8; ++i)
        EXPECT_EQ(record.columnTitles[i], columns[i]) << i;
    EXPECT_TRUE(record.rows.empty());
}

TEST(gwToothToolboxReport, oneRowPerLayerUpperFirstWithCrownNumbersOfTheSettingsNumeration)
{
    reportApplication app;
    app.ownSettings.CrownNumeration.setValue(1ul);
    gwToothToolbox toolbox(&app);
    exporterSettings record;
    virtualSetupDescriptor upper, lower;
    for (const wchar_t* caption : {L"a", L"b", L"c"})
        addLayer(upper, caption);
    addLayer(lower, L"d");
    toolbox.fillReportContent(record, upper, lower);

    ASSERT_EQ(record.rows.size(), 4u);
    const wchar_t* captions[4] = {L"T145 - a", L"T145 - b", L"T145 - c", L"T146 - d"};
    for (unsigned r = 0; r < 4; ++r)
    {
        EXPECT_EQ(record.rows[r].caption, captions[r]);
        const unsigned arch = r < 3 ? 0 : 1;
        for (unsigned j = 0; j < reportRow::TOOTH_COUNT; ++j)
        {
            EXPECT_EQ(record.rows[r].teeth[j].crownNumber, workSheet::getCrownNumber(arch, 1, j));
            EXPECT_EQ(record.rows[r].teeth[j].ipr, 0.0f);
            EXPECT_EQ(record.rows[r].teeth[j].present, 0);
        }
    }
    EXPECT_NE(workSheet::getCrownNumber(0, 1, 3), workSheet::getCrownNumber(0, 0, 3));
}

struct reductionCase
{
    std::vector<std::pair<unsigned, unsigned>> pairs;
    std::vector<float> thicknesses;
    // The expected ipr of every cell, as (tooth index, thickness); the rest 0.
    std::vector<std::pair<unsigned, float>> expected;
};

TEST(gwToothToolboxReport, aReductionSetsTheCellOfTheLowerToothIndexOnly)
{
    const reductionCase cases[] = {
        {{{4, 5}}, {0.25f}, {{4, 0.25f}}},
        {{{5, 4}}, {0.25f}, {{4, 0.25f}}},
        {{{4, 5}, {5, 4}}, {0.25f, 0.5f}, {{4, 0.5f}}},
        {{{4, 6}, {15, 16}}, {0.25f, 0.5f}, {{15, 0.5f}}},
    };
    for (const reductionCase& c : cases)
    {
        reportApplication app;
        gwToothToolbox toolbox(&app);
        virtualSetupDescriptor upper, lower;
        vsLayerDescriptor& layer = addLayer(upper, L"a");
        for (std::size_t i = 0; i < c.pairs.size(); ++i)
            reduce(layer, c.pairs[i].first, c.pairs[i].second, c.thicknesses[i]);
        exporterSettings record;
        toolbox.fillReportContent(record, upper, lower);
        ASSERT_EQ(record.rows.size(), 1u);
        for (unsigned j = 0; j < reportRow::TOOTH_COUNT; ++j)
        {
            float want = 0.0f;
            for (const auto& e : c.expected)
                if (e.first == j)
                    want = e.second;
            EXPECT_EQ(record.rows[0].teeth[j].ipr, want) << j;
        }
    }
}

TEST(gwToothToolboxReport, segmentedTeethTakeThePlacementOfTheirListPositionOthersStayEmpty)
{
    reportApplication app;
    app.segmentTeeth(0, {6, 2});
    gwToothToolbox toolbox(&app);
    virtualSetupDescriptor upper, lower;
    vsLayerDescriptor& layer = addLayer(upper, L"a");
    place(layer, 0, 12.34567f, 0.0f, 0.0f, 1.0f, 2.0f, 3.0f);
    place(layer, 1, 0.0f, 0.0f, 1e-9f, 0.0f, -0.5f, 0.0f);
    // Position 2 has no segmented tooth: what the layer holds there is not shown.
    place(layer, 2, 30.0f, 0.0f, 0.0f, 4.0f, 0.0f, 0.0f);
    layer.toothExtracted[2] = 1;
    layer.toothExtracted[9] = 1;
    exporterSettings record;
    toolbox.fillReportContent(record, upper, lower);
    ASSERT_EQ(record.rows.size(), 1u);
    const reportRow& row = record.rows[0];

    const reportToothCell& six = row.teeth[6];
    EXPECT_EQ(six.present, 1);
    EXPECT_EQ(six.extracted, 0);
    EXPECT_NEAR(six.rotation[0], 12.34567f, 1e-3f);
    EXPECT_EQ(six.rotation[1], 0.0f);
    EXPECT_EQ(six.rotation[2], 0.0f);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_NEAR(six.translation[i], float(i + 1), 1e-4f) << i;

    const reportToothCell& two = row.teeth[2];
    EXPECT_EQ(two.present, 1);
    EXPECT_EQ(two.extracted, 1);
    for (unsigned i = 0; i < 3; ++i)
    {
        // Components below the float epsilon are exact zeros, not tiny values or -0.
        EXPECT_EQ(two.rotation[i], 0.0f) << i;
        EXPECT_FALSE(std::signbit(two.rotation[i])) << i;
    }
    EXPECT_NEAR(two.translation[1], -0.5f, 1e-5f);

    for (unsigned j : {0u, 9u, 15u})
    {
        const reportToothCell& absent = row.teeth[j];
        EXPECT_EQ(absent.present, 0) << j;
        EXPECT_EQ(absent.extracted, 0) << j;
        for (unsigned i = 0; i < 3; ++i)
            EXPECT_EQ(absent.rotation[i] + absent.translation[i], 0.0f) << j;
    }
}

TEST(gwToothToolboxReport, withoutACaseTheRowsAreStillMadeWithEmptyCaseFields)
{
    gwToothToolbox toolbox;
    exporterSettings record;
    virtualSetupDescriptor upper, lower;
    addLayer(lower, L"x");
    toolbox.fillReportContent(record, upper, lower);
    ASSERT_EQ(record.rows.size(), 1u);
    EXPECT_EQ(record.rows[0].caption, L" - x");
    for (const auto& field : record.caseFields)
        EXPECT_TRUE(field.second.empty());
    EXPECT_EQ(record.headerColor.b, 153);
}

} // namespace
