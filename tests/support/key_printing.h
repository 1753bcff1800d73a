// Keys as a failed test names them: 'a', U+00E9, scan code 45, nothing, suspend.
#pragma once

#include <ostream>

#include "screen/key.h"

namespace zelto {

void PrintTo(const Key& key, std::ostream* out);

}  // namespace zelto
