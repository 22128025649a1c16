// The single-line text input. It shows its caption like a panel until it gets the focus, then edits a
// working text (scrolled out left, visible, scrolled out right) with the keyboard, the mouse and the
// system clipboard, under a blinking cursor and a selection highlight (two private parts). The key and
// character handlers only record what was asked; the next update, where the font can measure, applies
// it. Focus loss, Enter, Tab and Esc commit the working text to the caption and raise event 35.
#pragma once

#include "engine/gui/panel.h"

#include <string>
#include <vector>

namespace RIR
{
namespace GUI
{

class picturebox;

class textedit : public panel
{
public:
    // Class 11, colour class WCC_INPUT_AREA, 200 x 22, font "ID_FONT1", caption "textedit".
    explicit textedit(SYSTEM::winBase* window);
    // A text edit destroyed while editing leaves the controller without a focused text edit.
    ~textedit() override;

    void updateWidget(RENDERING::renderingContext* ctx, SYSTEM::updateContext* update) override;
    void render(RENDERING::renderingContext* ctx) override;
    bool saveAttrib(IO::XML::xmlElement* element) const override;
    bool openAttrib(IO::XML::xmlElement& element) override;
    // The cursor and the selection box and the own handlers; false when a part cannot be made.
    bool config() override;
    void onEnabledChange() override;
    // Height of one line of the font plus the top and bottom margins.
    void onIdFontChange() override;

    virtual void onKeyDown(const SYSTEM::INPUT::inputEvent* e);
    virtual void onKeyUp(const SYSTEM::INPUT::inputEvent* e);
    virtual void onCharPress(const SYSTEM::INPUT::inputEvent* e);
    virtual void onFocusOnClickEnter(const SYSTEM::INPUT::inputEvent* e);
    virtual void onFocusOnClickLeave(const SYSTEM::INPUT::inputEvent* e);
    virtual void onLeftDoubleClick(const SYSTEM::INPUT::inputEvent* e);
    virtual void onLeftClick(const SYSTEM::INPUT::inputEvent* e);

    // Queues a left click on the text edit: when handed out it gets the focus and the click.
    void showInEditMode();
    bool isInEditMode() const { return inEditMode; }
    const std::wstring& getBackupCaption() const { return backupCaption; }
    void selectAll();
    void deleteCharSelected();
    // Leading and trailing spaces off the caption; true when that changed its length.
    bool trimSpaces(bool notify);
    void setSelectionColor(const CORE::color& c);
    // The widget that gets a left click when Tab ends editing.
    void setTabNextWidget(widget* next) { tabNextWidget = hold(next); }
    widget* getTabNextWidget() const { return tabNextWidget; }
    // The working text and its parts (empty outside edit mode).
    std::wstring getWorkingText() const { return leftText + visibleText + rightText; }
    const std::wstring& getVisibleText() const { return visibleText; }
    int getCursorPos() const { return cursorPos; }
    bool hasSelection() const;
    int getSelectionStart() const { return selectionStart; }
    int getSelectionCount() const { return selectionCount; }
    panel* getCursorPanel() const { return cursorPanel; }
    picturebox* getSelectionBox() const { return selectionBox; }

    SYSTEM::field<bool> acceptOnlyNumber;
    SYSTEM::field<bool> trimOnLeave;
    SYSTEM::field<unsigned int> maxLength;
    SYSTEM::field<bool> editable;

protected:
    const std::type_info& holdingClass() const override { return typeid(textedit); }
    void forgetReferencesTo(widget* gone) override;
    int getCursorAbsPos() const { return int(leftText.size()) + cursorPos; }
    // Runs the recorded actions and the queued characters, then answers the cursor's x in pixels.
    int cursorPos2Pixel(RENDERING::renderingContext* ctx);
    void moveCursorTo(int n);
    void moveCursorAtBegin(RENDERING::renderingContext* ctx);
    void moveCursorAtEnd(RENDERING::renderingContext* ctx);
    void passLeft_Visible(RENDERING::renderingContext* ctx);
    void passRight_Visible(RENDERING::renderingContext* ctx);
    void computeSelectionPos(unsigned a, unsigned b);
    void insert(RENDERING::renderingContext* ctx);
    void backSpace(RENDERING::renderingContext* ctx);
    void cancSpace(RENDERING::renderingContext* ctx);
    void removeCharFromCursorPosAsBackSpace(RENDERING::renderingContext* ctx);
    void homeSpace(RENDERING::renderingContext* ctx);
    void endSpace(RENDERING::renderingContext* ctx);
    void copyToClip();
    // Copies the caption, then removes the selection (or, without one, the working text).
    void cutToClip();
    void pasteFromClip();
    void onCharPress(int code, bool fromKeyboard);
    void onLeftDragEnter(const SYSTEM::INPUT::inputEvent* e);

    // The commit: the working text becomes the caption; event 35.
    void commit();
    // Whether text fits the text rectangle in the widget's font; its pixel width.
    bool fits(const std::wstring& s);
    int pixelWidth(const std::wstring& s);
    void hideSelection();
    bool keyDown(int key) const;
    // Exactly the two keys Ctrl and key down.
    bool ctrlWith(int key) const;

    widget* tabNextWidget = nullptr;
    panel* cursorPanel = nullptr;
    bool inEditMode = false;
    bool backspacePending = false, deletePending = false, homePending = false, endPending = false;
    bool shiftDown = false;
    std::vector<std::wstring> insertQueue;
    int cursorPos = 0;
    std::wstring leftText;
    std::wstring visibleText;
    std::wstring rightText;
    std::wstring backupCaption;
    picturebox* selectionBox = nullptr;
    int selectionStart = 0;
    int selectionCount = 0;
};

} // namespace GUI
} // namespace RIR
