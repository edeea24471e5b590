#pragma once
// Why a file could not be read or written, in words the translation tables
// hold: the system's error numbers that a file's calls can give each have their
// words; any other number is told in a general form that holds it.
#include <string>
#include <string_view>

#include "share/message.h"

namespace share {

// The English words for a system error number (errno) of a file call, or the
// general form with the number: "the system reported error 133".
std::string fileErrorWords(int code);

// The reason a save failed where a file was, with the word that the file is
// still as it was: "No space left on device. The old file is kept as it was".
std::string keptFileWords(std::string_view why);

// Words of fileErrorWords (or any other reason, "it is not a plain file") as a
// message to translate; the general form keeps its number as it stands, and
// keptFileWords' form holds its reason as a part.
Message fileErrorMessage(std::string_view words);

}  // namespace share
