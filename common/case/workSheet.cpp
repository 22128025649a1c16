#include "common/case/workSheet.h"

#include "common/case/modelSet.h"
#include "common/frame/applicationInterface.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/thread.h"

#include <algorithm>
#include <cmath>

using RIR::MESH::EDITING::editMeshNode;

namespace
{

const unsigned crownNumbers[2][2][workSheet::TOOTH_SLOTS] = {
    {{18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28},
     {48, 47, 46, 45, 44, 43, 42, 41, 31, 32, 33, 34, 35, 36, 37, 38}},
    {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
     {32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17}},
};

} // namespace

workSheet::workSheet() = default;

workSheet::workSheet(unsigned meshesPerModelSet, RIR::THIRD_PARTY::DB::DB_CASE_TYPE type)
    : caseType(type), meshesPerModelSet(meshesPerModelSet)
{
}

workSheet::workSheet(const workSheet& other)
    : crownSet(other.crownSet), openMouth(other.openMouth), showModelMode(other.showModelMode),
      keepLargestPiece(other.keepLargestPiece), currentModelSet(other.currentModelSet),
      application(other.application), caseType(other.caseType), parentHwnd(other.parentHwnd),
      chartNumber(other.chartNumber), sex(other.sex), sid(other.sid), surgeryName(other.surgeryName),
      did(other.did), doctorName(other.doctorName), doctorFirstName(other.doctorFirstName),
      doctorSecondName(other.doctorSecondName), pid(other.pid), patientName(other.patientName),
      patientFirstName(other.patientFirstName), patientSecondName(other.patientSecondName),
      patientAddress(other.patientAddress), patientCity(other.patientCity), patientCountry(other.patientCountry),
      cid(other.cid), dateBorn(other.dateBorn), workSheetFilename(other.workSheetFilename),
      caseCounter(other.caseCounter), modelSets(other.modelSets), meshesPerModelSet(other.meshesPerModelSet)
{
}

workSheet& workSheet::operator=(const workSheet& other)
{
    if (this == &other)
        return *this;
    crownSet = other.crownSet;
    openMouth = other.openMouth;
    showModelMode = other.showModelMode;
    keepLargestPiece = other.keepLargestPiece;
    currentModelSet = other.currentModelSet;
    application = other.application;
    caseType = other.caseType;
    parentHwnd = other.parentHwnd;
    const std::wstring* texts[] = {&other.chartNumber,     &other.sex,          &other.sid,
                                   &other.surgeryName,     &other.did,          &other.doctorName,
                                   &other.doctorFirstName, &other.doctorSecondName, &other.pid,
                                   &other.patientName,     &other.patientFirstName, &other.patientSecondName,
                                   &other.patientAddress,  &other.patientCity,  &other.patientCountry,
                                   &other.cid,             &other.dateBorn};
    std::wstring* own[] = {&chartNumber,      &sex,           &sid,          &surgeryName,       &did,
                           &doctorName,       &doctorFirstName, &doctorSecondName, &pid,           &patientName,
                           &patientFirstName, &patientSecondName, &patientAddress, &patientCity, &patientCountry,
                           &cid,              &dateBorn};
    for (std::size_t i = 0; i < 17; ++i)
        *own[i] = *texts[i];
    workSheetFilename = other.workSheetFilename;
    caseCounter = other.caseCounter;
    modelSets = other.modelSets;
    meshesPerModelSet = other.meshesPerModelSet;
    return *this;
}

workSheet::~workSheet()
{
    delete importThread;
}

bool workSheet::useCaseFolderAsAppPath() const
{
    return false;
}

void workSheet::setRender(RIR::RENDERING::renderer* renderer)
{
    for (modelSet* set : modelSets)
        set->setRender(renderer);
}

void workSheet::takeTexts(const std::wstring* texts[16])
{
    std::wstring* own[] = {&sid,         &surgeryName,      &did,          &doctorName,
                           &doctorFirstName, &doctorSecondName, &pid,      &patientName,
                           &patientFirstName, &patientSecondName, &patientAddress, &patientCity,
                           &patientCountry, &dateBorn,      &chartNumber,  &sex};
    for (std::size_t i = 0; i < 16; ++i)
        *own[i] = *texts[i];
    cid.clear();
    caseCounter = 0;
}

void workSheet::linkMeshesToApplication()
{
    for (modelSet* set : modelSets)
        for (unsigned i = 0; i < set->getMeshCount(); ++i)
            modelSet::linkToApplication(set->getMesh(i, false), application);
}

void workSheet::setNewSheet(const std::wstring& sid_, const std::wstring& surgeryName_, const std::wstring& did_,
                            const std::wstring& doctorName_, const std::wstring& doctorFirstName_,
                            const std::wstring& doctorSecondName_, const std::wstring& pid_,
                            const std::wstring& patientName_, const std::wstring& patientFirstName_,
                            const std::wstring& patientSecondName_, const std::wstring& address,
                            const std::wstring& city, const std::wstring& country, const std::wstring& dateBorn_,
                            const std::wstring& chartNumber_, const std::wstring& sex_)
{
    onNew();
    const std::wstring* texts[16] = {&sid_,       &surgeryName_,     &did_,    &doctorName_,
                                     &doctorFirstName_, &doctorSecondName_, &pid_, &patientName_,
                                     &patientFirstName_, &patientSecondName_, &address, &city,
                                     &country,    &dateBorn_,        &chartNumber_, &sex_};
    takeTexts(texts);
    linkMeshesToApplication();
}

bool workSheet::setOpenSheet(const std::wstring& sid_, const std::wstring& surgeryName_, const std::wstring& did_,
                             const std::wstring& doctorName_, const std::wstring& doctorFirstName_,
                             const std::wstring& doctorSecondName_, const std::wstring& pid_,
                             const std::wstring& patientName_, const std::wstring& patientFirstName_,
                             const std::wstring& patientSecondName_, const std::wstring& address,
                             const std::wstring& city, const std::wstring& country, const std::string&,
                             const std::wstring& dateBorn_, const std::wstring& chartNumber_,
                             const std::wstring& sex_)
{
    // The base steps only: a derived case's own setNewSheet starts a new case (a new case id).
    workSheet::setNewSheet(sid_, surgeryName_, did_, doctorName_, doctorFirstName_, doctorSecondName_, pid_,
                           patientName_, patientFirstName_, patientSecondName_, address, city, country, dateBorn_,
                           chartNumber_, sex_);
    return true;
}

void workSheet::onNew()
{
    for (std::wstring* text : {&chartNumber, &sex, &sid, &surgeryName, &did, &doctorName, &doctorFirstName,
                               &doctorSecondName, &pid, &patientName, &patientFirstName, &patientSecondName,
                               &patientAddress, &patientCity, &patientCountry, &cid, &dateBorn})
        text->clear();
    caseCounter = 0;
    currentModelSet = 0u;
    workSheetFilename.clear();
}

void workSheet::swap()
{
}

bool workSheet::getCaseIdFromFile(const std::string&, int&)
{
    return false;
}

bool workSheet::getCaseInfoFromFile(const std::string&, int&, int&, std::vector<std::string>&,
                                    std::vector<std::string>&)
{
    return false;
}

bool workSheet::getCaseInfoFromFile(const std::string&, int&, std::vector<std::string>&, std::vector<std::string>&)
{
    return false;
}

modelSet* workSheet::getCurrentModelSet()
{
    return getModelSet(currentModelSet.cV());
}

const modelSet* workSheet::getCurrentModelSet() const
{
    const unsigned index = currentModelSet.cV();
    return index < modelSets.size() ? modelSets[index] : nullptr;
}

modelSet* workSheet::getOriginalModelSet()
{
    return getModelSet(0);
}

modelSet* workSheet::getModelSet(unsigned index)
{
    return index < modelSets.size() ? modelSets[index] : nullptr;
}

void workSheet::addModelSet()
{
    modelSet* set = new modelSet(meshesPerModelSet, getOrthoCaseFolderFrom(workSheetFilename));
    modelSets.push_back(set);
    set->setApplication(application);
    set->setRender(nullptr);
}

void workSheet::setApplication(applicationInterface* app)
{
    application = app;
    for (modelSet* set : modelSets)
        set->setApplication(app);
}

// ---------------------------------------------------------------- crown numbers

unsigned workSheet::getCrownNumber(unsigned long arch, unsigned long numeration, unsigned slot)
{
    if (numeration > CROWN_NUMERATION_UNIVERSAL || arch > CROWN_SET_LOWER || slot >= TOOTH_SLOTS)
        return 0;
    return crownNumbers[numeration][arch][slot];
}

unsigned workSheet::getCrownNumber(unsigned slot) const
{
    const unsigned long numeration =
        application && application->settings ? application->settings->CrownNumeration.cV() : 0ul;
    return getCrownNumber(crownSet.cV(), numeration, slot);
}

unsigned workSheet::getCrownIndexFromNumber(unsigned long numeration, unsigned number, unsigned long& arch)
{
    for (unsigned long a : {static_cast<unsigned long>(CROWN_SET_UPPER), static_cast<unsigned long>(CROWN_SET_LOWER)})
    {
        arch = a;
        for (unsigned slot = 0; slot < TOOTH_SLOTS; ++slot)
            if (number != 0 && getCrownNumber(a, numeration, slot) == number)
                return slot;
    }
    return NOT_A_CROWN;
}

// ---------------------------------------------------------------- picking

bool workSheet::pickSingleModel(editMeshNode* node, int x, int y, point3& hit, unsigned vertices[3],
                                float weights[3])
{
    point3 p;
    unsigned face = 0;
    if (!node->getRayIntersect(x, y, p, face))
        return false;
    for (unsigned k = 0; k < 3; ++k)
        vertices[k] = node->fV(face, k);
    point3::getBarycentrics(node->vPos(vertices[0]), node->vPos(vertices[1]), node->vPos(vertices[2]), p, weights[0],
                            weights[1], weights[2]);
    hit = p;
    return true;
}

bool workSheet::pickSingleModel(editMeshNode* node, int x, int y, point3& hit)
{
    unsigned vertices[3];
    float weights[3];
    return pickSingleModel(node, x, y, hit, vertices, weights);
}

bool workSheet::pickAll(const point3& eye, std::vector<pickData>& hits, const std::vector<editMeshNode*>& meshes,
                        int x, int y)
{
    std::vector<pickData> found;
    for (std::size_t i = 0; i < meshes.size(); ++i)
    {
        editMeshNode* node = meshes[i];
        if (!node || !node->isVisible())
            continue;
        pickData d;
        if (!pickSingleModel(node, x, y, d.hit, d.vertex, d.weight))
            continue;
        const point3 world = d.hit * node->world();
        d.distance = std::sqrt((world.x - eye.x) * (world.x - eye.x) + (world.y - eye.y) * (world.y - eye.y) +
                               (world.z - eye.z) * (world.z - eye.z));
        d.mesh = unsigned(i);
        found.push_back(d);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const pickData& a, const pickData& b) { return a.distance < b.distance; });
    hits.insert(hits.end(), found.begin(), found.end());
    return !found.empty();
}

bool workSheet::pickAll(const point3& eye, point3& hit, unsigned vertices[3], float weights[3], unsigned& meshIndex,
                        const std::vector<editMeshNode*>& meshes, int x, int y)
{
    std::vector<pickData> hits;
    if (!pickAll(eye, hits, meshes, x, y))
        return false;
    const pickData& nearest = hits.front();
    hit = nearest.hit;
    std::copy(nearest.vertex, nearest.vertex + 3, vertices);
    std::copy(nearest.weight, nearest.weight + 3, weights);
    meshIndex = nearest.mesh;
    return true;
}

bool workSheet::pick(const point3& eye, point3& hit, unsigned vertices[3], float weights[3], unsigned& meshIndex,
                     int mesh, int x, int y)
{
    modelSet* set = getCurrentModelSet();
    if (!set)
        return false;
    std::vector<editMeshNode*> candidates;
    if (mesh == -1)
        for (unsigned i = 0; i < set->getMeshCount(); ++i)
            candidates.push_back(set->getMesh(i, true));
    else if (mesh >= 0)
        candidates.push_back(set->getMesh(unsigned(mesh), true));
    if (!pickAll(eye, hit, vertices, weights, meshIndex, candidates, x, y))
        return false;
    if (mesh != -1)
        meshIndex = unsigned(mesh);
    return true;
}

bool workSheet::pick(const point3& eye, point3& hit, int mesh, int x, int y)
{
    unsigned vertices[3];
    float weights[3];
    unsigned meshIndex = 0;
    return pick(eye, hit, vertices, weights, meshIndex, mesh, x, y);
}

editMeshNode* workSheet::getMesh(unsigned index)
{
    modelSet* set = getCurrentModelSet();
    return set ? set->getMesh(index, true) : nullptr;
}
