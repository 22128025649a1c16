// The bases of a wizard that leads the user through a fixed sequence of steps inside one step window.
// Each step is a wizardChild registered under an application state; the step shown is the one of the
// current state. The wizard shows the step's title line ("<text 408> k/n: <title>", numbered over the
// counted steps in ascending state order), a preview of the files the application's preview-file
// provider lists, the Prev, Next and Cancel items as the step makes them available, and the main
// window's help panel with the step's sample picture and description. A concrete wizard derives from
// winWizard, its steps from wizardChild, and binds the items and moves between the states itself.
#pragma once

#include "common/wizard/gwAppWindowInterface.h"
#include "common/wizard/stateBoundPanel.h"
#include "engine/system/field.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class applicationInterface;
class gwPreview;
class winWizard;

namespace RIR
{
namespace GUI
{
class item;
class label;
class picturebox;
class widgetgroup;
} // namespace GUI
} // namespace RIR

class wizardChild
{
public:
    wizardChild(uint32_t id, winWizard* wizard, applicationInterface* application, uint32_t nextId, uint32_t prevId,
                uint32_t auxId);
    wizardChild(uint32_t id, winWizard* wizard, applicationInterface* application, uint32_t nextId, uint32_t prevId,
                uint32_t auxId, const std::string& samplePicture, const std::wstring& title,
                const std::wstring& description);
    virtual ~wizardChild() = default;

    virtual void onNew() {}
    // The help panel's sample picture, the items' availability, the preview of the provider's files,
    // then setGuiLanguage.
    virtual void show();
    // The workflow and help panels fitted, the description in the help panel and the title line.
    virtual void setGuiLanguage();
    // Hooks of a concrete wizard; the framework never calls them.
    virtual void onPrev(const RIR::SYSTEM::INPUT::inputEvent*) {}
    virtual void onNext(const RIR::SYSTEM::INPUT::inputEvent*) {}
    virtual void onCancel(const RIR::SYSTEM::INPUT::inputEvent*) {}

    // following comes after this step: its prevId becomes this id, this nextId its id.
    void connect(wizardChild* following);
    // Whether the preview-file provider lists anything (false without a provider); the list forms
    // empty the list first and let the provider fill it.
    bool isPreviewWindowAvailable();
    bool isPreviewWindowAvailable(std::vector<std::string>& files);
    bool isPreviewWindowAvailable(std::vector<void*>& entries);

    applicationInterface* appInterface;
    uint32_t id;
    // Left out of the numbering of the title line.
    RIR::SYSTEM::field<bool> uncounted{false};
    // While this step is shown, each item is visible and enabled exactly when its flag is true.
    RIR::SYSTEM::field<bool> prevAvailable{false};
    RIR::SYSTEM::field<bool> nextAvailable{true};
    RIR::SYSTEM::field<bool> cancelAvailable{true};
    uint32_t nextId;
    uint32_t prevId;
    // Kept for derived steps; not read here.
    uint32_t auxId;
    // Texture id of the help panel's sample picture; empty: no sample.
    std::string samplePicture;
    std::wstring title;
    // Empty: the help panel shows no description.
    std::wstring description;
    winWizard* wizard;
};

class winWizard : public gwAppWindowInterface, private stateBoundPanel
{
public:
    // name is the prefix of every widget id of the descriptor. The wizard makes its own trackball.
    winWizard(RIR::SYSTEM::winBase* parent, applicationInterface* application, const std::string& name);
    // The steps are not deleted.
    ~winWizard() override;

    // The step window's init, which runs widgetsInit; the visibility rule is not bound here.
    bool init() override;
    // Laid out anew and shown, the main window's case tree hidden, then the current state's step shown.
    void show() override;
    using gwAppWindowInterface::show;
    // The items' captions (translations 2, 1, 0), then the current state's step.
    void setGuiLanguage() override;
    void draw() override;
    // Every step's onNew, in ascending state order.
    void onNew() override;

    // The state joins the wizard's visible states and those of the main window's help and workflow
    // panels.
    void addVisibleState(uint32_t state);
    const std::set<uint32_t>& getVisibleStates() const { return stateBoundPanel::getVisibleStates(); }
    // child := the step of the current state; null and false when there is none.
    bool isChildVisible(wizardChild*& child) const;
    // count := the counted steps; position := the counted steps before child in ascending state order.
    // False, position = count, when child is not registered.
    bool getWizardChildPosition(const wizardChild* child, std::size_t& position, std::size_t& count) const;
    const std::map<uint32_t, wizardChild*>& getChildren() const { return children; }
    RIR::SYSTEM::engine<bool>* getVisibleEngine() const { return stateBoundPanel::getVisibleEngine(); }

    RIR::GUI::widgetgroup* widgetGroup = nullptr;
    RIR::GUI::item* cancelItem = nullptr;
    RIR::GUI::item* nextItem = nullptr;
    RIR::GUI::item* prevItem = nullptr;
    RIR::GUI::label* labelName = nullptr;
    gwPreview* preview = nullptr;
    RIR::GUI::picturebox* pictureBox = nullptr;

protected:
    // Loads "winWizard.zui" under the prefix, looks its six widgets up and makes the preview; false
    // when the descriptor or a widget is missing or the preview cannot be added.
    bool widgetsInit() override;
    // Binds the wizard's visibility to its visible states (the wizard shows itself on entering one).
    virtual bool widgetsEngineInit();
    void computeEngineVisibleDelegate(void* computed) override;
    // The first step registered under a state stays.
    void addWizardChild(uint32_t state, wizardChild* child);
    // The step of the current state, null when there is none.
    wizardChild* currentChild() const;

    std::map<uint32_t, wizardChild*> children;
    std::string prefix;

private:
    bool makePreview();
};
