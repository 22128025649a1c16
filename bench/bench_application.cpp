// The application object: start-up over three language files of 700 ids each and a full settings file
// (the object constructed, the settings read and written back as at every start), and one render preset
// over 1,000 meshes.
#include "common/frame/applicationInterface.h"
#include "common/frame/programFolder.h"
#include "engine/meshnode/editMeshNode.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{

class benchSettings : public applicationSettingsInterface
{
public:
    bool readFromXmlFile(const std::string& path) override { return readCommonFile(path, "SETTINGS"); }
    bool writeToXmlFile(const std::string& path) const override { return writeCommonFile(path, "SETTINGS"); }
};

class benchApplication : public applicationInterface
{
public:
    benchApplication() : applicationInterface("", L"Bench") {}
};

// A program folder with the three language files and a settings file; removed at the end.
struct benchFolder
{
    benchFolder()
    {
        path = (std::filesystem::temp_directory_path() / ("roveze_bench_app_" + std::to_string(std::random_device()()))).string();
        std::filesystem::create_directories(path + "/config");
        for (const char* code : {"en", "it", "es"})
        {
            std::ofstream out(path + "/config/" + code + ".xml");
            out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Translations unicode=\"0\">\n";
            for (int id = 0; id < 700; ++id)
                out << "    <t id=\"" << id << "\" v=\"Text number " << id << " with \xC3\xA0 few accents \xC3\xA9\"/>\n";
            out << "</Translations>\n";
        }
        benchSettings full;
        if (!full.writeToXmlFile(settingsFile()))
            std::cerr << "the settings file could not be written to " << settingsFile() << std::endl;
        setProgramFolder(path);
    }
    ~benchFolder()
    {
        setProgramFolder("");
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string settingsFile() const { return path + "/application.settings.xml"; }
    std::string path;
};

// The diagnostic lines of the start-up go nowhere while it is measured.
struct quietOutput
{
    quietOutput() : old(std::cout.rdbuf(sink.rdbuf())) {}
    ~quietOutput() { std::cout.rdbuf(old); }
    std::ostringstream sink;
    std::streambuf* old;
};

void BM_applicationStartUp(benchmark::State& state)
{
    benchFolder folder;
    quietOutput quiet;
    for (auto _ : state)
    {
        benchApplication app;
        benchSettings settings;
        app.settings = &settings;
        if (!settings.readFromXmlFile(folder.settingsFile()))
            state.SkipWithError("the settings file could not be read");
        if (!settings.writeToXmlFile(folder.settingsFile()))
            state.SkipWithError("the settings file could not be written");
        // The three language files, 700 ids each.
        if (app.translations.size() != 3 || app.translations[0].size() < 700)
            state.SkipWithError("the language files were not read");
        quiet.sink.str(std::string());
    }
    state.SetLabel("3 x 700 ids");
}
BENCHMARK(BM_applicationStartUp)->Unit(benchmark::kMillisecond);

void BM_renderPresetOverMeshes(benchmark::State& state)
{
    benchApplication app;
    benchSettings settings;
    app.settings = &settings;
    std::vector<std::unique_ptr<RIR::MESH::EDITING::editMeshNode>> meshes;
    for (int i = 0; i < 1000; ++i)
        meshes.emplace_back(new RIR::MESH::EDITING::editMeshNode());
    unsigned char alpha = 100;
    for (auto _ : state)
    {
        for (auto& m : meshes)
            app.changeMeshRenderingToToothBlend(m.get(), alpha);
        alpha = alpha == 100 ? 128 : 100;
        benchmark::ClobberMemory();
    }
    // The last preset's alpha on every mesh.
    app.changeMeshRenderingToToothBlend(meshes.back().get(), 77);
    if (meshes.back()->material.frontDiffuse.cV().a != 77)
        state.SkipWithError("the preset did not reach the meshes");
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_renderPresetOverMeshes)->Unit(benchmark::kMicrosecond);

} // namespace
