// The check box: a 16 x 16 panel showing the skin cell of its state and a caption label beside it, both
// private parts that pass their input on; pressing the left button toggles checked. The radio button is a
// check box with its own cells whose press only checks it and whose checking unchecks every other
// radio button of the same parent.
#pragma once

#include "engine/gui/widget.h"

namespace RIR
{
namespace GUI
{

class label;
class panel;

class checkbox : public widget
{
public:
    explicit checkbox(SYSTEM::winBase* window);
    const std::type_info& holdingClass() const override { return typeid(checkbox); }

    void doRefresh() override;
    bool config() override;
    void onCheckedChange() override;
    // Box at the left and caption at its right for orientation 2, mirrored otherwise.
    void computeOrientation() override;
    // The caption, then sized to it in the font beside the box.
    using widget::setCaptionAutosize;
    void setCaptionAutosize(const std::wstring& caption, bool notify) override;

    virtual void onMouseLeftButtonClick(const SYSTEM::INPUT::inputEvent* e);
    virtual void onMouseEnter(const SYSTEM::INPUT::inputEvent* e);
    virtual void onMouseLeave(const SYSTEM::INPUT::inputEvent* e);

    panel* getBox() const { return boxPanel; }
    label* getCaptionLabel() const { return captionLabel; }

protected:
    // The skin cells of the box, by checked state and whether the mouse is over it.
    struct cells
    {
        float unchecked[2], uncheckedOver[2], on[2], onOver[2];
    };
    virtual const cells& boxCells() const;
    void showCell(bool over);

    panel* boxPanel = nullptr;
    label* captionLabel = nullptr;
};

class radiobutton : public checkbox
{
public:
    explicit radiobutton(SYSTEM::winBase* window);
    const std::type_info& holdingClass() const override { return typeid(radiobutton); }

    bool config() override;
    void onCheckedChange() override;
    void onMouseLeftButtonClick(const SYSTEM::INPUT::inputEvent* e) override;

protected:
    const cells& boxCells() const override;
};

} // namespace GUI
} // namespace RIR
