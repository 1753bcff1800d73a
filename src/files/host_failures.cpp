/*
 * Maps an errno value to the failure number a run reports, with one switch for opening a file and
 * one for work on a file already open. Neither keeps state or reads errno itself, so the caller
 * passes the error in.
 */
#include "files/host_failures.h"

#include <cerrno>

namespace zelto {

FailureNumber openFailure(int error, OpenPurpose purpose) {
    switch (error) {
        case ENOENT:
            // An open that creates a missing file meets ENOENT when a directory on the way is
            // missing, hence the path failure for Appending and Creating.
            return purpose == OpenPurpose::Reading ? FailureNumber::FileNotFound
                                                   : FailureNumber::PathNotFound;
        case ENOTDIR:
            return FailureNumber::PathNotFound;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
            return FailureNumber::PathFileAccessError;
        case EAGAIN:
        case EBUSY:
        case ETXTBSY:
            return FailureNumber::PermissionDenied;
        case ENOSPC:
        case EDQUOT:
            return purpose == OpenPurpose::Creating ? FailureNumber::TooManyFiles
                                                    : FailureNumber::DiskFull;
        case EIO:
            return FailureNumber::DeviceIOError;
        case ENAMETOOLONG:
            return FailureNumber::BadFileName;
        case ENOMEM:
            return FailureNumber::OutOfMemory;
        case ENXIO:
        case ENODEV:
            return FailureNumber::DeviceUnavailable;
        default:
            // EMFILE, for example, ends here: FileNotFound for Reading, PathFileAccessError for
            // Appending and Creating. Zero would too, so call this only after a failure.
            return purpose == OpenPurpose::Reading ? FailureNumber::FileNotFound
                                                   : FailureNumber::PathFileAccessError;
    }
}

FailureNumber transferFailure(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        // A file that has reached its size limit reads as a full disk.
        case EFBIG:
            return FailureNumber::DiskFull;
        case EAGAIN:
        case EBUSY:
            return FailureNumber::PermissionDenied;
        case EACCES:
        case EPERM:
        case EROFS:
        case EBADF:
        case EISDIR:
            return FailureNumber::PathFileAccessError;
        default:
            return FailureNumber::DeviceIOError;
    }
}

}  // namespace zelto
