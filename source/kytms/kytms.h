// KYTMS, the engine's message system: objects that hold typed attributes under four-character keys. Options travel as
// such objects, and so does what the engine tells a front end that listens. They are plain values on the general heap,
// so they may outlive a run.
#pragma once

#include <cstdint>
#include <optional>
#include <source_location>
#include <string>
#include <variant>
#include <vector>

namespace corvel {

// Four ASCII characters, the first in the highest byte. A literal converts: "Widt".
struct FourCC {
    std::uint32_t value = 0;

    constexpr FourCC() = default;
    consteval FourCC(const char (&text)[5]) {
        for (int i = 0; i < 4; ++i) {
            value = value << 8 | static_cast<unsigned char>(text[i]);
        }
    }
    constexpr bool operator==(const FourCC&) const = default;
};

// As a class: an untyped object. As a handler's identifier: every identifier.
constexpr FourCC any_code = "****";

enum class KYTMSResult {
    Ok = 0,
    Absent = 1,
    QueueFull = 3,
    Invalid = -1,
    NoHandler = -4,
    BadPath = -4,
    Rejected = -7,
    CannotOpen = -8,
    WrongType = -19,
};

struct KYTMSAttr;
struct KYTMSNode;
using KYTMSAttrList = std::vector<KYTMSAttr>;

struct KYTMSObject {
    std::vector<KYTMSNode> nodes;
};

// Four bytes that the engine hands back without looking at them.
enum class KYTMSOpaque : std::uint32_t {};

struct KYTMSAttr {
    std::variant<std::monostate, std::int32_t, std::uint64_t, float, bool, std::string, FourCC, KYTMSOpaque,
                 KYTMSAttrList, KYTMSObject>
        value;
};

struct KYTMSNode {
    FourCC key;
    KYTMSAttr attribute;
};

// An object that holds nothing but its class, under the key "OCLA".
KYTMSObject KYTMSObject_New(FourCC object_class);

// Setting a key that exists replaces its value, whatever its type was.
void KYTMSObject_Set(KYTMSObject& object, FourCC key, KYTMSAttr attribute);
void KYTMSObject_SetString(KYTMSObject& object, FourCC key, std::string text);
void KYTMSObject_SetInt(KYTMSObject& object, FourCC key, std::int32_t value);
void KYTMSObject_SetLong(KYTMSObject& object, FourCC key, std::uint64_t value);
// Rounds to single precision.
void KYTMSObject_SetFloat(KYTMSObject& object, FourCC key, double value);
void KYTMSObject_SetBool(KYTMSObject& object, FourCC key, bool value);
// Adds to the list under the key, creating it if need be.
void KYTMSAttrList_Append(KYTMSObject& object, FourCC key, KYTMSAttr item);

const KYTMSNode* KYTMSObject_FindNode(const KYTMSObject& object, FourCC key);

inline bool KYTMSObject_Exist(const KYTMSObject& object, FourCC key) {
    return KYTMSObject_FindNode(object, key) != nullptr;
}

// Null if the key is absent or holds another type.
template <typename T>
const T* KYTMSObject_Get(const KYTMSObject& object, FourCC key) {
    const KYTMSNode* node = KYTMSObject_FindNode(object, key);
    return node ? std::get_if<T>(&node->attribute.value) : nullptr;
}

std::optional<std::string> KYTMSObject_GetString(const KYTMSObject& object, FourCC key);
std::optional<std::int32_t> KYTMSObject_GetInt(const KYTMSObject& object, FourCC key);
// Accepts an integer too.
std::optional<float> KYTMSObject_GetFloat(const KYTMSObject& object, FourCC key);
std::optional<bool> KYTMSObject_GetBool(const KYTMSObject& object, FourCC key);
// The texts in the list under the key.
std::vector<std::string> KYTMSObject_GetStrings(const KYTMSObject& object, FourCC key);

// Reports a false condition on the standard error stream and returns the condition.
bool KYTMS_ASSERT(bool condition, const char* message, std::source_location where = std::source_location::current());

}  // namespace corvel
