// The attachment and bracket editors. Attachments come from the "attachment" folder, read with the
// inverse of their reference matrix, base vertices on y = 0; brackets from one model folder of a brand
// under "brackets", kept as the file stores them, base vertices as the file selects them.
#pragma once

#include "app/attachments/attachmentModifierInterface.h"

#include <string>

class attachmentModifier : public attachmentModifierInterface
{
public:
    // The base, then its tag, folder and flags; reset again.
    attachmentModifier();
    // A new thickness rebuilds the selected item in place.
    virtual void onThicknessChanged();
    // A new X or Z box value scales the selected item along that local axis and re-places it
    // without snapping.
    virtual void onScaleChanged(gSetValue* box);
};

class bracketModifier : public attachmentModifierInterface
{
public:
    bracketModifier();
    void reset() override;
    // Only the gizmo: brackets have no value boxes.
    void selectItem(attachmentDescriptor* item) override;
    // Brand and model lists must both have a choice, and some arch its last layer.
    bool isAddEnabled(bool busy) const override;
    bool isDeleteEnabled(bool busy) const override;

    RIR::GUI::combobox* brandList = nullptr;
    RIR::GUI::combobox* modelList = nullptr;
    std::string loadedModelFolder;
    void* selectedBracket = nullptr;
    void* selectedSlot = nullptr;
    std::wstring bracketName;
    // Snap to the tooth axis, keep the slot height, show the wire.
    bool options[3] = {false, true, true};

protected:
    bool removeFromItsList(const attachmentDescriptor* item) override;
};
