// --write: saves each scanned document as HTML with the values the scan wrote into it.
#pragma once

#include "browser/html/site_loader.h"
#include "programs/common/safe_file.h"

#include <filesystem>
#include <vector>

namespace NavmarkCli {

// Saves every document read from a file under pathDir, at its path relative to the root
// (a file that the scan entered more than once gets ".docN" before its extension for the
// later copies), and returns the files written. Checks every target before writing any: a
// target that is an input file throws OverwriteError. Writes only inside pathDir (a folder
// in it that is a symbolic link out of it is refused), each file to a temporary name first
// and then renamed into place, so that no file is ever half written; a file replaced keeps its
// permissions. On failure the files not yet in place are removed, and so are the folders the
// write made that are left empty.
std::vector<std::filesystem::path> WriteDocuments(const NavmarkBrowser::LoadedSite& site,
                                                  const std::filesystem::path& pathDir);

} // namespace NavmarkCli
