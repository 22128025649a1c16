#include "app/setup/gSetup.h"

void gSetup::attach(setupToolset* toolset)
{
    tools = toolset;
    if (tools && appInterface)
        tools->setApplication(appInterface);
}

void gSetup::setApplication(applicationInterface* app)
{
    appInterface = app;
    if (tools)
        tools->setApplication(app);
}

bool gSetup::init(RIR::GUI::guiController* gui, RIR::GUI::panel* mainPanel, std::vector<gWinInterface*>& steps,
                  RIR::CAM::trackballNode* trackball, RIR::GUI::tab* tabs)
{
    return !tools || tools->init(gui, mainPanel, steps, trackball, tabs);
}

void gSetup::onNew()
{
    if (tools)
        tools->onNew();
}

void gSetup::setGuiLanguage()
{
    if (tools)
        tools->setGuiLanguage();
}

void gSetup::refreshLayerCombos()
{
    if (tools)
        tools->refreshLayerCombos();
}

int gSetup::getSelectedLayer0() const
{
    return tools ? tools->getSelectedLayer0() : -1;
}

int gSetup::getSelectedLayer1() const
{
    return tools ? tools->getSelectedLayer1() : -1;
}

bool gSetup::getLayerGum(unsigned arch, int layer, setupLayerGum& gum) const
{
    return tools && tools->getLayerGum(arch, layer, gum);
}

void gSetup::registerStateVariables()
{
    if (tools)
        tools->registerStateVariables();
}

void gSetup::resizeToolbar()
{
    if (tools)
        tools->resizeToolbar();
}

bool gSetup::storeSetup()
{
    return !tools || tools->storeSetup();
}

bool gSetup::getAnimationArchBoxes(RIR::MATH::axisAlignedBox3<float>& upper,
                                   RIR::MATH::axisAlignedBox3<float>& lower) const
{
    return tools && tools->getAnimationArchBoxes(upper, lower);
}
