// One model set of an ortho case: the upper (0) and the lower (1) arch with what the workflow attaches
// to each arch (arch polyline, teeth measures, set-up), the section planes and the free measures, and
// the model-set element that both case files embed:
//
//   <ModelSetN LocalOrigo VirtualBase>
//     <Date/>
//     <Meshes>
//       <Mesh0 MeshFilename> [OpendMouthUpperTransform] MeasurementTeeth MeasurementArch [Setup] </Mesh0>
//       <Mesh1 MeshFilename> [OpendMouthLowerTransform] MeasurementTeeth MeasurementArch [Setup] </Mesh1>
//       <Sections/> <FreeMeasures> POLYLINE ... </FreeMeasures>
//     </Meshes>
//   </ModelSetN>
//
// Model files live in the case path: ".m" files in big-endian binary PLY, whatever the extension says.
// Every name read from a file must stay inside the case path, or the read fails.
//
// orthoModelSet.cpp: the set, its copies and its model files; orthoModelSetXml.cpp: the element;
// orthoModelSetIpad.cpp: the arches of the tablet-viewer file.
#pragma once

#include "app/documents/orthoIpadFile.h"
#include "app/setup/setupDescriptor.h"
#include "app/shell/measurementTeethData.h"
#include "common/case/modelSet.h"
#include "common/tools/sectionData.h"
#include "engine/editing/modifiers/polylineDescriptor.h"

#include <string>
#include <vector>

class orthoModelSet : public modelSet
{
public:
    using polylineDescriptor = RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
    using xmlElement = RIR::IO::XML::xmlElement;
    using xmlNode = RIR::IO::XML::xmlNode;
    using callBack = RIR::SYSTEM::callBack;

    static const unsigned ARCHES = 2;
    // Free measures a read makes room for.
    static const unsigned FREE_MEASURES_RESERVED = 128;

    // Two empty arches in casePath; then onNew.
    explicit orthoModelSet(const std::string& casePath);
    ~orthoModelSet() override;

    // The base reset, then every arch polyline emptied and set-up reset, teeth measures, sections and
    // free measures emptied, identity open-mouth transforms.
    void onNew() override;
    // Arch i (mesh, polyline, teeth measures) by matrix i; with valid open-mouth transforms each
    // becomes matrix i times itself.
    void transform(const std::vector<matrix4>& matrices) override;
    void transform(const matrix4& matrix) override;
    // Loads this set first, then copies everything into destination (an orthoModelSet for the arch
    // data), the arches exchanged with swap. destination keeps no model file names: this set's names
    // and those its set-up stores held before are appended to names.
    void cloneTo(modelSet* destination, bool swap, std::vector<std::string>& names) override;
    // By the extension, any letter case: ".STL" through the STL reader (coincident vertices merged),
    // ".PLY", ".TMP" and ".M" through the PLY reader; false for any other.
    bool loadModelFromFile(editMeshNode* node, const std::string& path) override;

    // onNew, then openFromXML.
    bool loadFromXML(const xmlElement& element, callBack* progress);
    // The model files into the case path, then the element under parent (set-ups included, their
    // files in the case path too). False when a file or the element could not be written.
    bool saveToCaseFolder(xmlNode* parent, const std::string& elementName, callBack* progress);
    // Deletes the files queued after a save (those inside the case path). The case calls it once its
    // case file is written, so a failed save never loses the files the old case file names.
    void deleteFilesQueuedForSave();
    // Fresh EM2 model files in the application's scratch folder (their names appended to members),
    // then the element naming them. False when a file or the element could not be written.
    bool saveToArchive(xmlNode* parent, const std::string& elementName, std::vector<std::string>& members,
                       bool includeSetups, callBack* progress);
    // Each arch as big-endian PLY into folder under its file name; an arch without one first gets a
    // new unique "ORTHM<i>...M" name there. False at the first arch that cannot be written (a name
    // chosen for it is dropped again; an existing file keeps its bytes).
    bool saveModelFiles(const std::string& folder, callBack* progress);
    // Each arch, loaded first, as EM2 into a new unique "ORTH_M<i>...M" file of the scratch folder;
    // the names are appended to members. False, nothing appended for that arch, when a file cannot be
    // made or written or there is no scratch folder.
    bool saveModelFilesForArchive(std::vector<std::string>& members, callBack* progress);
    // Appends the element (see above) with the two given model file names. Archive: the set-ups'
    // models are loaded from the case path where needed and written as fresh EM2 copies into the
    // scratch folder, their names appended to members; else the set-ups write into the case path.
    // False when the element or a set-up file could not be written.
    bool saveToXML(xmlNode* parent, const std::string& elementName, const std::string& upperFile,
                   const std::string& lowerFile, bool archive, std::vector<std::string>& members,
                   bool includeSetups, callBack* progress);
    // The two arches of a tablet-viewer file: copies of the meshes (loaded first) without unused
    // vertices, each decimated to faceLimit when it has more triangles; the set is not changed.
    // Polygons go in as fans. True.
    bool writeModelsIpad(orthoIpadFile::record& content, unsigned faceLimit, callBack* progress);
    // The arches become the file's models and the set counts as loaded. True.
    bool readModelsIpad(const orthoIpadFile::record& content, callBack* progress);
    // Reads the element without reading model files; an incomplete element reads what it has and lists
    // what it lacks in missingParts. False when a model file name or a set-up name would leave the case
    // path or a set-up refuses its element.
    bool openFromXML(const xmlElement& element, callBack* progress);

    // A part of the set's element that a save writes and a read did not find: the arch it belongs to (-1
    // for the set) and its path below the element ("Meshes/Mesh1/MeasurementTeeth"; an empty or absent
    // "MeshFilename" counts as missing). A part below a missing element is not listed again.
    struct missingPart
    {
        int arch;
        std::string path;
    };
    // What the last openFromXML did not find, in the order a save writes it; emptied by onNew.
    std::vector<missingPart> missingParts;

    // The arch polyline ("MeasurementArch") of each arch.
    polylineDescriptor archPolylines[ARCHES];
    // Teeth measures of both arches.
    measurementTeethData teethMeasures;
    sectionData sections;
    // Free measuring polylines, in list order.
    std::vector<polylineDescriptor> freeMeasures;
    // The set-up of each arch.
    setupDescriptor setups[ARCHES];

private:
    // The element names of the open-mouth transform of an arch.
    static const char* openMouthElementName(unsigned arch);
    void saveArch(xmlNode* meshes, unsigned arch, const std::string& file, bool archive,
                  std::vector<std::string>& members, bool includeSetups, callBack* progress, bool& written);
    bool saveSetupForArchive(xmlElement* mesh, unsigned arch, std::vector<std::string>& members,
                             callBack* progress);
    // The parts of an arch's element that openArch found, as bits of found.
    enum ARCH_PART : unsigned
    {
        FOUND_FILE_NAME = 1,
        FOUND_TEETH_MEASURES = 2,
        FOUND_ARCH_POLYLINE = 4,
        FOUND_SETUP = 8,
    };
    bool openArch(const xmlElement& mesh, unsigned arch, callBack* progress, unsigned& found);
    void openFreeMeasures(const xmlElement& element);
    // Every model store of an arch's set-up (its tooth segmentation's, then its aligners'), in the order
    // the archive loads them.
    std::vector<modelDataBase*> segmentationStores(unsigned arch);
};
