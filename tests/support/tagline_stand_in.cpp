// The stamp line reads the current tagline, which the tagline picker owns. Until the picker is
// linked in, this weak definition stands in for it; the picker's own definition replaces it.
#include "tagline/picker.h"

namespace zelto {

__attribute__((weak)) Text currentTagline;

}  // namespace zelto
