#include "platform/copyData.h"
#include "platform/fileFindData.h"
#include "platform/messageBox.h"
#include "platform/splashShape.h"
#include "tests/platform/platformWindowTest.h"
#include "tests/support/environmentSetting.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>

using namespace RIR::PLATFORM;
using namespace roveze_test;

namespace
{

std::string scratchFolder()
{
    char folder[] = "/tmp/rovezeFindXXXXXX";
    return mkdtemp(folder) ? std::string(folder) : std::string();
}

bitmap24 image(int width, int height, const std::vector<int>& keyed)
{
    // Grey pixels, magenta where listed (index y * width + x); the top-left pixel decides the key.
    bitmap24 b;
    b.width = width;
    b.height = height;
    b.pixels.assign(static_cast<size_t>(width) * height * 3, 0x80);
    for (int i : keyed)
    {
        b.pixels[i * 3 + 0] = 0xFF;
        b.pixels[i * 3 + 1] = 0x00;
        b.pixels[i * 3 + 2] = 0xFF;
    }
    return b;
}

} // namespace

TEST(fileFindData, filledFromTheFileSystem)
{
    std::string folder = scratchFolder();
    ASSERT_FALSE(folder.empty());
    std::string file = folder + "/model.stl";
    std::ofstream(file) << std::string(1000, 'x');
    std::ofstream(folder + "/.hidden") << "h";

    WIN32_FIND_DATAA data;
    ASSERT_TRUE(findDataOfPath(file, data));
    EXPECT_STREQ(data.cFileName, "model.stl");
    EXPECT_EQ(data.nFileSizeLow, 1000u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_FALSE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    std::uint64_t ticks = (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                          data.ftLastWriteTime.dwLowDateTime;
    EXPECT_EQ(ticks / 10000000ull - 11644473600ull, static_cast<std::uint64_t>(st.st_mtim.tv_sec));

    ASSERT_TRUE(findDataOfPath(folder + "\\", data)); // backslashes and a trailing separator are accepted
    EXPECT_TRUE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(data.nFileSizeLow, 0u);
    ASSERT_TRUE(findDataOfPath(folder + "/.hidden", data));
    EXPECT_TRUE(data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN);

    WIN32_FIND_DATAA untouched;
    untouched.nFileSizeLow = 77;
    EXPECT_FALSE(findDataOfPath(folder + "/missing", untouched));
    EXPECT_EQ(untouched.nFileSizeLow, 77u);
    std::remove(file.c_str());
    std::remove((folder + "/.hidden").c_str());
    rmdir(folder.c_str());
}

TEST(splashShape, colourKeyCutsPixelsLikeTheTopLeftOne)
{
    struct
    {
        int width, height;
        std::vector<int> keyed;
        int regionWidth;
        std::vector<std::pair<int, int>> shown, hidden;
    } cases[] = {
        // A magenta corner is the key: every magenta pixel goes.
        {4, 2, {0, 5}, 4, {{1, 0}, {0, 1}, {3, 1}}, {{0, 0}, {1, 1}}},
        // A grey corner is the key: the grey pixels go, magenta stays.
        {4, 1, {2}, 4, {{2, 0}}, {{0, 0}, {1, 0}, {3, 0}}},
        // Width rounded down to a multiple of 4: column 4 and 5 are outside.
        {6, 1, {0}, 4, {{1, 0}, {3, 0}}, {{0, 0}, {4, 0}, {5, 0}}},
        // Narrower than 4 pixels: nothing is shown.
        {3, 2, {}, 0, {}, {{0, 0}, {1, 1}}},
    };
    for (const auto& c : cases)
    {
        colourKeyRegion region = colourKeyRegionOf(image(c.width, c.height, c.keyed));
        EXPECT_EQ(region.width, c.regionWidth);
        EXPECT_EQ(region.height, c.height);
        for (auto p : c.shown)
            EXPECT_TRUE(region.contains(p.first, p.second)) << c.width << " " << p.first << "," << p.second;
        for (auto p : c.hidden)
            EXPECT_FALSE(region.contains(p.first, p.second)) << c.width << " " << p.first << "," << p.second;
    }
    EXPECT_EQ(colourKeyRegionOf(bitmap24()).width, 0);
}

TEST(splashShape, shapedPopupShowsABitmap)
{
    std::string folder = scratchFolder();
    std::string file = folder + "/splash.bmp";
    // An 8 x 2 BMP, 24 bits, bottom-up rows: magenta everywhere except two white pixels.
    std::vector<unsigned char> bmp = {'B', 'M'};
    auto u32 = [&](std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bmp.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v)
    {
        bmp.push_back(v & 0xFF);
        bmp.push_back(v >> 8);
    };
    u32(54 + 48), u32(0), u32(54), u32(40), u32(8), u32(2), u16(1), u16(24), u32(0), u32(48), u32(2835),
        u32(2835), u32(0), u32(0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x)
        {
            bool white = (y == 1 && x == 3) || (y == 0 && x == 6); // bottom-up: y 1 is the top row
            bmp.push_back(255), bmp.push_back(white ? 255 : 0), bmp.push_back(255);
        }
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()), bmp.size());

    bitmap24 loaded;
    ASSERT_TRUE(loadBitmapFile(file, loaded));
    EXPECT_EQ(loaded.width, 8);
    EXPECT_EQ(loaded.height, 2);
    colourKeyRegion region = colourKeyRegionOf(loaded);
    EXPECT_TRUE(region.contains(3, 0));
    EXPECT_TRUE(region.contains(6, 1));
    EXPECT_FALSE(region.contains(0, 0));
    EXPECT_FALSE(region.contains(3, 1));

    WNDCLASS c;
    c.className = "SPLASHSHAPETEST";
    c.instance = getModuleHandle();
    c.procedure = defWindowProc;
    ASSERT_TRUE(registerClass(c));
    HWND popup = createWindow(0, c.className, "", WS_POPUP, 10, 10, loaded.width, loaded.height);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(setWindowShape(popup, region));
    showWindow(popup, SW_SHOW);
    EXPECT_TRUE(paintBitmap(popup, loaded));
    EXPECT_TRUE(destroyWindow(popup));
    EXPECT_TRUE(unregisterClass(c.className, c.instance));

    bitmap24 untouched;
    untouched.width = 5;
    EXPECT_FALSE(loadBitmapFile(folder + "/missing.bmp", untouched));
    EXPECT_EQ(untouched.width, 5);
    std::remove(file.c_str());
    rmdir(folder.c_str());
}

TEST(messageBox, answeredWithTheDefaultButtonWhenNobodyCanSeeIt)
{
    takeRecordedMessageBoxes();
    EXPECT_EQ(messageBox(nullptr, "Initialization Failed.", "RIR", MB_OK | MB_ICONEXCLAMATION), IDOK);
    EXPECT_EQ(messageBox(nullptr, "Delete?", "Q", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(messageBox(nullptr, "Save?", "Q", MB_YESNOCANCEL), IDYES);
    std::vector<messageBoxRecord> shown = takeRecordedMessageBoxes();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "Initialization Failed.");
    EXPECT_EQ(shown[0].caption, "RIR");
    EXPECT_EQ(shown[0].type, (unsigned)(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_EQ(shown[1].result, IDNO);
    EXPECT_TRUE(takeRecordedMessageBoxes().empty());
}

TEST(messageBox, scriptedAnswersComeInOrderThenTheDefault)
{
    takeRecordedMessageBoxes();
    queueMessageBoxAnswers({IDNO, IDCANCEL, IDYES});
    EXPECT_EQ(messageBox(nullptr, "A", "Q", MB_YESNO), IDNO);
    // Not a button of an OK box: its default.
    EXPECT_EQ(messageBox(nullptr, "B", "Q", MB_OK), IDOK);
    EXPECT_EQ(messageBox(nullptr, "C", "Q", MB_YESNOCANCEL | MB_DEFBUTTON2), IDYES);
    EXPECT_EQ(messageBox(nullptr, "D", "Q", MB_YESNO | MB_DEFBUTTON2), IDNO);
    queueMessageBoxAnswers({IDCANCEL});
    clearMessageBoxAnswers();
    EXPECT_EQ(messageBox(nullptr, "E", "Q", MB_OKCANCEL), IDOK);
    std::vector<messageBoxRecord> shown = takeRecordedMessageBoxes();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].result, IDNO);
    EXPECT_EQ(shown[2].result, IDYES);
}

TEST(messageBox, aDriverOutsideAnswersByButtonLabelAfterTheQueuedAnswers)
{
    takeRecordedMessageBoxes();
    roveze_test::environmentSetting answers("ROVEZE_MESSAGEBOX_ANSWERS", "Yes,Retry,Cancel");
    queueMessageBoxAnswers({IDNO});
    EXPECT_EQ(messageBox(nullptr, "A", "Q", MB_YESNO), IDNO);
    EXPECT_EQ(messageBox(nullptr, "B", "Q", MB_YESNO | MB_DEFBUTTON2), IDYES);
    // Not a button of this box: its default.
    EXPECT_EQ(messageBox(nullptr, "C", "Q", MB_OKCANCEL), IDOK);
    EXPECT_EQ(messageBox(nullptr, "D", "Q", MB_OKCANCEL), IDCANCEL);
    // Every answer given is used: the default again.
    EXPECT_EQ(messageBox(nullptr, "E", "Q", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(takeRecordedMessageBoxes().size(), 5u);
}

// A driver outside reads each box from the record file: its type, caption and text, one line a box, in the
// order the boxes came, line breaks and tabs written out.
TEST(messageBox, aRecordFileHoldsEachBoxOnItsOwnLine)
{
    takeRecordedMessageBoxes();
    const std::string file = ::testing::TempDir() + "messageBoxRecord.txt";
    std::remove(file.c_str());
    {
        roveze_test::environmentSetting record("ROVEZE_MESSAGEBOX_RECORD", file.c_str());
        messageBox(nullptr, "Saved.", "Roveze", MB_OK | MB_ICONINFORMATION);
        messageBox(nullptr, "Written.\nOpen it?", "Roveze", MB_YESNO | MB_ICONQUESTION);
        messageBox(nullptr, "a\tb\\c", "T\tQ", MB_OKCANCEL);
    }
    messageBox(nullptr, "not recorded", "Roveze", MB_OK);
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    const std::vector<std::string> expected = {
        std::to_string(MB_OK | MB_ICONINFORMATION) + "\tRoveze\tSaved.",
        std::to_string(MB_YESNO | MB_ICONQUESTION) + "\tRoveze\tWritten.\\nOpen it?",
        std::to_string(MB_OKCANCEL) + "\tT\\tQ\ta\\tb\\\\c",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(takeRecordedMessageBoxes().size(), 4u);
    std::remove(file.c_str());
}

// The driver appends each answer to a file as it goes: the boxes answered before stay answered.
TEST(messageBox, aDriverAppendingToAnAnswerFileGoesOnAfterTheAnswersUsed)
{
    takeRecordedMessageBoxes();
    const std::string file = ::testing::TempDir() + "messageBoxAnswers.txt";
    std::remove(file.c_str());
    roveze_test::environmentSetting answers("ROVEZE_MESSAGEBOX_ANSWERS", ("@" + file).c_str());
    EXPECT_EQ(messageBox(nullptr, "no file yet", "Q", MB_YESNO | MB_DEFBUTTON2), IDNO);
    std::ofstream(file, std::ios::app) << "Yes\n";
    EXPECT_EQ(messageBox(nullptr, "A", "Q", MB_YESNO | MB_DEFBUTTON2), IDYES);
    EXPECT_EQ(messageBox(nullptr, "B", "Q", MB_YESNO | MB_DEFBUTTON2), IDNO) << "Yes was used";
    std::ofstream(file, std::ios::app) << "Cancel\nYes\n";
    EXPECT_EQ(messageBox(nullptr, "C", "Q", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(messageBox(nullptr, "D", "Q", MB_YESNO | MB_DEFBUTTON2), IDYES);
    EXPECT_EQ(takeRecordedMessageBoxes().size(), 5u);
    std::remove(file.c_str());
}

namespace
{

struct copyDataReceiver
{
    std::vector<std::string> payloads;
    std::vector<std::uint32_t> counts;
};

copyDataReceiver* receiver = nullptr;

LRESULT copyDataProc(HWND hwnd, unsigned int msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COPYDATA && receiver)
    {
        auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        receiver->counts.push_back(data->cbData);
        receiver->payloads.push_back(
            data->cbData ? std::string(static_cast<const char*>(data->lpData), data->cbData) : std::string());
        return 40 + static_cast<LRESULT>(data->dwData);
    }
    return defWindowProc(hwnd, msg, wParam, lParam);
}

class copyData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        receiver = &received;
        WNDCLASS c;
        c.className = "COPYDATATEST";
        c.instance = getModuleHandle();
        c.procedure = copyDataProc;
        registerClass(c);
        hwnd = createWindow(0, c.className, "", WS_CAPTION, 0, 0, 32, 32);
        ASSERT_NE(hwnd, nullptr);
        name = "copyDataTest-" + std::to_string(getpid());
        ASSERT_TRUE(copyDataListen(hwnd, name));
    }
    void TearDown() override
    {
        destroyWindow(hwnd);
        unregisterClass("COPYDATATEST", getModuleHandle());
        receiver = nullptr;
    }
    copyDataReceiver received;
    HWND hwnd = nullptr;
    std::string name;
};

} // namespace

TEST_F(copyData, deliveredOnTheMainThreadWithTheResult)
{
    const char payload[] = "two model files";
    COPYDATASTRUCT data;
    data.dwData = 2;
    data.cbData = sizeof(payload) - 1;
    data.lpData = const_cast<char*>(payload);
    LRESULT result = 0;
    bool sent = false;
    runWhilePumping([&] { sent = copyDataSend(name, data, &result); });
    EXPECT_TRUE(sent);
    EXPECT_EQ(result, 42);
    ASSERT_EQ(received.payloads.size(), 1u);
    EXPECT_EQ(received.payloads[0], "two model files");

    // From the main thread itself the message is delivered at once.
    result = 0;
    EXPECT_TRUE(copyDataSend(name, data, &result));
    EXPECT_EQ(result, 42);
    EXPECT_EQ(received.payloads.size(), 2u);
}

TEST_F(copyData, theByteCountIsWhatArrived)
{
    std::string path = copyDataSocketPath(name);
    ASSERT_FALSE(path.empty());
    runWhilePumping(
        [&]
        {
            int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address;
            std::memset(&address, 0, sizeof(address));
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
            ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
            // The header promises 100 bytes; only 10 come before the sender hangs up.
            std::uint32_t header[4] = {0x44435652, 100, 0, 0};
            ASSERT_EQ(send(fd, header, sizeof(header), 0), (ssize_t)sizeof(header));
            ASSERT_EQ(send(fd, "0123456789", 10, 0), 10);
            shutdown(fd, SHUT_WR);
            char reply[9];
            EXPECT_EQ(recv(fd, reply, sizeof(reply), MSG_WAITALL), 9);
            close(fd);
        });
    ASSERT_EQ(received.counts.size(), 1u);
    EXPECT_EQ(received.counts[0], 10u);
    EXPECT_EQ(received.payloads[0], "0123456789");
}

TEST_F(copyData, onlyTheSameUserAndOneListenerPerName)
{
    HWND other = createWindow(0, "COPYDATATEST", "", WS_CAPTION, 0, 0, 32, 32);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(copyDataListen(other, name)); // taken by a live listener
    destroyWindow(other);

    std::string path = copyDataSocketPath(name);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
    std::string folder = path.substr(0, path.rfind('/'));
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
    EXPECT_EQ(st.st_uid, geteuid());

    if (geteuid() == 0)
    {
        // Another user cannot reach the socket.
        pid_t child = fork();
        if (child == 0)
        {
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(2);
            int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address;
            std::memset(&address, 0, sizeof(address));
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
            _exit(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }

    copyDataStopListening(hwnd);
    EXPECT_NE(stat(path.c_str(), &st), 0);
    COPYDATASTRUCT data;
    EXPECT_FALSE(copyDataSend(name, data, nullptr));
    EXPECT_FALSE(copyDataSend("nobody-listens-here", data, nullptr));
}
