#include "app/documents/reportPdf.h"

#include "app/documents/exporterSettings.h"
#include "engine/system/pathUtilities.h"
#include "engine/system/textEncoding.h"
#include "kits/pdf/pdfDocument.h"

#include <filesystem>

namespace
{

using RIR::PDF::pdfDocument;

const float MARGIN_TOP = 70.0f, MARGIN_SIDE = 50.0f;
const unsigned COLUMNS = 8;
const float TABLE_TOP = 400.0f, CELL_HEIGHT = 15.0f;

struct pageInk
{
    pdfDocument& pdf;
    pdfDocument::font bold;
    pdfDocument::font regular;
    float red, green, blue;
    float width, height;

    void heading() { pdf.setFillColour(red, green, blue); }
    void black() { pdf.setFillColour(0, 0, 0); }
    void rightAligned(float x, float y, const std::string& text) { pdf.drawText(x - pdf.textWidth(text), y, text); }
    void centred(float x, float y, const std::string& text) { pdf.drawText(x - pdf.textWidth(text) / 2, y, text); }
};

void drawHeader(pageInk& ink, const std::string& folder, const exporterSettings& record, const reportRow& row)
{
    pdfDocument& pdf = ink.pdf;
    const float W = ink.width, H = ink.height;
    pdf.setFont(ink.bold, 16);
    ink.heading();
    ink.rightAligned(W - MARGIN_SIDE, H - MARGIN_TOP, reportText(record.title));
    pdf.setLineWidth(1);
    pdf.strokeRectangle(50, H - 260, W - 100, 170);
    pdf.strokeRectangle(50, H - 260, 200, 170);
    if (!record.LogoFilename.empty() && RIR::SYSTEM::isConfinedName(folder, record.LogoFilename))
        pdf.drawPng(RIR::SYSTEM::joinPath(folder, record.LogoFilename), 60, H - 235, 180, 120);

    const std::wstring* lines[7] = {&record.CompanyName, &record.CompanyAddress1, &record.CompanyAddress2,
                                    &record.CompanyTel,  &record.CompanyFax,      &record.CompanyWeb,
                                    &record.CompanyMail};
    for (unsigned i = 0; i < 7; ++i)
    {
        pdf.setFont(i == 0 ? ink.bold : ink.regular, 10);
        if (i < 5)
            ink.black();
        else
            pdf.setFillColour(0, 0, 1);
        ink.rightAligned(W - 60, H - 120 - 20 * float(i), reportText(*lines[i]));
    }
    pdf.setFont(ink.regular, 10);
    ink.heading();
    ink.centred(W / 2, H - 400, reportText(row.caption));
}

void drawCaseBox(pageInk& ink, const exporterSettings& record)
{
    pdfDocument& pdf = ink.pdf;
    pdf.setLineWidth(1);
    pdf.strokeRectangle(50, ink.height - 360, ink.width - 100, 100);
    for (unsigned k = 0; k < record.caseFields.size(); ++k)
    {
        const float y = ink.height - 275 - 15 * float(k);
        const std::string label = reportText(record.caseFields[k].first) + ":";
        pdf.setFont(ink.bold, 8);
        ink.black();
        pdf.drawText(60, y, label);
        const float labelWidth = pdf.textWidth(label);
        pdf.setFont(ink.regular, 8);
        pdf.drawText(60 + labelWidth + 5, y, reportText(record.caseFields[k].second));
    }
}

void drawToothTable(pageInk& ink, const exporterSettings& record, const reportRow& row)
{
    pdfDocument& pdf = ink.pdf;
    const float D = (ink.width - 100) / COLUMNS;
    const float cellWidth = float(int(D));
    const auto cellLeft = [D](unsigned k) { return float(int(50 + float(k) * D)); };
    for (unsigned k = 0; k < COLUMNS; ++k)
    {
        pdf.setLineWidth(1);
        pdf.strokeRectangle(cellLeft(k), TABLE_TOP, cellWidth, CELL_HEIGHT);
        pdf.setFont(ink.bold, 6);
        ink.heading();
        ink.centred(cellLeft(k) + D / 2, TABLE_TOP + 5.5f, reportText(record.columnTitles[k]));
    }
    for (unsigned r = 0; r < reportRow::TOOTH_COUNT; ++r)
    {
        const float y = float(int(TABLE_TOP - float(r + 1) * CELL_HEIGHT));
        for (unsigned k = 0; k < COLUMNS; ++k)
        {
            pdf.setLineWidth(1);
            pdf.strokeRectangle(cellLeft(k), y, cellWidth, CELL_HEIGHT);
            pdf.setFont(k == 0 ? ink.bold : ink.regular, 6);
            ink.black();
            const std::string text = k == 0 ? std::to_string(row.teeth[r].crownNumber) : reportText(reportToothText(row, r, k, 4));
            ink.centred(cellLeft(k) + D / 2, y + 5.5f, text);
        }
    }
}

void drawFooter(pageInk& ink, const exporterSettings& record)
{
    ink.pdf.setLineWidth(1);
    ink.pdf.strokeLine(50, 40, ink.width - 50, 40);
    ink.pdf.setFont(ink.regular, 8);
    ink.black();
    ink.centred(ink.width / 2, 20, reportText(record.CompanyName));
}

} // namespace

const reportFontFiles& systemReportFonts()
{
    static const reportFontFiles files{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                       "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
    return files;
}

std::string missingFontFile(const reportFontFiles& fonts)
{
    for (const std::string* file : {&fonts.regular, &fonts.bold})
    {
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(*file, ignored))
            return *file;
    }
    return std::string();
}

std::string reportText(const std::wstring& text)
{
    std::string utf8;
    RIR::GUI::convertUnicodeToUtf8(text, utf8);
    return utf8;
}

std::string reportNumber(float value)
{
    return reportText(reportNumberText(value, 4));
}

bool writeReportPdf(const std::string& folder, const exporterSettings& record, const std::string& fileName,
                    const reportFontFiles& fonts)
{
    pdfDocument pdf;
    if (!pdf.isOpen())
        return false;
    pdfDocument::font bold = pdf.loadTrueTypeFont(fonts.bold);
    pdfDocument::font regular = pdf.loadTrueTypeFont(fonts.regular);
    if (!bold || !regular)
        return false;
    for (const reportRow& row : record.rows)
    {
        if (!pdf.addPage())
            continue;
        pageInk ink{pdf,
                    bold,
                    regular,
                    float(record.headerColor.r) / 255.0f,
                    float(record.headerColor.g) / 255.0f,
                    float(record.headerColor.b) / 255.0f,
                    pdf.pageWidth(),
                    pdf.pageHeight()};
        drawHeader(ink, folder, record, row);
        drawCaseBox(ink, record);
        drawToothTable(ink, record, row);
        drawFooter(ink, record);
    }
    return pdf.saveToFile(fileName);
}
