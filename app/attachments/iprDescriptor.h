// The interproximal reductions of one set-up layer: one record per reduced tooth pair, and the reduced
// teeth of the layer by tooth position (crowns, and crowns with their roots). The records travel in the
// layer's XML; the reduced meshes are rebuilt from them and never written here.
#pragma once

#include "app/setup/modelDataBase.h"
#include "app/setup/stepDataBase.h"

#include <list>
#include <string>
#include <vector>

// One reduction between two teeth, named by crown index; the pair is unordered.
struct iprRecord
{
    using xmlElement = stepDataBase::xmlElement;

    unsigned toothAbsIndex0 = 0;
    unsigned toothAbsIndex1 = 0;
    // The blade thickness, in model units.
    float thickness = 0.0f;

    // The same indexes in the same order and the same thickness.
    bool operator==(const iprRecord& other) const
    {
        return toothAbsIndex0 == other.toothAbsIndex0 && toothAbsIndex1 == other.toothAbsIndex1 &&
               thickness == other.thickness;
    }

    // Appends elementName with "ToothAbsIndex0", "ToothAbsIndex1" and "Thickness" under parent; false
    // for a null parent.
    bool saveToXML(xmlElement* parent, const std::string& elementName) const;
    // True when all three attributes were read; the record is untouched otherwise.
    bool openFromXML(const xmlElement& element);
};

class iprDescriptor : public stepDataBase
{
public:
    static constexpr unsigned MODEL_COUNT = 16;

    iprDescriptor();

    // Both stores hold 16 empty models again; no record.
    void reset() override;
    // Resets, then reads the records of the "LayerDescriptor" nested in the layer's element: every child
    // holding all three attributes is a record (traced "found id: a b -> t"), the others are skipped.
    // True, also without the nested element.
    bool openFromXML(const xmlElement* layer) override;
    // target's stores become copies of these (their old file names go to files) and its records these.
    void copyTo(iprDescriptor& target, std::vector<std::string>& files) const;
    // Appends the nested "LayerDescriptor" with one "IprData" per record to the layer's element, also
    // when there is none; true (false for a null element).
    bool saveToXML(xmlElement* layer) const;

    // Per tooth position: the reduced crown (no faces: not reduced), and that crown with its root.
    modelDataBase teeth{modelDataBase::STORE_PLY, MODEL_COUNT};
    modelDataBase rootedTeeth{modelDataBase::STORE_PLY, MODEL_COUNT};
    // In insertion order.
    std::list<iprRecord> records;
};
