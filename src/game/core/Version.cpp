/*
 * Offers the header's version constant as an ordinary linked function.
 */
#include "game/core/Version.h"

namespace Kesto {
const char* Version() { return kVersion; }
}  // namespace Kesto
