// The set-up's records against their peers on the same bytes: a "VirtualSetup" of 20 layers with 60
// items written to text and read back (TinyXML parsing the same text is the yardstick of the open), and
// a store of 16 PLY teeth of 300,000 faces in all loaded from its folder beside the same 16 files read
// bare with the PLY reader. Targets: the XML open and save under 50 ms each, the store within 1.2 times
// the bare reads (ratio counter: store over bare).
#include "app/setup/modelDataBase.h"
#include "app/setup/virtualSetupDescriptor.h"
#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/io/xmlDocument.h"
#include "engine/io/xmlNode.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/fileUtilities.h"
#include "tests/common/case/caseFixtures.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <string>

namespace
{

using RIR::IO::XML::xmlDocument;
using RIR::IO::XML::xmlElement;

const unsigned LAYERS = 20;
const unsigned TEETH = 16;

// 20 layers, each moving every tooth and holding two attachments and a bracket (60 items), with
// reductions and four labels.
void buildSetup(virtualSetupDescriptor& setup)
{
    for (unsigned l = 0; l < LAYERS; ++l)
    {
        setup.layers.emplace_back();
        vsLayerDescriptor& layer = setup.layers.back();
        layer.caption = L"Stage " + std::to_wstring(l + 1);
        for (unsigned p = 0; p < TEETH; ++p)
            layer.toothManipulatorState[p].rigidTranslate(RIR::MATH::point3<float>(0.1f * float(l + 1), 0, float(p)));
        for (unsigned i = 0; i < 3; ++i)
        {
            attachmentDescriptor* item = nullptr;
            if (i < 2)
            {
                layer.attachments.emplace_back();
                item = &layer.attachments.back();
            }
            else
            {
                layer.brackets.emplace_back();
                layer.brackets.back().brand = "Brand";
                layer.brackets.back().model = "Model";
                item = &layer.brackets.back();
            }
            item->fileName = "item" + std::to_string(i) + ".am";
            item->group = 0;
            item->index = (l + i) % TEETH;
            item->traMatrix[3][0] = float(l);
        }
        layer.ipr.records.push_back({l % TEETH, (l + 1) % TEETH, 0.25f});
    }
    for (unsigned k = 0; k < 4; ++k)
    {
        setup.labels.emplace_back();
        setup.labels.back().prefix = "L" + std::to_string(k);
        setup.labels.back().index = k;
    }
}

std::string setupText(virtualSetupDescriptor& setup)
{
    xmlDocument doc;
    setup.saveToXML(xmlElement("Setup").connect(&doc, true), nullptr);
    return doc.writeTo();
}

void BM_saveVirtualSetup(benchmark::State& state)
{
    virtualSetupDescriptor setup;
    buildSetup(setup);
    std::size_t bytes = 0;
    std::string text;
    for (auto _ : state)
    {
        text = setupText(setup);
        bytes = text.size();
    }
    // One element a layer.
    const std::string layer = std::string("<") + vsLayerDescriptor::ELEMENT_NAME;
    std::size_t layers = 0;
    for (std::size_t at = text.find(layer); at != std::string::npos; at = text.find(layer, at + 1))
        ++layers;
    if (layers < LAYERS)
        state.SkipWithError("the text does not hold every layer");
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_saveVirtualSetup)->Unit(benchmark::kMillisecond);

void BM_openVirtualSetup(benchmark::State& state)
{
    virtualSetupDescriptor source;
    buildSetup(source);
    const std::string text = setupText(source);
    std::size_t layers = 0, items = 0;
    // The trace of each reduction read goes to a discarded stream.
    std::streambuf* out = std::cout.rdbuf(nullptr);
    for (auto _ : state)
    {
        xmlDocument doc;
        doc.readFrom(text);
        virtualSetupDescriptor setup;
        setup.openFromXML(RIR::MESH::EDITING::MODIFIER::polylineDescriptor::childElement(doc, "Setup"));
        layers = setup.layers.size();
        items = layers ? setup.layers.back().attachments.size() + setup.layers.back().brackets.size() : 0;
    }
    std::cout.rdbuf(out);
    if (layers != LAYERS || items != 3)
        state.SkipWithError("the set-up did not come back with its layers and items");
    state.counters["layers"] = double(layers);
}
BENCHMARK(BM_openVirtualSetup)->Unit(benchmark::kMillisecond);

void BM_tinyxmlParseVirtualSetup(benchmark::State& state)
{
    virtualSetupDescriptor source;
    buildSetup(source);
    const std::string text = setupText(source);
    bool parsed = true;
    for (auto _ : state)
    {
        TiXmlDocument document;
        document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
        parsed = !document.Error() && document.RootElement() && parsed;
    }
    if (!parsed)
        state.SkipWithError("TinyXML could not parse the text");
}
BENCHMARK(BM_tinyxmlParseVirtualSetup)->Unit(benchmark::kMillisecond);

// 16 PLY teeth of 18,750 faces in a folder of their own, with the store element that names them.
struct teethFolder
{
    teethFolder()
    {
        RIR::SYSTEM::getUniqueFoldername(root, "/tmp/", "setupStore_", false, false, true);
        modelDataBase store(modelDataBase::STORE_PLY, TEETH);
        for (unsigned p = 0; p < TEETH; ++p)
            case_test::torus(*store.getModel(p), 75, 125, float(p) * 30.0f);
        saved = store.saveToXML(&names, root, "Tooth", "Model", false);
        for (unsigned p = 0; p < TEETH; ++p)
            paths.push_back(root + "/" + store.getFilename(p));
    }
    ~teethFolder() { RIR::SYSTEM::removeFolder(root.c_str()); }
    std::string root;
    xmlElement names{"Teeth"};
    std::vector<std::string> paths;
    bool saved = false;
};

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void BM_loadModelsOfSixteenTeeth(benchmark::State& state)
{
    teethFolder folder;
    if (!folder.saved)
    {
        state.SkipWithError("the teeth could not be written");
        return;
    }
    // The peer first, in a run of its own: the same files read bare into 16 nodes that stay until the
    // round ends, as the store's do.
    const int rounds = 5;
    double bareTime = 0, storeTime = 0;
    for (int round = 0; round < rounds; ++round)
    {
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::unique_ptr<RIR::MESH::EDITING::editMeshNode>> bare;
        for (const std::string& path : folder.paths)
        {
            bare.emplace_back(new RIR::MESH::EDITING::editMeshNode());
            bare.back()->readPlyFromFile(path, nullptr);
        }
        bareTime += seconds(std::chrono::steady_clock::now() - start);
    }
    unsigned faces = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        modelDataBase store(modelDataBase::STORE_PLY, TEETH);
        store.openFromXML(&folder.names, "Model");
        store.loadModels(nullptr, folder.root, nullptr, false);
        storeTime += seconds(std::chrono::steady_clock::now() - start);
        faces = 0;
        for (unsigned p = 0; p < TEETH; ++p)
            faces += store.getModel(p)->fn();
    }
    const double bareRound = bareTime / double(rounds), storeRound = storeTime / double(state.iterations());
    // The 16 tori of 75 x 125 x 2 faces.
    if (faces != TEETH * 75 * 125 * 2)
        state.SkipWithError("the store did not load every tooth");
    state.counters["faces"] = double(faces);
    state.counters["bare_ms"] = 1000.0 * bareRound;
    state.counters["ratio"] = bareRound > 0 ? storeRound / bareRound : 0;
}
BENCHMARK(BM_loadModelsOfSixteenTeeth)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
