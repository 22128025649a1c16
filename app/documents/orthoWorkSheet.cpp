#include "app/documents/orthoWorkSheet.h"

#include "app/documents/orthoModelSet.h"
#include "common/frame/applicationInterface.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/pathUtilities.h"

using RIR::MESH::EDITING::editMeshNode;

namespace
{

// Model-set room a case keeps: at construction, and after each New.
const std::size_t SETS_AT_START = 64;
const std::size_t SETS_AFTER_NEW = 128;

// The set-ups hold temporary files of their own: they go before the set.
void deleteModelSet(modelSet* set)
{
    if (orthoModelSet* ortho = dynamic_cast<orthoModelSet*>(set))
        for (setupDescriptor& setup : ortho->setups)
            setup.reset();
    delete set;
}

} // namespace

orthoWorkSheet::orthoWorkSheet() : workSheet(ARCHES, 0)
{
    keepLargestPiece = true;
    modelSets.reserve(SETS_AT_START);
    addModelSet();
    version = CASE_VERSION;
    jobThread = nullptr;
    onNew();
}

void orthoWorkSheet::setRender(RIR::RENDERING::renderer* renderer)
{
    workSheet::setRender(renderer);
    for (unsigned index = 0; index < getModelSetCount(); ++index)
        if (orthoModelSet* set = getOrthoModelSet(index))
            for (setupDescriptor& setup : set->setups)
            {
                toothSegmentationDescriptor& segmentation = setup.segmentation;
                std::vector<const modelDataBase*> stores = {&segmentation.teeth, &segmentation.rootedTeeth,
                                                            &segmentation.plugs, &segmentation.gingiva,
                                                            &setup.clearAligner.models};
                for (const rootDescriptor& root : segmentation.roots)
                    stores.push_back(&root.model);
                for (const modelDataBase* store : stores)
                    for (unsigned k = 0; k < store->modelCount(); ++k)
                        store->getModel(k)->setRender(renderer);
            }
}

orthoWorkSheet::~orthoWorkSheet()
{
    // Both workers use the sets: they end before the sets go.
    waitForImport();
    releaseJobThread();
    deleteModelSets();
}

void orthoWorkSheet::deleteModelSets()
{
    for (modelSet* set : modelSets)
        deleteModelSet(set);
    modelSets.clear();
}

orthoModelSet* orthoWorkSheet::makeModelSet()
{
    orthoModelSet* set = new orthoModelSet(getOrthoCaseFolderFrom(workSheetFilename));
    set->setApplication(application);
    for (unsigned i = 0; i < set->getMeshCount(); ++i)
        modelSet::linkToApplication(set->getMesh(i, false), application);
    return set;
}

void orthoWorkSheet::addModelSet()
{
    modelSets.push_back(makeModelSet());
}

void orthoWorkSheet::addDerivedModelSet(const RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>& renderDelegate)
{
    addModelSet();
    workingSetIndex = int(modelSets.size()) - 1;
    modelSet* derived = modelSets.back();
    if (derived->delegateRef.get() != renderDelegate.get())
        derived->delegateRef = renderDelegate;
    derived->setLocalOrigoDone();
    const modelSet* scans = modelSets.front();
    if (scans->hasOpenMouthTransforms())
        derived->setOpenMouthTransforms(scans->getOpenMouthUpperTransform(), scans->getOpenMouthLowerTransform());
}

orthoModelSet* orthoWorkSheet::getOrthoModelSet(unsigned index)
{
    return dynamic_cast<orthoModelSet*>(getModelSet(index));
}

void orthoWorkSheet::onNew()
{
    workSheet::onNew();
    deleteModelSets();
    modelSets.shrink_to_fit();
    modelSets.reserve(SETS_AFTER_NEW);
    addModelSet();
    workingSetIndex = -1;
    openMouth = false;
    showModelMode = 2ul;
    missingOnOpen.clear();
}

void orthoWorkSheet::setNewSheet(const std::wstring& sid_, const std::wstring& surgeryName_,
                                 const std::wstring& did_, const std::wstring& doctorName_,
                                 const std::wstring& doctorFirstName_, const std::wstring& doctorSecondName_,
                                 const std::wstring& pid_, const std::wstring& patientName_,
                                 const std::wstring& patientFirstName_, const std::wstring& patientSecondName_,
                                 const std::wstring& address, const std::wstring& city,
                                 const std::wstring& country, const std::wstring& dateBorn_,
                                 const std::wstring& chartNumber_, const std::wstring& sex_)
{
    onNew();
    workSheet::setNewSheet(sid_, surgeryName_, did_, doctorName_, doctorFirstName_, doctorSecondName_, pid_,
                           patientName_, patientFirstName_, patientSecondName_, address, city, country, dateBorn_,
                           chartNumber_, sex_);
    generateNewCaseId();
    workSheetFilename.clear();
}

bool orthoWorkSheet::setOpenSheet(const std::wstring& sid_, const std::wstring& surgeryName_,
                                  const std::wstring& did_, const std::wstring& doctorName_,
                                  const std::wstring& doctorFirstName_, const std::wstring& doctorSecondName_,
                                  const std::wstring& pid_, const std::wstring& patientName_,
                                  const std::wstring& patientFirstName_, const std::wstring& patientSecondName_,
                                  const std::wstring& address, const std::wstring& city,
                                  const std::wstring& country, const std::string& caseFile,
                                  const std::wstring& dateBorn_, const std::wstring& chartNumber_,
                                  const std::wstring& sex_)
{
    onNew();
    workSheet::setOpenSheet(sid_, surgeryName_, did_, doctorName_, doctorFirstName_, doctorSecondName_, pid_,
                            patientName_, patientFirstName_, patientSecondName_, address, city, country, caseFile,
                            dateBorn_, chartNumber_, sex_);
    caseCounter = 0;
    // The case file's path comes from the database file: one that leaves the cases root is not read.
    bool opened = RIR::SYSTEM::isConfinedName(buildOrthoCasePathFilenameFrom(std::string()), caseFile);
    if (opened)
    {
        workSheetFilename = caseFile;
        opened = openCaseXml(buildOrthoCasePathFilenameFrom(caseFile));
    }
    modelSet* set = getOriginalModelSet();
    for (unsigned arch = 0; opened && arch < ARCHES; ++arch)
    {
        const editMeshNode* mesh = set ? set->getMesh(arch, true) : nullptr;
        opened = mesh && mesh->fn() > 0;
    }
    if (!opened)
    {
        onNew();
        return false;
    }
    buildCaseNameFromId();
    if (!missingOnOpen.empty())
        postMissingOnOpen();
    return true;
}

void orthoWorkSheet::swap()
{
    std::vector<modelSet*> swapped;
    swapped.reserve(modelSets.capacity());
    for (modelSet* set : modelSets)
    {
        orthoModelSet* exchanged = makeModelSet();
        std::vector<std::string> oldFiles;
        set->cloneTo(exchanged, true, oldFiles);
        // The next save writes new files, then deletes the old ones.
        exchanged->addFilenameToDeleteAfterSave(oldFiles);
        deleteModelSet(set);
        swapped.push_back(exchanged);
    }
    modelSets.swap(swapped);
}

void orthoWorkSheet::updateMeshRendering()
{
    modelSet* set = getCurrentModelSet();
    if (!set || !application)
        return;
    const bool working = int(currentModelSet.cV()) == workingSetIndex;
    for (unsigned arch = 0; arch < ARCHES; ++arch)
    {
        editMeshNode* mesh = set->getMesh(arch, false);
        if (!mesh)
            continue;
        if (working && mesh->stageMarker != -1)
            application->changeMeshRenderingToToothWithVertexColor(mesh);
        else
            application->changeMeshRenderingToNormal(mesh);
    }
}

namespace
{

void addArchBox(RIR::MATH::axisAlignedBox3<float>& box, RIR::MATH::axisAlignedBox3<float> arch,
                const RIR::MATH::matrix4<float>& matrix, bool apply)
{
    if (apply)
        arch.transform(matrix);
    box.add(arch);
}

bool showsUpper(unsigned long selection)
{
    return selection == workSheet::CROWN_SET_UPPER || selection == workSheet::CROWN_SET_BOTH;
}

bool showsLower(unsigned long selection)
{
    return selection == workSheet::CROWN_SET_LOWER || selection == workSheet::CROWN_SET_BOTH;
}

} // namespace

void getArchBoundingBox(RIR::MATH::axisAlignedBox3<float>& box, editMeshNode* upper, editMeshNode* lower,
                        const RIR::MATH::matrix4<float>& upperMatrix, const RIR::MATH::matrix4<float>& lowerMatrix,
                        unsigned long selection, bool apply)
{
    box.setNull();
    if (upper && showsUpper(selection))
        addArchBox(box, upper->computedBoundingBoxRef(false), upperMatrix, apply);
    if (lower && showsLower(selection))
        addArchBox(box, lower->computedBoundingBoxRef(false), lowerMatrix, apply);
}

void getArchBoundingBox(RIR::MATH::axisAlignedBox3<float>& box, const RIR::MATH::axisAlignedBox3<float>& upper,
                        const RIR::MATH::axisAlignedBox3<float>& lower, const RIR::MATH::matrix4<float>& upperMatrix,
                        const RIR::MATH::matrix4<float>& lowerMatrix, unsigned long selection, bool apply)
{
    // The given boxes may be box itself.
    const RIR::MATH::axisAlignedBox3<float> upperBox = upper, lowerBox = lower;
    box.setNull();
    if (showsUpper(selection))
        addArchBox(box, upperBox, upperMatrix, apply);
    if (showsLower(selection))
        addArchBox(box, lowerBox, lowerMatrix, apply);
}

orthoWorkSheet* openOrthoCase(applicationInterface* app)
{
    return app ? dynamic_cast<orthoWorkSheet*>(app->getWorkSheet()) : nullptr;
}

orthoModelSet* openOrthoModelSet(applicationInterface* app)
{
    orthoWorkSheet* sheet = openOrthoCase(app);
    return sheet ? dynamic_cast<orthoModelSet*>(sheet->getCurrentModelSet()) : nullptr;
}
