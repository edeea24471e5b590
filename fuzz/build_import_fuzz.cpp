// Coverage-guided fuzzing of the build-text import. For every input: the check
// never crashes; a text it accepts is valid UTF-8, survives a compute pass with
// every figure true (calc/true_figures.h), and its export reads back to the same
// export.
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/engine/pipeline.h"
#include "calc/true_figures.h"
#include "share/buildimport.h"
#include "share/buildtext.h"
#include "fuzz_fail.h"

using fuzz::fail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    share::BuildCheck check = share::checkBuildText(text);
    if (!check.build) {
        if (check.error.empty()) fail("refused without a message", "");
        return 0;
    }
    if (!share::isUtf8(text)) fail("accepted a text that is not UTF-8", "");

    calc::MyHomePageState s;
    share::applyBuild(s, *check.build);
    calc::recompute(s, check.build->themeIndex);
    if (const std::string f = true_figures::fault(s); !f.empty()) fail("an accepted build shows a figure untrue", f);
    const std::string exported = share::buildText(s);

    share::BuildCheck again = share::checkBuildText(exported);
    if (!again.build) fail("the export of an accepted build is refused", again.error + "\n" + exported);
    calc::MyHomePageState t;
    share::applyBuild(t, *again.build);
    if (share::buildText(t) != exported) fail("the export does not read back to itself", exported);
    return 0;
}
