#pragma once
// What this program was built from. The build writes the definitions at every build: the version
// from the project's one version (CMakeLists.txt), the commit from git.
namespace App::BuildInfo {

/// "0.1.0": the project's version.
const char* Version();
/// The abbreviated hash of the commit built (as `git rev-parse --short=7` gives it); "unknown" when
/// the sources were not a git checkout.
const char* Commit();

}  // namespace App::BuildInfo
