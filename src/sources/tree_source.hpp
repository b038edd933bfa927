// Every environment file under a host folder, for -r: the folder's tree
// walked depth first, each folder's names in byte order, so that the same
// tree gives the same entries in the same order on every machine.
//
//   a file that is a disk image, by content       its entries, as IMAGE::
//                                                 lists them, whatever its
//                                                 name
//   one that holds no environment file            left out, and told of
//   a compressed file or archive, by content      left out, and told of
//   any other file whose name ends in .UCF        an entry, as a file
//   anything else (a FIFO or device the folder    passed over
//   lists is never opened)
//   a folder or file that cannot be read, or is   an entry that says why
//   no longer what its folder said when opened
//
// Each folder is opened from the one it lies in and read through that
// handle, as its files are opened, so that nothing swapped in under the
// walk leads it outside the tree. Symbolic links are passed over (one put
// in a file's or folder's place is an entry that fails) unless
// follow_links: then each is walked as what it leads to, a folder met
// again inside itself is an entry that says it loops, and a folder met
// again elsewhere is walked once, under the first path, the later ones
// told of. Only the open folders are held, never the tree (and with
// follow_links each folder's identity).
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
