#pragma once
// The program's version, as the build's project version sets it: what
// `version` replies and what game records name.

namespace korvi {

extern const char* const kKorviVersion;

}  // namespace korvi
