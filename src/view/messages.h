#pragma once
// What failed, told in the player's language: the words of a message come from
// the translation tables, the names and numbers inside it stay as they are.
#include <string>
#include <string_view>

#include "share/message.h"
#include "view/env.h"

namespace view {

// The message with its words translated.
std::string say(const Env& env, const share::Message& m);

// `fixed` ("Error: ", "Failed to get ") followed by the message. The composed
// English text is looked up whole first (a table may word one case on its own);
// else the fixed part and the message are translated each on their own.
std::string sayAfter(const Env& env, std::string_view fixed, const share::Message& m);

// Why a request got no reply, from the text the network layer gives ("timed
// out", "Connection refused", "Host a.example not found"): its words to be
// translated, a host name kept as it is.
share::Message noReplyReason(std::string_view error);

}  // namespace view
