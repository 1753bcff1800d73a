// Resolving a file name: the DOS name that is the file's identity, with every refusal of the
// name rules, and the entry on the host file system that it maps onto.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"
#include "files/data_folder.h"
#include "platform/directory.h"

namespace zelto {

enum class DeviceName { None, Kybd, Scrn, Cons, Com1, Com2, Lpt1, Lpt2, Lpt3, Pipe };

// Two open files are the same file when their DOS names are equal (or the host says they are
// one file). A part found on the host as typed shows whole in the DOS name, a long one
// included (C:\TMP\MUTT-HOST-1000-4242-17); any other part shows in eight-plus-three form.
struct ResolvedName {
    Text dosName;  // drive, directories and name in capitals: C:\TMP\MSG.TXT; "KYBD:" for a device
    DeviceName device = DeviceName::None;  // for a device, nothing else is set
    // The whole path on the host, for showing: the host is reached through `directory`.
    std::string hostPath;
    bool exists = false;  // the last part names an existing entry (a directory too)
    // When it does not, the host's reason: ENOENT for a missing one, EACCES when the directory
    // that would hold it may not be searched (or the data folder not be reached).
    int lookUpError = 0;
    // The directory that holds the last part (none when a directory on the way is missing),
    // and the last part's name in it: the entry found, or the one to create.
    platform::HeldDirectory directory;
    std::string entry;
};

// Resolves a name in the letter case it was typed (the case reaches the host when a file is
// created), a relative one in the data folder. Fails with "Bad file name", "Device unavailable" or
// "Path not found".
ResolvedName resolveFileName(std::string_view typedName, const DataFolder& folder);

}  // namespace zelto
