// Making folders and whole new files for the user, never over anything that is there: a new
// file appears under its name complete or not at all, whatever stops the program meanwhile.
#pragma once

#include <string>
#include <string_view>

#include "platform/directory.h"

namespace zelto::platform {

// Makes the folder `name` in the directory, for its owner only (as the XDG rules ask of a
// configuration folder); 0, or the host's error (EEXIST when the name is taken).
int makeDirectory(const HeldDirectory& in, const std::string& name);

// Writes the bytes to a temporary file in the directory, flushes it to the disk and only then
// links it under `name`, which must not exist: 0, EEXIST when the name is taken (then nothing
// is written), or the host's error. The temporary file is gone either way.
int placeNewFile(const HeldDirectory& in, const std::string& name, std::string_view bytes);

// What the host says about an error number, for a message to the user.
std::string errorDescription(int error);

}  // namespace zelto::platform
