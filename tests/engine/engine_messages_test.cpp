/*
 * Messages are sent to the engine as a front end would send them, and messages from a render are
 * listened to. The first two tests build objects, send them and check the result code along with
 * the options or flags they change; the last installs a handler, renders a tiny scene and checks
 * what it heard.
 */
#include "engine/engine_messages.h"

#include "base/cooperate.h"
#include "options/option_table.h"
#include "options/receive_options.h"
#include "support/harness.h"

namespace corvel::test {
namespace {

using enum KYTMSResult;
using ControlMessageTest = EngineTest;

// Asking for a result also selects the mode with a reply; without one the message is sent one way.
KYTMSResult send(FourCC message_class, FourCC identifier, KYTMSObject message, KYTMSObject* result = nullptr) {
    KYTMSMessage_Setup(message, message_class, identifier);
    return KYTMS_Send(message, result, result ? KYTMSMode::DirectWithReply : KYTMSMode::Direct);
}

TEST_F(ControlMessageTest, OptionsTravelThroughAnIniFileAndIntoTheEngine) {
    KYTMSObject settings = KYTMSObject_New(options_class);
    KYTMSObject_SetInt(settings, "Widt", 77);
    KYTMSObject request = KYTMSObject_New(any_code);
    KYTMSObject_SetString(request, "IFil", "sent.ini");
    KYTMSObject_Set(request, "ROpt", {settings});
    KYTMSObject read_back, echo;

    EXPECT_EQ(send("IniO", "WIni", request), Ok);
    EXPECT_EQ(folder.read("sent.ini"), "Width=77\n");
    // The settings read come back as the reply, so the same request is invalid without a place for
    // one.
    EXPECT_EQ(send("IniO", "RIni", request), Invalid);
    EXPECT_EQ(send("IniO", "RIni", request, &read_back), Ok);
    EXPECT_EQ(send("Ctrl", "ROpt", read_back, &echo), Ok);
    EXPECT_EQ(KYTMSObject_GetInt(echo, "Widt"), 77);
    // The height was never sent, so the echo holds the engine's other options too, here at their
    // default.
    EXPECT_EQ(KYTMSObject_GetInt(echo, "Heig"), 100);
}

TEST_F(ControlMessageTest, ARenderRequestClosesTheOptionsAndCanBeStopped) {
    KYTMSObject area = KYTMSObject_New(any_code);
    // The bottom edge is left out at first. The refusal must leave the options open, since the
    // completed area is accepted next.
    for (const FourCC key : std::initializer_list<FourCC>{"Left", "Righ", "Top "}) KYTMSObject_SetInt(area, key, 5);
    EXPECT_EQ(send("Ctrl", "RAre", area), Invalid);
    KYTMSObject_SetInt(area, "Bott", 9);
    EXPECT_EQ(send("Ctrl", "RAre", area), Ok);
    EXPECT_EQ(options.end_row.number, 9);

    // From the accepted render request on, new options and a second render are refused, while a
    // stop still gets through.
    EXPECT_EQ(send("Ctrl", "ROpt", area), Invalid);
    EXPECT_EQ(send("Ctrl", "RAll", {}), Invalid);
    EXPECT_EQ(send("Ctrl", "RSto", {}), Ok);
    EXPECT_TRUE(User_Abort_Flag);
}

// The listener leaves what it hears here, to be checked after the run.
std::vector<std::string> phases;
std::vector<std::uint64_t> pixel_counts;
bool done = false;

KYTMSResult listen(const KYTMSObject& message, KYTMSObject*, KYTMSMode) {
    const FourCC identifier = *KYTMSObject_Get<FourCC>(message, "MIDE");
    if (identifier == "RInf") phases.push_back(*KYTMSObject_GetString(message, "ETxt"));
    if (identifier == "RSta") pixel_counts.push_back(*KYTMSObject_Get<std::uint64_t>(message, "Pixe"));
    // This is set anew by each message, so it ends up true only if `REnd` is the last one heard.
    done = identifier == "REnd";
    return Ok;
}

TEST(EngineMessages, AListenerCanFollowARun) {
    KYTMS_InstallHandler(listen, "Misc", "RInf");
    KYTMS_InstallHandler(listen, "Outp", any_code);
    Render("sphere { z * 4, 1 pigment { rgb 1 } }", "+W3 +H2 +D");
    // The handlers are set up afresh so that later tests do not reach the listener. The receiving
    // ones come after the reset.
    KYTMS_Initialize();
    Install_Receive_Handlers();

    EXPECT_THAT(phases,
                testing::ElementsAre("Parsing", "Creating bounding slabs", "Displaying", "Rendering", "Done Tracing"));
    // One count is sent for the run: 3 times 2 pixels.
    EXPECT_THAT(pixel_counts, testing::ElementsAre(6));
    EXPECT_TRUE(done);
}

}  // namespace
}  // namespace corvel::test
