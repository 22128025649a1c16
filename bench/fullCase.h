// The full case the case benchmarks save and open: two arches of 500,000 faces each and, per arch, a
// segmentation of 14 teeth (tooth and plug models of 2,000 faces, the gum of 100,000), in a data
// folder of its own under /tmp with an application that has a scratch folder there too.
#pragma once

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "engine/system/fileUtilities.h"
#include "tests/app/documents/segmentationFixture.h"
#include "tests/common/case/caseFixtures.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace roveze_bench
{

const unsigned TEETH = 14;

struct caseFolder
{
    caseFolder()
    {
        RIR::SYSTEM::getUniqueFoldername(root, "/tmp/", "caseFolder_", false, false, true);
        std::filesystem::create_directories(root + "/data/OrthoData");
        std::filesystem::create_directories(root + "/tmp");
        setenv("TMPDIR", (root + "/tmp").c_str(), 1);
        app = std::make_unique<case_test::testApplication>(root + "/data");
    }
    ~caseFolder()
    {
        app.reset();
        RIR::SYSTEM::removeFolder(root.c_str());
    }
    std::string root;
    std::unique_ptr<case_test::testApplication> app;
};

// A new case of two full arches with their segmentations.
inline void buildCase(orthoWorkSheet& sheet, case_test::testApplication& app)
{
    sheet.setApplication(&app);
    sheet.setNewSheet(L"S", L"Surgery", L"D", L"Doctor", L"", L"", L"P-1", L"Patient", L"", L"", L"", L"", L"",
                      L"2000-01-02", L"", L"F");
    orthoModelSet* set = sheet.getOrthoModelSet(0);
    case_test::torus(*set->getMesh(0, false), 500, 500, 0.0f, 20.0f);
    case_test::torus(*set->getMesh(1, false), 500, 500, 60.0f, 20.0f);
    set->getFlags().setFlag(modelSet::MODELS_LOADED);
    documents_test::segment(set->setups[0].segmentation, TEETH, 50, 500, 0.0f);
    documents_test::segment(set->setups[1].segmentation, TEETH, 50, 500, 60.0f);
}

} // namespace roveze_bench
