// The set-up trees of the upper and the lower arch: per tree the meshes of its model items, and the
// export of one tree's models as binary STL files. The trees' widgets and their header buttons are
// built by the set-up window; here the tree owns only what its export uses.
#pragma once

#include "platform/winTypes.h"

#include <array>
#include <vector>

class applicationInterface;

namespace RIR
{
namespace MESH
{
namespace EDITING
{
class editMeshNode;
}
} // namespace MESH
} // namespace RIR

class gVsTree
{
public:
    // The export buttons of the two trees.
    enum BUTTON : int
    {
        EXPORT_UPPER = 0,
        EXPORT_LOWER = 1,
    };

    explicit gVsTree(applicationInterface* app = nullptr) : application(app) {}
    void setApplication(applicationInterface* app) { application = app; }
    // The main window, owner of the dialogs and disabled by the export buttons before the job runs.
    void setMainWindow(RIR::PLATFORM::HWND window) { mainWindow = window; }

    // The worker job of a tree's export button: asks for a folder (title text 9) and writes each model
    // item of that tree as binary STL, named text 147 (148 for the lower tree), "_" and its number from
    // 1, then shows text 10 with the paths one a line; a model without vertices has no file but is
    // listed. A cancel writes and shows nothing. The main window is enabled again on every path.
    void exportModelsStl(int button);

    // The meshes of each tree's model items in item order (not owned), upper tree first.
    std::array<std::vector<const RIR::MESH::EDITING::editMeshNode*>, 2> models;

private:
    applicationInterface* application = nullptr;
    RIR::PLATFORM::HWND mainWindow = nullptr;
};
