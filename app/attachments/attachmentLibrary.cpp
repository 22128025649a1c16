#include "app/attachments/attachmentLibrary.h"

#include "app/attachments/attachmentDescriptor.h"
#include "app/attachments/attachmentReferenceTags.h"
#include "app/attachments/winAttachmentPreview.h"
#include "engine/gui/combobox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/listwidget.h"
#include "engine/math/matrix4.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/fileUtilities.h"
#include "engine/system/pathUtilities.h"
#include "engine/system/textEncoding.h"
#include "platform/fileSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

using RIR::MESH::EDITING::editMeshNode;
using matrix4 = RIR::MATH::matrix4<float>;

templateRules attachmentTemplateRules()
{
    return {ATTACHMENT_TAGS::attachmentTag(), true, false, 0.01f};
}

templateRules labelTemplateRules()
{
    return {ATTACHMENT_TAGS::labelTag(), true, false, 0.01f};
}

templateRules bracketTemplateRules()
{
    return {ATTACHMENT_TAGS::bracketTag(), false, true, 0.01f};
}

attachmentLibrary::attachmentLibrary() = default;
attachmentLibrary::~attachmentLibrary() = default;

attachmentLibrary::node& attachmentLibrary::add(const std::string& name)
{
    std::unique_ptr<node>& slot = templates[name];
    slot = std::make_unique<node>();
    return *slot;
}

const attachmentLibrary::node* attachmentLibrary::find(const std::string& name) const
{
    const auto found = templates.find(name);
    return found == templates.end() ? nullptr : found->second.get();
}

void attachmentLibrary::clear()
{
    templates.clear();
}

std::vector<std::string> attachmentLibrary::names() const
{
    std::vector<std::string> out;
    out.reserve(templates.size());
    for (const auto& entry : templates)
        out.push_back(entry.first);
    return out;
}

namespace
{

std::string withSeparator(const std::string& folder)
{
    std::string out = RIR::SYSTEM::withForwardSlashes(folder);
    if (!out.empty() && out.back() != '/')
        out += '/';
    return out;
}

// The reference matrix of the channel named exactly by tag; false when there is none with 16 finite
// values.
bool findReferenceMatrix(const RIR::MESH::editMesh& mesh, const std::string& tag, matrix4& out)
{
    for (unsigned i = 0; i < mesh.auxFloatDataNum(); ++i)
    {
        const std::string& name = mesh.auxFloatDataName(i);
        if (name.size() != tag.size() || name.compare(0, name.size(), tag) != 0)
            continue;
        const std::vector<float>& values = mesh.auxFloatData(i);
        if (values.size() < 16)
            return false;
        if (!std::all_of(values.begin(), values.begin() + 16, [](float v) { return std::isfinite(v); }))
            return false;
        out = matrix4(values.data());
        return true;
    }
    return false;
}

// The inverse of m when it has one whose elements are all finite.
bool invertReference(const matrix4& m, matrix4& out)
{
    const float det = m.determinant();
    if (!std::isfinite(det) || det == 0.0f)
        return false;
    const matrix4 inverse = m.getInverse();
    const float* e = inverse.getArray();
    if (!std::all_of(e, e + 16, [](float v) { return std::isfinite(v); }))
        return false;
    out = inverse;
    return true;
}

unsigned countSelectedVertices(const RIR::MESH::editMesh& mesh)
{
    unsigned count = 0;
    for (unsigned v = 0; v < mesh.vn(); ++v)
        if (!mesh.isVertDeleted(v) && mesh.isVertSelected(v))
            ++count;
    return count;
}

} // namespace

std::vector<std::string> listTemplateFiles(const std::string& folder, const std::string& filter)
{
    const std::string base = withSeparator(folder);
    std::vector<std::string> found;
    RIR::SYSTEM::findAllFilterFile(base, filter, found);
    std::vector<std::string> files;
    for (const std::string& name : found)
        if (name != "." && name != ".." && !RIR::PLATFORM::isFolder(base + name))
            files.push_back(name);
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

std::wstring libraryCaption(const std::wstring& fileName)
{
    return fileName.size() > 3 ? fileName.substr(0, fileName.size() - 3) : std::wstring();
}

bool readAttachmentFile(editMeshNode& node, const std::string& path, const templateRules& rules)
{
    if (!node.readEm2FromFile(RIR::SYSTEM::withForwardSlashes(path), nullptr))
        return false;
    node.computeVertexFaceNormalizedNormals(true);
    matrix4 reference;
    matrix4 inverse;
    if (!findReferenceMatrix(node.getEditMesh(), rules.referenceTag, reference) ||
        (rules.applyInverseReference && !invertReference(reference, inverse)))
    {
        node.clear();
        return false;
    }
    if (rules.applyInverseReference)
        node.transform(inverse);
    RIR::MESH::editMesh& mesh = node.getEditMesh();
    mesh.computeEdges(false);
    mesh.computeVE(true);
    node.computeVertexFaceNormalizedNormals(true);
    node.computedBoundingBoxRef(true);
    const unsigned selected = countSelectedVertices(mesh);
    mesh.setSelVn(selected);
    std::printf("readAttachmentFile: %s sel: %u\n", path.c_str(), selected);
    std::fflush(stdout);
    if (rules.keepFileSelection)
        return true;
    selectBaseVertices(node, rules.baseTolerance);
    return true;
}

RIR::GUI::item* addLibraryItem(RIR::GUI::guiController* gui, RIR::GUI::listwidget* list, const std::wstring& fileName)
{
    RIR::GUI::item* entry = gui && list ? gui->addItem() : nullptr;
    if (!entry)
        return nullptr;
    entry->setItemIcon(std::string("RES_ATTACHMENT32"));
    entry->setUserString(fileName);
    entry->setCaption(libraryCaption(fileName), false);
    list->addItem(entry, false);
    return entry;
}

void scanLibrary(RIR::GUI::guiController* gui, RIR::GUI::listwidget* list, const std::string& folder,
                 const templateRules& rules, attachmentLibrary& library)
{
    const std::string base = withSeparator(folder);
    for (const std::string& name : listTemplateFiles(base, "*.am*"))
    {
        std::wstring wide;
        RIR::GUI::convertUtf8ToUnicode(name, wide);
        if (list)
            addLibraryItem(gui, list, wide);
        readAttachmentFile(library.add(name), base + name, rules);
    }
}

bool buildLibraryMesh(editMeshNode& node, float thickness, const std::string& name, const attachmentLibrary& library,
                      RIR::RENDERING::renderer* renderer)
{
    node.clear();
    const editMeshNode* source = library.find(name);
    if (!source)
        return false;
    node.getEditMesh().clone(source->getEditMesh());
    node.transform(matrix4().getScale(1.0f, thickness, 1.0f));
    finishItemMesh(node, renderer);
    return true;
}

bool buildItemMesh(attachmentDescriptor& item, const std::string& name, const attachmentLibrary& library,
                   RIR::RENDERING::renderer* renderer)
{
    if (!item.mesh)
        item.mesh = new editMeshNode();
    item.fileName = name;
    return buildLibraryMesh(*item.mesh, item.thickness.cV(), name, library, renderer);
}

void updatePreview(winAttachmentPreview* preview, const RIR::GUI::combobox* list, const attachmentLibrary& library)
{
    if (!preview)
        return;
    preview->model.clear();
    const int selected = list ? list->getItemSelect() : -1;
    if (selected < 0)
        return;
    std::string name;
    RIR::GUI::convertUnicodeToUtf8(list->getWidgetUserString(selected), name);
    if (const editMeshNode* found = library.find(name))
        preview->model.getEditMesh().clone(found->getEditMesh());
}

std::string narrowed(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text)
        out += char(static_cast<unsigned char>(static_cast<std::uint32_t>(c) & 0xFFu));
    return out;
}

void finishItemMesh(editMeshNode& node, RIR::RENDERING::renderer* renderer)
{
    node.getEditMesh().computeEdges(false);
    node.getEditMesh().computeVE(true);
    node.computeFABBTree(40);
    node.setRender(renderer);
    node.renderFlags.setValue(RIR::SYSTEM::flags<int>(1));
    node.setSurfaceDisplayMode(0);
}

void selectBaseVertices(editMeshNode& node, float tolerance)
{
    RIR::MESH::editMesh& mesh = node.getEditMesh();
    mesh.checkMeshState();
    mesh.deselectAllFaces();
    mesh.deselectAllVertices();
    mesh.deselectAllEdges();
    for (unsigned v = 0; v < mesh.vn(); ++v)
        if (!mesh.isVertDeleted(v) && std::fabs(mesh.vPos(v).y) < tolerance)
            mesh.selectVert(v);
}

bool writeTemplateFile(const editMeshNode& shape, const float (&reference)[16], const std::string& tag,
                       const std::string& path)
{
    editMeshNode stored;
    stored.getEditMesh().clone(shape.getEditMesh());
    stored.transform(matrix4(reference));
    stored.getEditMesh().addAuxFloatData(tag).data.assign(reference, reference + 16);
    return stored.writeEm2ToFile(RIR::SYSTEM::withForwardSlashes(path), nullptr);
}
