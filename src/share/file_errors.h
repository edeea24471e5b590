#pragma once
// Why a file could not be read or written, in words the translation tables
// hold: the system's error numbers that a file's calls can give each have their
// words; any other number is told in a general form that holds it.
#include <string>

#include "share/message.h"

namespace share {

// The words for a system error number (errno) of a file call, as a message to
// translate: the system's own ("No such file or directory"), or the general
// form with the number as it stands ("the system reported error 133").
Message fileErrorMessage(int code);

// Why a file could not be read or saved, as facts; fileFailureMessage words them.
struct FileFailure {
    enum class Cause {
        None,      // nothing failed
        System,    // a system call failed with the error number `code`
        NotPlain,  // a pipe, a socket or a folder where a plain file (or a device) is wanted
        NoAnswer,  // the file did not answer in time (a hung share)
        InUse,     // another program holds the file locked, and the call waits for it
    };
    // What became of the file a save was to replace.
    enum class OldFile {
        None,          // none was there (and every read)
        Kept,          // not written: as it was
        PutBack,       // written where it is, then given its old bytes back whole
        NotPutBack,    // written where it is, and its old bytes could not be given back
        Unknown,       // the step that replaces it failed, and what lies at the name now cannot be told
        MayBeWritten,  // the file stopped answering after the step that replaces it was handed over
    };
    Cause cause = Cause::None;
    int code = 0;  // errno, for System
    OldFile old = OldFile::None;
    // NotPutBack: the file made beside it that holds its old bytes; "" when none could be.
    std::string savedAt;

    bool failed() const { return cause != Cause::None; }
    static FileFailure system(int code) { return {Cause::System, code}; }
    static FileFailure notPlain() { return {Cause::NotPlain}; }
    static FileFailure noAnswer() { return {Cause::NoAnswer}; }
    static FileFailure inUse() { return {Cause::InUse}; }
    // The same failure, with what became of the old file.
    FileFailure with(OldFile what, std::string saved = {}) const {
        FileFailure f = *this;
        f.old = what;
        f.savedAt = std::move(saved);
        return f;
    }
    bool operator==(const FileFailure&) const = default;
};

// The failure as the player reads it: "No space left on device. The old file is
// kept as it was"; a path in it as a red bar shows one.
Message fileFailureMessage(const FileFailure& failure);

}  // namespace share
