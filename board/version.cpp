/*
 * Defines the version string from KORVI_VERSION; the header's extern gives this const external
 * linkage.
 */
#include "board/version.h"

namespace korvi {

const char* const kKorviVersion = KORVI_VERSION;

}  // namespace korvi
