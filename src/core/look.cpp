#include "core/look.h"

namespace glimra {

// The light look is the only one yet: nothing to recolour.
void ApplyStoredLook() {}

}  // namespace glimra
