#pragma once
// The program's version, as --version prints it: "tidecatch 0.1.0", with " (git <revision>)"
// when it was built from a git checkout.

#include <string>

namespace tc::app {

std::string VersionText();

}  // namespace tc::app
