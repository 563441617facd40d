/*
 * Setting a key again under another type must replace its value, and reads must match type and
 * letter case, though an integer also reads as a float.
 */
#include "kytms/kytms.h"

#include <gmock/gmock.h>

namespace corvel {
namespace {

TEST(KYTMSObject, AKeyHoldsItsLatestValueAndOnlyUnderItsType) {
    KYTMSObject object = KYTMSObject_New("Test");
    KYTMSObject_SetString(object, "Valu", "text");
    EXPECT_EQ(KYTMSObject_GetFloat(object, "Valu"), std::nullopt);
    KYTMSObject_SetInt(object, "Valu", 3);

    EXPECT_EQ(object.nodes.size(), 2U);
    EXPECT_EQ(KYTMSObject_GetFloat(object, "Valu"), 3.0F);
    EXPECT_EQ(KYTMSObject_GetString(object, "Valu"), std::nullopt);
    EXPECT_EQ(KYTMSObject_GetBool(object, "Valu"), std::nullopt);
    EXPECT_FALSE(KYTMSObject_Exist(object, "valu"));
    // The four letters are packed with the first one highest: T 54, e 65, s 74, t 74.
    EXPECT_EQ(KYTMSObject_Get<FourCC>(object, "OCLA")->value, 0x54657374U);
}

}  // namespace
}  // namespace corvel
