#include "app/shell/gwOrthoWizardContainerSection.h"

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"

using namespace RIR;

namespace
{

const unsigned long WORK_STATE = 0;

// The section data cannot be copied whole; each holder owns items of its own.
void appendCopies(const std::list<sectionData::sectionItem*>& from, std::list<sectionData::sectionItem*>& to)
{
    for (const sectionData::sectionItem* item : from)
        if (item)
            to.push_back(new sectionData::sectionItem(*item));
}

} // namespace

void gwOrthoWizardContainerSection::show()
{
    data.deleteItems();
    if (const orthoModelSet* set = openOrthoModelSet(appInterface))
        appendCopies(set->sections.items, data.items);
    gwWizardContainerSection::show();
}

void gwOrthoWizardContainerSection::onNext(const SYSTEM::INPUT::inputEvent*)
{
    if (orthoModelSet* set = openOrthoModelSet(appInterface))
    {
        set->sections.clear();
        appendCopies(data.items, set->sections.items);
    }
    onNew();
    if (appInterface && appInterface->stateManager)
        appInterface->stateManager->changeTo(WORK_STATE, nullptr);
}
