#include "app/shell/interprocessComunication.h"

#include "common/frame/applicationInterface.h"

interprocessComunication::~interprocessComunication()
{
    if (appInterface && copyDataHandler)
        appInterface->removeCopyDataDelegate(copyDataHandler);
}

bool interprocessComunication::init(applicationInterface* app)
{
    if (appInterface && copyDataHandler)
        appInterface->removeCopyDataDelegate(copyDataHandler);
    appInterface = app;
    if (!copyDataHandler)
        copyDataHandler = RIR::SYSTEM::makeSharedDelegate<&interprocessComunication::onCopyData>(this);
    if (appInterface)
        appInterface->addCopyDataDelegate(copyDataHandler);
    return true;
}

void interprocessComunication::onCopyData(const void*)
{
    ++messages;
}
