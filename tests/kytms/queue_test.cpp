/*
 * Sends messages directly and through the queue, then checks which handler got them, in what order
 * and with what result. The handler keep copies messages into the shared list received, where the
 * tests look for what was delivered, while refuse turns them down. Handlers outlast a test, so the
 * fixture resets them on its way out.
 */
#include "kytms/queue.h"

#include "base/messages.h"
#include "engine/engine_messages.h"
#include "support/harness.h"

namespace corvel::test {
namespace {

std::vector<KYTMSObject> received;

KYTMSResult keep(const KYTMSObject& message, KYTMSObject*, KYTMSMode) {
    received.push_back(message);
    return KYTMSResult::Ok;
}

KYTMSResult refuse(const KYTMSObject&, KYTMSObject*, KYTMSMode) {
    return KYTMSResult::Rejected;
}

KYTMSObject message(FourCC identifier, int serial = 0) {
    KYTMSObject object = KYTMSObject_New(any_code);
    KYTMSMessage_Setup(object, "Test", identifier);
    KYTMSObject_SetInt(object, "Numb", serial);
    return object;
}

struct QueueTest : EngineTest {
    // The reset comes before the engine's receivers are installed again, so that it cannot undo
    // them.
    ~QueueTest() override {
        received.clear();
        KYTMS_Initialize();
        Install_Receive_Handlers();
    }
};

TEST_F(QueueTest, HoldsSixteenMessagesAndDeliversThemInOrder) {
    KYTMS_InstallHandler(keep, "Test", any_code);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(KYTMS_Send(message("Ping", i), nullptr, KYTMSMode::Queue), KYTMSResult::Ok);
    EXPECT_EQ(KYTMS_Send(message("Ping", -1), nullptr, KYTMSMode::Queue), KYTMSResult::QueueFull);
    // One delivery frees one slot, so serial 16 fits; the refused -1 must leave no gap or trace in
    // the list.
    EXPECT_TRUE(KYTMS_ProcessQueued());
    EXPECT_EQ(KYTMS_Send(message("Ping", 16), nullptr, KYTMSMode::Queue), KYTMSResult::Ok);
    while (KYTMS_ProcessQueued()) {
    }

    ASSERT_EQ(received.size(), 17U);
    for (int i = 0; i < 17; ++i) EXPECT_EQ(KYTMSObject_GetInt(received[i], "Numb"), i);
}

TEST_F(QueueTest, TheNewestMatchingHandlerAnswers) {
    KYTMSObject reply = message("Rply");
    EXPECT_EQ(KYTMS_Send(message("Ping"), nullptr, KYTMSMode::Direct), KYTMSResult::NoHandler);
    KYTMS_InstallHandler(keep, "Test", any_code);
    KYTMS_InstallHandler(refuse, "Test", "Ping");
    // A direct reply needs an object to go into; with null the result is Invalid, not the Rejected
    // that refuse would give.
    EXPECT_EQ(KYTMS_Send(message("Ping"), nullptr, KYTMSMode::DirectWithReply), KYTMSResult::Invalid);
    EXPECT_EQ(KYTMS_Send(message("Ping"), nullptr, KYTMSMode::Direct), KYTMSResult::Rejected);

    KYTMS_Send(message("Ping"), &reply, KYTMSMode::QueueWithReply);
    // This delivers Ping to refuse and leaves the reply waiting, hence true. The next call hands
    // the reply to keep, which takes any identifier, and returns false with nothing left.
    EXPECT_TRUE(KYTMS_ProcessQueued()) << "the reply is queued in its turn";
    EXPECT_FALSE(KYTMS_ProcessQueued());
    ASSERT_EQ(received.size(), 1U);
    EXPECT_EQ(KYTMSObject_GetInt(received[0], "MERR"), -7);
}

TEST_F(QueueTest, AListenerGetsReportsOnOneLineWithTheirPosition) {
    KYTMS_InstallHandler(keep, "Outp", "Warn");
    Report_Debug("not asked for");
    Report_Warning_At(0, "a.inc", 3, "two\nlines");

    ASSERT_EQ(received.size(), 1U);
    EXPECT_EQ(KYTMSObject_GetString(received[0], "ETxt"), "two lines");
    EXPECT_EQ(KYTMSObject_GetString(received[0], "File"), "a.inc");
    EXPECT_EQ(KYTMSObject_GetInt(received[0], "Line"), 3);
}

}  // namespace
}  // namespace corvel::test
