// Win32-shaped handles, records and numbers that the engine's window and message model keeps on Linux.
#pragma once

#include <cstdint>

namespace RIR
{
namespace PLATFORM
{

// Handles are opaque ids that are never reused, so a stale handle is simply not found.
struct nativeWindowTag;
struct deviceContextTag;
struct cursorTag;
struct iconTag;
struct dropTag;
struct glContextTag;
typedef nativeWindowTag* HWND;
typedef deviceContextTag* HDC;
typedef cursorTag* HCURSOR;
typedef iconTag* HICON;
typedef dropTag* HDROP;
typedef glContextTag* HGLRC;
typedef void* HINSTANCE;
// A resource found in a module (platform/resources.h).
struct resourceTag;
typedef resourceTag* HRSRC;
// A thread, mutex or other kernel object (platform/kernelObjects.h).
struct kernelObjectTag;
typedef kernelObjectTag* HANDLE;

typedef std::uintptr_t WPARAM;
typedef std::intptr_t LPARAM;
typedef std::intptr_t LRESULT;

typedef LRESULT (*WNDPROC)(HWND, unsigned int, WPARAM, LPARAM);

struct POINT
{
    int x = 0;
    int y = 0;
};

// Screen rectangle with y growing downward from the top of the screen, as the native side measures it.
struct RECT
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct MSG
{
    HWND hwnd = nullptr;
    unsigned int message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::uint32_t time = 0;
};

// The data block of a WM_COPYDATA message.
struct COPYDATASTRUCT
{
    std::uintptr_t dwData = 0;
    std::uint32_t cbData = 0;
    void* lpData = nullptr;
};

// A date and time of day; day of week 0 is Sunday.
struct SYSTEMTIME
{
    std::uint16_t wYear = 0;
    std::uint16_t wMonth = 0;
    std::uint16_t wDayOfWeek = 0;
    std::uint16_t wDay = 0;
    std::uint16_t wHour = 0;
    std::uint16_t wMinute = 0;
    std::uint16_t wSecond = 0;
    std::uint16_t wMilliseconds = 0;
};

// Window messages.
enum : unsigned int
{
    WM_NULL = 0x0000,
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006,
    WM_ENABLE = 0x000A,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_ERASEBKGND = 0x0014,
    WM_SHOWWINDOW = 0x0018,
    WM_SETTINGCHANGE = 0x001A,
    WM_SETCURSOR = 0x0020,
    WM_PAINTICON = 0x0026,
    WM_WINDOWPOSCHANGING = 0x0046,
    WM_WINDOWPOSCHANGED = 0x0047,
    WM_COPYDATA = 0x004A,
    WM_NOTIFY = 0x004E,
    WM_DISPLAYCHANGE = 0x007E,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_DEADCHAR = 0x0103,
    WM_SYSCOMMAND = 0x0112,
    WM_TIMER = 0x0113,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_RBUTTONDBLCLK = 0x0206,
    WM_MBUTTONDOWN = 0x0207,
    WM_MBUTTONUP = 0x0208,
    WM_MBUTTONDBLCLK = 0x0209,
    WM_MOUSEWHEEL = 0x020A,
    WM_XBUTTONDOWN = 0x020B,
    WM_XBUTTONUP = 0x020C,
    WM_XBUTTONDBLCLK = 0x020D,
    WM_MOUSEHWHEEL = 0x020E,
    WM_SIZING = 0x0214,
    WM_ENTERSIZEMOVE = 0x0231,
    WM_DROPFILES = 0x0233,
    WM_MOUSELEAVE = 0x02A3,
    // The update and frame ticks of engine windows.
    WM_ENGINE_UPDATE_TICK = 2024,
    WM_ENGINE_FRAME_TICK = 2025,
};

// WM_SIZE kinds, WM_ACTIVATE states and system commands.
enum : unsigned int
{
    SIZE_RESTORED = 0,
    SIZE_MINIMIZED = 1,
    SIZE_MAXIMIZED = 2,
    WA_INACTIVE = 0,
    WA_ACTIVE = 1,
    SC_SCREENSAVE = 0xF140,
    SC_MONITORPOWER = 0xF170,
};

// Mouse-key flags in the wParam of mouse messages.
enum : unsigned int
{
    MK_LBUTTON = 0x01,
    MK_RBUTTON = 0x02,
    MK_SHIFT = 0x04,
    MK_CONTROL = 0x08,
    MK_MBUTTON = 0x10,
    MK_XBUTTON1 = 0x20,
    MK_XBUTTON2 = 0x40,
};

// Window, extended and class styles.
enum : std::uint32_t
{
    WS_POPUP = 0x80000000u,
    WS_VISIBLE = 0x10000000u,
    WS_DISABLED = 0x08000000u,
    WS_CLIPSIBLINGS = 0x04000000u,
    WS_CLIPCHILDREN = 0x02000000u,
    WS_CAPTION = 0x00C00000u,
    WS_DLGFRAME = 0x00400000u,
    WS_SYSMENU = 0x00080000u,
    WS_THICKFRAME = 0x00040000u,
    WS_MINIMIZEBOX = 0x00020000u,
    WS_MAXIMIZEBOX = 0x00010000u,
    WS_EX_TOOLWINDOW = 0x00000080u,
    WS_EX_WINDOWEDGE = 0x00000100u,
    WS_EX_APPWINDOW = 0x00040000u,
    CS_VREDRAW = 0x0001u,
    CS_HREDRAW = 0x0002u,
    CS_DBLCLKS = 0x0008u,
    CS_OWNDC = 0x0020u,
    CS_NOCLOSE = 0x0200u,
};

// ShowWindow commands.
enum : int
{
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
    SW_SHOWMINIMIZED = 2,
    SW_MAXIMIZE = 3,
    SW_SHOW = 5,
    SW_MINIMIZE = 6,
    SW_RESTORE = 9,
};

// SetWindowPos flags.
enum : unsigned int
{
    SWP_NOSIZE = 0x0001,
    SWP_NOMOVE = 0x0002,
    SWP_FRAMECHANGED = 0x0020,
    SWP_SHOWWINDOW = 0x0040,
    SWP_HIDEWINDOW = 0x0080,
};

// Message-box buttons, icons and results.
enum : unsigned int
{
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_YESNOCANCEL = 0x03,
    MB_YESNO = 0x04,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100,
    IDOK = 1,
    IDCANCEL = 2,
    IDYES = 6,
    IDNO = 7,
};

// System cursor and icon ids.
enum : int
{
    IDC_ARROW = 32512,
    IDC_IBEAM = 32513,
    IDC_WAIT = 32514,
    IDC_CROSS = 32515,
    IDC_SIZENWSE = 32642,
    IDC_SIZENESW = 32643,
    IDC_SIZEWE = 32644,
    IDC_SIZENS = 32645,
    IDC_SIZEALL = 32646,
    IDC_NO = 32648,
    IDC_HAND = 32649,
    IDI_APPLICATION = 32512,
    IDI_WINLOGO = 32517,
};

// Windows virtual-key codes (the ones with names; letters and digits are their ASCII upper-case codes).
enum : int
{
    VK_LBUTTON = 0x01,
    VK_RBUTTON = 0x02,
    VK_CANCEL = 0x03,
    VK_MBUTTON = 0x04,
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_CLEAR = 0x0C,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_PAUSE = 0x13,
    VK_CAPITAL = 0x14,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_SELECT = 0x29,
    VK_PRINT = 0x2A,
    VK_SNAPSHOT = 0x2C,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_HELP = 0x2F,
    VK_LWIN = 0x5B,
    VK_RWIN = 0x5C,
    VK_APPS = 0x5D,
    VK_SLEEP = 0x5F,
    VK_NUMPAD0 = 0x60,
    VK_MULTIPLY = 0x6A,
    VK_ADD = 0x6B,
    VK_SEPARATOR = 0x6C,
    VK_SUBTRACT = 0x6D,
    VK_DECIMAL = 0x6E,
    VK_DIVIDE = 0x6F,
    VK_F1 = 0x70,
    VK_F13 = 0x7C,
    VK_F24 = 0x87,
    VK_NUMLOCK = 0x90,
    VK_SCROLL = 0x91,
    VK_LSHIFT = 0xA0,
    VK_RSHIFT = 0xA1,
    VK_LCONTROL = 0xA2,
    VK_RCONTROL = 0xA3,
    VK_LMENU = 0xA4,
    VK_RMENU = 0xA5,
    VK_VOLUME_MUTE = 0xAD,
    VK_VOLUME_DOWN = 0xAE,
    VK_VOLUME_UP = 0xAF,
    VK_MEDIA_NEXT_TRACK = 0xB0,
    VK_MEDIA_PREV_TRACK = 0xB1,
    VK_MEDIA_STOP = 0xB2,
    VK_MEDIA_PLAY_PAUSE = 0xB3,
    VK_OEM_1 = 0xBA,
    VK_OEM_PLUS = 0xBB,
    VK_OEM_COMMA = 0xBC,
    VK_OEM_MINUS = 0xBD,
    VK_OEM_PERIOD = 0xBE,
    VK_OEM_2 = 0xBF,
    VK_OEM_3 = 0xC0,
    VK_OEM_4 = 0xDB,
    VK_OEM_5 = 0xDC,
    VK_OEM_6 = 0xDD,
    VK_OEM_7 = 0xDE,
    VK_OEM_102 = 0xE2,
};

// Pieces of the 32-bit message parameters.
inline LPARAM makeLParam(unsigned int low, unsigned int high)
{
    return static_cast<LPARAM>((low & 0xFFFFu) | ((high & 0xFFFFu) << 16));
}
inline unsigned int loWord(std::uintptr_t v)
{
    return static_cast<unsigned int>(v & 0xFFFFu);
}
inline unsigned int hiWord(std::uintptr_t v)
{
    return static_cast<unsigned int>((v >> 16) & 0xFFFFu);
}
// The signed high word, as the wheel delta is read.
inline int signedHiWord(std::uintptr_t v)
{
    return static_cast<std::int16_t>((v >> 16) & 0xFFFFu);
}

} // namespace PLATFORM
} // namespace RIR
