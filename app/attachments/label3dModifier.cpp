#include "app/attachments/label3dModifier.h"

#include "app/setup/virtualSetupDescriptor.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/winMainInterface.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/combobox.h"
#include "engine/gui/textedit.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/textEncoding.h"

#include <cmath>

using namespace RIR;

namespace
{
const char labelFolder[] = "\\attachment\\label3D\\";
const char hiddenNumberPrefix[] = "L";

// The characters of UTF-8 text, each as its own byte sequence.
std::vector<std::string> characters(const std::string& text)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();)
    {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        length = std::min(length, text.size() - i);
        out.push_back(text.substr(i, length));
        i += length;
    }
    return out;
}
} // namespace

const char* const label3dModifier::CHANNEL_TAG = labelReferenceTag().c_str();

label3dModifier::label3dModifier() : attachmentModifierInterface("label3dModifier_")
{
    referenceTag = labelReferenceTag();
    libraryFolder = labelFolder;
    reset();
}

void label3dModifier::reset()
{
    attachmentModifierInterface::reset();
    if (textField)
        textField->setCaption(std::wstring(), false);
    textEditing = false;
}

label3dDescriptor* label3dModifier::selectedLabel() const
{
    return dynamic_cast<label3dDescriptor*>(firstSelected());
}

void label3dModifier::selectItem(attachmentDescriptor* item)
{
    deselect();
    lastMatrix.setIdentity();
    if (!item)
        return;
    manipulator.connectToObj(item);
    thicknessBox.setValue(item->thickness.cV(), false);
}

std::string label3dModifier::labelText(const label3dDescriptor& label)
{
    std::string text = label.prefix;
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    if (!label.hideNumbers)
        text += label.numberText;
    return text;
}

bool label3dModifier::buildItemMesh(attachmentDescriptor* item, const std::string&)
{
    auto* label = dynamic_cast<label3dDescriptor*>(item);
    if (!label)
        return false;
    if (!label->mesh)
        label->mesh = new editMeshNode();
    std::vector<const editMeshNode*> glyphs;
    std::vector<float> widths;
    float sum = 0.0f;
    for (const std::string& c : characters(labelText(*label)))
    {
        const auto found = library.find(c + ".am");
        if (found == library.end() || !found->second)
            continue;
        point3 size;
        found->second->getMeshBBoxSize(size);
        glyphs.push_back(found->second);
        widths.push_back(size.x);
        sum += size.x;
    }
    std::vector<matrix4> moves;
    float x = -(sum + GLYPH_SPACING * float(glyphs.size() > 0 ? glyphs.size() - 1 : 0)) / 2.0f;
    for (float width : widths)
    {
        moves.push_back(matrix4().setTranslate(x + width / 2.0f, 0.0f, 0.0f));
        x += width + GLYPH_SPACING;
    }
    editMeshNode& node = *label->mesh;
    node.clear();
    if (!glyphs.empty())
        node.buildFrom(glyphs, moves);
    MESH::editMesh& mesh = node.getEditMesh();
    mesh.deselectAllVertices();
    for (unsigned v = 0; v < mesh.vn(); ++v)
        if (std::fabs(mesh.vPos(v).y) < baseTolerance)
            mesh.selectVert(v);
    if (mesh.vn() > 0)
        node.transform(matrix4().setScale(1.0f, label->thickness.cV(), 1.0f));
    mesh.computeEdges(false);
    mesh.computeVE(false);
    mesh.computeFABBTree(40);
    winMainInterface* main = application ? application->getWinMainInterface() : nullptr;
    if (RENDERING::renderingContext* context = main ? main->getRenderingContext() : nullptr)
        node.setRender(context->renderer);
    node.renderFlags.V().clearAllFlags();
    node.renderFlags.V().setFlag(MESH::meshInterface::RENDER_FACES);
    node.setSurfaceDisplayMode(MESH::meshInterface::FLAT_SHADING);
    return true;
}

int label3dModifier::buildLabelOnTooth(bool pick, label3dDescriptor* label, editMeshNode* model, const point3& at)
{
    if (!label || !model || !label->isComplete())
        return 0;
    model->computeNormals();
    model->getEditMesh().computeEdges(false);
    model->getEditMesh().computeVE(false);
    if (!buildItemMesh(label, std::string()))
        return 0;
    return placeItemOnSurface(conformBase, pick, label, model, nullptr, at) ? 1 : 0;
}

int label3dModifier::placeLabel(bool pick, label3dDescriptor* label, std::int32_t type, unsigned index,
                                unsigned group, const point3& at)
{
    if (!label || !label->isComplete())
        return 0;
    label->index = index;
    label->group = group;
    label->sceneObjectType = type;
    editMeshNode* model = nullptr;
    const normalList* normals = nullptr;
    const int table = type == label3dDescriptor::AUXILIARY_MODEL ? GINGIVA_TABLE : TEETH_TABLE;
    if (!findModel(table, group, index, model, normals))
        return 0;
    return buildLabelOnTooth(pick, label, model, at);
}

void label3dModifier::onManipulatorMoved()
{
    label3dDescriptor* label = selectedLabel();
    if (!label)
        return;
    const matrix4 current = label->placement.getCurrentMatrix();
    if (current == lastMatrix)
        return;
    const point3 at = point3(0, 0, 0) * (current * label->rotMatrix * label->traMatrix);
    placeLabel(true, label, label->sceneObjectType, unsigned(label->index), unsigned(label->group), at);
    selectItem(label);
    lastMatrix = label->placement.getCurrentMatrix();
}

void label3dModifier::rebuildSelected()
{
    label3dDescriptor* label = selectedLabel();
    if (!label)
        return;
    lastMatrix = label->placement.getCurrentMatrix();
    lastMatrix[0][0] += 1.0f;
    onManipulatorMoved();
}

void label3dModifier::onTextChanged()
{
    label3dDescriptor* label = selectedLabel();
    if (textEditing || !label || !textField)
        return;
    std::string text;
    GUI::convertUnicodeToUtf8(textField->getCaption(), text);
    if (text == label->prefix)
        return;
    // An empty text with the number hidden would leave nothing to show: the old prefix comes back.
    if (text.empty() && label->hideNumbers)
    {
        refreshWidgets();
        return;
    }
    label->prefix = text;
    rebuildSelected();
}

void label3dModifier::onHideNumbersChanged()
{
    label3dDescriptor* label = selectedLabel();
    if (textEditing || !label || !numberSwitch)
        return;
    label->hideNumbers = numberSwitch->checked.cV();
    if (label->hideNumbers && label->prefix.empty())
    {
        label->prefix = hiddenNumberPrefix;
        refreshWidgets();
    }
    rebuildSelected();
}

void label3dModifier::onThicknessChanged()
{
    label3dDescriptor* label = selectedLabel();
    if (!label || thicknessBox.getValue() == label->thickness.cV())
        return;
    label->thickness.setValue(thicknessBox.getValue());
    rebuildSelected();
}

void label3dModifier::onLibraryItemChanged()
{
    label3dDescriptor* label = selectedLabel();
    if (!label)
        return;
    const std::string name = selectedLibraryName();
    if (name == label->fileName)
        return;
    label->fileName = name;
    rebuildSelected();
}

void label3dModifier::refreshWidgets()
{
    textEditing = true;
    const label3dDescriptor* label = selectedLabel();
    if (textField)
    {
        std::wstring text;
        if (label)
            GUI::convertUtf8ToUnicode(label->prefix, text);
        textField->setCaption(text, false);
    }
    if (numberSwitch)
        numberSwitch->checked.setValue(label && label->hideNumbers);
    textEditing = false;
}
