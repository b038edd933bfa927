// A folder a walk holds by its path, for the systems that have no calls by
// a folder's handle (Windows, the page's): each name's kind is looked at
// again as it is opened, so that a folder or file swapped for a link since
// its folder was read is refused where links are not followed.
#pragma once

#include <memory>
#include <string>

#include "sources/host.hpp"

namespace bindlist::host {

// The folder at path, its links followed, or nothing and why.
std::unique_ptr<Folder> path_folder(const std::string& path, Failure& why);

}  // namespace bindlist::host
