// The open case: the seventeen texts that identify it, its model sets (set 0 holds the imported
// scans), the arch the user works on, the crown numbering of teeth, picking on the case's meshes and
// the background import of new scans. The program derives its own case (case archive, exports) and
// supplies the reading of its case file.
//
// workSheet.cpp: construction, texts, crown numbers, model sets and picking; workSheetFolders.cpp:
// case folders, case names and the case info files; workSheetImport.cpp: the import thread.
#pragma once

#include "common/case/dbInterface.h"
#include "engine/math/point3.h"
#include "engine/system/field.h"
#include "platform/winTypes.h"

#include <string>
#include <vector>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
class editMeshNode;
}
} // namespace MESH
namespace RENDERING
{
class renderer;
}
namespace SYSTEM
{
class thread;
}
} // namespace RIR

class applicationInterface;
class modelSet;

class workSheet
{
public:
    using editMeshNode = RIR::MESH::EDITING::editMeshNode;
    using point3 = RIR::MATH::point3<float>;

    enum CROWN_SET : unsigned long
    {
        CROWN_SET_UPPER = 0,
        CROWN_SET_LOWER = 1,
        CROWN_SET_BOTH = 2,
    };
    enum CROWN_NUMERATION : unsigned long
    {
        CROWN_NUMERATION_FDI = 0,
        CROWN_NUMERATION_UNIVERSAL = 1,
    };
    static const unsigned TOOTH_SLOTS = 16;
    static const unsigned NOT_A_CROWN = 0xFFFFFFFFu;
    // Model slots an import fills at most (upper arch, lower arch, a third slot).
    static const unsigned IMPORT_SLOTS = 3;

    // One picking hit: the point in the mesh's own coordinates, the hit face's corners and the
    // point's barycentric weights in corner order, the distance from the eye in world coordinates
    // and the position of the mesh in the list searched.
    struct pickData
    {
        point3 hit;
        unsigned vertex[3] = {0, 0, 0};
        float weight[3] = {0, 0, 0};
        float distance = 0;
        unsigned mesh = 0;
    };

    workSheet(unsigned meshesPerModelSet, RIR::THIRD_PARTY::DB::DB_CASE_TYPE type);
    // Every member, except that the copy starts without an import thread (the thread object
    // belongs to the case that started it).
    workSheet(const workSheet& other);
    workSheet& operator=(const workSheet& other);
    // Deletes the import thread object (a running import goes on) and forgets the model sets
    // without deleting them: a derived case deletes its sets.
    virtual ~workSheet();

    // When true, case folders are the program folder.
    virtual bool useCaseFolderAsAppPath() const;
    virtual void setRender(RIR::RENDERING::renderer* renderer);
    // onNew, then the texts; case id empty, case counter 0; every mesh follows the main window's
    // renderer and the settings' shading and render flags.
    virtual void setNewSheet(const std::wstring& sid, const std::wstring& surgeryName, const std::wstring& did,
                             const std::wstring& doctorName, const std::wstring& doctorFirstName,
                             const std::wstring& doctorSecondName, const std::wstring& pid,
                             const std::wstring& patientName, const std::wstring& patientFirstName,
                             const std::wstring& patientSecondName, const std::wstring& address,
                             const std::wstring& city, const std::wstring& country, const std::wstring& dateBorn,
                             const std::wstring& chartNumber, const std::wstring& sex);
    // The same with the texts of an existing case; the case file is the derived case's to open.
    virtual bool setOpenSheet(const std::wstring& sid, const std::wstring& surgeryName, const std::wstring& did,
                              const std::wstring& doctorName, const std::wstring& doctorFirstName,
                              const std::wstring& doctorSecondName, const std::wstring& pid,
                              const std::wstring& patientName, const std::wstring& patientFirstName,
                              const std::wstring& patientSecondName, const std::wstring& address,
                              const std::wstring& city, const std::wstring& country, const std::string& caseFile,
                              const std::wstring& dateBorn, const std::wstring& chartNumber,
                              const std::wstring& sex);
    // Imports on a thread of its own: files[i] are the files of slot i (IMPORT_SLOTS lists). Sets
    // "BUSY"; on success the state manager changes to nextState. An import still running is waited
    // for first.
    virtual void importNewModels(const std::vector<std::string>* files, unsigned long nextState);
    virtual void importNewModels(const std::vector<editMeshNode*>& meshes, unsigned long nextState);
    // Returns once the running import, if any, has ended.
    void waitForImport();
    // Empties the texts and the case file name, case counter 0, current model set 0.
    virtual void onNew();
    virtual void swap();
    // Picks on the current model set: mesh -1 searches every mesh, any other value only that mesh,
    // which is then reported as the mesh index. The eye point is in world coordinates.
    virtual bool pick(const point3& eye, point3& hit, unsigned vertices[3], float weights[3], unsigned& meshIndex,
                      int mesh, int x, int y);
    virtual bool pick(const point3& eye, point3& hit, int mesh, int x, int y);
    virtual bool getCaseIdFromFile(const std::string& path, int& caseNumber);
    virtual bool getCaseInfoFromFile(const std::string& path, int& caseNumber, int& value,
                                     std::vector<std::string>& first, std::vector<std::string>& second);
    virtual bool getCaseInfoFromFile(const std::string& path, int& caseNumber, std::vector<std::string>& first,
                                     std::vector<std::string>& second);
    // Null while the case has no model set at the current index.
    virtual modelSet* getCurrentModelSet();
    virtual const modelSet* getCurrentModelSet() const;
    virtual modelSet* getOriginalModelSet();

    // table[numeration][arch][slot]; 0 outside the table.
    static unsigned getCrownNumber(unsigned long arch, unsigned long numeration, unsigned slot);
    // The slot of a crown number, searching the upper arch, then the lower; NOT_A_CROWN (arch left
    // at lower) when the numeration has no such number.
    static unsigned getCrownIndexFromNumber(unsigned long numeration, unsigned number, unsigned long& arch);
    // Every hit of the visible meshes (null entries skipped), nearest first (equal distances keep
    // list order); false when nothing was hit.
    static bool pickAll(const point3& eye, std::vector<pickData>& hits, const std::vector<editMeshNode*>& meshes,
                        int x, int y);
    // The nearest hit only; outputs untouched when nothing was hit.
    static bool pickAll(const point3& eye, point3& hit, unsigned vertices[3], float weights[3], unsigned& meshIndex,
                        const std::vector<editMeshNode*>& meshes, int x, int y);
    // "C-" and the number with at least five digits.
    static std::wstring buildCaseNameFromId(int number);

    // The crown number of a slot in the case's arch and the settings' numeration.
    unsigned getCrownNumber(unsigned slot) const;
    // Mesh index of the current model set, loading the set first; null without one.
    editMeshNode* getMesh(unsigned index);
    unsigned getModelSetCount() const { return unsigned(modelSets.size()); }
    // Null beyond the sets.
    modelSet* getModelSet(unsigned index);
    void setCurrentModelSet(unsigned index) { currentModelSet = index; }
    // Stores the application in the case and in every model set.
    void setApplication(applicationInterface* app);
    applicationInterface* getApplication() const { return application; }
    void setParentHwnd(RIR::PLATFORM::HWND window) { parentHwnd = window; }
    RIR::PLATFORM::HWND getParentHwnd() const { return parentHwnd; }
    RIR::THIRD_PARTY::DB::DB_CASE_TYPE getCaseType() const { return caseType; }
    unsigned getCaseCounter() const { return caseCounter; }
    void setCaseCounter(unsigned counter) { caseCounter = counter; }

    // The case folders and info files (workSheetFolders.cpp). Paths join their parts with "//".
    // <data folder>//<cases folder>// followed by the relative case path.
    std::string buildOrthoCasePathFilenameFrom(const std::string& relative) const;
    // The folder of a case, ending in "//": the cases root and the relative path less a trailing
    // "case.xml" (any letter case); just the cases root otherwise. Empty without an application.
    std::string getOrthoCaseFolderFrom(const std::string& relative) const;
    // Chooses and creates the folder of a new case: the case id when it is a plain folder name not
    // taken yet, else a new CASE_ folder. full = folder + "//case.xml"; relative = full less the root.
    // False, both untouched, when no folder could be created: the case has nowhere to live, so the
    // caller registers nothing.
    bool generateNewOrthoCasePathFilename(std::string& full, std::string& relative) const;
    bool saveInfoToXMLFile(const std::string& path) const;
    // False, texts unchanged, for an unreadable file or one without a top-level "CASE" element.
    bool openInfoFromXMLFile(const std::string& path);
    // Replaces the file through the safe writer: false, the old file kept, when it cannot be written.
    [[nodiscard]] bool saveInfoToTextFile(const std::string& path) const;

#define RIR_WORKSHEET_TEXT(getter, setter, member)                                                           \
    const std::wstring& getter() const { return member; }                                                  \
    void setter(const std::wstring& text) { member = text; }
    RIR_WORKSHEET_TEXT(getSID, setSID, sid)
    RIR_WORKSHEET_TEXT(getSurgeryName, setSurgeryName, surgeryName)
    RIR_WORKSHEET_TEXT(getDID, setDID, did)
    RIR_WORKSHEET_TEXT(getDoctorName, setDoctorName, doctorName)
    RIR_WORKSHEET_TEXT(getDoctorFirstName, setDoctorFirstName, doctorFirstName)
    RIR_WORKSHEET_TEXT(getDoctorSecondName, setDoctorSecondName, doctorSecondName)
    RIR_WORKSHEET_TEXT(getPID, setPID, pid)
    RIR_WORKSHEET_TEXT(getPatientName, setPatientName, patientName)
    RIR_WORKSHEET_TEXT(getPatientFirstName, setPatientFirstName, patientFirstName)
    RIR_WORKSHEET_TEXT(getPatientSecondName, setPatientSecondName, patientSecondName)
    RIR_WORKSHEET_TEXT(getPatientAddress, setPatientAddress, patientAddress)
    RIR_WORKSHEET_TEXT(getPatientCity, setPatientCity, patientCity)
    RIR_WORKSHEET_TEXT(getPatientCountry, setPatientCountry, patientCountry)
    RIR_WORKSHEET_TEXT(getDateBorn, setDateBorn, dateBorn)
    RIR_WORKSHEET_TEXT(getChartNumber, setChartNumber, chartNumber)
    RIR_WORKSHEET_TEXT(getSex, setSex, sex)
#undef RIR_WORKSHEET_TEXT
    const std::wstring& getCID() const { return cid; }
    const std::string& getWorkSheetFilename() const { return workSheetFilename; }
    void setWorkSheetFilename(const std::string& path) { workSheetFilename = path; }

    // The arch the case works on (a CROWN_SET).
    RIR::SYSTEM::field<unsigned long> crownSet{0ul};
    // True while the open-mouth view is shown.
    RIR::SYSTEM::field<bool> openMouth{false};
    // Which arches are shown: 0 the first, 1 the second, 2 both; the enable rules read it as
    // "SHOW_MODEL_MODE".
    RIR::SYSTEM::field<unsigned long> showModelMode{2ul};
    // Handed to every scan import.
    RIR::SYSTEM::field<bool> keepLargestPiece{false};
    // Index of the model set tools work on; the enable rules read it as "CURRENT_MODEL_SET".
    RIR::SYSTEM::field<unsigned int> currentModelSet{0u};

protected:
    workSheet();

    // Appends a model set of the case's mesh count with the case folder as its path.
    virtual void addModelSet();
    virtual bool setNewModels(const std::vector<std::string>* files);
    virtual bool setNewModels(const std::vector<editMeshNode*>& meshes);
    // The import thread's body; takes and frees the job.
    virtual void delegatImportNewModels(void* job);
    // Per case of the database's listing: raises *highest (an int) to the case number read from
    // the listed case's file. A stored path that would leave the cases root is skipped unread.
    virtual void delegateGetCaseAll(void* highest);

    static bool pickSingleModel(editMeshNode* node, int x, int y, point3& hit, unsigned vertices[3],
                                float weights[3]);
    static bool pickSingleModel(editMeshNode* node, int x, int y, point3& hit);
    // The case id becomes the case name of the case counter.
    void buildCaseNameFromId();

    applicationInterface* application = nullptr;
    RIR::THIRD_PARTY::DB::DB_CASE_TYPE caseType = 0;
    RIR::PLATFORM::HWND parentHwnd = nullptr;
    std::wstring chartNumber, sex, sid, surgeryName, did, doctorName, doctorFirstName, doctorSecondName, pid,
        patientName, patientFirstName, patientSecondName, patientAddress, patientCity, patientCountry, cid,
        dateBorn;
    std::string workSheetFilename;
    unsigned caseCounter = 0;
    std::vector<modelSet*> modelSets;
    unsigned meshesPerModelSet = 0;
    RIR::SYSTEM::thread* importThread = nullptr;

private:
    void takeTexts(const std::wstring* texts[16]);
    void linkMeshesToApplication();
    void startImport(void* job);
    // Model set 0 and the settings' face limit of an import.
    modelSet* importTarget(unsigned& faceLimit);
    std::string casesRoot() const;
};
