// The receiver of files handed over by another instance: registered once with the application, gone
// from it with the receiver.
#include "app/shell/interprocessComunication.h"

#include "platform/winTypes.h"
#include "tests/support/panelApplication.h"

#include <gtest/gtest.h>

namespace
{

void handOver(roveze_test::panelApplication& app)
{
    RIR::PLATFORM::COPYDATASTRUCT data{};
    app.windowProc(nullptr, nullptr, RIR::PLATFORM::WM_COPYDATA, 0, reinterpret_cast<RIR::PLATFORM::LPARAM>(&data));
}

} // namespace

TEST(interprocessComunication, initRegistersTheReceiverOnceAndItLeavesWithTheReceiver)
{
    roveze_test::panelApplication app;
    {
        interprocessComunication receiver;
        EXPECT_EQ(receiver.getApplication(), nullptr);
        EXPECT_TRUE(receiver.init(&app));
        EXPECT_EQ(receiver.getApplication(), &app);
        handOver(app);
        EXPECT_EQ(receiver.received(), 1u);
        EXPECT_TRUE(receiver.init(&app));
        handOver(app);
        EXPECT_EQ(receiver.received(), 2u);
    }
    interprocessComunication next;
    EXPECT_TRUE(next.init(&app));
    handOver(app);
    EXPECT_EQ(next.received(), 1u);
}
