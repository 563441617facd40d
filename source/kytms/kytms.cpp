/*
 * Stores typed attributes in an object as a flat list of nodes, searched from the front by key.
 * The setters share one helper that finds a node or appends it, so a key written through them
 * occurs once and keeps its first place in the list. The typed getters copy the value out and
 * return nothing when the key is absent or holds another type.
 */
#include "kytms/kytms.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "base/outside_calls.h"

namespace corvel {
namespace {

// The reference points into the vector of nodes, so it holds only until another key is added to
// the same object. A new node starts out with the empty alternative of the variant.
KYTMSAttr& attribute_for(KYTMSObject& object, FourCC key) {
    const auto node = std::ranges::find(object.nodes, key, &KYTMSNode::key);
    return node != object.nodes.end() ? node->attribute : object.nodes.emplace_back(KYTMSNode{key, {}}).attribute;
}

template <typename T>
std::optional<T> copy_of(const KYTMSObject& object, FourCC key) {
    const T* value = KYTMSObject_Get<T>(object, key);
    return value ? std::optional<T>(*value) : std::nullopt;
}

}  // namespace

KYTMSObject KYTMSObject_New(FourCC object_class) {
    KYTMSObject object;
    attribute_for(object, "OCLA").value = object_class;
    return object;
}

void KYTMSObject_Set(KYTMSObject& object, FourCC key, KYTMSAttr attribute) {
    attribute_for(object, key) = std::move(attribute);
}

void KYTMSObject_SetString(KYTMSObject& object, FourCC key, std::string text) {
    attribute_for(object, key).value = std::move(text);
}

void KYTMSObject_SetInt(KYTMSObject& object, FourCC key, std::int32_t value) {
    attribute_for(object, key).value = value;
}

void KYTMSObject_SetLong(KYTMSObject& object, FourCC key, std::uint64_t value) {
    attribute_for(object, key).value = value;
}

void KYTMSObject_SetFloat(KYTMSObject& object, FourCC key, double value) {
    // The variant has float but no double among its types, so the value must be narrowed before it
    // is stored.
    attribute_for(object, key).value = static_cast<float>(value);
}

void KYTMSObject_SetBool(KYTMSObject& object, FourCC key, bool value) {
    attribute_for(object, key).value = value;
}

void KYTMSAttrList_Append(KYTMSObject& object, FourCC key, KYTMSAttr item) {
    auto& value = attribute_for(object, key).value;
    // A value of another type, such as a string, is discarded here and an empty list takes its
    // place. An existing list keeps its items.
    if (!std::holds_alternative<KYTMSAttrList>(value)) value.emplace<KYTMSAttrList>();
    std::get<KYTMSAttrList>(value).push_back(std::move(item));
}

const KYTMSNode* KYTMSObject_FindNode(const KYTMSObject& object, FourCC key) {
    const auto node = std::ranges::find(object.nodes, key, &KYTMSNode::key);
    // The pointer stays good only while the object's nodes are left alone, as adding a key may
    // move them.
    return node != object.nodes.end() ? &*node : nullptr;
}

std::optional<std::string> KYTMSObject_GetString(const KYTMSObject& object, FourCC key) {
    return copy_of<std::string>(object, key);
}

std::optional<std::int32_t> KYTMSObject_GetInt(const KYTMSObject& object, FourCC key) {
    return copy_of<std::int32_t>(object, key);
}

std::optional<float> KYTMSObject_GetFloat(const KYTMSObject& object, FourCC key) {
    // An integer is tried first, so a stored 3 comes back as 3.0. Beyond 2^24 a float can't hold
    // every integer: 16777217 comes back as 16777216.
    if (const auto integer = KYTMSObject_GetInt(object, key)) return static_cast<float>(*integer);
    return copy_of<float>(object, key);
}

std::optional<bool> KYTMSObject_GetBool(const KYTMSObject& object, FourCC key) {
    return copy_of<bool>(object, key);
}

std::vector<std::string> KYTMSObject_GetStrings(const KYTMSObject& object, FourCC key) {
    std::vector<std::string> texts;
    if (const auto* list = KYTMSObject_Get<KYTMSAttrList>(object, key)) {
        for (const KYTMSAttr& item : *list) {
            // Items that are not strings are skipped, so a position in the result need not match
            // the position in the list.
            if (const auto* text = std::get_if<std::string>(&item.value)) texts.push_back(*text);
        }
    }
    return texts;
}

bool KYTMS_ASSERT(bool condition, const char* message, std::source_location where) {
    if (!condition) {
        // Printing takes the C library's lock on the stream, so it runs as an outside call.
        const OutsideCall outside;
        std::fprintf(stderr, "KYTMS_ASSERT failed in %s line %ld: %s\n", where.file_name(),
                     static_cast<long>(where.line()), message);
    }
    // A false condition stops nothing here, so the caller must act on the returned value.
    return condition;
}

}  // namespace corvel
