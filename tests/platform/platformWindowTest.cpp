#include "tests/platform/platformWindowTest.h"

#include <algorithm>

namespace roveze_test
{

std::vector<recorded>& messages()
{
    static std::vector<recorded> all;
    return all;
}

namespace
{

LRESULT recordingProc(HWND hwnd, unsigned int msg, WPARAM wParam, LPARAM lParam)
{
    messages().push_back({hwnd, msg, wParam, lParam});
    if (msg == WM_CLOSE)
        return 0; // the tests close windows themselves
    return defWindowProc(hwnd, msg, wParam, lParam);
}

int classCounter = 0;

} // namespace

HWND makeWindow(int width, int height, std::uint32_t classStyle, std::uint32_t style)
{
    WNDCLASS c;
    c.style = classStyle;
    c.procedure = recordingProc;
    c.instance = getModuleHandle();
    c.cursor = loadCursor(IDC_ARROW);
    c.className = "PLATFORMTEST" + std::to_string(classCounter++);
    if (!registerClass(c))
        return nullptr;
    return createWindow(WS_EX_APPWINDOW, c.className, "platform test", style, 50, 60, width, height);
}

void destroy(HWND hwnd)
{
    destroyWindow(hwnd);
    pumpAll();
}

void pumpAll()
{
    MSG m;
    while (peekMessage(m, true))
        dispatchMessage(m);
}

void drain()
{
    pumpAll();
    messages().clear();
}

std::vector<recorded> only(const std::vector<unsigned int>& numbers)
{
    std::vector<recorded> out;
    for (const recorded& r : messages())
        if (std::find(numbers.begin(), numbers.end(), r.msg) != numbers.end())
            out.push_back(r);
    return out;
}

} // namespace roveze_test
