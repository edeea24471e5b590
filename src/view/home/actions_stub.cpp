// Stand-ins for the actions of the neighbouring screens: each only says on the
// console that it is not there yet, until its real definition replaces it.
#include "view/home/slots.h"

namespace view::home {
namespace {
void notYet(Context& ctx, const char* what) { ctx.services().log(std::string(what) + ": not available yet"); }
}  // namespace

void importbuildfile(Context& ctx) { notYet(ctx, "importbuildfile"); }
void exportbuildfile(Context& ctx) { notYet(ctx, "exportbuildfile"); }
void importfromuid(Context& ctx) { notYet(ctx, "importfromuid"); }
void pastebuild(Context& ctx) { notYet(ctx, "pastebuild"); }

}  // namespace view::home
