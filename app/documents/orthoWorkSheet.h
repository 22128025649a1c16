// The program's open case: model sets of two arches (orthoModelSet), the ortho case file case.xml,
// new case ids from the patient database, the exchange of the arches, the jobs that save and export
// the case on a worker thread while the parent window is disabled, the case archive (".ortho") and
// the tablet-viewer file (".orthoipad"), and the arch bounding box.
//
//   case.xml:  <?xml version="1.0" ?>  <!--caption - Case-->
//              <CASE Id Version="2"> <ModelSets> <ModelSet0 .../> </ModelSets> </CASE>
//   older form (no Version, or below 2): <CASE Id Mesh0 Mesh1 .../>, the model file names of set 0.
//   archive:   a ZIP of info.xml, set 0's two EM2 models, the set-ups' models, case.xml (names
//              flagged UTF-8); the older layout holds u.m, l.m (PLY) and c.xml (info).
//
// Archives are built and unpacked in the application's scratch folder only, and every file made there
// goes again whatever the outcome; a case opened from an archive has no case file, so its first save
// makes it a new case with a folder of its own.
//
// orthoWorkSheet.cpp: the case, its sets, swap and rendering; orthoWorkSheetCaseFile.cpp: case.xml
// and case ids; orthoWorkSheetArchive.cpp: the case archive; orthoWorkSheetIpad.cpp: the tablet-viewer
// file; orthoWorkSheetJobs.cpp: the job starter, the job bodies and the dialogs.
#pragma once

#include "common/case/workSheet.h"
#include "engine/geometry/axisAlignedBox3.h"
#include "engine/math/matrix4.h"
#include "engine/system/delegate.h"
#include "engine/system/sharedPointer.h"

#include <functional>
#include <string>
#include <vector>

namespace RIR
{
namespace IO
{
namespace XML
{
class xmlDocument;
class xmlElement;
} // namespace XML
} // namespace IO
namespace SYSTEM
{
class callBack;
}
} // namespace RIR

class orthoModelSet;

class orthoWorkSheet : public workSheet
{
public:
    // The case-file version this program writes.
    static const int CASE_VERSION = 2;
    static const unsigned ARCHES = 2;
    // The jobs a starter runs on the job thread.
    enum JOB : int
    {
        JOB_EXPORT_STL = 0,
        JOB_EXPORT_ORTHO_IPAD = 1,
        JOB_SAVE = 2,
    };
    // Translation ids of the documents' messages; the opens answer the one they showed.
    enum DOCUMENT_MESSAGE : unsigned
    {
        MESSAGE_OPEN_FAILED = 3,
        // Followed by the written file's full path.
        MESSAGE_WRITTEN = 10,
        MESSAGE_WRITE_FAILED = 59,
        MESSAGE_OPENED = 60,
        QUESTION_SAVE_SETUP = 499,
        MESSAGE_NO_FILE_CHOOSER = 1205,
        // Followed by a line for each part missing (getMissingOnOpen).
        MESSAGE_OPENED_INCOMPLETE = 1261,
        QUESTION_SAVE_INCOMPLETE = 1262,
        QUESTION_SAVE_ANYWAY = 1263,
    };
    // How a save of the case ended.
    enum SAVE_RESULT : int
    {
        SAVE_WRITTEN = 0,
        SAVE_FAILED = 1,
        // The case was opened incomplete and the person did not answer Yes: nothing was written.
        SAVE_DECLINED = 2,
    };

    // Two meshes per set, case type 0, import clean-up on, one set; then onNew.
    orthoWorkSheet();
    // Every mesh of every set, the models of the sets' tooth segmentations too (the separation wizard
    // draws them with the main window's renderer, which they must let go of with the window).
    void setRender(RIR::RENDERING::renderer* renderer) override;
    // Resets every set's set-ups (their temporary files go) and deletes the sets, then the job
    // thread object (a finished job is waited for first).
    ~orthoWorkSheet() override;
    orthoWorkSheet(const orthoWorkSheet&) = delete;
    orthoWorkSheet& operator=(const orthoWorkSheet&) = delete;

    // onNew, the texts, a new case id; the case folder is chosen at the first save.
    void setNewSheet(const std::wstring& sid, const std::wstring& surgeryName, const std::wstring& did,
                     const std::wstring& doctorName, const std::wstring& doctorFirstName,
                     const std::wstring& doctorSecondName, const std::wstring& pid, const std::wstring& patientName,
                     const std::wstring& patientFirstName, const std::wstring& patientSecondName,
                     const std::wstring& address, const std::wstring& city, const std::wstring& country,
                     const std::wstring& dateBorn, const std::wstring& chartNumber, const std::wstring& sex) override;
    // onNew, the texts, then the case file (relative to the cases folder) is read. True only when it
    // reads and both models of set 0 have faces (CID then names the case id); else an empty case. A
    // case file that lacks parts opens with message 1261 naming them.
    bool setOpenSheet(const std::wstring& sid, const std::wstring& surgeryName, const std::wstring& did,
                      const std::wstring& doctorName, const std::wstring& doctorFirstName,
                      const std::wstring& doctorSecondName, const std::wstring& pid, const std::wstring& patientName,
                      const std::wstring& patientFirstName, const std::wstring& patientSecondName,
                      const std::wstring& address, const std::wstring& city, const std::wstring& country,
                      const std::string& caseFile, const std::wstring& dateBorn, const std::wstring& chartNumber,
                      const std::wstring& sex) override;
    // The base reset, then one empty set 0, no working set, open-mouth view off, both arches shown,
    // nothing missing.
    void onNew() override;
    // Exchanges the upper and the lower arch in every set. The sets keep no model file names: the old
    // ones are deleted after the next save, which writes new ones.
    void swap() override;
    // The integer "Id" of the file's first top-level "CASE" element; false (id 0) without one.
    bool getCaseIdFromFile(const std::string& path, int& caseNumber) override;
    // Id, version (1 for the older form) and set 0's model file names appended to upper and lower;
    // the case is not changed. False for an unreadable file, no CASE, no Id, an older form without
    // both names, or a set that refuses its element.
    bool getCaseInfoFromFile(const std::string& path, int& caseNumber, int& version, std::vector<std::string>& upper,
                             std::vector<std::string>& lower) override;
    bool getCaseInfoFromFile(const std::string& path, int& caseNumber, std::vector<std::string>& upper,
                             std::vector<std::string>& lower) override;
    // Appends an orthoModelSet in the case folder of the case file, linked to the application.
    void addModelSet() override;
    // A new set made the working set, drawn through renderDelegate (the work step calls it in place
    // of drawing the arches), its local origin counted as done and, when set 0 has open-mouth
    // transforms, those transforms copied into it.
    void addDerivedModelSet(const RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>& renderDelegate);

    // Reads case.xml at path into the case; model files load on first access. False, with an empty
    // case, for an unreadable file, no CASE, no Id, an older form without both names, or a set that
    // refuses its element; false, the rest untouched, when the older form's first model is missing.
    // The parts a set's element lacks are listed in getMissingOnOpen.
    bool openCaseXml(const std::string& path);
    // Writes set 0's models and case.xml into the case folder (a new case first gets its folder and is
    // registered with the patient database). A case opened incomplete asks first (1262, the missing
    // parts, 1263; No by default) and writes nothing without Yes. SAVE_FAILED when a model file or
    // case.xml cannot be written; the files the old case.xml names stay until the new one is written.
    SAVE_RESULT saveCase();
    // saveCase() == SAVE_WRITTEN.
    bool saveCaseXml();
    // What the open of this case found missing or unreadable, a line each: a part of case.xml by its
    // path ("ModelSet0/Meshes/Mesh1/MeasurementTeeth (Lower arch)"), a model of the older archive by
    // its member ("l.m (Lower arch)"). Empty for a whole case, after onNew and after a save.
    const std::vector<std::wstring>& getMissingOnOpen() const { return missingOnOpen; }
    // The highest Id of the database's cases plus one, and CID its case name.
    void generateNewCaseId();

    // Writes the case archive of set 0 (its set-ups' models with includeSetups), built from files in
    // the scratch folder that are deleted again whatever happens. The archive replaces path only
    // when written whole: false, a file at path unchanged, otherwise.
    bool writeOrthoFile(const std::string& path, bool includeSetups);
    // Opens a case archive of either layout as the case (the parent window disabled meanwhile, the
    // set-up stores as EM2) and posts the outcome's message: MESSAGE_OPENED, the state manager then
    // changed to nextState, or MESSAGE_OPEN_FAILED with an empty case. Either way no file of the
    // archive stays in the scratch folder. The case keeps the archive's texts but no case file name.
    unsigned openOrthoFile(const std::string& path, unsigned long nextState);
    // The older layout (u.m, l.m, c.xml): an unreadable model leaves its arch empty and the case opens
    // with message 1261 naming it.
    unsigned openOldLayoutFile(const std::string& path, unsigned long nextState);
    // Writes set 0's arches (each reduced to orthoIpadFile::FACE_LIMIT triangles), seven texts and the
    // current set's open-mouth transforms through the safe writer: false, a file at path unchanged,
    // when the file cannot be written whole.
    bool writeOrthoIpadFile(const std::string& path);
    // Opens a tablet-viewer file as the case, as openOrthoFile does; "BUSY" is cleared and the main
    // window's shading set to flat after a successful open.
    unsigned openOrthoIpadFile(const std::string& path, unsigned long nextState);
    // What a file is by its extension in any letter case: ".ortho" an archive, ".orthoipad" a
    // tablet-viewer file, anything else (no extension, ".orthox") neither.
    enum DOCUMENT_KIND : int
    {
        DOCUMENT_NONE = 0,
        DOCUMENT_ARCHIVE = 1,
        DOCUMENT_TABLET = 2,
    };
    static DOCUMENT_KIND documentKind(const std::string& path);
    // Opens path as its kind says (openOrthoFile or openOrthoIpadFile) and answers that open's message;
    // 0, nothing opened, for a file of neither kind.
    unsigned openDocumentFile(const std::string& path, unsigned long nextState);
    // Asks for a case archive or a tablet-viewer file (path gets the choice) and opens it by its
    // extension, any letter case, answering what the open answered: 0 when nothing was chosen or the
    // extension is neither, MESSAGE_NO_FILE_CHOOSER (posted too) when no chooser exists.
    unsigned openCaseDialog(std::string& path, unsigned long nextState);
    // "<doctor's second name>_<patient's first name>_<patient's second name>_<yyyy_mm_dd>" of the
    // current set's date, then extension; separators in the texts become '_'.
    std::string defaultDocumentName(const std::string& extension) const;

    // Each starts its job on the job thread with the parent window disabled and returns at once; the
    // job re-enables the window as its last step.
    void startExportStlJob();
    void startExportOrthoIpadJob();
    void startSaveJob();

    // The current set's two meshes get the working look (tooth with vertex colours) when the current
    // set is the working set and the mesh carries a stage, else the normal look.
    void updateMeshRendering();

    orthoModelSet* getOrthoModelSet(unsigned index);
    int getVersion() const { return version; }
    int getWorkingSetIndex() const { return workingSetIndex; }
    void setWorkingSetIndex(int index) { workingSetIndex = index; }
    int getCaseId() const { return int(caseCounter); }

protected:
    // The job's body on the job thread; it re-enables the parent window on every path as its last
    // step. JOB_SAVE and JOB_EXPORT_ORTHO_IPAD write their documents, JOB_EXPORT_STL the models.
    virtual void runJob(JOB job);
    // Asks for a file name (default defaultDocumentName), asks 499 when a segmentation of set 0 is
    // complete, writes the archive and posts 10 with the path or 59; no chooser posts its message.
    void saveOrthoFile();
    // The same for the tablet-viewer file, without the question.
    void exportOrthoIpadFile();
    // Asks for a folder and writes the case's own two meshes (set 0, whatever set is shown: a stage
    // of the set-up is exported by the stage export) as binary STL (translation texts 106 and 107) and the case's text file (the case id, ".txt") into a new sub-folder of it, then posts 10
    // with the written paths; 59 as well when the sub-folder or a file could not be written. An arch
    // without vertices has no file. The parent window is enabled again on every path.
    void exportModelsAsStl();

private:
    // Releases the previous job thread, starts job on a new one and disables the parent window.
    void startJob(JOB job);
    // Waits for the previous job to end, then deletes its thread object.
    void releaseJobThread();
    // A set as addModelSet makes it, not yet in the list.
    orthoModelSet* makeModelSet();
    void deleteModelSets();
    // The older form of case.xml: set 0's file names from the CASE element.
    bool openOlderCaseXml(const RIR::IO::XML::xmlElement& element, const std::string& folder);
    // openCaseXml with the sets' case folder given; a missing set-up counts only where every save
    // writes one (a case folder, not an archive saved without set-ups).
    bool readCaseXml(const std::string& path, const std::string& folder, bool setupsExpected);
    // The heading's text and the missing parts, a line each; posted with 1261 as the open's notice.
    std::wstring missingText(unsigned heading) const;
    void postMissingOnOpen() const;
    // The arch's name for a missing part's line: " (Upper arch)", empty without a text.
    std::wstring archSuffix(int arch) const;
    // The caption comment, the declaration, CASE with Id and Version; answers its ModelSets element.
    RIR::IO::XML::xmlElement* buildCaseDocument(RIR::IO::XML::xmlDocument& document) const;
    // The steps every open shares: parent disabled, progress 1, onNew; the failure (message 3,
    // progress 100, parent enabled, onNew) and the success (message 60, parent enabled, nextState).
    void beginOpen();
    unsigned failOpen();
    // Runs f holding the main window's GUI mutex when called off the main thread (the main thread's
    // updates hold it already): how an open on a worker changes what the window's rules and steps read.
    void withGuiHeld(const std::function<void()>& f) const;
    unsigned finishOpen(unsigned long nextState);
    // The unpacked archive in folder into the case: case.xml, set 0's models, the set-up stores and
    // info.xml.
    bool readArchive(const std::string& folder);
    // After an open from files about to be deleted: no set names a model file any more (the meshes
    // stay loaded) and the sets' folder is the cases root.
    void forgetOpenedFiles();
    // The state manager's progress reporter; null without one.
    RIR::SYSTEM::callBack* progress() const;
    void reportProgress(float percent) const;
    // Posts a notice with the translation id's text, path appended.
    void postNotice(unsigned id, const std::string& path = std::string()) const;
    // The save dialog, titled caption + title, for "caption format (*.extension)" files with
    // defaultDocumentName; true when a name was chosen (no chooser posts its message).
    bool chooseSaveFile(const std::string& title, const std::string& format, const std::string& extension,
                        std::string& path) const;
    // Progress 100 and the write's message: 10 with the path, or 59.
    void reportWrite(bool written, const std::string& path) const;
    // Asks 499 when a segmentation of set 0 is complete; true for Yes.
    bool askToIncludeSetups();
    // The first of folder/C, C_1, C_2 ... (C the case id as a file name) under which nothing exists,
    // created as a folder; false, created untouched, when none can be made.
    bool createExportFolder(const std::string& folder, std::string& created) const;
    // The model export's writes and messages into a folder the person chose.
    void writeModelsInto(const std::string& folder);

    int version = CASE_VERSION;
    int workingSetIndex = -1;
    std::vector<std::wstring> missingOnOpen;
    RIR::SYSTEM::thread* jobThread = nullptr;
};

// The box of what selection shows: the upper node (or box) for CROWN_SET_UPPER and CROWN_SET_BOTH, the
// lower for CROWN_SET_LOWER and CROWN_SET_BOTH, each by its matrix when apply is set. Empty when
// nothing is added; a null node is skipped.
void getArchBoundingBox(RIR::MATH::axisAlignedBox3<float>& box, RIR::MESH::EDITING::editMeshNode* upper,
                        RIR::MESH::EDITING::editMeshNode* lower, const RIR::MATH::matrix4<float>& upperMatrix,
                        const RIR::MATH::matrix4<float>& lowerMatrix, unsigned long selection, bool apply);
void getArchBoundingBox(RIR::MATH::axisAlignedBox3<float>& box, const RIR::MATH::axisAlignedBox3<float>& upper,
                        const RIR::MATH::axisAlignedBox3<float>& lower, const RIR::MATH::matrix4<float>& upperMatrix,
                        const RIR::MATH::matrix4<float>& lowerMatrix, unsigned long selection, bool apply);
// The application's open case as the program's case; null without an application or such a case.
orthoWorkSheet* openOrthoCase(applicationInterface* app);
// The open case's current model set; null without such a case.
orthoModelSet* openOrthoModelSet(applicationInterface* app);
