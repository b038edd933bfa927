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

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "facts/failure.hpp"
#include "facts/file_facts.hpp"
#include "sources/entries.hpp"
#include "sources/host.hpp"

namespace bindlist {

// A compressed image the walk passed over: its path, and the way out.
struct LeftOut {
    std::string path;
    Failure why;
};

// The walk of the tree under folder, as host has it; the images it leaves
// out are added to left_out as it meets them.
std::unique_ptr<Entries> open_tree(host::Host& host, const std::string& folder, bool follow_links,
                                   std::vector<LeftOut>& left_out);

class Walk;
struct WalkStep;

// The facts of every entry of the tree under folder, in the walk's order,
// read ahead by jobs threads (this one among them), a few files each at a
// time; the images it leaves out are added to left_out as their turn
// comes. One job reads it all in this thread.
class TreeFacts {
public:
    TreeFacts(host::Host& host, std::string folder, bool follow_links, unsigned jobs);
    ~TreeFacts();
    TreeFacts(const TreeFacts&) = delete;
    TreeFacts& operator=(const TreeFacts&) = delete;

    // The next entry's facts, held until the next call; nullptr after the
    // last. (The facts are large, and the page's stack is small: they stay
    // on the heap.)
    const FileFacts* next(std::vector<LeftOut>& left_out);

    // How far the walk has come, in what next() has handed out.
    struct Progress {
        std::size_t files = 0;   // looked at
        std::size_t images = 0;  // opened as disk images
        std::size_t found = 0;   // entries, environment files and failures
    };
    const Progress& progress() const { return progress_; }

    struct Probed;

private:
    bool take(WalkStep& found, Probed*& into);
    void work();

    host::Host* host_;  // the workers' too: it is never changed
    std::string folder_;
    std::unique_ptr<Walk> walk_;
    std::unique_ptr<FileFacts> current_;  // the facts last handed out, where no queue holds them
    bool first_failure_ = false;          // current_ is a root that cannot be read, not yet handed out
    std::mutex mutex_;
    std::condition_variable wanted_;  // room in the queue, or the end
    std::condition_variable ready_;   // a file probed
    std::deque<std::unique_ptr<Probed>> queue_;
    std::size_t at_ = 0;              // the facts of the front handed out
    std::unique_ptr<Entries> rest_;   // an image's entries past its batch
    Progress progress_;
    std::size_t room_ = 0;  // how many files may be out at once
    std::size_t idle_ = 0;  // workers waiting for room
    bool walked_ = false;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

// Whether word names a host folder, which -r walks.
bool is_host_folder(const std::string& word);

}  // namespace bindlist
