#pragma once
// The "Artifact" section: the bonuses of the sets in the two set slots as chips,
// with the stack chips of the four sets whose 4-piece bonus stacks.
#include <string>
#include <vector>

#include "view/options/chips.h"

namespace view::options {

// One item of the section's chip row: a 2-piece chip alone, or a set's 4-piece
// chips with its stack chips (if any) on a line of their own below them.
struct ArtifactItem {
    std::string key;  // "<set>-2" or "<set>-4"
    std::vector<ChipEntry> chips;
    std::vector<ChipEntry> stacks;
};

// In display order: each set's 2-piece chip while either slot holds it, its
// 4-piece chips and stacks while both do.
std::vector<ArtifactItem> artifactItems(const S& s, const Env& env);

}  // namespace view::options
