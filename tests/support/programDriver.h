// The real program worked from outside as a person works it: started from a program folder and a home of the
// test's own on an X server of the test's own, the pointer moved and clicked and keys typed through the X
// server's test extension (xdotool for named keys and other text), the targets found on the map of shown widgets that the program writes after each frame
// (engine/gui/widgetMap.h), and the screen grabbed as a person sees it.
#pragma once

#include "tests/support/privateDisplay.h"
#include "tests/support/tempFolder.h"
#include "tests/support/xInput.h"

#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace roveze_test
{

// One line of the widget map.
struct shownWidget
{
    std::string name;
    int widgetClass = 0;
    bool enabled = false;
    int left = 0, top = 0, width = 0, height = 0;
    // A click at the centre reaches this widget, not one lying over it.
    bool reached = false;
    std::string caption;
    // The texture an item shows ("-" for none).
    std::string icon;
};

// One view line of the widget map: what a picking client (a point editor, a gizmo) drew with in the latest
// frame, so a point of a model can be aimed at as a person aims at what they see.
struct drawnView
{
    std::string kind;
    bool visible = false;
    // Row by row: a point p lands at p x m in clip space.
    float m[16] = {};
    // The viewport: pixels from the window's lower-left corner.
    int x = 0, y = 0, width = 0, height = 0;
    // A trackball's ball in the space m maps: centre, radius (0 for other views), the point its sheet's axis
    // runs towards.
    float ballCentre[3] = {}, ballRadius = 0.0f, ballAxisPoint[3] = {};
};

// One message box of the program, as it recorded it.
struct programMessage
{
    unsigned type = 0;
    std::string caption, text;
    // A question (buttons besides OK), which the driver answers; otherwise a notice.
    bool asks() const;
    // As the program writes it to its output: "[caption] text".
    std::string line() const;
};

class programDriver
{
public:
    // Far beyond what a step needs on a loaded machine; only a bound for a failure.
    static constexpr std::chrono::seconds PATIENCE{120};

    // A 1920 x 1080 screen (the set-up tab's toolbar shows whole from 1920 pixels); the program folder is
    // made beside the build's own (same file system), holding the program and links to what the build put
    // beside it, but none of the files the program writes.
    programDriver();
    // Ends a program still running.
    ~programDriver();
    programDriver(const programDriver&) = delete;
    programDriver& operator=(const programDriver&) = delete;

    // False, with why, when the display, the folders or the program cannot be had. The program's questions
    // are answered by button label, in order, as a person would click them ("Yes,No"); a question beyond
    // them gets its default button.
    //
    // Every wait below also watches the program's message boxes: a notice (a box with OK alone) that is
    // not one of the accepted ones (acceptNotices) and not what awaitLogged waits for is the program's
    // refusal, and the wait that meets it ends at once, false, with refusal() naming it. Questions never
    // end a wait. A wait whose own end comes first ends as it did; boxes it did not meet wait for the next.
    bool start(std::string& why, const std::string& answers = std::string());
    // Waits for the program to end by itself; false when it did not within patience or refused.
    bool awaitEnd(int& exitCode);
    bool running();
    // The program's windows shown on the display: the main window and its dialogs.
    int shownWindows();

    // Waits until the program has drawn that many more frames (each rewrites the map); false when it did not
    // within patience.
    bool awaitFrames(int frames = 2);
    // Waits until the program shows it has read the input sent since the last such wait: after a click
    // alone, the map's count of presses with no input waiting; after other input, two new frames; at once
    // when none was sent.
    bool settle();
    // After a click alone, waits until the program has handled it, before it draws the frame after (the file
    // beside the map that the GUI's update writes); after other input, as settle.
    bool awaitHandled();
    // Waits for a map that shows the pointer read there, with no input waiting for the next frame: the
    // program has drawn with it. What was sent before the pointer's move is read then too.
    bool awaitPointer(int left, int top);
    // The widgets of the latest map (empty before the first); read anew at each call.
    std::vector<shownWidget> widgets() const;
    // Waits until a widget that found accepts is shown; false when none came within patience.
    bool await(const std::function<bool(const shownWidget&)>& found, shownWidget& out,
               std::chrono::seconds patience = PATIENCE);
    bool awaitNamed(const std::string& name, shownWidget& out, std::chrono::seconds patience = PATIENCE);
    // Waits until no widget of that name is shown.
    bool awaitGone(const std::string& name, std::chrono::seconds patience = PATIENCE);
    // Waits until the named widget is shown, enabled and reached at its centre, then clicks it there with the
    // left button (twice for a double click).
    bool click(const std::string& name, std::string& why, bool twice = false);
    // The same for the first widget that found accepts, named by what in why.
    bool clickFirst(const std::function<bool(const shownWidget&)>& found, const std::string& what,
                    std::string& why, bool twice = false);
    // The same for the first widget of that class (-1: any) whose caption is the text.
    bool clickCaption(const std::string& caption, int widgetClass, std::string& why, bool twice = false);
    // The views of the latest map, and a wait for a visible one of that kind.
    std::vector<drawnView> views() const;
    bool awaitView(const std::string& kind, drawnView& out, std::chrono::seconds patience = PATIENCE);
    bool awaitView(const std::function<bool(const drawnView&)>& found, drawnView& out,
                   std::chrono::seconds patience = PATIENCE);
    // A wait for a visible view that found accepts on a map that shows the views at rest: listed as in the
    // map before, with no input waiting for the program's next frame.
    bool awaitRestingView(const std::function<bool(const drawnView&)>& found, drawnView& out,
                          std::chrono::seconds patience = PATIENCE);
    // The same for the press in a view that comes next, after one there: a press aimed at a view at rest
    // (clickInView, clickPixelHolding) goes on with the view it was aimed at, which a press that moves
    // nothing leaves where it stood, once the program has handled the presses there, or after double clicks
    // all but the latest few (a double click of clickInView then goes at once, so that the program reads
    // several in one pass; any other press waits for them all). The maps drawn after them are held to that:
    // one that shows such a view moved ends the wait that reads it, false, with refusal() naming it. After
    // other input, as settle and awaitRestingView.
    bool awaitAimedView(const std::function<bool(const drawnView&)>& found, drawnView& out,
                        std::chrono::seconds patience = PATIENCE);
    // The middle of the view's viewport, pixels from the window's top left.
    void middleOf(const drawnView& view, int& left, int& top) const;
    // Where the point of the view's space shows on the window, pixels from the top left; false when it lies
    // behind the eye or outside the viewport.
    bool onScreen(const drawnView& view, float x, float y, float z, int& left, int& top) const;
    // Where a point of the view's space lands, on the screen or beyond it: false only behind the eye.
    bool pixelOf(const drawnView& view, float x, float y, float z, float& left, float& top) const;
    // Clicks the window there with the left button (twice for a double click).
    bool clickPixel(int left, int top, std::string& why, bool twice = false);
    // The same with the move there and the presses sent at once, the program reading them in one pass: for a
    // spot on a view at rest that the latest map shows uncovered. The program finds the widget under a press
    // as it reads it, before any tooltip the move brings, and the view picks at the press's own pixel: only
    // the frame drawn with the pointer there before the press is left out.
    bool clickInView(int left, int top, std::string& why, bool twice = false);
    // Moves the pointer there without a click, as a hand leaves a widget before its tooltip shows.
    bool movePointer(int left, int top, std::string& why);
    // The same as clickInView with the key of that X name ("shift") held down.
    bool clickPixelHolding(const std::string& key, int left, int top, std::string& why);
    // Clicks the program's dialog window (a window other than the main one, outside the widget map) that many
    // pixels in from its right edge and up from its bottom, once it is shown.
    bool clickInDialog(int fromRight, int fromBottom, std::string& why);
    // The map's lines of the program's other windows (where each read the pointer, its presses), one a line.
    std::string dialogLines() const;
    // Turns the wheel there by notches (down for positive), as a person scrolls a list under the pointer.
    bool wheel(int left, int top, int notches, std::string& why);
    // Presses the left button at the way's first pixel (left, top), drags along the others and lets go at
    // the last: the press goes with the move to the second, each later move once the program has drawn with
    // the pointer at the one before, the release with the move to the last. A camera turns at a drag step by
    // the pointer's place it drew last, so each step but the last turns it up to the step before.
    bool dragAlong(const std::vector<std::array<int, 2>>& way, std::string& why);
    // The answer, by button label, to the next question beyond those answered already.
    bool answer(const std::string& label);
    // Types the text into whatever has the keyboard focus, or presses keys by their X names ("Return").
    bool type(const std::string& text);
    bool key(const std::string& name);
    // Clicks the named text field and, once the program has taken the click, types the text into it; false,
    // with why, when the field did not show it.
    bool fill(const std::string& field, const std::string& text, std::string& why);
    // Grabs the screen as artefacts/<name>.png; the path, empty when it could not be grabbed.
    std::string screenshot(const std::string& name);
    // Keeps the latest widget map as artefacts/<name>.map; the path, empty when there was none.
    std::string keepMap(const std::string& name) const;
    // Keeps what the program wrote so far as artefacts/<name>.log; the path.
    std::string keepLog(const std::string& name) const;

    // The user's data home, configuration home and scratch parent, and the program folder.
    const tempFolder& home() const { return homeFolder; }
    std::string dataHome() const { return homeFolder.file("data"); }
    const std::string& programFolder() const { return program; }
    // What the program wrote to its standard output and error.
    std::string log() const;
    // The boxes of the program's latest start, oldest first.
    std::vector<programMessage> messages() const;
    // Notices holding one of these texts are the program's ordinary news (a case saved, a file written),
    // never a refusal; the list replaces the one before and holds across starts.
    void acceptNotices(const std::vector<std::string>& texts);
    // The refusal that ended the latest wait that met one ("[caption] text"); empty before any.
    const std::string& refusal() const { return refused; }
    // Waits until what the program wrote from that offset of the log on holds the text (a message box is
    // written as "[caption] text"); false when it did not within patience.
    bool awaitLogged(const std::string& text, std::size_t from, std::chrono::seconds patience = PATIENCE);

    // Longer than the program's double-click time (SDL's 500 ms), and the double-click radius the program is
    // started with: SDL's 32 pixels would join a press on the next button of a bar to the one before, and
    // make every such press wait out the double-click time. At 0 only a press on the same pixel joins.
    static constexpr std::chrono::milliseconds DOUBLE_CLICK_TIME{560};
    static constexpr int DOUBLE_CLICK_RADIUS = 0;
    // How long a press that far from the one before, that long after the program read it, waits. SDL counts
    // a press within its time and radius of the one before into that one's run, and the program takes every
    // second press of a run as a double click: after a run of even presses (a double click) the next single
    // or double click reads alike whether it goes on with the run or starts a new one, so it goes at once;
    // after a single press it waits out the time.
    static std::chrono::steady_clock::duration doubleClickWait(bool oddRun, int fromLeft, int fromTop,
                                                               std::chrono::steady_clock::duration since);

private:
    bool clickAt(const shownWidget& w, bool twice);
    // A press sent there (twice: a double click), which the next press within the double-click time and
    // radius may join.
    void pressed(int left, int top, bool twice);
    // Runs xdotool with input for the program: a key, a typed text, a key held.
    bool send(const std::vector<std::string>& words);
    // Input was sent (done) or tried: what is read next must come after it.
    bool sent(bool done);
    // Moves the pointer there for a press, once the frames and the double-click time allow it.
    bool reachPixel(int left, int top, std::string& why);
    // What was sent before read, then the double-click time waited out for a press there.
    void readyToPress(int left, int top);
    // The same, then the count of presses read taken from the map, for presses sent with the move there; for
    // a double click ahead, after double clicks in the view, once at most the latest AHEAD of those wait.
    bool readyInView(int left, int top, std::string& why, bool ahead);
    // The latest input is a double click in a view not yet handled, which a double click there may follow.
    bool goesAhead() const;
    // Waits until all but the latest AHEAD presses are handled (the file written after the GUI's update).
    bool awaitAhead();
    // The presses sent (twice: a double click), after a move there when moved, and counted for the map;
    // false, with why, when they could not be.
    bool sendPresses(int left, int top, bool moved, std::string& why, bool twice);
    int mapHeight() const;
    // What was sent before is read.
    void inputRead();
    // The input line of a map's text, or of the file written after the GUI's update, with no input waiting.
    static bool inputLineOf(const std::string& text, int& left, int& top, unsigned& presses);
    // A press in a view is aimed from the views at rest just seen: those of a map, which start the presses
    // held to them, or those the presses before were aimed at, which go on.
    void beginAimedPress(unsigned presses);
    // False, the refusal set, when the map drew after a held press and shows one of the aimed views moved.
    bool keepsAim(const std::string& map);
    // Before other input: a map that shows the held presses handled is read, and the hold ends.
    void closeAim();
    // Waits for an input line written after the GUI's update, with no input waiting, that shown accepts; its
    // presses are then the ones read, and what was sent before read when they are all those sent.
    bool awaitHandledInput(const std::function<bool(int left, int top, unsigned presses)>& shown);
    // Waits for a map whose input line, with no input waiting, shown accepts (the pointer read there, the
    // presses read so far); its presses are then the ones read.
    bool awaitInput(const std::function<bool(int left, int top, unsigned presses)>& shown);
    // The view lines of a map's text, and its rest line's count: 0 without one or with input waiting.
    static std::vector<drawnView> viewsOf(const std::string& map, int& rest);

    bool makeProgramFolder(std::string& why);
    // Reads the boxes not met yet; true, with refused set, at the first refusal among them. A notice that
    // holds awaited (when given) is what the caller waits for.
    bool meetsRefusal(const std::string& awaited = std::string());

    privateDisplay display{1920, 1080};
    xInput hand;
    tempFolder homeFolder;
    std::string program, mapFile, logFile, answersFile, messagesFile, windowId;
    std::vector<std::string> acceptedNotices;
    // Boxes of the record file met by the waits so far.
    std::size_t messagesMet = 0;
    std::string refused;
    std::size_t refusals = 0;
    int lastLeft = -100, lastTop = -100;
    // When the program had taken the last press at the latest; a press sent but not yet seen taken is pending.
    std::chrono::steady_clock::time_point lastClick;
    bool clickPending = false;
    // The presses sent so far end a run of an odd number.
    bool oddRun = false;
    // The presses the latest map waited on counted as read, and the count a click alone, the last input
    // sent, brings it to (0 after other input).
    unsigned pressesRead = 0, pressesSent = 0;
    // The counts the latest presses brought it to, oldest first: a press in a view may go while AHEAD of them
    // still wait.
    static constexpr std::size_t AHEAD = 3;
    std::deque<unsigned> aheadEnds;
    bool inputSent = false;
    // The views of the latest wait for views at rest, since which no input went; taken from the aim.
    std::vector<drawnView> restingViews;
    bool restingNow = false, restingFromAim = false;
    // The views presses were aimed at, the presses' counts from the first of them to the last, whether a
    // map has shown the last handled, and whether the last input was such a press.
    std::vector<drawnView> aimedViews;
    unsigned aimedFrom = 0, aimedTo = 0;
    bool aimChecked = true, chainOpen = false;
    int process = -1;
};

} // namespace roveze_test
