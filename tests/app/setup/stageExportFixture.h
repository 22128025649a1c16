// A case for the stage exports: an application with the texts they show, a case whose first model set
// lives in a folder of its own (where the stage gum files are), and a gSetup on a fixture toolset that
// holds the time line. Stage files are read back as binary STL: their facets and where they lie.
#pragma once

#include "app/documents/orthoWorkSheet.h"
#include "app/setup/gSetup.h"
#include "common/case/modelSet.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/textEncoding.h"
#include "platform/messageBox.h"
#include "tests/app/setup/setupFixture.h"
#include "tests/common/case/caseFixtures.h"
#include "tests/support/environmentSetting.h"
#include "tests/support/tempFolder.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace setup_test
{

namespace fs = std::filesystem;
using RIR::MESH::EDITING::editMeshNode;

inline RIR::MATH::matrix4<float> shifted(float x)
{
    RIR::MATH::matrix4<float> m = RIR::MATH::matrix4<float>::IDENTITY();
    m.setTranslate(x, 0.0f, 0.0f);
    return m;
}

inline std::unique_ptr<editMeshNode> cubeNode()
{
    std::unique_ptr<editMeshNode> node(new editMeshNode);
    node->getEditMesh().makeCube();
    return node;
}

// What a binary STL file holds: its facet count from the head, and per facet the hundred its first
// corner's x lies nearest to (the fixtures place their parts 100 apart along x).
struct stlContent
{
    bool read = false;
    std::uint32_t facets = 0;
    std::map<int, unsigned> facetsAtHundred;
};

inline stlContent readStl(const std::string& path)
{
    stlContent c;
    const std::string bytes = roveze_test::readBytes(path);
    if (bytes.size() < 84)
        return c;
    std::memcpy(&c.facets, bytes.data() + 80, 4);
    if (bytes.size() != 84 + 50 * std::size_t(c.facets))
        return c;
    c.read = true;
    for (std::uint32_t f = 0; f < c.facets; ++f)
    {
        float x;
        std::memcpy(&x, bytes.data() + 84 + 50 * f + 12, 4);
        ++c.facetsAtHundred[int(std::lround(x / 100.0f))];
    }
    return c;
}

class stageApplication : public case_test::testApplication
{
public:
    stageApplication() { sheet.setApplication(this); }
    workSheet* getWorkSheet() override { return &sheet; }
    orthoWorkSheet sheet;
};

class stageCase
{
public:
    stageCase()
        : scratchParent((fs::create_directories(dir.path() + "/tmp"), dir.path() + "/tmp")),
          tmpdir("TMPDIR", scratchParent.c_str())
    {
        app.translations = {std::vector<std::wstring>(1401)};
        const std::map<unsigned, std::wstring> texts = {
            {9, L"Choose a folder"}, {10, L"Written:"},  {59, L"Not written."}, {147, L"Upper"},
            {148, L"Lower"},         {363, L"Stage"},    {383, L"Aligner"},     {1400, L"No tooth."},
            {478, L"Attachments"},   {1205, L"No chooser."}, {1259, L"Not written:"}, {1260, L"Nothing to write."}};
        for (const auto& t : texts)
            app.translations[0][t.first] = t.second;
        caseFolder = dir.file("case");
        out = dir.file("out");
        fs::create_directories(caseFolder);
        fs::create_directories(out);
        app.sheet.getModelSet(0)->setCasePath(caseFolder);
        setup.setApplication(&app);
        setup.attach(&tools);
    }
    ~stageCase() { setup.attach(nullptr); }

    // A stage of arch of the given kind in layer 1, its tooth matrices 100 apart from 100 on.
    setupStageRecord& addStage(unsigned arch, int kind)
    {
        setupStageRecord stage;
        stage.kind = kind;
        stage.layerIndex = 1;
        for (std::size_t k = 0; k < setupStageRecord::TOOTH_COUNT; ++k)
            stage.toothMatrices[k] = shifted(100.0f * float(k + 1));
        tools.stages[arch].push_back(stage);
        return tools.stages[arch].back();
    }
    // Stages of kind 2 after the starting one, so that count files follow.
    void addStages(unsigned arch, unsigned count)
    {
        addStage(arch, 0);
        for (unsigned i = 0; i < count; ++i)
            addStage(arch, 2);
    }
    std::string text(unsigned id) const
    {
        std::string t;
        RIR::GUI::convertUnicodeToUtf8(app.getTranslation(id), t);
        return t;
    }
    std::vector<RIR::PLATFORM::messageBoxRecord> boxes()
    {
        app.runPostedJobs();
        return RIR::PLATFORM::takeRecordedMessageBoxes();
    }
    bool busy() const { return app.stateManager->busy.cV(); }
    float progress() const { return app.stateManager->progress.value.cV(); }

    roveze_test::tempFolder dir;
    std::string scratchParent;
    roveze_test::environmentSetting tmpdir;
    stageApplication app;
    fixtureSetupTools tools;
    gSetup setup;
    std::string caseFolder, out;
};

} // namespace setup_test
