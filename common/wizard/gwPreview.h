// A step window that shows meshes it loads itself (STL, PLY, EM2 files or a copy of a mesh node), fitted
// into the window, with a small toolbar of its own for magnify, trackball, projection, shading and
// render flags. Used wherever a window previews models without editing them.
#pragma once

#include "common/frame/boundHandlers.h"
#include "common/wizard/gwAppWindowInterface.h"
#include "engine/meshnode/editMeshNode.h"

#include <array>
#include <string>
#include <vector>

namespace RIR
{
namespace GUI
{
class item;
class separator;
class widgetgroup;
} // namespace GUI
} // namespace RIR

class gwPreview : public gwAppWindowInterface
{
public:
    using editMeshNode = RIR::MESH::EDITING::editMeshNode;
    using meshInterface = RIR::MESH::meshInterface;

    // The toolbar's items and separators, in the descriptor's table order.
    static constexpr std::size_t ITEM_COUNT = 11;
    static constexpr std::size_t SEPARATOR_COUNT = 4;

    // name: the preview's name and the prefix of its widgets. showBackgroundImage false hides the
    // desktop picture; viewportRoot true draws from "viewport" (no render-target clear).
    gwPreview(RIR::SYSTEM::winBase* parent, const std::string& name, bool showBackgroundImage, bool viewportRoot);
    ~gwPreview() override;

    // The step window's init, then the preview's look, trackball and parallel projection.
    bool init() override;
    void setGuiLanguage() override;
    // Fits the meshes into the view (not while the application is busy), then draws the scene graph.
    void draw() override;
    // clear, trackball reset, scale 5.
    void onNew() override;

    // Every loader clears first, so the preview shows only what it loaded last. A one-file loader
    // answers the reader's result (an unreadable file leaves one empty mesh and lists no name); a list
    // loader reads every path, lists them all and answers true (a null list: false, nothing changed).
    virtual void clear();
    virtual bool loadEditMeshNodeModel(const editMeshNode* node);
    virtual bool loadStlModel(const std::string& path);
    virtual bool loadPlyModel(const std::vector<std::string>* paths);
    virtual bool loadPlyModel(const std::string& path);
    virtual bool loadEModel(const std::vector<std::string>* paths);
    virtual bool loadEModel(const std::string& path);

    // Resets the trackball (translation and rotation type kept) and sets a preset view at distance 3.
    void setView(CAM_VIEW_MODE view);
    // Toggles the flag on every preview mesh; faces come back when no face, edge or point flag is left.
    void setMeshRenderFlags(meshInterface::RENDER_FLAGS flag);
    void setMeshShading(meshInterface::MESH_SHADING shading);
    // The preview meshes follow the settings' common shading and render flags from now on.
    void setCommonMeshShadingRenderFlags();
    // Null when index is not below the mesh count.
    editMeshNode* getModel(std::size_t index);
    const editMeshNode* getModel(std::size_t index) const;
    RIR::GUI::widgetgroup* getToolbar() { return toolbar; }
    void disableToolbar();
    // Dims the toolbar as leaving it does.
    void hideToolbar();
    const std::vector<std::string>& getVModelsFilename() const { return vModelsFilename; }

    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> lastMileDelegate;

protected:
    bool widgetsInit() override;
    void onLastMileRender() override;
    void onKeyUp(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    void onUndo(const RIR::SYSTEM::INPUT::inputEvent*) override {}
    void onRedo(const RIR::SYSTEM::INPUT::inputEvent*) override {}

    virtual void onCommandWidgetGroupMouseMoveEnter(const RIR::SYSTEM::INPUT::inputEvent* event);
    virtual void onCommandWidgetGroupMouseMoveLeave(const RIR::SYSTEM::INPUT::inputEvent* event);
    virtual void onTrackBallShowHide(const RIR::SYSTEM::INPUT::inputEvent* event);
    virtual void onChangeMeshShading(const RIR::SYSTEM::INPUT::inputEvent* event);
    virtual void onChangeMeshRenderFlags(const RIR::SYSTEM::INPUT::inputEvent* event);

    std::string prefix;
    std::vector<editMeshNode> models;
    std::vector<std::string> vModelsFilename;
    bool showBackgroundImage;
    bool viewportRoot;
    RIR::GUI::widgetgroup* toolbar = nullptr;
    std::array<RIR::GUI::item*, ITEM_COUNT> items{};
    std::array<RIR::GUI::separator*, SEPARATOR_COUNT> separators{};

private:
    struct itemRow;
    static const itemRow ITEMS[ITEM_COUNT];
    static const char* const SEPARATORS[SEPARATOR_COUNT];

    // The click of any toolbar item, passed to the handler of its table row.
    void onItemClick(const RIR::SYSTEM::INPUT::inputEvent* event);
    // A new mesh made ready for drawing with the application's normal look, smooth, faces only.
    void prepareMesh(editMeshNode& mesh);
    // Icons and separators at that alpha over the toolbar's own dim colour.
    void setToolbarAlpha(unsigned char alpha);
    bool itemEnabled(std::size_t index) const;
    bool busy() const;
    template <class Reader> bool loadOne(const std::string& path, Reader read);
    template <class Reader> bool loadList(const std::vector<std::string>* paths, Reader read);

    boundHandlers handlers;
};
