#include "app/setup/gwToothToolbox.h"

#include "app/documents/exporterSettings.h"
#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/setup/virtualSetupDescriptor.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"

#include <cmath>
#include <limits>
#include <string>

namespace
{

const unsigned TEXT_TITLE = 570, TEXT_SURGERY = 199, TEXT_DOCTOR = 200, TEXT_CHART = 236, TEXT_PATIENT = 201,
               TEXT_CASE = 202, TEXT_DATE = 85, TEXT_UPPER = 145, TEXT_LOWER = 146;
// The column titles in print order; a pair is printed as "first-second".
const unsigned COLUMN_TEXTS[8][2] = {{70, 0},    {600, 0}, {564, 0},   {601, 0},
                                     {578, 579}, {568, 0}, {580, 581}, {598, 0}};

std::wstring twoDigits(unsigned value)
{
    return (value < 10 ? L"0" : L"") + std::to_wstring(value);
}

// The thickness of the last reduction of the layer between tooth indices j and j + 1; 0 for none.
float reductionAfter(const vsLayerDescriptor& layer, unsigned j)
{
    float thickness = 0.0f;
    for (const iprRecord& record : layer.ipr.records)
        if ((record.toothAbsIndex0 == j && record.toothAbsIndex1 == j + 1) ||
            (record.toothAbsIndex1 == j && record.toothAbsIndex0 == j + 1))
            thickness = record.thickness;
    return thickness;
}

reportRow layerRow(const vsLayerDescriptor& layer, const std::wstring& archText, unsigned arch,
                   unsigned long numeration, const std::vector<int>& segmented)
{
    reportRow row;
    row.caption = archText + L" - " + layer.caption;
    for (unsigned j = 0; j < reportRow::TOOTH_COUNT; ++j)
    {
        row.teeth[j].crownNumber = workSheet::getCrownNumber(arch, numeration, j);
        row.teeth[j].ipr = reductionAfter(layer, j);
    }
    for (std::size_t k = 0; k < segmented.size() && k < vsLayerDescriptor::TOOTH_COUNT; ++k)
    {
        const int tooth = segmented[k];
        if (tooth < 0 || tooth >= int(reportRow::TOOTH_COUNT))
            continue;
        reportToothCell& cell = row.teeth[unsigned(tooth)];
        cell.present = 1;
        cell.extracted = layer.isExtracted(unsigned(tooth)) ? 1 : 0;
        float rotation[3] = {};
        float translation[3] = {};
        layer.toothManipulatorState[k].getCurrentEulerTransform(RIR::MESH::EDITING::MANIPULATOR::EULER_XYZ,
                                                                rotation[0], rotation[1], rotation[2],
                                                                translation[0], translation[1],
                                                                translation[2], true, true);
        gwToothToolbox::dropTinyComponents(rotation);
        gwToothToolbox::dropTinyComponents(translation);
        for (unsigned i = 0; i < 3; ++i)
        {
            cell.rotation[i] = rotation[i];
            cell.translation[i] = translation[i];
        }
    }
    return row;
}

} // namespace

void gwToothToolbox::dropTinyComponents(float (&values)[3])
{
    for (float& value : values)
        value = shownValue(value);
}

float gwToothToolbox::shownValue(float value)
{
    return std::fabs(value) < std::numeric_limits<float>::epsilon() ? 0.0f : value;
}

std::wstring gwToothToolbox::reportDate(const RIR::PLATFORM::SYSTEMTIME& time)
{
    return twoDigits(time.wDay) + L"/" + twoDigits(time.wMonth) + L"/" + std::to_wstring(time.wYear);
}

void gwToothToolbox::fillReportContent(exporterSettings& record, const virtualSetupDescriptor& upper,
                                       const virtualSetupDescriptor& lower) const
{
    const auto text = [this](unsigned id) { return application ? application->getTranslation(id) : std::wstring(); };
    record.title = text(TEXT_TITLE);
    record.headerColor = RIR::CORE::color(102, 102, 153, 255);
    const unsigned labels[6] = {TEXT_SURGERY, TEXT_DOCTOR, TEXT_CHART, TEXT_PATIENT, TEXT_CASE, TEXT_DATE};
    for (unsigned i = 0; i < 6; ++i)
        record.caseFields[i].first = text(labels[i]);
    record.caseFields[4].first += L"  ID:";
    for (unsigned i = 0; i < 8; ++i)
    {
        record.columnTitles[i] = text(COLUMN_TEXTS[i][0]);
        if (COLUMN_TEXTS[i][1] != 0)
            record.columnTitles[i] += L"-" + text(COLUMN_TEXTS[i][1]);
    }

    orthoWorkSheet* sheet = openOrthoCase(application);
    orthoModelSet* first = sheet ? sheet->getOrthoModelSet(0) : nullptr;
    if (sheet)
    {
        record.caseFields[0].second = sheet->getSurgeryName();
        record.caseFields[1].second = sheet->getDoctorName();
        record.caseFields[2].second = sheet->getChartNumber();
        record.caseFields[3].second = sheet->getPatientName();
        record.caseFields[4].second = sheet->getCID();
        if (first)
            record.caseFields[5].second = reportDate(first->getCreationTime());
    }

    const unsigned long numeration =
        application && application->settings ? application->settings->CrownNumeration.cV() : 0ul;
    const virtualSetupDescriptor* setups[2] = {&upper, &lower};
    const std::wstring archTexts[2] = {text(TEXT_UPPER), text(TEXT_LOWER)};
    static const std::vector<int> noTeeth;
    for (unsigned arch = 0; arch < 2; ++arch)
    {
        const std::vector<int>& segmented = first ? first->setups[arch].segmentation.toothIds : noTeeth;
        for (const vsLayerDescriptor& layer : setups[arch]->layers)
            record.rows.push_back(layerRow(layer, archTexts[arch], arch, numeration, segmented));
    }
}
