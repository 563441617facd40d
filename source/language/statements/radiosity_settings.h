// The radiosity block of global_settings.
#pragma once

namespace corvel {

void Parse_Radiosity_Settings();

}  // namespace corvel
