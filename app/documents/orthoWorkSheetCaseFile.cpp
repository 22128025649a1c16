// The ortho case file case.xml and the case ids read from it.
#include "app/documents/orthoWorkSheet.h"

#include "app/documents/orthoModelSet.h"
#include "common/frame/applicationInterface.h"
#include "engine/io/xmlDocument.h"
#include "engine/system/callBack.h"
#include "engine/system/pathUtilities.h"
#include "engine/system/textEncoding.h"
#include "platform/fileSystem.h"
#include "platform/messageBox.h"

using namespace RIR::IO::XML;

namespace
{

const char* const MODEL_SETS = "ModelSets";

const xmlElement* findCaseElement(const xmlDocument& document)
{
    for (int i = 0; i < document.getSlavesCount(); ++i)
    {
        const xmlNode* node = document.getChildNode(i);
        if (node && node->getType() == XML_ELEMENT && node->getValue() == "CASE")
            return static_cast<const xmlElement*>(node);
    }
    return nullptr;
}

std::vector<const xmlElement*> childElements(const xmlNode& node, const std::string& name)
{
    return RIR::MESH::EDITING::MODIFIER::polylineDescriptor::childElements(node, name);
}

std::string modelSetName(std::size_t index)
{
    return "ModelSet" + std::to_string(index);
}

// The older form: CASE without a Version, or one below the current.
bool isOlderForm(const xmlElement& element)
{
    int version = 0;
    return !element.queryIntValue("Version", version) || version < orthoWorkSheet::CASE_VERSION;
}

// Both model file names of the older form, each one that stays inside folder.
bool olderFormNames(const xmlElement& element, const std::string& folder, std::string& upper, std::string& lower)
{
    const std::string& first = element.getAttributeValue("Mesh0");
    const std::string& second = element.getAttributeValue("Mesh1");
    if (first.empty() || second.empty() || !RIR::SYSTEM::isConfinedName(folder, first) ||
        !RIR::SYSTEM::isConfinedName(folder, second))
        return false;
    upper = first;
    lower = second;
    return true;
}

} // namespace

bool orthoWorkSheet::getCaseIdFromFile(const std::string& path, int& caseNumber)
{
    xmlDocument document;
    if (!document.readFromFile(path))
        return false;
    const xmlElement* element = findCaseElement(document);
    return element && element->queryIntValue("Id", caseNumber);
}

bool orthoWorkSheet::getCaseInfoFromFile(const std::string& path, int& caseNumber, int& caseVersion,
                                         std::vector<std::string>& upper, std::vector<std::string>& lower)
{
    xmlDocument document;
    if (!document.readFromFile(path))
        return false;
    const xmlElement* element = findCaseElement(document);
    int id = 0;
    if (!element || !element->queryIntValue("Id", id))
        return false;
    const std::string folder = RIR::SYSTEM::splitPath(path).drive + RIR::SYSTEM::splitPath(path).folder;
    if (isOlderForm(*element))
    {
        std::string first, second;
        if (!olderFormNames(*element, folder, first, second))
            return false;
        upper.push_back(first);
        lower.push_back(second);
        caseNumber = id;
        caseVersion = 1;
        return true;
    }
    int read = 0;
    element->queryIntValue("Version", read);
    for (const xmlElement* sets : childElements(*element, MODEL_SETS))
    {
        const std::vector<const xmlElement*> items = childElements(*sets, std::string());
        for (std::size_t k = 0; k < items.size(); ++k)
        {
            if (items[k]->getValue() != modelSetName(k))
                continue;
            orthoModelSet set(folder);
            if (!set.openFromXML(*items[k], nullptr))
                return false;
            upper.push_back(set.getFilename(0));
            lower.push_back(set.getFilename(1));
            caseNumber = id;
            caseVersion = read;
            return true;
        }
    }
    caseNumber = id;
    caseVersion = read;
    return true;
}

bool orthoWorkSheet::getCaseInfoFromFile(const std::string& path, int& caseNumber, std::vector<std::string>& upper,
                                         std::vector<std::string>& lower)
{
    int scratchVersion = 0;
    return getCaseInfoFromFile(path, caseNumber, scratchVersion, upper, lower);
}

bool orthoWorkSheet::openCaseXml(const std::string& path)
{
    return readCaseXml(path, getOrthoCaseFolderFrom(workSheetFilename), true);
}

std::wstring orthoWorkSheet::archSuffix(int arch) const
{
    const unsigned names[ARCHES] = {106, 107};
    const std::wstring name =
        application && arch >= 0 && arch < int(ARCHES) ? application->getTranslation(names[arch]) : std::wstring();
    return name.empty() ? name : L" (" + name + L")";
}

std::wstring orthoWorkSheet::missingText(unsigned heading) const
{
    std::wstring text = application ? application->getTranslation(heading) : std::wstring();
    for (const std::wstring& line : missingOnOpen)
        text += L"\n" + line;
    return text;
}

void orthoWorkSheet::postMissingOnOpen() const
{
    if (application)
        application->postMessageBoxText(missingText(MESSAGE_OPENED_INCOMPLETE),
                                        RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONEXCLAMATION);
}

bool orthoWorkSheet::readCaseXml(const std::string& path, const std::string& folder, bool setupsExpected)
{
    xmlDocument document;
    const xmlElement* element = document.readFromFile(path) ? findCaseElement(document) : nullptr;
    int id = 0;
    if (!element || !element->queryIntValue("Id", id) || id < 0)
    {
        onNew();
        return false;
    }
    caseCounter = unsigned(id);
    if (isOlderForm(*element))
        return openOlderCaseXml(*element, folder);
    getOriginalModelSet()->setCasePath(folder);
    bool first = true;
    for (const xmlElement* sets : childElements(*element, MODEL_SETS))
    {
        const std::vector<const xmlElement*> items = childElements(*sets, std::string());
        for (std::size_t k = 0; k < items.size(); ++k)
        {
            if (items[k]->getValue() != modelSetName(k))
                continue;
            if (!first)
                addModelSet();
            orthoModelSet* set = getOrthoModelSet(first ? 0 : getModelSetCount() - 1);
            first = false;
            set->setCasePath(folder);
            if (!set->loadFromXML(*items[k], progress()))
            {
                // A refused set (a name that leaves the case folder) leaves nothing of the case behind.
                onNew();
                return false;
            }
            const std::string setup = "/Setup";
            for (const orthoModelSet::missingPart& part : set->missingParts)
            {
                const bool isSetup = part.path.size() > setup.size() &&
                                     part.path.compare(part.path.size() - setup.size(), setup.size(), setup) == 0;
                if (isSetup && !setupsExpected)
                    continue;
                std::wstring line;
                RIR::GUI::convertUtf8ToUnicode(modelSetName(k) + "/" + part.path, line);
                missingOnOpen.push_back(line + archSuffix(part.arch));
            }
        }
    }
    if (first)
        missingOnOpen.push_back(L"ModelSets/ModelSet0");
    return true;
}

bool orthoWorkSheet::openOlderCaseXml(const xmlElement& element, const std::string& folder)
{
    modelSet* set = getOriginalModelSet();
    set->setCasePath(folder);
    std::string upper, lower;
    if (!olderFormNames(element, folder, upper, lower))
    {
        onNew();
        return false;
    }
    set->setFilename(0, upper);
    set->setFilename(1, lower);
    RIR::PLATFORM::SYSTEMTIME made;
    if (!fileCreationSystemTime(RIR::SYSTEM::joinPath(folder, upper), made))
        return false;
    set->setCreationTime(made);
    return true;
}

bool orthoWorkSheet::saveCaseXml()
{
    return saveCase() == SAVE_WRITTEN;
}

orthoWorkSheet::SAVE_RESULT orthoWorkSheet::saveCase()
{
    // A case opened incomplete would be written over its files without what is missing.
    if (!missingOnOpen.empty() &&
        (!application || application->askMessageBoxText(missingText(QUESTION_SAVE_INCOMPLETE) + L"\n" +
                                                             application->getTranslation(QUESTION_SAVE_ANYWAY),
                                                         RIR::PLATFORM::MB_YESNO | RIR::PLATFORM::MB_ICONQUESTION |
                                                             RIR::PLATFORM::MB_DEFBUTTON2) != RIR::PLATFORM::IDYES))
        return SAVE_DECLINED;
    std::string target;
    if (workSheetFilename.empty())
    {
        std::string relative;
        if (!generateNewOrthoCasePathFilename(target, relative))
            return SAVE_FAILED;
        workSheetFilename = relative;
        if (application && application->database.get())
        {
            std::wstring casePath;
            RIR::GUI::convertUtf8ToUnicode(relative, casePath);
            application->database->addCase(caseType, casePath, pid);
        }
    }
    else
        target = buildOrthoCasePathFilenameFrom(workSheetFilename);

    xmlDocument document;
    xmlElement* sets = buildCaseDocument(document);
    orthoModelSet* set = getOrthoModelSet(0);
    if (!sets || !set)
        return SAVE_FAILED;
    set->setCasePath(getOrthoCaseFolderFrom(workSheetFilename));
    if (!set->saveToCaseFolder(sets, modelSetName(0), progress()) || !document.writeToFile(target))
        return SAVE_FAILED;
    set->deleteFilesQueuedForSave();
    // The files now hold the case as it is.
    missingOnOpen.clear();
    return SAVE_WRITTEN;
}

xmlElement* orthoWorkSheet::buildCaseDocument(xmlDocument& document) const
{
    std::string caption;
    if (application)
        RIR::GUI::convertUnicodeToUtf8(application->getCaption(), caption);
    // The declaration comes first: a comment before it is not well-formed XML (readers take either).
    xmlDeclaration("1.0", "", "").connect(&document, true);
    xmlComment(caption + " - Case").connect(&document, true);
    xmlElement caseElement("CASE");
    caseElement.setAttribute("Id", int(caseCounter));
    caseElement.setAttribute("Version", version);
    xmlElement* written = caseElement.connect(&document, true);
    return written ? xmlElement(MODEL_SETS).connect(written, true) : nullptr;
}

RIR::SYSTEM::callBack* orthoWorkSheet::progress() const
{
    return application && application->stateManager ? &application->stateManager->progress : nullptr;
}

void orthoWorkSheet::reportProgress(float percent) const
{
    if (RIR::SYSTEM::callBack* reporter = progress())
        reporter->setValue(percent);
}

void orthoWorkSheet::generateNewCaseId()
{
    caseCounter = 0;
    int highest = 0;
    if (application && application->database.get())
    {
        RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> perCase(new RIR::SYSTEM::delegate1(
            RIR::SYSTEM::delegate1::create<&orthoWorkSheet::delegateGetCaseAll>(this, static_cast<void*>(&highest))));
        application->database->listCases(caseType, perCase);
    }
    caseCounter = unsigned(highest + 1);
    buildCaseNameFromId();
}
