#include "tests/support/archScans.h"

#include "engine/io/ioStl.h"
#include "platform/processes.h"
#include "tests/support/tempFolder.h"

#include <filesystem>
#include <sstream>

namespace roveze_test
{

bool generateArchScans(const std::string& folder, const archScanRequest& request, std::string& why)
{
    std::vector<std::string> arguments = {"python3", std::string(ROVEZE_SOURCE_DIR) + "/scripts/generate-arch-scans",
                                          folder,    "--faces",
                                          std::to_string(request.faces), "--seed",
                                          std::to_string(request.seed), "--landmarks",
                                          folder + "/landmarks.txt"};
    if (!request.variants.empty())
        arguments.insert(arguments.end(), {"--variant", request.variants});
    if (request.labels)
        arguments.push_back("--labels");
    if (request.upperCrowns || request.lowerCrowns)
        arguments.insert(arguments.end(), {"--crowns", std::to_string(request.upperCrowns ? request.upperCrowns : 14) +
                                                           "," +
                                                           std::to_string(request.lowerCrowns ? request.lowerCrowns : 14)});
    std::string output;
    int exitCode = -1;
    if (!RIR::PLATFORM::runAndCapture("python3", arguments, output, exitCode))
    {
        why = "python3 could not be started for the arch scan generator";
        return false;
    }
    if (exitCode != 0)
    {
        why = "the arch scan generator failed (exit code " + std::to_string(exitCode) + "): " + output;
        return false;
    }
    namespace fs = std::filesystem;
    for (const char* name : {"upper.stl", "lower.stl"})
        if (!fs::exists(fs::path(folder) / name))
        {
            why = std::string("the arch scan generator wrote no ") + name;
            return false;
        }
    return true;
}

bool readArchLandmarks(const std::string& path, archLandmarks& out, std::string& why)
{
    std::istringstream lines(readBytes(path));
    std::string line;
    out.clear();
    while (std::getline(lines, line))
    {
        std::istringstream words(line);
        std::string arch, rank, side, kind;
        archLandmark mark;
        if (!(words >> arch >> rank >> side >> kind >> mark.position.x >> mark.position.y >> mark.position.z))
        {
            why = "a malformed landmark line in " + path + ": " + line;
            return false;
        }
        if (words >> mark.view.x)
        {
            if (!(words >> mark.view.y >> mark.view.z))
            {
                why = "a landmark with a partial view direction in " + path + ": " + line;
                return false;
            }
            mark.tilted = true;
        }
        out[arch + " " + rank + " " + side + " " + kind] = mark;
    }
    if (out.empty())
        why = "no landmarks in " + path;
    return !out.empty();
}

bool readFaceLabels(const std::string& path, std::vector<int>& labels, std::string& why)
{
    if (!std::filesystem::exists(path))
    {
        why = "no face labels at " + path;
        return false;
    }
    std::istringstream words(readBytes(path));
    labels.clear();
    int label = 0;
    while (words >> label)
        labels.push_back(label);
    if (!words.eof())
    {
        why = "a face label that is not a number in " + path;
        return false;
    }
    return true;
}

bool readArchFrames(const std::string& path, archFrames& out, std::string& why)
{
    std::istringstream lines(readBytes(path));
    std::string line;
    bool upper = false, lower = false;
    while (std::getline(lines, line))
    {
        std::istringstream words(line);
        std::string arch;
        words >> arch;
        std::array<double, 16>* target = arch == "upper" ? &out.upper : arch == "lower" ? &out.lower : nullptr;
        if (!target)
            continue;
        for (double& x : *target)
            if (!(words >> x))
            {
                why = "a frame of fewer than 16 numbers in " + path;
                return false;
            }
        (arch == "upper" ? upper : lower) = true;
    }
    if (!upper || !lower)
        why = "no frame for the " + std::string(upper ? "lower" : "upper") + " arch in " + path;
    return upper && lower;
}

bool readArchScan(const std::string& folder, const std::string& arch, archScan& out, std::string& why)
{
    const std::string stl = folder + "/" + arch + ".stl";
    out = archScan();
    if (!RIR::IO::STL::ioStl::readMergedStlFromFile(stl, out.positions, out.indices, nullptr))
    {
        why = "cannot read " + stl;
        return false;
    }
    const std::string labels = folder + "/" + arch + ".labels";
    if (std::filesystem::exists(labels) && !readFaceLabels(labels, out.labels, why))
        return false;
    return true;
}

int fdiNumber(const std::string& arch, int rank, const std::string& side)
{
    const bool right = side == "right";
    const int quadrant = arch == "upper" ? (right ? 1 : 2) : (right ? 4 : 3);
    return 10 * quadrant + rank + 1;
}

} // namespace roveze_test
