// The facts of a source's entries, in the source's order, its parts opened
// and read ahead by several threads: what -r over a tree of thousands of
// files waits for is the disk, one file at a time, unless several are
// asked for at once.
//
// The parts are taken in order on one thread, each opened and its first
// entry read by whichever thread is free, at most a few parts a thread out
// at once; an entry past a part's first is read in turn as the caller
// comes to it. So the facts held are those of the parts out, one each,
// whatever the source holds. With one job, every part is opened and read
// on the caller's thread as its turn comes.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "facts/file_facts.hpp"
#include "sources/entries.hpp"

namespace bindlist {

class ReadAhead {
public:
    // Word names the entries that have no name of their own; keep_bytes:
    // each file's facts keep its bytes (read_facts).
    ReadAhead(std::unique_ptr<Parts> parts, std::string word, unsigned jobs, bool keep_bytes = false);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The next entry's facts, held until the next call; nullptr after the
    // last. What the parts leave out is added to left_out as their turn
    // comes. (The facts are large, and the page's stack is small: they stay
    // on the heap.)
    const FileFacts* next(std::vector<LeftOut>& left_out);

    // How far the source has come, in what next() has handed out.
    struct Progress {
        std::size_t files = 0;   // parts: files looked at
        std::size_t images = 0;  // opened as disk images
        std::size_t found = 0;   // entries, environment files and failures
    };
    const Progress& progress() const { return progress_; }

    struct Opened;

private:
    Opened* take_and_open(std::unique_lock<std::mutex>& lock);
    void work();

    std::unique_ptr<Parts> parts_;
    std::string word_;
    bool keep_bytes_;
    std::unique_ptr<FileFacts> handed_;   // the first facts of a part, last handed out
    std::unique_ptr<FileFacts> current_;  // the facts of an entry read here, last handed out
    std::unique_ptr<InputSource> second_;  // the front part's second entry, opened
    std::unique_ptr<Entries> rest_;        // and the rest of its entries
    std::mutex mutex_;
    std::condition_variable wanted_;  // room in the queue, or the end
    std::condition_variable ready_;   // the front part opened
    std::deque<std::unique_ptr<Opened>> queue_;
    Progress progress_;
    std::size_t room_ = 0;  // how many parts may be out at once
    std::size_t idle_ = 0;  // workers waiting for room
    bool taken_ = false;    // every part taken
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace bindlist
