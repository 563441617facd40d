// The photons block of global_settings.
#pragma once

namespace corvel {

void Parse_Photon_Settings();

}  // namespace corvel
