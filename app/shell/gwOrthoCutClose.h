// The ortho cut-and-close tool: the framework's cut-and-close on the arch the case shows, its result put
// back into the case. Outside stage mode the arch of the case's first model set is cut; in stage mode
// (a later model set current and a set-up layer of the arch selected) every stage model of the arch's
// time line is cut with the faces chosen on the stage on screen, and written back to its file.
//
// gwOrthoCutClose.cpp: the container, show and prepareModels; gwOrthoCutCloseJob.cpp: the job and the
// save.
#pragma once

#include "common/tools/gwCutClose.h"

#include <cstddef>
#include <string>
#include <vector>

class gSetup;
class orthoWorkSheet;
struct setupStageRecord;

class gwOrthoCutClose : public gwCutClose
{
public:
    // Where the case stands for the tool: the arch shown, the set-up layer selected in its list (-1 also
    // when it names no stage) and whether the stages are the work (one arch shown, a later model set
    // current and a stage selected).
    struct caseView
    {
        unsigned long showMode = 2;
        int layer = -1;
        unsigned currentSet = 0;
        bool stageMode() const { return currentSet != 0 && layer != -1 && showMode < 2; }
    };

    gwOrthoCutClose(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);

    // The framework's show, then the plane for the arch shown: normal up and the upper view for the
    // upper arch, normal down, the gizmo turned half round X and the lower view otherwise; the gizmo
    // reset to it.
    void show() override;
    using gwCutClose::show;
    // Outside stage mode the framework's job (then delegateSave); in stage mode the stage job. With
    // both arches shown nothing is cut and the tool ends in state 0.
    void delegateJob() override;
    // The cut arch copied into mesh m of the case's first model set, then the tool ends in state 0.
    void delegateSave() override;

    // Fills the container with what is to be cut (the arch of the first model set, or the selected
    // stage's model with its teeth, labels, attachments and brackets as references) and enters the
    // tool state. A stage model that cannot be read posts the failure text and leaves the
    // application in its state. True when the tool state was entered.
    bool prepareModels();

    // The cut faces removed from node as the framework's job removes them. False, node untouched, when
    // node's face count is not faceCount (the faces were chosen on a model of another shape) or a
    // face index is out of range. severalPieces is set when the cut leaves the stage in several large
    // pieces.
    static bool cutFaces(editMeshNode& node, const std::vector<unsigned>& faces, unsigned faceCount,
                         bool& severalPieces);

protected:
    gSetup* setupTools() const;
    orthoWorkSheet* sheet() const;
    caseView readCaseView() const;

private:
    // Every stage of arch read, cut with the faces chosen on the model on screen, closed as one list
    // and written back; a stage that cannot be read or has another face count is left as it is.
    void runStageJob(const caseView& view);
    // The stage file's path in the case folder; empty when the name would leave it.
    std::string stagePath(const std::string& name) const;
    // The stage's teeth, labels, attachments and brackets as reference models, in that order.
    void addStageReferences(const caseView& view, const setupStageRecord& stage);
    // A copy of node added as a reference model and placed by placement; null when none was added.
    editMeshNode* addReference(const editMeshNode* node, const matrix4& placement);
};

class gwWizardContainerOrthoCutClose : public gwWizardContainerCutClose
{
public:
    gwWizardContainerOrthoCutClose(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);

    gwOrthoCutClose* getStep() const { return static_cast<gwOrthoCutClose*>(toolStep); }

    // The set-up tools that keep the container; set by them when they make it.
    gSetup* setup = nullptr;

protected:
    gwToolStep* makeStep() override;
};
