/*
 * Reads an object's photon settings into flags and a density, and hands them on from a parent
 * object to a child. The one forbidden combination is settled whenever one of its flags is
 * switched on, not at the end of the block, so the order of the keys decides which of them gives
 * way.
 */
#include "language/statements/object_photons.h"

#include "language/parsing.h"

namespace corvel {
namespace {

// A target cannot both refract photons and let them pass straight through.
void Check_Photon_Flags(SceneObject& object, ObjectFlag just_set) {
    if (!object.flags.has({ObjectFlag::PhotonPassThrough, ObjectFlag::PhotonTarget})) return;
    if (object.flags.has(ObjectFlag::PhotonRefractionOff)) return;

    // Refraction that was never mentioned counts as wanted, but gives way. So does `refraction 1
    // target pass_through`, where pass_through comes last; `pass_through refraction 1 target`
    // keeps refraction and drops pass_through.
    if (just_set != ObjectFlag::PhotonPassThrough && object.flags.has(ObjectFlag::PhotonRefractionOn)) {
        Report_Warning(0, "Cannot use pass_through with refraction & target.\nTurning off pass_through.");
        object.flags.clear(ObjectFlag::PhotonPassThrough);
    } else {
        Report_Warning(0, "Cannot use pass_through with refraction & target.\nTurning off refraction.");
        // Switching off runs no further check, so this cannot recurse.
        Set_Photon_Refraction(object, false);
    }
}

void set_checked(SceneObject& object, ObjectFlag flag, bool on) {
    object.flags.set(flag, on);
    if (on) Check_Photon_Flags(object, flag);
}

// False, with the token pushed back, at the first word that is no key of the block.
bool read_key(SceneObject& object) {
    switch (Next_Word()) {
        case TokenId::Target:
            object.photon_density = static_cast<float>(Read_Optional_Float(1.0));
            // A density of zero or less switches the target off.
            set_checked(object, ObjectFlag::PhotonTarget, object.photon_density > 0.0F);
            break;
        case TokenId::Refraction: Set_Photon_Refraction(object, Read_Int() != 0); break;
        case TokenId::Reflection: Set_Photon_Reflection(object, Read_Int() != 0); break;
        case TokenId::PassThrough:
            set_checked(object, ObjectFlag::PhotonPassThrough, Read_Optional_Float(1.0) != 0.0);
            break;
        case TokenId::Collect: object.flags.set(ObjectFlag::PhotonCollectOff, !Read_Switch()); break;
        default: Push_Back_Token(); return false;
    }
    return true;
}

}  // namespace

void Parse_Object_Photons(SceneObject& object) {
    Expect_Open_Brace();
    while (read_key(object)) {
    }
    Expect_Close_Brace();
}

void Set_Photon_Reflection(SceneObject& object, bool on) {
    object.flags.set(ObjectFlag::PhotonReflectionOff, !on);
    object.flags.set(ObjectFlag::PhotonReflectionOn, on);
}

void Set_Photon_Refraction(SceneObject& object, bool on) {
    // The off flag must go first: while it is set, the check returns early and would miss a clash.
    object.flags.set(ObjectFlag::PhotonRefractionOff, !on);
    set_checked(object, ObjectFlag::PhotonRefractionOn, on);
}

// What the parent states replaces the child's setting; where it states nothing, the child keeps
// its own. The on/off pairs make that difference visible, since neither flag is set for a setting
// never given. PhotonCollectOff has no such partner and is only ever added.
void Inherit_Photon_Flags(SceneObject& child, const SceneObject& parent) {
    if (parent.flags.has(ObjectFlag::PhotonTarget)) {
        child.photon_density = parent.photon_density;
        set_checked(child, ObjectFlag::PhotonTarget, true);
    }
    if (parent.flags.has(ObjectFlag::PhotonPassThrough)) set_checked(child, ObjectFlag::PhotonPassThrough, true);
    if (parent.flags.has_any({ObjectFlag::PhotonReflectionOn, ObjectFlag::PhotonReflectionOff})) {
        Set_Photon_Reflection(child, parent.flags.has(ObjectFlag::PhotonReflectionOn));
    }
    if (parent.flags.has_any({ObjectFlag::PhotonRefractionOn, ObjectFlag::PhotonRefractionOff})) {
        Set_Photon_Refraction(child, parent.flags.has(ObjectFlag::PhotonRefractionOn));
    }
    child.flags.set(parent.flags & ObjectFlag::PhotonCollectOff);
}

}  // namespace corvel
