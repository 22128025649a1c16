// The main window with a case open, for the tests of its rules and handlers: clicks and choices handed
// to the widgets' handlers, a two-arch case in every model set, and the texts of the boxes answered.
#pragma once

#include "app/shell/applicationSettings.h"
#include "app/shell/applicationStateManager.h"
#include "common/case/modelSet.h"
#include "engine/gui/buttongroup.h"
#include "engine/gui/item.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/inputEvent.h"
#include "engine/system/textEncoding.h"
#include "tests/app/shell/mainWindowFixture.h"
#include "tests/support/meshFixtures.h"

#include <string>
#include <vector>

namespace shell_test
{

// A left click handed straight to the widget's handlers (what an enabled widget does with one).
inline void click(RIR::GUI::widget* w)
{
    RIR::SYSTEM::INPUT::inputEvent e(RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, w, nullptr, 1, 1, 0, 0, 0);
    w->invokeDelegate(RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, &e);
}

// An entry of a button group chosen, as the group reports it.
inline void choose(RIR::GUI::buttongroup* group, int entry)
{
    group->setItemSelect(entry, false);
    RIR::SYSTEM::INPUT::inputEvent e(RIR::SYSTEM::INPUT::EVENT_ITEM_SELECT, group, nullptr, 1, 1, 0, 0, 0);
    group->invokeDelegate(RIR::SYSTEM::INPUT::EVENT_ITEM_SELECT, &e);
}

inline RIR::MATH::matrix4<float> translation(float x, float y, float z)
{
    RIR::MATH::matrix4<float> m;
    m.setTranslate(x, y, z);
    return m;
}

inline std::string utf8(const std::wstring& text)
{
    std::string out;
    RIR::GUI::convertUnicodeToUtf8(text, out);
    return out;
}

// The upper arch of every model set reaches from z -2 to 10, the lower from -8 to 2: the teeth of the
// closed mouth overlap. Model set 0 holds the scans, the others are derived.
inline void fillCase(workSheet& sheet, unsigned sets, bool localOrigoDone)
{
    auto& ortho = dynamic_cast<orthoWorkSheet&>(sheet);
    while (ortho.getModelSetCount() < sets)
        ortho.addModelSet();
    for (unsigned index = 0; index < sets; ++index)
    {
        modelSet* set = ortho.getModelSet(index);
        roveze_test::box(*set->getMesh(0, false), 0.0f, 6.0f);
        roveze_test::box(*set->getMesh(1, false), 0.0f, 5.0f);
        set->getFlags().setFlag(modelSet::MODELS_LOADED);
        set->transform(std::vector<RIR::MATH::matrix4<float>>{translation(0, 0, 4), translation(0, 0, -3)});
        if (localOrigoDone)
            set->setLocalOrigoDone();
    }
}

// The program opened with a two-arch case of two model sets in the work state; a case of the test's may
// stand in for the application's own. The dialog a handler opened goes with it.
struct openCase : mainWindowRun
{
    explicit openCase(bool localOrigoDone, orthoWorkSheet* replacement = nullptr)
    {
        app.replacement = replacement;
        if (replacement)
            replacement->setApplication(&app);
        opened = open();
        fillCase(sheet(), 2, localOrigoDone);
        enter(0);
        RIR::PLATFORM::takeRecordedMessageBoxes();
    }
    ~openCase()
    {
        delete app.dialogWindow;
        app.dialogWindow = nullptr;
    }
    applicationStateManager& states() { return *app.getStateManager(); }
    workSheet& sheet() { return *app.getWorkSheet(); }
    unsigned long state() { return states().getCurrentStateToDword(); }
    std::string text(unsigned id) { return utf8(app.getTranslation(id)); }

    bool opened = false;
};

// The texts of the boxes answered since the last call.
inline std::vector<std::string> boxTexts()
{
    std::vector<std::string> texts;
    for (const RIR::PLATFORM::messageBoxRecord& r : RIR::PLATFORM::takeRecordedMessageBoxes())
        texts.push_back(r.text);
    return texts;
}

} // namespace shell_test
