#pragma once
// The version of the programs: "1.0.0 (commit 0123456789ab)", the commit where the build knew it.

namespace cli {

const char* VersionText();

}  // namespace cli
