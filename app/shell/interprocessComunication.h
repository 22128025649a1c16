// The receiver of files another instance of the program hands over with WM_COPYDATA. Registered with the
// application by init; taking the handed-over file into the open case is not built yet, so a message
// that arrives is left alone.
#pragma once

#include "engine/system/delegate.h"

class applicationInterface;

class interprocessComunication
{
public:
    interprocessComunication() = default;
    // The handler leaves the application's list, so no message reaches a gone receiver.
    ~interprocessComunication();
    interprocessComunication(const interprocessComunication&) = delete;
    interprocessComunication& operator=(const interprocessComunication&) = delete;

    // Stores the application and registers the handler with it (once); true.
    bool init(applicationInterface* app);
    applicationInterface* getApplication() const { return appInterface; }
    // The handler the application calls with each message's COPYDATASTRUCT.
    void onCopyData(const void* data);
    // Messages that reached the handler.
    unsigned received() const { return messages; }

private:
    applicationInterface* appInterface = nullptr;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> copyDataHandler;
    unsigned messages = 0;
};
