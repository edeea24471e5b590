// Coverage-guided fuzzing of a showcase reply, as the service hands it over. For
// every body: reading the slots and checking each entry never crashes; a refusal
// says why; an entry that passes the check is of its slot's character, once
// stored every figure it gives is true (calc/true_figures.h), and the
// calculator's export of it is a build text the import takes back.
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/engine/pipeline.h"
#include "calc/true_figures.h"
#include "share/buildimport.h"
#include "share/buildtext.h"
#include "share/showcase.h"
#include "fuzz_fail.h"

using fuzz::fail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const share::ShowcaseReply reply = share::fillshowcaseslots(body);
    if (!reply.ok) {
        if (reply.error.empty()) fail("a reply refused without a message", "");
        return 0;
    }
    if (reply.characters.size() != share::kShowcaseSlots) fail("not eight slots", "");
    for (std::size_t slot = 0; slot <= share::kShowcaseSlots; ++slot) {
        const share::ShowcaseCheck check = share::checkShowcaseEntry(body, reply.characters, slot);
        if (!check.entry) {
            if (check.error.empty()) fail("an entry refused without a message", std::to_string(slot));
            continue;
        }
        if (slot >= reply.characters.size() || reply.characters[slot] != check.entry->character)
            fail("an entry passed of another character than its slot's", check.entry->character);

        calc::MyHomePageState s;
        share::applyShowcase(s, *check.entry);
        calc::recompute(s, check.entry->themeIndex);
        if (const std::string f = true_figures::fault(s); !f.empty())
            fail("an imported showcase entry shows a figure untrue", f);
        const std::string exported = share::buildText(s);
        const share::BuildCheck again = share::checkBuildText(exported);
        if (!again.build) fail("the export of an imported showcase entry is refused", again.error + "\n" + exported);
    }
    return 0;
}
