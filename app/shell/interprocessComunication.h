// The receiver of two model files that another program of the same user hands over while the
// load-models step is open: init makes the main window serve copy-data under listenName(), and each
// hand-over record that passes its checks loads both files into the load-models window's previews.
//
// The record (little-endian, at least 92 bytes; more are ignored):
//   0   40  first name:  bytes 0-15 its characters, 16-23 its length (u64), 24-31 the capacity (u64)
//   40  40  second name: the same
//   80   4  tag 0x9A3609E (other copy-data messages, such as progress reports, are left alone)
//   88   4  a number, only traced
// A name is at most 15 characters and the capacity below 16 (a longer name cannot be carried); both
// names are relative to the data folder and must stay inside it. A dropped record is traced and loads
// nothing, as does every record outside the load-models state.
#pragma once

#include "engine/system/delegate.h"
#include "platform/winTypes.h"

#include <string>

class applicationInterface;
class gwLoadModels;

class interprocessComunication
{
public:
    interprocessComunication() = default;
    // The handler leaves the application's list, and the window stops serving, so no message reaches a
    // gone receiver.
    virtual ~interprocessComunication();
    interprocessComunication(const interprocessComunication&) = delete;
    interprocessComunication& operator=(const interprocessComunication&) = delete;

    // The name under which the main window serves copy-data: the main window's class name.
    static const char* listenName();

    // Stores the application, registers the handler with it (once) and makes the application's main
    // window serve copy-data under listenName(). True; a window that cannot serve (none yet, or the name
    // served by another live window) is traced, and records then reach only the handler of this process.
    bool init(applicationInterface* app);
    applicationInterface* getApplication() const { return appInterface; }
    // Whether the main window serves copy-data since init.
    bool isListening() const { return listenedWindow != nullptr; }

    // The window used records load into: the main window's load-models step, set once it exists.
    void setLoadModelsWindow(gwLoadModels* window) { loadModels = window; }

    // The handler the application calls with each message's COPYDATASTRUCT.
    void onCopyData(const void* data);

protected:
    // A used record's two files, joined to the data folder: the load-models window's slots emptied, the
    // first file into slot 0's preview and the second into slot 1's (both PLY meshes), its scanner data
    // trees read again. A file that cannot be loaded leaves its preview empty; without a window the
    // record is traced and loads nothing.
    virtual void loadHandedOverModels(const std::string& firstPath, const std::string& secondPath);

private:
    void stopListening();

    applicationInterface* appInterface = nullptr;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> copyDataHandler;
    RIR::PLATFORM::HWND listenedWindow = nullptr;
    gwLoadModels* loadModels = nullptr;
};
