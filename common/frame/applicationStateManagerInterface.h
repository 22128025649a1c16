// The application's state machine and busy signal: the current and previous state, the "BUSY" flag
// that jobs raise while they run, an engine that is true while nothing is busy, and the progress
// reporter handed to long operations. The main program derives the concrete manager.
#pragma once

#include "engine/system/callBack.h"
#include "engine/system/engine.h"
#include "engine/system/field.h"

#include <functional>

namespace RIR
{
namespace GUI
{
class guiControllerInterface;
}
} // namespace RIR

class applicationInterface;

class applicationStateManagerInterface
{
public:
    enum APPLICATION_STATE_INTERFACE : unsigned long
    {
        MAIN_STATE = 1000,
        SCULPT_STATE = 1087,
        POLYLINE_SCREEN_STATE = 1088,
        POLYLINE_MODEL_STATE = 1089,
        CUT_CLOSE_STATE = 1090,
        SECTIONS_STATE = 1091,
        HOLE_FILLING_STATE = 1092,
        MEASURES_STATE = 1093,
        DECIMATION_STATE = 1094,
        FACE_EDITING_STATE = 1095,
        THREE_POINT_ALIGNMENT_STATE = 1096,
        DATABASE_STATE = 1097,
        LOAD_MODELS_STATE = 1098,
    };

    applicationStateManagerInterface();
    virtual ~applicationStateManagerInterface();
    applicationStateManagerInterface(const applicationStateManagerInterface&) = delete;
    applicationStateManagerInterface& operator=(const applicationStateManagerInterface&) = delete;

    // The base versions do nothing; getCurrentStateToDword answers 0.
    virtual unsigned long getCurrentStateToDword() const;
    virtual void changeTo(unsigned long state, void* data);
    virtual void reset();

    // Raises or clears "BUSY", which the main thread's enable rules read while they update and draw: off
    // the main thread the write holds the main window's GUI mutex (re-entrant; none while there is no
    // main window). Every job sets the flag through here.
    void setBusy(bool value);

    applicationInterface* owner = nullptr;
    RIR::SYSTEM::field<unsigned long> currentState{0ul};
    RIR::SYSTEM::field<unsigned long> previousState{0ul};
    // True exactly while busy is false; recomputed at the first read after busy changes.
    RIR::SYSTEM::engine<bool>* idleEngine = nullptr;
    RIR::SYSTEM::field<bool> busy{false};
    RIR::SYSTEM::callBack progress;

protected:
    void computeEngineBusyDelegate(void* engine);
    // Runs f; off the main thread with the GUI mutex of getMainGui held. The caller must not wait for the
    // main thread inside f (a message box, a join), since the main thread takes the mutex to update and draw.
    void underMainGuiMutex(const std::function<void()>& f) const;
    // The GUI of the owner's main window; null without owner or main window.
    virtual RIR::GUI::guiControllerInterface* getMainGui() const;
};
