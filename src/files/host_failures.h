// The failure number the run reports for each error the host gives back on a file.
#pragma once

#include "base/failure.h"

namespace zelto {

// What an open is for decides how a few host errors read: a missing file is "File not found"
// when reading, and a refusal of no listed kind is "File not found" when reading but an access
// error when appending.
enum class OpenPurpose { Reading, Appending, Creating };

FailureNumber openFailure(int error, OpenPurpose purpose);
// For a read, a write, a size or a close.
FailureNumber transferFailure(int error);

}  // namespace zelto
