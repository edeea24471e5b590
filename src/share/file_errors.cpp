/*
 * Words a file error for the player as a Message. fileFailureMessage first words the cause, asking
 * fileErrorMessage for system codes, then sets that Message as %1 into a sentence on what became
 * of the old file, so causes and outcomes combine without a text for each pair.
 */
#include "share/file_errors.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "share/shown_text.h"

namespace share {
namespace {

// Used for codes the table does not hold; %1 takes the number.
constexpr const char* kGeneral = "the system reported error %1";

// Every error a file's open, stat, read, write, sync, close or rename can give
// where the player picked the file (the system's own words, as the tables hold
// them). Codes a platform lacks are left out.
const std::pair<int, const char*> kWords[] = {
    {ENOENT, "No such file or directory"},
    {EACCES, "Permission denied"},
    {EPERM, "Permission denied"},
    {ENOSPC, "No space left on device"},
#ifdef EDQUOT
    {EDQUOT, "Disk quota exceeded"},
#endif
    {EROFS, "Read-only file system"},
    {ENAMETOOLONG, "File name too long"},
    {EISDIR, "Is a directory"},
    {ENOTDIR, "Not a directory"},
    {ELOOP, "Too many levels of symbolic links"},
    {EMFILE, "Too many open files"},
    {ENFILE, "Too many open files"},
    {EIO, "Input/output error"},
    {EFBIG, "File too large"},
    {EBUSY, "Device or resource busy"},
    {ETXTBSY, "Text file busy"},
    {EEXIST, "File exists"},
    {ENXIO, "No such device or address"},
    {ENODEV, "No such device"},
    {EINVAL, "Invalid argument"},
    {EAGAIN, "Resource temporarily unavailable"},
    {EINTR, "Interrupted system call"},
    {ENOMEM, "Cannot allocate memory"},
    {EOVERFLOW, "Value too large for defined data type"},
    {EILSEQ, "Invalid or incomplete multibyte or wide character"},
    {ENOTSUP, "Operation not supported"},
    {EXDEV, "Invalid cross-device link"},
    {ETIMEDOUT, "Connection timed out"},
#ifdef ESTALE
    {ESTALE, "Stale file handle"},
#endif
#ifdef ENOTCONN
    {ENOTCONN, "Transport endpoint is not connected"},
#endif
#ifdef ECONNABORTED
    {ECONNABORTED, "Software caused connection abort"},
#endif
#ifdef ENOLCK
    {ENOLCK, "No locks available"},
#endif
};

}  // namespace

// Expects an errno value. The table is scanned in order and the first match wins, so two constants
// may share a number on some platform, which case labels in a switch could not.
Message fileErrorMessage(int code) {
    const auto* found =
        std::find_if(std::begin(kWords), std::end(kWords), [code](const auto& w) { return w.first == code; });
    if (found != std::end(kWords)) return words(found->second);
    return words(kGeneral, {named(std::to_string(code))});
}

Message fileFailureMessage(const FileFailure& failure) {
    using C = FileFailure::Cause;
    using O = FileFailure::OldFile;
    Message why;
    switch (failure.cause) {
    case C::System: why = fileErrorMessage(failure.code); break;
    case C::NotPlain: why = words("it is not a plain file"); break;
    case C::NoAnswer: why = words("the file does not answer"); break;
    case C::InUse: why = words("another program is using the file"); break;
    // Without a cause there is nothing to report: the empty Message is returned whatever `old`
    // says.
    case C::None: return {};
    }
    switch (failure.old) {
    case O::None: return why;
    // Put back or never written: for the player it is as it was either way.
    case O::Kept:
    // ENOSPC with Kept puts "No space left on device" before this sentence.
    case O::PutBack: return words("%1. The old file is kept as it was", {why});
    case O::NotPutBack:
        // With no saved copy to name, the shorter sentence is used, so the player never sees an
        // empty path.
        if (failure.savedAt.empty()) return words("%1. The old file could not be put back", {why});
        return words("%1. The old file could not be put back; what it held is saved in %2",
                     {why, named(shownPath(failure.savedAt))});
    case O::Unknown: return words("%1. It is not known whether the file was written", {why});
    case O::MayBeWritten: return words("%1; it may still be written when it answers", {why});
    }
    // Reached only when `old` matches no case above; the cause then stands alone.
    return why;
}

}  // namespace share
