// Read-only multi-line text of coloured runs, each in a named font, each line with its own horizontal
// alignment: the box wraps every line at word boundaries to the width of its text rectangle, stacks the
// rows from the top down with a fixed gap and keeps at most maxLines lines, dropping the oldest (a
// log-like view). The layout runs once per change, at the next drawing.
#pragma once

#include "engine/gui/widget.h"

#include <list>
#include <string>

namespace RIR
{
namespace GUI
{

// One run: a font instance that the box lays out itself.
class richtextRun : public RENDERING::INSTANCING::fontInstance
{
public:
    explicit richtextRun(CORE::fontStorage* storage) : fontInstance(storage) {}
    void layOut() { computeFontText(); }
};

class richtextLine
{
public:
    virtual ~richtextLine() = default;

    // The largest line height of the runs' fonts; 0 without runs.
    static float getHeight(const std::list<richtextRun>& runs);
    // The sum of the widths the runs were laid out to.
    static float getWidth(const std::list<richtextRun>& runs);
    // The sum of the runs' whole caption widths (the unwrapped width).
    static float getMaxWidth(const std::list<richtextRun>& runs);
    // The smallest laid-out text offset in y; the largest float without runs.
    static float getMinYOffset(const std::list<richtextRun>& runs);
    float getHeight() const { return getHeight(runs); }
    float getWidth() const { return getWidth(runs); }
    float getMaxWidth() const { return getMaxWidth(runs); }

    font::TEXT_ALIGNMENT_HORIZONTAL alignment = font::TAH_LEFT;
    std::list<richtextRun> runs;
    // Closed: the next append opens a new line.
    bool breakLine = false;
};

class richtextbox : public widget
{
public:
    // Class 18, no margins, font "ID_FONT1" cut at words, caption "richtextbox", 100 x 24.
    explicit richtextbox(SYSTEM::winBase* window);

    // Sized to the caption, everything marked.
    bool config() override;
    // Lays the runs out when marked, then draws them.
    void render(RENDERING::renderingContext* ctx) override;
    void onCaptionChange() override;
    void sizePositionChanged() override;

    // A run of text in that colour and font at the end of the last open line (a new line when there is
    // none); false for an empty text or a font the window's storage cannot connect.
    bool append(const std::wstring& text, const CORE::color& colour, const std::string& fontName);
    // A new empty line with that alignment for the following runs.
    bool appendLine(font::TEXT_ALIGNMENT_HORIZONTAL alignment);
    // A blank closed line one font high.
    bool appendBreakLine(const std::string& fontName);
    // Every line gone, the caption emptied (event 35).
    virtual void clearCaption();
    void setInterline(float gap);
    float getInterline() const { return interline; }
    // The unwrapped size: the widest line, and the sum of line heights plus the gap each.
    void getVirtualSize(float& width, float& height) const;
    // The height the rows of the last layout take, those beyond the rectangle too: their heights and the
    // gaps between them; 0 without rows.
    float getContentHeight() const { return contentHeight; }
    const std::list<richtextLine>& getLines() const { return lines; }
    const std::list<richtextRun>& getRenderList() const { return renderList; }

    SYSTEM::field<int> maxLines;
    // Invoked after each layout of the rows (at the drawing that follows a change of text or size).
    SYSTEM::sharedPointer<SYSTEM::delegate> layoutDelegate;

protected:
    const std::type_info& holdingClass() const override { return typeid(richtextbox); }
    void verifyLineNumber();
    void line2lineToRender();
    void computeSingleLine(float& y, font::TEXT_ALIGNMENT_HORIZONTAL alignment, std::list<richtextRun>& row);
    void attachToRender(std::list<richtextRun>& row);
    // A run in the named font at the end of into; false when it cannot be connected.
    bool makeRun(const std::wstring& text, const CORE::color& colour, const std::string& fontName,
                 std::list<richtextRun>& into);
    void markLayout();

    std::list<richtextLine> lines;
    std::list<richtextRun> renderList;
    float interline = 4.0f;
    // Set by every change of the content or the rectangle; cleared by the layout.
    bool layoutMarked = true;
    float contentHeight = 0.0f;
    MATH::point4<int> rect;
};

} // namespace GUI
} // namespace RIR
