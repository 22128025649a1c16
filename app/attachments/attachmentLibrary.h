// The template libraries of the attachment, label and bracket editors: the folders of mesh files
// beside the program, how one template is read (its reference channel, its base vertices), the list
// entries that show them, and the item mesh built from a template.
//
// A template is an EM2 mesh with a float channel named by the editor's reference tag whose first 16
// values are its reference matrix, row by row (translation in elements 12 to 14). Attachments and
// labels are moved by the inverse of that matrix, so their base lies on y = 0 facing +y, and their base
// vertices are those within the tolerance of that plane; brackets are used as stored and keep the
// vertex selection of their file as the base.
#pragma once

class attachmentDescriptor;
class winAttachmentPreview;

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace RIR
{
namespace GUI
{
class combobox;
class guiController;
class item;
class listwidget;
} // namespace GUI
namespace MESH
{
namespace EDITING
{
class editMeshNode;
}
} // namespace MESH
namespace RENDERING
{
class renderer;
}
} // namespace RIR

// How an editor reads its templates.
struct templateRules
{
    // The channel name, compared byte for byte (name and length).
    std::string referenceTag;
    bool applyInverseReference = true;
    bool keepFileSelection = false;
    // A vertex closer than this to y = 0 is a base vertex (when the file's selection is not kept).
    float baseTolerance = 0.01f;
};
templateRules attachmentTemplateRules();
templateRules labelTemplateRules();
templateRules bracketTemplateRules();

// The templates of one editor by file name (without folder), in name order; owns the nodes.
class attachmentLibrary
{
public:
    using node = RIR::MESH::EDITING::editMeshNode;

    attachmentLibrary();
    ~attachmentLibrary();
    attachmentLibrary(const attachmentLibrary&) = delete;
    attachmentLibrary& operator=(const attachmentLibrary&) = delete;

    // A new empty template stored under name; one of that name before is deleted.
    node& add(const std::string& name);
    // Null when there is none of that name.
    const node* find(const std::string& name) const;
    // Deletes every template.
    void clear();
    std::size_t size() const { return templates.size(); }
    bool empty() const { return templates.empty(); }
    // The names in order.
    std::vector<std::string> names() const;

private:
    std::map<std::string, std::unique_ptr<node>> templates;
};

// The names of the files in folder matching the filter ('*' and '?', without regard to ASCII case);
// folders, "." and ".." left out; sorted by name. Empty for a folder that does not exist.
std::vector<std::string> listTemplateFiles(const std::string& folder, const std::string& filter);
// The list caption of a template: its file name without the last three characters ("bar.am2" shows
// "bar."); empty for a shorter name.
std::wstring libraryCaption(const std::wstring& fileName);

// Reads one template into node. False when the file cannot be read (the node is empty) or carries no
// usable reference channel: none of the tag's name, fewer than 16 values, values that are not finite
// or, when it is applied, a matrix without inverse (the node is cleared). Prints
// "readAttachmentFile: <path> sel: <count>" with the file's selected-vertex count.
bool readAttachmentFile(RIR::MESH::EDITING::editMeshNode& node, const std::string& path, const templateRules& rules);

// One entry of the library list: icon "RES_ATTACHMENT32", user text the file name, the caption of
// libraryCaption, appended to list. Null without a controller or list.
RIR::GUI::item* addLibraryItem(RIR::GUI::guiController* gui, RIR::GUI::listwidget* list, const std::wstring& fileName);
// Fills the library and the list from the "*.am*" files of folder, in name order: one entry each and
// a template read with the rules. A file that cannot be read keeps its entry and an empty template.
// The list may be null (the library is filled alone); neither is emptied first.
void scanLibrary(RIR::GUI::guiController* gui, RIR::GUI::listwidget* list, const std::string& folder,
                 const templateRules& rules, attachmentLibrary& library);

// node becomes a copy of the named template scaled by (1, thickness, 1), with edges, vertex-edge lists
// and a face tree (leaf size 40), drawn by the renderer with faces only and flat shading. False, the
// node left empty, when the library has no template of that name.
bool buildLibraryMesh(RIR::MESH::EDITING::editMeshNode& node, float thickness, const std::string& name,
                      const attachmentLibrary& library, RIR::RENDERING::renderer* renderer);

// The item's mesh (made when it has none) from the named template at the item's thickness; the item's
// file name becomes name. False, the mesh empty, when the library has no such template.
bool buildItemMesh(attachmentDescriptor& item, const std::string& name, const attachmentLibrary& library,
                   RIR::RENDERING::renderer* renderer);
// The preview shows the template of the list's selected entry (its user text): cleared, then a copy of
// the template when there is one. Nothing without a preview.
void updatePreview(winAttachmentPreview* preview, const RIR::GUI::combobox* list, const attachmentLibrary& library);
// A list entry's user text as the one-byte-per-character string the folder and file names were made
// from (characters above 255 keep their low byte).
std::string narrowed(const std::wstring& text);

// The last steps of every item mesh: edges (no wire edges), vertex-edge lists, the face tree (leaf size
// 40), the renderer, faces only and flat shading.
void finishItemMesh(RIR::MESH::EDITING::editMeshNode& node, RIR::RENDERING::renderer* renderer);
// Faces, edges and vertices deselected, then every vertex closer than tolerance to y = 0 selected.
void selectBaseVertices(RIR::MESH::EDITING::editMeshNode& node, float tolerance);

// Writes a template the way readAttachmentFile reads it: shape (in the template's own frame: base on
// y = 0, outward +y) moved by the reference matrix, with the channel named tag holding that matrix
// row by row; the vertex selection goes along. False when the file cannot be written.
bool writeTemplateFile(const RIR::MESH::EDITING::editMeshNode& shape, const float (&reference)[16],
                       const std::string& tag, const std::string& path);
