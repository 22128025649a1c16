// The clear aligners of one arch's set-up: per stage of the time line a trim line and its undo
// history, the aligner models and the aligner thickness. Only the models' file names have an XML form
// ("ClearAligner" with ClearAligner0, ClearAligner1, ...), which the case writes with the arch's set-up.
#pragma once

#include "app/setup/modelDataBase.h"
#include "app/setup/stepDataBase.h"
#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/system/field.h"
#include "engine/system/undoRedoStack.h"

#include <memory>
#include <vector>

class clearAlignerData : public stepDataBase
{
public:
    static const char* const ELEMENT_NAME;

    clearAlignerData();
    clearAlignerData(const clearAlignerData&) = delete;
    clearAlignerData& operator=(const clearAlignerData&) = delete;

    // No trim line, no undo history, no model, thickness 0.
    void reset() override;
    // The models' store is complete.
    bool isComputed() const override;
    // The models from folder, linked to the application's rendering.
    bool loadModels(applicationInterface* app, const std::string& folder, callBack* progress) override;
    // Appends "ClearAligner" under parent and writes the models that need it into folder ("c_aligner_"
    // names); false when a model could not be written.
    bool saveToXML(xmlElement* parent, const std::string& folder, callBack* progress) override;
    // The same with fresh copies of the model files, their names appended to files.
    bool saveCopyToXML(xmlElement* parent, const std::string& folder, std::vector<std::string>& files) const;
    // Resets, then reads the models' names from the child "ClearAligner" of parent (none: true). False,
    // the data reset, for a name that is not a bare file name.
    bool openFromXML(const xmlElement* parent) override;
    // target's models become copies of these (its old file names go to files) and its thickness this;
    // trim lines and undo histories stay.
    void copyTo(clearAlignerData& target, std::vector<std::string>& files) const;

    // One per stage.
    std::vector<RIR::MESH::EDITING::MODIFIER::polylineDescriptor> trimLines;
    std::vector<std::unique_ptr<RIR::SYSTEM::undoRedoStack>> undoStacks;
    modelDataBase models{modelDataBase::STORE_PLY, 0};
    RIR::SYSTEM::field<float> thickness{0.0f};
};
