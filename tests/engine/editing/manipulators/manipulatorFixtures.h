// Helpers of the manipulator tests: a manipulator that logs what its handlers and delegates see, an
// engine window over the recording renderer that hands queued events out, and a window that only lists
// the registrations made with it.
#pragma once

#include "engine/editing/manipulators/manipulator.h"
#include "engine/gui/guiController.h"
#include "engine/system/inputContext.h"
#include "engine/system/winBase.h"
#include "tests/engine/renderer/sceneWindow.h"
#include "tests/support/recordingRenderer.h"

#include <string>
#include <utility>
#include <vector>

namespace roveze_test
{

namespace MANIP = RIR::MESH::EDITING::MANIPULATOR;

// Appends one word per handler call ("move", "enter", "drag", "leave", "click", "double") and per
// delegate call ("step", "end"), and keeps the rays the handlers were given.
class loggingManipulator : public MANIP::manipulator
{
public:
    loggingManipulator()
    {
        onManipulationStep = RIR::SYSTEM::makeSharedDelegate<&loggingManipulator::onStep>(this);
        onManipulationEnd = RIR::SYSTEM::makeSharedDelegate<&loggingManipulator::onEnd>(this);
    }
    using manipulator::onMouseMove;
    void onMouseMove(int x, int y, RIR::MATH::ray3<float>& r) override { note("move", x, y, r); }
    using manipulator::onMouseDragEnter;
    void onMouseDragEnter(int x, int y, RIR::MATH::ray3<float>& r) override { note("enter", x, y, r); }
    using manipulator::onMouseDrag;
    void onMouseDrag(int x, int y, RIR::MATH::ray3<float>& r) override { note("drag", x, y, r); }
    using manipulator::onMouseDragLeave;
    void onMouseDragLeave(int x, int y, RIR::MATH::ray3<float>& r) override { note("leave", x, y, r); }
    using manipulator::onMouseClick;
    void onMouseClick(int x, int y, RIR::MATH::ray3<float>& r) override { note("click", x, y, r); }
    using manipulator::onMouseDoubleClick;
    void onMouseDoubleClick(int x, int y, RIR::MATH::ray3<float>& r) override { note("double", x, y, r); }

    // The protected projections, for the tests.
    using manipulator::manipPickRay;
    using manipulator::manipUnproject;
    using manipulator::projectPoint;
    using manipulator::unProjectPoint;

    std::string log;
    std::vector<RIR::MATH::ray3<float>> rays;
    std::vector<std::pair<int, int>> points;

private:
    void note(const char* word, int x, int y, const RIR::MATH::ray3<float>& r)
    {
        add(word);
        rays.push_back(r);
        points.emplace_back(x, y);
    }
    void add(const char* word) { log += log.empty() ? word : std::string(" ") + word; }
    void onStep() { add("step"); }
    void onEnd() { add("end"); }
};

// An engine window with a GUI over the recording renderer: events queued with send reach the delegates
// registered with registerInputEventCallBack.
struct eventWindow
{
    void send(RIR::SYSTEM::INPUT::EVENT_TYPE type, float x = 10.5f, float y = 20.5f)
    {
        window.queueMouseEvent(type, x, y);
        window.getGuiController()->update();
    }
    void hold(int key, bool down) { window.getInputContext()->keys[key].setValue(down); }
    std::size_t registrations(RIR::SYSTEM::INPUT::EVENT_TYPE type)
    {
        return static_cast<RIR::GUI::guiController*>(window.getGuiController())
            ->getInputEventCallBacks(type)
            .size();
    }

    recordingRenderer render;
    sceneWindow window{&render, true};
};

// Lists every registration and unregistration made with it; nothing else works.
class listingWindow : public RIR::SYSTEM::winBase
{
public:
    struct entry
    {
        RIR::SYSTEM::INPUT::EVENT_TYPE type;
        RIR::SYSTEM::INPUT::inputEventDelegate handler;
    };
    std::vector<entry> registered;
    std::vector<entry> unregistered;

    void registerInputEventCallBack(RIR::SYSTEM::INPUT::EVENT_TYPE type,
                                    RIR::SYSTEM::INPUT::inputEventDelegate& d) override
    {
        registered.push_back({type, d});
    }
    void unRegisterInputEventCallBack(RIR::SYSTEM::INPUT::EVENT_TYPE type,
                                      RIR::SYSTEM::INPUT::inputEventDelegate& d) override
    {
        unregistered.push_back({type, d});
    }

    void showButtonClose(bool) override {}
    bool isButtonClose() const override { return false; }
    void showButtonRestore(bool) override {}
    bool isButtonRestore() const override { return false; }
    void showButtonMinimized(bool) override {}
    bool isButtonMinimized() const override { return false; }
    void setResizable(bool) override {}
    RIR::MATH::point2<float> getAbsoluteBaricenter() override { return RIR::MATH::point2<float>(0, 0); }
    void setMousePosition(const RIR::MATH::point2<float>&) override {}
    void setMousePosition(float, float) override {}
    void registerAbsoluteInputEventCallBack(RIR::SYSTEM::INPUT::EVENT_TYPE,
                                            RIR::SYSTEM::INPUT::inputEventDelegate&) override
    {
    }
    void unRegisterAbsoluteInputEventCallBack(RIR::SYSTEM::INPUT::EVENT_TYPE,
                                              RIR::SYSTEM::INPUT::inputEventDelegate&) override
    {
    }
    void registerDropFileEventCallBack(RIR::SYSTEM::INPUT::dropFileEventDelegate&) override {}
    void unRegisterDropFileEventCallBack(RIR::SYSTEM::INPUT::dropFileEventDelegate&) override {}
    void setMouseCursor(RIR::PLATFORM::HCURSOR) override {}
    void setPreviousMouseCursor() override {}
    const RIR::PLATFORM::HCURSOR& getMouseCursor() const override { return cursor; }
    const RIR::PLATFORM::HCURSOR& getPreviousMouseCursor() const override { return cursor; }

private:
    RIR::PLATFORM::HCURSOR cursor = nullptr;
};

} // namespace roveze_test
