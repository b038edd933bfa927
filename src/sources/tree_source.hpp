// Every environment file under a host folder, for -r: the folder's tree
// walked depth first, each folder's names in byte order, so that the same
// tree gives the same entries in the same order on every machine.
//
//   a file whose name ends in .UCF, in any case   an entry, as a file
//   any other file that is a disk image           its entries, as IMAGE::
//                                                 lists them, by content,
//                                                 never by name
//   a compressed image (CHD, LZH, gzip)           left out, and told of
//   anything else                                 passed over
//   a folder or file that cannot be read          an entry that says why
//
// Symbolic links are passed over unless follow_links: then each is walked
// as what it leads to, and a folder met again inside itself is an entry
// that says it loops. Only the open folders' names are held, never the
// tree's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sources/entries.hpp"
#include "sources/host.hpp"

namespace bindlist {

// The walk of the tree under folder, as host has it: a part for each file
// it finds (a folder or link that cannot be read is a part of one entry
// that fails), opened by any thread; the walk itself runs on the thread
// that asks for the parts.
std::unique_ptr<Parts> tree_parts(host::Host& host, const std::string& folder, bool follow_links);

// The same, read in turn on this thread; the images it leaves out are
// added to left_out as it meets them.
std::unique_ptr<Entries> open_tree(host::Host& host, const std::string& folder, bool follow_links,
                                   std::vector<LeftOut>& left_out);

// Whether word names a host folder, which -r walks.
bool is_host_folder(const std::string& word);

}  // namespace bindlist
