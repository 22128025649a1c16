// The main road of a case without the pauses a person makes, each step's own jobs only, on the two generated
// arch scans of about 180,000 faces (scripts/generate-arch-scans, written into the bench folder at run time):
// both scans loaded, the local origin guessed from three points, the cut-and-close of both arches, the outlines
// drawn round 14 crowns per arch and the segmentation job, the virtual bases built in the default style, a
// set-up of two moved teeth staged into ten stages, the exports (stage STL files and their ZIP, the PDF and
// XLS reports, the model STL files), and the case saved and opened again. Where a person clicks (the three
// points, the clicks round each crown, the base outlines) the bench takes the generator's landmarks; the cut
// plane stays where the step starts it, half a millimetre under the lowest crown foot. One iteration: a
// counter per step in seconds (s_*), what the outside checks find in the files written (check_*, not timed)
// and the process's peak resident memory. Needs a display (xvfb-run -a).
#include "app/bases/gwDefinePolyline.h"
#include "app/bases/virtualBaseComputation.h"
#include "app/bases/virtualBaseData.h"
#include "app/documents/exporterSettings.h"
#include "app/documents/reportPdf.h"
#include "app/documents/reportXls.h"
#include "app/segmentation/cutToothPolylineParam.h"
#include "app/segmentation/gwCutToothAcceptPolyline.h"
#include "app/segmentation/gwCutToothDrawPolyline.h"
#include "app/setup/gwToothToolbox.h"
#include "app/setup/setupToolbar.h"
#include "app/setup/stagingJob.h"
#include "app/shell/gwLocalOrigoGuess.h"
#include "bench/cutCloseTool.h"
#include "bench/peakMemory.h"
#include "common/cadengine/cadEngine.h"
#include "tests/app/segmentation/segmentationJobFixture.h"
#include "tests/app/setup/stagingFixture.h"
#include "tests/support/fakeTools.h"
#include "tests/support/outputChecks.h"
#include "tests/support/tempFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{

using namespace RIR;
using MESH::EDITING::editMeshNode;
using polylineDescriptor = MESH::EDITING::MODIFIER::polylineDescriptor;
using point3f = MATH::point3<float>;
using matrix4f = MATH::matrix4<float>;

const unsigned ARCHES = 2, TEETH = 14, CLICKS = 8;
const char* const ARCH_NAMES[ARCHES] = {"upper", "lower"};
// The two teeth of the set-up (list positions of the upper arch) and how far each moves along its own x axis:
// at the default limit of 0.3 mm a stage, ten stages.
const unsigned MOVED[2] = {4, 9};
const float MOVE = 2.9f;
// The settings' default simplification of drawn outlines (mm).
const float SIMPLIFY = 0.3f;

// The generator's landmarks by name ("lower 6 right top": arch, rank from the central incisor, side, kind).
using landmarks = std::map<std::string, point3f>;

// The crowns of an arch as the landmarks name them ("lower 6 right"), from the right second molar round to
// the left one: the order of the teeth measures' slots, the first in slot 1.
std::vector<std::string> archTeeth(unsigned arch)
{
    const std::string name = std::string(ARCH_NAMES[arch]) + " ";
    std::vector<std::string> teeth;
    for (int rank = 6; rank >= 0; --rank)
        teeth.push_back(name + std::to_string(rank) + " right");
    for (int rank = 0; rank <= 6; ++rank)
        teeth.push_back(name + std::to_string(rank) + " left");
    return teeth;
}

// The name of a crown's click round its foot.
std::string ringClick(const std::string& tooth, unsigned k)
{
    return tooth + " ring" + std::to_string(k);
}

// The scans made into folder with their landmarks; false unless every crown has its top, its clicks round
// its foot and its base outline points.
bool generateScans(const std::string& folder, landmarks& marks)
{
    const std::string file = folder + "/landmarks.txt";
    const std::string command = "python3 '" ROVEZE_SOURCE_DIR "/scripts/generate-arch-scans' '" + folder +
                                "' --landmarks '" + file + "' > /dev/null";
    if (std::system(command.c_str()) != 0)
        return false;
    std::ifstream in(file);
    std::string arch, rank, side, kind;
    point3f p;
    while (in >> arch >> rank >> side >> kind >> p.x >> p.y >> p.z)
        marks[arch + " " + rank + " " + side + " " + kind] = p;
    for (unsigned a = 0; a < ARCHES; ++a)
        for (const std::string& tooth : archTeeth(a))
        {
            std::vector<std::string> names = {tooth + " mesial", tooth + " distal", tooth + " buccal",
                                              tooth + " lingual"};
            for (unsigned k = 0; k < CLICKS; ++k)
                names.push_back(ringClick(tooth, k));
            for (const std::string& name : names)
                if (!marks.count(name))
                    return false;
        }
    return marks.count("lower 0 right front") == 1;
}

// A case whose model export can be started here, on the bench's thread.
class roadCase : public orthoWorkSheet
{
public:
    using orthoWorkSheet::exportModelsAsStl;
};

// The application of the road: its data folder, translation texts and open case.
class roadApplication : public case_test::testApplication
{
public:
    explicit roadApplication(const std::string& data) : case_test::testApplication(data)
    {
        translations.assign(1, std::vector<std::wstring>(1300));
        for (unsigned id = 0; id < translations[0].size(); ++id)
            translations[0][id] = L"T" + std::to_wstring(id);
        sheet.setApplication(this);
    }
    workSheet* getWorkSheet() override { return &sheet; }
    roadCase sheet;
};

// The time of one step in seconds, into the counter of its name; false, the bench skipped with the step's
// name and the times of the steps before it (a skipped run shows no counters), when the step fails.
class stepTimer
{
public:
    explicit stepTimer(benchmark::State& s) : state(s) {}
    bool run(const char* name, const std::function<bool()>& step)
    {
        const auto start = std::chrono::steady_clock::now();
        const bool done = step();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        const double seconds = took.count();
        state.counters[std::string("s_") + name] = seconds;
        if (!done)
            state.SkipWithError((std::string("the step failed: ") + name + " in " + std::to_string(seconds) +
                                 " s (after" + before + ")")
                                    .c_str());
        before += std::string(" ") + name + " " + std::to_string(seconds) + " s";
        return done;
    }

private:
    benchmark::State& state;
    std::string before;
};

// The point of the arch where a click on the landmark p lands: the nearest within a click's reach. The
// molars' clicks on their flanks across lie on the gum up to 0.55 mm under the lowest crown foot, some of
// them under the start plane: a click there lands on the cut arch's rim, up to 0.71 mm away.
bool onSurface(editMeshNode& arch, const point3f& p, polylineDescriptor& line)
{
    const float REACH = 1.0f;
    point3f hit;
    float distance = 0;
    unsigned face = 0;
    if (!arch.getClosestPoint(p, REACH, distance, hit, face))
        return false;
    line.controlPoints.emplace_back(hit, face, 0u);
    return true;
}

// The drawing step's outline of the crown in slot: its eight clicks round its foot, each joined to the one
// before along the crease by the step's path on its region round the tooth's measure, the last to the first.
bool toothOutline(editMeshNode& arch, const landmarks& marks, const std::string& tooth, unsigned slot,
                  polylineDescriptor& line)
{
    polylineDescriptor clicks;
    for (unsigned k = 0; k < CLICKS; ++k)
        if (!onSurface(arch, marks.at(ringClick(tooth, k)), clicks))
            return false;
    // The tooth's measure, as the teeth measures step takes it from the same landmarks.
    const point3f mesial = marks.at(tooth + " mesial"), distal = marks.at(tooth + " distal");
    cutToothPolylineParam param;
    const float radius = gwCutToothDrawPolyline::regionRadius(slot, (mesial - distal).length());
    param.setRegion(arch, MATH::sphere3<float>((mesial + distal) * 0.5f, radius));
    param.simplifyTolerance = SIMPLIFY;
    line.meshes.assign(1, &arch);
    for (unsigned k = 0; k < CLICKS; ++k)
    {
        std::vector<point3f> path;
        computeToothPath(param, clicks.controlPoints[k].position, clicks.controlPoints[(k + 1) % CLICKS].position,
                         path);
        for (std::size_t i = 0; i + 1 < path.size(); ++i)
            line.controlPoints.emplace_back(path[i], 0u, 0u);
    }
    line.updateControlPoint();
    return true;
}

// The base outline round the arch on the gum: behind the right second molar, buccal of the crowns to the left
// one, behind it, lingual back.
bool baseOutline(editMeshNode& arch, const landmarks& marks, unsigned archIndex, polylineDescriptor& line)
{
    const std::vector<std::string> teeth = archTeeth(archIndex);
    std::vector<std::string> names = {teeth.front() + " behind"};
    for (const std::string& tooth : teeth)
        names.push_back(tooth + " buccal");
    names.push_back(teeth.back() + " behind");
    for (std::size_t k = teeth.size(); k-- > 0;)
        names.push_back(teeth[k] + " lingual");
    line.meshes.assign(1, &arch);
    for (const std::string& name : names)
    {
        const auto found = marks.find(name);
        if (found == marks.end() || !onSurface(arch, found->second, line))
            return false;
    }
    return true;
}

// The drawing step's hand-over (the teeth and their outlines, on a copy of the arch that becomes the working
// gum) and the acceptance step's merge of the outlines into the network at its starting merge distance. The
// merge does not simplify: simplified by the settings' default, one lower tooth of these arches cannot be cut.
void acceptOutlines(toothSegmentationDescriptor& w, const editMeshNode& arch, std::vector<polylineDescriptor> outlines)
{
    w.reset();
    editMeshNode* gum = w.gingiva.getModel(0);
    gum->clone(&arch);
    for (unsigned k = 0; k < TEETH; ++k)
    {
        w.toothIds.push_back(int(k + 1));
        outlines[k].meshes.assign(1, gum);
        w.userPolylines[k + 1] = outlines[k];
    }
    std::vector<polylineDescriptor> pieces;
    std::vector<CADENGINE::edge> edges;
    CADENGINE::mergeMutiplePolylineDescriptor merge;
    merge.polylines = std::move(outlines);
    merge.mergeDistance = gwCutToothAcceptPolyline::MERGE_START;
    merge.simplifyTolerance = 0.0f;
    merge.mesh = gum;
    merge.outPolylines = &pieces;
    merge.outEdges = &edges;
    CADENGINE::mergeMutiplePolyline(merge);
    w.cycles.swap(merge.cycles);
    w.trimLineManager.meshes.assign(1, gum);
    for (const polylineDescriptor& p : pieces)
        w.trimLineManager.addPolyline(p);
    for (const CADENGINE::edge& e : edges)
        w.trimLineManager.addEdge(CADENGINE::editorEdge(e.polylineA, e.pointA != 0, e.polylineB, e.pointB != 0));
    w.trimLineManager.enabled.setValue(false);
}

std::size_t filesIn(const std::string& folder)
{
    std::size_t n = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        n += entry.is_regular_file();
    return n;
}

// Everything the road makes and keeps, in a folder of its own: the data folder with the case, the scratch
// folder, the exports.
struct road
{
    road()
    {
        std::filesystem::create_directories(root.path() + "/data/OrthoData");
        std::filesystem::create_directories(root.path() + "/tmp");
        std::filesystem::create_directories(root.path() + "/exports");
        setenv("TMPDIR", (root.path() + "/tmp").c_str(), 1);
        setenv("ROVEZE_NONINTERACTIVE", "1", 1);
        app = std::make_unique<roadApplication>(root.path() + "/data");
        app->sheet.setNewSheet(L"S", L"Riverside", L"D", L"Ada Lovell", L"", L"", L"P-001", L"Mira Castell", L"", L"",
                               L"", L"", L"", L"2000-01-02", L"", L"F");
        set = app->sheet.getOrthoModelSet(0);
    }
    editMeshNode& arch(unsigned a) { return *set->getMesh(a, false); }
    std::string exports(const std::string& name) const { return root.path() + "/exports/" + name; }

    bool load(const std::string& folder)
    {
        std::vector<std::string> files[3];
        files[0].push_back(folder + "/upper.stl");
        files[1].push_back(folder + "/lower.stl");
        return set->setNewModels(files, app->settings->MaxFnImportModel.cV(), app->sheet.keepLargestPiece.cV()) &&
               arch(0).fn() > 0 && arch(1).fn() > 0;
    }

    // Three points on the lower arch as the guess asks: the right second molar's top, the right central
    // incisor's outer face as high as that, the left second molar's top; both arches and the landmarks placed
    // in the frame they make.
    bool localOrigin()
    {
        const point3f right = marks.at("lower 6 right top"), front = marks.at("lower 0 right front");
        const matrix4f frame = localOrigoGuessFrame(right, front, marks.at("lower 6 left top"));
        for (unsigned a = 0; a < ARCHES; ++a)
            arch(a).transform(frame);
        for (auto& mark : marks)
            mark.second = mark.second * frame;
        set->setLocalOrigoDone();
        return true;
    }

    // Per arch: the tool opened on it with its plane where it starts (under the lowest crown foot it finds),
    // Next. False unless both arches close.
    bool cutAndClose()
    {
        cutter = std::make_unique<roveze_bench::cutCloseTool>(*app, tools);
        if (!cutter->tool)
            return false;
        for (unsigned a = 0; a < ARCHES; ++a)
        {
            app->sheet.showModelMode.setValue(a);
            cutter->open();
            const std::size_t changes = app->ownStates.changes.size();
            cutter->cut();
            app->runPostedJobs();
            // A closed cut leaves the tool for state 0; a failed one keeps it and shows its message.
            closed[a] = app->ownStates.changes.size() > changes && app->ownStates.changes.back() == 0 &&
                        PLATFORM::takeRecordedMessageBoxes().empty();
            cutFaces[a] = arch(a).fn();
            app->stateManager->currentState.setValue(0ul);
        }
        return closed[0] && closed[1];
    }

    // The drawing step on both arches: the outline round each crown.
    bool drawOutlines()
    {
        for (unsigned a = 0; a < ARCHES; ++a)
        {
            const std::vector<std::string> teeth = archTeeth(a);
            drawn[a].assign(TEETH, polylineDescriptor());
            for (unsigned k = 0; k < TEETH; ++k)
                if (!toothOutline(arch(a), marks, teeth[k], k + 1, drawn[a][k]))
                    return false;
        }
        return true;
    }

    // Per arch: the drawn outlines handed over and accepted, the job run on a worker.
    bool segmentation()
    {
        for (unsigned a = 0; a < ARCHES; ++a)
        {
            app->sheet.crownSet.setValue(a);
            toothSegmentationDescriptor w;
            acceptOutlines(w, arch(a), std::move(drawn[a]));
            // The drawing step's Next leaves the teeth and their drawn outlines in the case.
            toothSegmentationDescriptor& s = set->setups[a].segmentation;
            s.toothIds = w.toothIds;
            for (int slot : w.toothIds)
                s.userPolylines[unsigned(slot)] = w.userPolylines[unsigned(slot)];
            segmentationJob job;
            job.app = app.get();
            job.working = &w;
            std::vector<PLATFORM::messageBoxRecord> boxes;
            if (segmentation_test::runOnWorker(*app, job, boxes) != SEGMENTATION_DONE ||
                s.teeth.presentCount() != TEETH)
                return false;
        }
        return true;
    }

    // The outline step's trim of both arches, the base step's build in the first style and its job, the
    // result step's clean-up into the case.
    bool virtualBases()
    {
        const CADENGINE::cadEngine engine;
        virtualBaseData data;
        for (unsigned a = 0; a < ARCHES; ++a)
            if (!baseOutline(arch(a), marks, a, data.outline[a]))
                return false;
        if (!gwDefinePolylineMain::trimArches(engine, &arch(0), &arch(1), data, nullptr))
            return false;
        ORTHOENGINE::virtualBaseComputation computation;
        computation.setArches(&data.trimmedArch[0], data.outlineVertices[0], &data.trimmedArch[1],
                              data.outlineVertices[1]);
        computation.buildBase(ORTHOENGINE::virtualBaseComputation::PARALLEL, true, false);
        computation.computeBase();
        computation.makeBaseMeshes(&data.baseModel[0], &data.baseModel[1], nullptr, nullptr);
        for (unsigned a = 0; a < ARCHES; ++a)
        {
            editMeshNode& base = data.baseModel[a];
            if (base.fn() == 0)
                return false;
            base.getEditMesh().triangulate();
            modelSet::applyALotOfFilter(&base, 0xFFFFFFFF, false, true, 40, 80, 8, 1000, 5, nullptr);
            arch(a).clear();
            arch(a).clone(&base);
        }
        return true;
    }

    // The teeth-position step's preparation of the upper arch (its working set-up, the gum editor), two
    // teeth moved in its layer, the time line's staging.
    bool setUp()
    {
        setupDescriptor& setup = set->setups[0];
        modifier.application = app.get();
        modifier.descriptor = &working[0];
        app->sheet.crownSet.setValue(0ul);
        if (!modifier.init() || !modifier.getLayer(1))
            return false;
        for (unsigned p : MOVED)
        {
            staging_test::boxArch placement(0, &setup.segmentation);
            modifier.getLayer(1)->toothManipulatorState[p] = placement.placed(p, {{staging_test::toothStep::MOVE, 0, MOVE}});
        }
        std::vector<std::string> files;
        working[0].copyTo(setup.virtualSetup, files);
        stagingJob job;
        job.setup = &setup;
        job.modifier = &modifier;
        job.working = &working[0];
        job.arch = 0;
        job.answerer = [](unsigned, unsigned) { return 0; };
        return stageSetup(job) == STAGING_DONE && setup.timeLine.stages.size() > 10;
    }

    // The stage STL files and their ZIP through the set-up's exports, the PDF and XLS reports, the model STL
    // files through the case's export.
    bool exports()
    {
        gSetup exporter;
        setupToolbar served(exporter);
        served.setApplication(app.get());
        exporter.setApplication(app.get());
        exporter.attach(&served);
        stageParts parts;
        parts.gum = parts.teeth = true;
        std::vector<std::string> entries, paths;
        std::wstring message;
        const std::string stages = exports("stages");
        std::filesystem::create_directories(stages);
        exporter.exportSetupStl(stages, L"Road", 0, entries, paths, message, L".stl", parts);
        roveze_test::fakeTools chooser({"zenity"});
        chooser.answer("zenity", exports("stages.zip") + "\n", 0);
        exporter.exportStagesZip(L"Road", parts);
        app->runPostedJobs();
        exporter.attach(nullptr);

        gwToothToolbox toolbox;
        toolbox.setApplication(app.get());
        exporterSettings record;
        toolbox.fillReportContent(record, set->setups[0].virtualSetup, set->setups[1].virtualSetup);
        const bool reports = writeReportPdf(exports(""), record, exports("report.pdf")) &&
                             writeReportXls(record, ROVEZE_SOURCE_DIR "/resources/exporter/template.xls",
                                            exports("report.xls"));

        const std::string models = exports("models");
        std::filesystem::create_directories(models);
        chooser.answer("zenity", models + "\n", 0);
        app->sheet.exportModelsAsStl();
        app->runPostedJobs();
        stageFiles = paths;
        return reports && !paths.empty() && std::filesystem::exists(exports("stages.zip")) && filesIn(models) >= 2;
    }

    // case.xml and the models written, then the case opened again with every segmentation model.
    bool saveAndOpen()
    {
        if (!app->sheet.saveCaseXml())
            return false;
        const std::string relative = app->sheet.getWorkSheetFilename();
        roadCase opened;
        opened.setApplication(app.get());
        bool read = opened.setOpenSheet(L"S", L"Riverside", L"D", L"Ada Lovell", L"", L"", L"P-001", L"Mira Castell",
                                        L"", L"", L"", L"", L"", relative, L"2000-01-02", L"", L"F");
        orthoModelSet* again = opened.getOrthoModelSet(0);
        for (setupDescriptor& setup : again->setups)
            for (modelDataBase* store : {&setup.segmentation.teeth, &setup.segmentation.plugs, &setup.segmentation.gingiva})
                read = store->loadModels(app.get(), again->getCasePath(), nullptr, false) && read;
        reopenedFaces = again->getMesh(0, false)->fn() + again->getMesh(1, false)->fn();
        return read && reopenedFaces > 0;
    }

    // What the outside checks find in the road's files (not timed): per kind the files or entries they
    // accept, and the border edges of the model STL files. Whether every check accepted what it read: each
    // stage file a closed STL, an archive, a report of pages and one of cells, closed model files and a
    // well-formed case.xml.
    bool checkOutputs(benchmark::State& state) const
    {
        std::string why;
        roveze_test::stlFindings found;
        std::size_t counted = 0, closed = 0;
        for (const std::string& file : stageFiles)
        {
            counted += roveze_test::countStlFaces(file, found, why);
            closed += roveze_test::checkClosedStl(file, found, why);
        }
        state.counters["check_stage_stl"] = double(counted);
        state.counters["check_stage_stl_closed"] = double(closed);
        std::vector<std::string> entries;
        state.counters["check_zip_entries"] =
            roveze_test::listZipEntries(exports("stages.zip"), entries, why) ? double(entries.size()) : -1.0;
        unsigned pages = 0;
        state.counters["check_pdf_pages"] = roveze_test::countPdfPages(exports("report.pdf"), pages, why) ? pages : -1.0;
        std::vector<roveze_test::workbookSheet> sheets;
        state.counters["check_xls_cells"] =
            roveze_test::readXlsSheets(exports("report.xls"), sheets, why) && !sheets.empty() ? double(sheets[0].cells)
                                                                                              : -1.0;
        double modelBorder = 0, modelFaces = 0;
        std::string caseXml;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root.path()))
        {
            const std::string path = entry.path().string();
            if (entry.path().filename() == "case.xml")
                caseXml = path;
            if (path.find("/exports/models/") != std::string::npos && entry.path().extension() == ".stl")
            {
                roveze_test::checkClosedStl(path, found, why);
                modelBorder += double(found.borderEdges);
                modelFaces += double(found.faces);
            }
        }
        state.counters["check_model_stl_faces"] = modelFaces;
        state.counters["check_model_stl_border_edges"] = modelBorder;
        state.counters["check_case_xml"] = !caseXml.empty() && roveze_test::checkWellFormedXml(caseXml, why) ? 1 : 0;
        state.counters["stage_files"] = double(stageFiles.size());
        return !stageFiles.empty() && counted == stageFiles.size() && closed == counted &&
               state.counters["check_zip_entries"] > 0 && state.counters["check_pdf_pages"] > 0 &&
               state.counters["check_xls_cells"] > 0 && modelFaces > 0 && modelBorder == 0 &&
               state.counters["check_case_xml"] == 1;
    }

    roveze_test::tempFolder root;
    std::unique_ptr<roadApplication> app;
    orthoModelSet* set = nullptr;
    landmarks marks;
    setup_test::fixtureSetupTools tools;
    std::unique_ptr<roveze_bench::cutCloseTool> cutter;
    virtualSetupDescriptor working[ARCHES];
    virtualSetupModifier modifier{0};
    std::vector<polylineDescriptor> drawn[ARCHES];
    bool closed[ARCHES] = {false, false};
    unsigned cutFaces[ARCHES] = {0, 0};
    std::vector<std::string> stageFiles;
    unsigned reopenedFaces = 0;
};

void BM_mainRoad(benchmark::State& state)
{
    if (!PLATFORM::isVideoAvailable())
    {
        state.SkipWithError("no display");
        return;
    }
    std::string scans;
    SYSTEM::getApplicationPath(scans);
    scans += "road-scans";
    for (auto _ : state)
    {
        road r;
        if (!generateScans(scans, r.marks))
        {
            state.SkipWithError("the arch scans could not be generated");
            return;
        }
        stepTimer step(state);
        const bool done = step.run("load", [&] { return r.load(scans); }) &&
                          step.run("origin", [&] { return r.localOrigin(); }) &&
                          step.run("cutClose", [&] { return r.cutAndClose(); }) &&
                          step.run("outlines", [&] { return r.drawOutlines(); }) &&
                          step.run("segmentation", [&] { return r.segmentation(); }) &&
                          step.run("bases", [&] { return r.virtualBases(); }) &&
                          step.run("setup", [&] { return r.setUp(); }) &&
                          step.run("exports", [&] { return r.exports(); }) &&
                          step.run("saveOpen", [&] { return r.saveAndOpen(); });
        for (unsigned a = 0; a < ARCHES; ++a)
        {
            const std::string arch = a == 0 ? "upper" : "lower";
            state.counters[arch + "_closed"] = r.closed[a] ? 1 : 0;
            state.counters[arch + "_faces_cut"] = double(r.cutFaces[a]);
        }
        if (done && (!r.closed[0] || !r.closed[1] || !r.checkOutputs(state)))
            state.SkipWithError("the arches were not closed or an outside check refused the road's files");
        state.counters["reopened_faces"] = double(r.reopenedFaces);
        if (!done)
            break;
    }
    state.counters["peak_MiB"] = roveze_bench::peakMiB();
}
BENCHMARK(BM_mainRoad)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace
