// Files on the host: open, read, seek, write, size, identity, version and close. Nothing here
// raises: a call that the host refuses gives back the host's error, its errno value (0 for
// none), and the caller decides what to tidy up and which failure that is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/directory.h"

namespace zelto::platform {

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// What tells whether a file may have changed since it was last looked at: which file it is,
// its size, the time of its last change of content and the time of its last change of any kind,
// to the nanosecond. The first time can be set to any value (touch -r, cp -p); the second only
// the host sets, to its clock, whenever the file is written, its times are set or it is made
// anew, so no copy or rewrite of the file can bring it back.
struct FileVersion {
    FileIdentity identity;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;
    bool operator==(const FileVersion&) const = default;
};

// Which open the host refused: the file's own, or the creation of a missing file to append to.
enum class OpenStep { Open, Create };

// The kinds of file a name may name.
enum class FileKind { Regular, Directory, Fifo, Device, Socket };

struct OpenResult {
    int descriptor = -1;
    int error = 0;
    OpenStep step = OpenStep::Open;
    FileKind kind = FileKind::Regular;  // what was opened, for openRegularForReading
};

struct TransferResult {
    std::size_t count = 0;  // bytes read or written, also when a write stopped short
    int error = 0;
};

struct SizeResult {
    std::uint64_t size = 0;
    int error = 0;
};

// The opens take the file's name in a directory held open (see directory.h). An open that an
// ending signal interrupts (a FIFO without a writer waits in it) gives back EINTR. A stop asked
// meanwhile is answered as signals.h says, and the open goes on waiting.

// An existing file for reading only. A directory is refused with EISDIR.
OpenResult openForReading(const HeldDirectory& in, const std::string& name);
// The same for a path, relative to the working directory.
OpenResult openForReading(const std::string& path);
// An existing file for reading only, opened without waiting for anything (a FIFO without a
// writer opens at once) and kept open only when it is a regular file: for any other kind the
// descriptor is closed again, and none is given back, with the kind and no error.
OpenResult openRegularForReading(const HeldDirectory& in, const std::string& name);
// An existing file for reading and writing, or, when there is none, a new empty one. A file
// that may be written but not read is refused all the same, with the error of the first open.
OpenResult openForAppending(const HeldDirectory& in, const std::string& name);

// The next bytes of a file opened for reading: a count of 0 at its end; EINTR when an ending
// signal interrupted the wait for them. A stop is answered as in the opens, also between the
// reads of a file that never ends.
TransferResult readFile(int descriptor, char* buffer, std::size_t size);
// Bytes at an offset, in one call.
TransferResult readFileAt(int descriptor, char* buffer, std::size_t size, std::uint64_t offset);
// Moves the read position of a file opened for reading to an offset from its start.
int seekFile(int descriptor, std::uint64_t offset);
// Writes at an offset in one call; the count tells whether the host completed it.
TransferResult writeFileAt(int descriptor, const char* bytes, std::size_t size,
                           std::uint64_t offset);
// Writes at the end the host holds at the moment of the write (append mode), in one call, so
// that bytes another program appended meanwhile are never written over.
TransferResult writeFileAtEnd(int descriptor, const char* bytes, std::size_t size);
SizeResult fileSize(int descriptor);
// Cuts the file to the size, or makes it that long; the host's error, 0 for none.
int truncateFile(int descriptor, std::uint64_t size);

std::optional<FileIdentity> entryIdentity(const HeldDirectory& in, const std::string& name);
std::optional<FileIdentity> descriptorIdentity(int descriptor);
std::optional<FileVersion> descriptorVersion(int descriptor);
// The host's clock in the seconds that a file's time of last change counts.
std::int64_t fileClockSeconds();

// Waits for the one lock on the whole file that writers of it take in turn (flock); it is given
// up when the descriptor is closed.
int lockFile(int descriptor);
// The same, but when another holder keeps the lock for more than a second, `whileWaiting` is
// called once before the wait goes on. Ending signals keep their course during the wait.
int lockFileTellingWait(int descriptor, void (*whileWaiting)(void* context), void* context);

// Which file a path names (symbolic links followed), relative to the working directory.
std::optional<FileIdentity> pathIdentity(const std::string& path);
// Which file this program's own executable is, and its absolute path.
std::optional<FileIdentity> ownProgramIdentity();
std::optional<std::string> ownProgramPath();

// Closes the descriptor; the error of a host that reports lost data on the close.
int closeFile(int descriptor);

}  // namespace zelto::platform
