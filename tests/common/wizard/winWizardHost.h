// A small concrete wizard for tests: its steps are registered from outside, the visibility rule can be
// bound, and a preview-file provider lists the files the test gives it.
#pragma once

#include "common/frame/applicationInterface.h"
#include "common/wizard/winWizard.h"

#include <string>
#include <vector>

namespace roveze_test
{

class testWizard : public winWizard
{
public:
    using winWizard::winWizard;
    using winWizard::addWizardChild;
    using winWizard::widgetsEngineInit;
    int shows = 0;
    void show() override
    {
        ++shows;
        winWizard::show();
    }
};

class testStep : public wizardChild
{
public:
    using wizardChild::wizardChild;
    void onNew() override { order.push_back(id); }
    void show() override
    {
        ++shows;
        wizardChild::show();
    }
    int shows = 0;
    // Shared by the steps of one test: the ids in the order their onNew ran.
    static std::vector<uint32_t> order;
};

inline std::vector<uint32_t> testStep::order;

class listedFiles : public previewFileProvider
{
public:
    void getPreviewFiles(std::vector<std::string>& out) override { out.insert(out.end(), files.begin(), files.end()); }
    void getPreviewEntries(std::vector<void*>& out) override
    {
        for (std::string& f : files)
            out.push_back(&f);
    }
    std::vector<std::string> files;
};

} // namespace roveze_test
