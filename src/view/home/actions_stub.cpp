// Stand-ins for the actions of the neighbouring screens: each only says on the
// console that it is not there yet, until its real definition replaces it.
#include "view/home/slots.h"

namespace view::home {
namespace {
void notYet(Context& ctx, const char* what) { ctx.services().log(std::string(what) + ": not available yet"); }
}  // namespace

void sharebuild(Context& ctx) { notYet(ctx, "sharebuild"); }
void openvideopage(Context& ctx) { notYet(ctx, "openvideopage"); }
void openpaneldojo(Context& ctx) { notYet(ctx, "openpaneldojo"); }
void openwebsitepage(Context& ctx) { notYet(ctx, "openwebsitepage"); }

}  // namespace view::home
