#include "engine/gui/textedit.h"

#include "engine/gui/guiController.h"
#include "engine/gui/picturebox.h"
#include "engine/io/xmlNode.h"
#include "engine/system/inputContext.h"
#include "engine/system/textEncoding.h"
#include "engine/system/updateContext.h"
#include "engine/system/winBase.h"
#include "platform/clipboard.h"

namespace RIR
{
namespace GUI
{

using namespace SYSTEM::INPUT;

namespace
{

enum : int
{
    KEY_BACKSPACE = 8,
    KEY_TAB = 9,
    KEY_ENTER = 13,
    KEY_SHIFT = 16,
    KEY_CTRL = 17,
    KEY_ESC = 27,
    KEY_END = 35,
    KEY_HOME = 36,
    KEY_LEFT = 37,
    KEY_RIGHT = 39,
    KEY_DELETE = 46,
    KEY_C = 67,
    KEY_V = 86,
    KEY_X = 88,
};

std::wstring trimmed(const std::wstring& s)
{
    const size_t first = s.find_first_not_of(L' ');
    if (first == std::wstring::npos)
        return std::wstring();
    return s.substr(first, s.find_last_not_of(L' ') - first + 1);
}

} // namespace

textedit::textedit(SYSTEM::winBase* window) : panel(window)
{
    acceptOnlyNumber.V() = false;
    trimOnLeave.V() = true;
    maxLength.V() = 2147483647u;
    editable.V() = true;
    insertQueue.reserve(256);
    widgetClass = WC_TEXTEDIT;
    setjustColor(WCC_INPUT_AREA);
    setFlag(WFLAGS_HIGHLIGHTABLE | WFLAGS_FOCUS_ON_CLICK, true);
    setFlag(WFLAGS_SHADOW_ENABLED, false);
    setIdFont("ID_FONT1", false);
    onIdFontChange();
    setTextHorizontalAlign(font::TAH_LEFT);
    setTextVerticalAlign(font::TAV_CENTER);
    size = MATH::point3<float>(200.0f, 22.0f, 1.0f);
    setCaption(std::wstring(L"textedit"), false);
    onCaptionChange();
}

textedit::~textedit()
{
    if (inEditMode)
        if (guiController* gui = getGuiController())
            gui->setTexteditFocused(false);
}

void textedit::forgetReferencesTo(widget* gone)
{
    panel::forgetReferencesTo(gone);
    forgetAmong(gone, tabNextWidget, cursorPanel, selectionBox);
}

bool textedit::config()
{
    setShadow(shadow);
    setjustColor(WCC_INPUT_AREA);
    guiController* gui = getGuiController();
    if (!gui)
        return false;
    cursorPanel = hold(gui->addPanel(gui->getUniqueId()));
    if (!cursorPanel)
        return false;
    cursorPanel->setFlag(WFLAGS_PRIVATE, true);
    cursorPanel->setjustColor(WCC_CUSTOM_WIDGET);
    cursorPanel->connect(this, true);
    cursorPanel->setRedirect(this);
    cursorPanel->layout.setHeightSizeLayout(layout::HSL_FILL, 0.0f, false);
    cursorPanel->layout.setVerticalAlignment(layout::VA_CENTER, 0.0f, false);
    cursorPanel->setWidth(16.0f);
    cursorPanel->visible = false;
    cursorPanel->setFlag(WFLAGS_SHADOW_ENABLED, false);
    cursorPanel->adjustUV(128.0f, 0.0f);
    onEnabledChange();
    adjustUV(96.0f, 0.0f);
    selectionBox = hold(gui->addPicturebox(gui->getUniqueId()));
    if (!selectionBox)
        return false;
    selectionBox->setFlag(WFLAGS_PRIVATE, true);
    selectionBox->connect(this, true);
    selectionBox->setRedirect(this);
    selectionBox->layout.setHeightSizeLayout(layout::HSL_FILL, 0.0f, false);
    selectionBox->layout.setVerticalAlignment(layout::VA_CENTER, 0.0f, false);
    selectionBox->setWidth(100.0f);
    selectionBox->visible = false;
    selectionBox->setFlag(WFLAGS_SHADOW_ENABLED, false);
    selectionBox->setColorNormal(CORE::color(173, 214, 255, 155));
    registerOwnHandler<static_cast<void (textedit::*)(const inputEvent*)>(&textedit::onCharPress)>(
        this, EVENT_KEY_CHAR, this);
    registerOwnHandler<&textedit::onKeyUp>(this, EVENT_KEY_UP, this);
    registerOwnHandler<&textedit::onKeyDown>(this, EVENT_KEY_DOWN, this);
    registerOwnHandler<&textedit::onFocusOnClickEnter>(this, EVENT_FOCUS_ENTER, this);
    registerOwnHandler<&textedit::onFocusOnClickLeave>(this, EVENT_FOCUS_LEAVE, this);
    registerOwnHandler<&textedit::onLeftDoubleClick>(this, EVENT_MOUSE_LEFT_DOUBLE_CLICK, this);
    registerOwnHandler<&textedit::onLeftClick>(this, EVENT_MOUSE_LEFT_CLICK, this);
    registerOwnHandler<&textedit::onLeftDragEnter>(this, EVENT_MOUSE_LEFT_DRAG_BEGIN, this);
    return true;
}

void textedit::onEnabledChange()
{
    panel::onEnabledChange();
    if (cursorPanel)
        cursorPanel->setColorNormal(textColorNormal);
}

void textedit::onIdFontChange()
{
    const CORE::fontPointer f = text.getSharedResource();
    setHeight(float(f ? f->getFontMaxHeight() : 0) + margin.z + margin.w);
    panel::onIdFontChange();
}

bool textedit::openAttrib(IO::XML::xmlElement& e)
{
    panel::openAttrib(e);
    int v = 0;
    if (e.queryIntValue("ACCEPT_ONLY_NUMBER", v))
        acceptOnlyNumber = v != 0;
    return true;
}

bool textedit::saveAttrib(IO::XML::xmlElement* e) const
{
    panel::saveAttrib(e);
    e->setAttribute("ACCEPT_ONLY_NUMBER", acceptOnlyNumber.cV() ? 1 : 0);
    return true;
}

// Measures ----------------------------------------------------------------------------------------------

bool textedit::fits(const std::wstring& s)
{
    const CORE::fontPointer f = text.getSharedResource();
    if (s.empty())
        return true;
    if (!f)
        return false;
    widget::getWidth(); // brings the text rectangle up to date
    const MATH::point4<int>& r = text.getTextRect();
    return f->computeText(font::toText(s), 0, 0, r.z, r.w, font::TCT_END, font::text()).size() == s.size();
}

int textedit::pixelWidth(const std::wstring& s)
{
    const CORE::fontPointer f = text.getSharedResource();
    int w = 0;
    if (s.empty() || !f || !f->getTextWidth(font::toText(s), w))
        return 0;
    return w;
}

bool textedit::hasSelection() const
{
    return selectionBox && selectionBox->visible.cV();
}

void textedit::hideSelection()
{
    if (selectionBox)
        selectionBox->visible = false;
}

bool textedit::keyDown(int key) const
{
    SYSTEM::INPUT::inputContext* input = window ? window->getInputContext() : nullptr;
    return input && key >= 0 && key < 256 && input->keys[key].cV();
}

bool textedit::ctrlWith(int key) const
{
    SYSTEM::INPUT::inputContext* input = window ? window->getInputContext() : nullptr;
    return input && input->getKeyDownCount() == 2 && keyDown(KEY_CTRL) && keyDown(key);
}

// Update and drawing ------------------------------------------------------------------------------------

void textedit::updateWidget(RENDERING::renderingContext* ctx, SYSTEM::updateContext* update)
{
    if (!inEditMode)
        return;
    if (cursorPanel)
        cursorPanel->visible = update && update->updateTotalTime.cV() % 1000 >= 500;
    const int x = cursorPos2Pixel(ctx);
    if (cursorPanel)
        cursorPanel->setPositionX(float(x) + margin.x);
    refreshWindow();
}

void textedit::render(RENDERING::renderingContext* ctx)
{
    panel::render(ctx);
    if (!inEditMode)
    {
        renderText();
        return;
    }
    const CORE::fontPointer f = text.getSharedResource();
    const MATH::point4<int>& r = text.getTextRect();
    if (!f || r.w < f->getFontMaxHeight())
        return;
    font::text shown = font::toText(visibleText);
    f->computeWidth(shown, r.z, font::TCT_END, font::text());
    if ((f->isCached() || f->cache()) && !shown.empty())
        f->fastRenderText(shown, r.x, r.y + r.w / 2 - f->getFontMaxHeight() / 2, text.color.cV());
}

// Edit mode ---------------------------------------------------------------------------------------------

void textedit::onFocusOnClickEnter(const inputEvent*)
{
    if (guiController* gui = getGuiController())
        gui->setTexteditFocused(true);
    hideSelection();
    cursorPos = 0;
    leftText.clear();
    visibleText.clear();
    rightText = caption;
    backupCaption = caption;
    inEditMode = true;
    insertQueue.clear();
    backspacePending = deletePending = homePending = false;
    endPending = true;
    shiftDown = false;
    adjustUV(112.0f, 0.0f);
}

void textedit::onFocusOnClickLeave(const inputEvent*)
{
    commit();
}

void textedit::commit()
{
    hideSelection();
    const std::wstring t = leftText + visibleText + rightText;
    setCaption(trimOnLeave.cV() ? trimmed(t) : t, false);
    leftText.clear();
    visibleText.clear();
    rightText.clear();
    cursorPos = 0;
    inEditMode = false;
    insertQueue.clear();
    backspacePending = deletePending = homePending = endPending = false;
    if (cursorPanel)
        cursorPanel->visible = false;
    adjustUV(96.0f, 0.0f);
    std::weak_ptr<char> alive = getAliveToken();
    onCaptionChange();
    if (alive.expired())
        return;
    if (guiController* gui = getGuiController())
        gui->setTexteditFocused(false);
}

void textedit::showInEditMode()
{
    guiController* gui = getGuiController();
    if (gui)
        gui->simulateInputEvent(EVENT_MOUSE_LEFT_CLICK,
                                SYSTEM::sharedPointer<inputEvent>(new inputEvent(EVENT_MOUSE_LEFT_CLICK, this, nullptr)));
}

bool textedit::trimSpaces(bool notify)
{
    const std::wstring t = trimmed(caption);
    if (t.size() == caption.size())
        return false;
    setCaption(t, notify);
    return true;
}

void textedit::setSelectionColor(const CORE::color& c)
{
    if (selectionBox)
        selectionBox->setColorNormal(c);
}

// Keys and characters -----------------------------------------------------------------------------------

void textedit::onKeyDown(const inputEvent* e)
{
    if (!e || !editable.cV() || !inEditMode)
        return;
    if (ctrlWith(KEY_V))
        return pasteFromClip();
    if (ctrlWith(KEY_C))
        return copyToClip();
    if (ctrlWith(KEY_X))
        return cutToClip();
    switch (e->key)
    {
    case KEY_BACKSPACE:
        backspacePending = true;
        break;
    case KEY_SHIFT:
        shiftDown = true;
        break;
    case KEY_END:
        endPending = true;
        break;
    case KEY_HOME:
        homePending = true;
        break;
    case KEY_LEFT:
        if (hasSelection())
        {
            hideSelection();
            moveCursorTo(selectionStart);
        }
        else
            --cursorPos;
        break;
    case KEY_RIGHT:
        if (hasSelection())
            hideSelection();
        else
            ++cursorPos;
        break;
    case KEY_DELETE:
        deletePending = true;
        break;
    default:
        break;
    }
}

void textedit::onKeyUp(const inputEvent* e)
{
    if (!e || !editable.cV() || !inEditMode)
        return;
    guiController* gui = getGuiController();
    switch (e->key)
    {
    case KEY_SHIFT:
        shiftDown = false;
        break;
    case KEY_ESC:
        if (gui)
            gui->getInputSchedule().focusedWidget = nullptr;
        backupCaption = caption;
        leftText = caption;
        visibleText.clear();
        rightText.clear();
        commit();
        break;
    case KEY_ENTER:
        if (gui)
            gui->getInputSchedule().focusedWidget = nullptr;
        commit();
        break;
    case KEY_TAB:
    {
        if (gui)
            gui->getInputSchedule().focusedWidget = nullptr;
        widget* next = tabNextWidget;
        commit();
        if (gui && next && next->enabled.cV())
        {
            gui->simulateInputEvent(EVENT_MOUSE_LEFT_CLICK, SYSTEM::sharedPointer<inputEvent>(
                                                                new inputEvent(EVENT_MOUSE_LEFT_CLICK, next, nullptr)));
            refreshWindow();
        }
        break;
    }
    default:
        break;
    }
}

void textedit::onCharPress(const inputEvent* e)
{
    if (e)
        onCharPress(e->character, true);
}

void textedit::onCharPress(int code, bool fromKeyboard)
{
    if (!editable.cV() || !inEditMode)
        return;
    if (fromKeyboard && keyDown(KEY_CTRL))
        return;
    // Control characters only: the arrow keys arrive as key presses, never as characters, so '%' and
    // the apostrophe (their key codes) are typed like any other character.
    if (code == 8 || code == 9 || code == 13 || code == 27)
        return;
    if (!hasSelection() && leftText.size() + visibleText.size() + rightText.size() >= maxLength.cV())
        return;
    // '+', ',', '-', '.' and the digits, tested on the whole character.
    if (acceptOnlyNumber.cV() && !((code >= 43 && code <= 46) || (code >= 48 && code <= 57)))
        return;
    insertQueue.push_back(std::wstring(1, wchar_t(code)));
}

// The process pass and the visible window ---------------------------------------------------------------

int textedit::cursorPos2Pixel(RENDERING::renderingContext* ctx)
{
    for (;;)
    {
        if (endPending)
        {
            endSpace(ctx);
            endPending = false;
        }
        else if (homePending)
        {
            homeSpace(ctx);
            homePending = false;
        }
        else if (deletePending)
        {
            cancSpace(ctx);
            deletePending = false;
        }
        else if (backspacePending)
        {
            backSpace(ctx);
            backspacePending = false;
        }
        else if (!insertQueue.empty())
        {
            insert(ctx);
            insertQueue.erase(insertQueue.begin());
        }
        else
            break;
    }
    if (cursorPos == 0)
        return 0;
    if (cursorPos < 0)
    {
        passLeft_Visible(ctx);
        cursorPos = 0;
        return 0;
    }
    if (cursorPos > int(visibleText.size()))
    {
        passRight_Visible(ctx);
        cursorPos = int(visibleText.size());
        return pixelWidth(visibleText);
    }
    return pixelWidth(visibleText.substr(0, size_t(cursorPos)));
}

void textedit::moveCursorAtBegin(RENDERING::renderingContext*)
{
    cursorPos = 0;
    visibleText = leftText + visibleText;
    leftText.clear();
    while (!fits(visibleText))
    {
        rightText.insert(rightText.begin(), visibleText.back());
        visibleText.pop_back();
    }
}

void textedit::moveCursorTo(int n)
{
    moveCursorAtBegin(nullptr);
    for (int i = 0; i < n; ++i)
    {
        ++cursorPos;
        if (cursorPos > int(visibleText.size()))
        {
            passRight_Visible(nullptr);
            cursorPos = int(visibleText.size());
        }
    }
}

void textedit::moveCursorAtEnd(RENDERING::renderingContext*)
{
    moveCursorTo(int(leftText.size() + visibleText.size() + rightText.size()));
}

void textedit::passRight_Visible(RENDERING::renderingContext*)
{
    if (rightText.empty())
        return;
    visibleText.push_back(rightText.front());
    rightText.erase(rightText.begin());
    while (!fits(visibleText))
    {
        size_t k = 1;
        const CORE::fontPointer f = text.getSharedResource();
        const MATH::point4<int>& r = text.getTextRect();
        if (f)
        {
            const size_t fitting =
                f->computeText(font::toText(visibleText), 0, 0, r.z, r.w, font::TCT_END, font::text()).size();
            k = fitting < visibleText.size() ? visibleText.size() - fitting : 1;
        }
        leftText += visibleText.substr(0, k);
        visibleText.erase(0, k);
    }
}

void textedit::passLeft_Visible(RENDERING::renderingContext*)
{
    if (leftText.empty())
        return;
    visibleText.insert(visibleText.begin(), leftText.back());
    leftText.pop_back();
    while (!fits(visibleText))
    {
        rightText.insert(rightText.begin(), visibleText.back());
        visibleText.pop_back();
    }
}

// Editing -----------------------------------------------------------------------------------------------

void textedit::insert(RENDERING::renderingContext* ctx)
{
    if (hasSelection())
        deleteCharSelected();
    if (insertQueue.empty())
        return;
    const size_t at = std::min(size_t(std::max(cursorPos, 0)), visibleText.size());
    const size_t oldLength = visibleText.size();
    visibleText.insert(at, insertQueue.front());
    if (int(oldLength) >= cursorPos)
        ++cursorPos;
    if (!rightText.empty())
        while (!fits(visibleText))
        {
            rightText.insert(rightText.begin(), visibleText.back());
            visibleText.pop_back();
        }
    else
        while (!fits(visibleText))
        {
            leftText.push_back(visibleText.front());
            visibleText.erase(visibleText.begin());
        }
    (void)ctx;
}

void textedit::cancSpace(RENDERING::renderingContext*)
{
    if (hasSelection())
        return deleteCharSelected();
    if (cursorPos >= int(visibleText.size()))
    {
        if (!rightText.empty())
            rightText.erase(rightText.begin());
        return;
    }
    visibleText.erase(size_t(std::max(cursorPos, 0)), 1);
    while (!rightText.empty() && fits(visibleText + rightText.front()))
    {
        visibleText.push_back(rightText.front());
        rightText.erase(rightText.begin());
    }
}

void textedit::backSpace(RENDERING::renderingContext* ctx)
{
    if (hasSelection())
        return deleteCharSelected();
    removeCharFromCursorPosAsBackSpace(ctx);
}

void textedit::removeCharFromCursorPosAsBackSpace(RENDERING::renderingContext*)
{
    const int a = getCursorAbsPos();
    const std::wstring all = leftText + visibleText + rightText;
    if (a <= 0 || a > int(all.size()))
        return;
    leftText = all;
    visibleText.clear();
    rightText.clear();
    leftText.erase(size_t(a - 1), 1);
    moveCursorTo(a - 1);
}

void textedit::deleteCharSelected()
{
    if (!hasSelection())
        return;
    for (int i = 0; i < selectionCount; ++i)
        if (getCursorAbsPos() > 0)
            removeCharFromCursorPosAsBackSpace(nullptr);
    hideSelection();
}

void textedit::homeSpace(RENDERING::renderingContext* ctx)
{
    hideSelection();
    if (!shiftDown)
        return moveCursorAtBegin(ctx);
    const int a = getCursorAbsPos();
    computeSelectionPos(0, unsigned(a));
    moveCursorTo(a);
}

void textedit::endSpace(RENDERING::renderingContext* ctx)
{
    hideSelection();
    if (shiftDown)
        computeSelectionPos(unsigned(getCursorAbsPos()), unsigned(getWorkingText().size()));
    moveCursorAtEnd(ctx);
}

void textedit::selectAll()
{
    computeSelectionPos(0, unsigned(getWorkingText().size()));
    moveCursorAtEnd(nullptr);
}

void textedit::computeSelectionPos(unsigned a, unsigned b)
{
    hideSelection();
    if (!editable.cV())
        return;
    moveCursorTo(int(b));
    const float left = float(pixelWidth(leftText));
    const std::wstring t = getWorkingText();
    if (t.size() < a || t.size() < b || b < a || !selectionBox)
        return;
    const float xa = float(pixelWidth(t.substr(0, a)));
    const float w = float(pixelWidth(t.substr(a, b - a)));
    selectionBox->setPositionX(xa + margin.x - left);
    selectionBox->setWidth(w);
    selectionBox->visible = true;
    selectionCount = int(b - a);
    inEditMode = true;
    selectionStart = int(a);
}

// Mouse -------------------------------------------------------------------------------------------------

void textedit::onLeftDoubleClick(const inputEvent*)
{
    selectAll();
}

void textedit::onLeftDragEnter(const inputEvent*)
{
    selectAll();
}

void textedit::onLeftClick(const inputEvent* e)
{
    hideSelection();
    if (!e)
        return;
    RENDERING::renderingContext* ctx = window ? window->getRenderingContext() : nullptr;
    const float x = e->x - getAbsolutePos().x - margin.x;
    if (x <= 0.0f)
        return homeSpace(ctx);
    for (size_t i = 0; i < visibleText.size(); ++i)
        if (float(pixelWidth(visibleText.substr(0, i))) >= x)
        {
            cursorPos = int(i);
            return;
        }
    endSpace(ctx);
}

// Clipboard ---------------------------------------------------------------------------------------------

void textedit::copyToClip()
{
    if (caption.empty())
        return;
    std::string utf8;
    convertUnicodeToUtf8(caption, utf8);
    PLATFORM::setClipboardText(utf8);
}

void textedit::cutToClip()
{
    copyToClip();
    if (hasSelection())
        return deleteCharSelected();
    leftText.clear();
    visibleText.clear();
    rightText.clear();
    cursorPos = 0;
}

void textedit::pasteFromClip()
{
    if (!editable.cV() || !inEditMode)
        return;
    std::string utf8;
    if (!PLATFORM::getClipboardText(utf8))
        return;
    std::wstring pasted;
    convertUtf8ToUnicode(utf8, pasted);
    RENDERING::renderingContext* ctx = window ? window->getRenderingContext() : nullptr;
    SYSTEM::updateContext* update = window ? window->getUpdateContext() : nullptr;
    for (wchar_t c : pasted)
    {
        if (c == 0)
            break;
        onCharPress(int(c), false);
        updateWidget(ctx, update);
    }
}

} // namespace GUI
} // namespace RIR
