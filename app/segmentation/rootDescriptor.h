// The root parameters and the root model of one tooth position.
#pragma once

#include "app/setup/modelDataBase.h"
#include "app/setup/stepDataBase.h"
#include "engine/system/field.h"

class rootDescriptor : public stepDataBase
{
public:
    rootDescriptor();

    // An empty one-model store, type 0, length 10.
    void reset() override;
    // No root is asked for (type 0), or the root model is present.
    bool isComputed() const override;
    // The root model from folder, linked to the application's rendering.
    bool loadModels(applicationInterface* app, const std::string& folder, callBack* progress) override;
    // Appends "rootDescriptor" with "Type" and "Length"; the root model is not written. True, false for a
    // null parent.
    bool saveToXML(xmlElement* parent, const std::string& folder, callBack* progress) override;
    bool saveCopyToXML(xmlElement* parent, const std::string& folder, std::vector<std::string>& files,
                       callBack* progress) override;
    // Resets, then reads "Type" and "Length" of element itself where present; true.
    bool openFromXML(const xmlElement* element) override;
    // Type, length and the model store by value.
    void copyTo(rootDescriptor& target, std::vector<std::string>& files) const;

    // 0: the tooth needs no root model.
    int type = 0;
    // In model units.
    RIR::SYSTEM::field<float> length{10.0f};
    modelDataBase model{modelDataBase::STORE_PLY, 1};
};
