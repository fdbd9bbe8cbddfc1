/*
 * Joins the build's version macro with the git revision, which is left out when empty.
 */
#include "app/version.h"

#include "tidecatch_version.h"

namespace tc::app {

std::string VersionText() {
    std::string text = std::string("tidecatch ") + TIDECATCH_VERSION;
    if (const std::string revision = TIDECATCH_GIT_REVISION; !revision.empty())
        text += " (git " + revision + ")";
    return text;
}

}  // namespace tc::app
