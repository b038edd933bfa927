// Opens a source's parts ahead on a pool of threads, and hands their
// entries' facts on in order.
#include "sources/read_ahead.hpp"

#include <iterator>
#include <optional>
#include <utility>

#include "sources/host.hpp"

namespace bindlist {

// A part taken from the source, and once a thread has opened it what it
// holds: its first entry's facts, its second entry opened, the rest.
struct ReadAhead::Opened {
    bool done = false;
    std::unique_ptr<FileFacts> first;
    std::unique_ptr<InputSource> second;
    std::unique_ptr<Entries> rest;
    std::vector<LeftOut> left_out;
    bool image = false;
};

namespace {

// A few parts a thread: one being opened, the others waiting for the
// caller to come to them while the front one is slow.
constexpr std::size_t kAhead = 4;

// Opens part into into: the first entry read, so that the reading is the
// thread's; the second only opened, so that a part of one entry is done
// with here and one of many holds no more than one entry's facts.
void open_part(Part& part, const std::string& word, bool keep_bytes, ReadAhead::Opened& into) {
    PartEntries opened = part.open();
    into.left_out = std::move(opened.left_out);
    into.image = opened.image;
    if (!opened.entries) {
        return;
    }
    if (const std::unique_ptr<InputSource> input = opened.entries->next()) {
        into.first = std::make_unique<FileFacts>(read_facts(word, *input, keep_bytes));
        into.second = opened.entries->next();
        if (into.second) {
            into.rest = std::move(opened.entries);
        }
    }
}

}  // namespace

ReadAhead::ReadAhead(std::unique_ptr<Parts> parts, std::string word, unsigned jobs, bool keep_bytes)
    : parts_(std::move(parts)), word_(std::move(word)), keep_bytes_(keep_bytes) {
#ifdef __EMSCRIPTEN__
    jobs = 1;  // built without threads
#endif
    // Set before any worker starts, which reads it while the others start.
    room_ = kAhead * jobs;
    if (jobs > 1) {
        host::keep_freed_memory();
    }
    for (unsigned i = 1; i < jobs; ++i) {
        workers_.emplace_back([this] { work(); });
    }
}

ReadAhead::~ReadAhead() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wanted_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

// Takes the next part from the source and its place in the queue, and
// opens it with the lock let go; the part's place, or nullptr after the
// last. Called and left with the lock held.
ReadAhead::Opened* ReadAhead::take_and_open(std::unique_lock<std::mutex>& lock) {
    if (taken_) {
        return nullptr;
    }
    std::unique_ptr<Part> part = parts_->next();
    if (!part) {
        taken_ = true;
        return nullptr;
    }
    queue_.push_back(std::make_unique<Opened>());
    Opened* into = queue_.back().get();
    lock.unlock();
    open_part(*part, word_, keep_bytes_, *into);
    part.reset();
    lock.lock();
    into->done = true;
    return into;
}

void ReadAhead::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        wanted_.wait(lock, [this] { return stopping_ || (!taken_ && queue_.size() < room_); });
        --idle_;
        if (stopping_) {
            return;
        }
        const Opened* into = take_and_open(lock);
        // The caller waits for the front part alone, or the end.
        if (into == nullptr || into == queue_.front().get()) {
            ready_.notify_one();
        }
    }
}

const FileFacts* ReadAhead::next(std::vector<LeftOut>& left_out) {
    handed_.reset();
    for (;;) {
        // The entries of the part last handed on, past its first.
        std::unique_ptr<InputSource> input = std::move(second_);
        if (!input && rest_) {
            input = rest_->next();
            if (!input) {
                rest_.reset();
            }
        }
        if (input) {
            ++progress_.found;
            if (!current_) {
                current_ = std::make_unique<FileFacts>();
            }
            *current_ = read_facts(word_, *input, keep_bytes_);
            return current_.get();
        }
        std::unique_lock lock(mutex_);
        if (!queue_.empty() && queue_.front()->done) {
            const std::unique_ptr<Opened> front = std::move(queue_.front());
            queue_.pop_front();
            // Waking a thread costs more than a file: the idle ones are
            // woken together once the queue is half empty.
            if (idle_ != 0 && queue_.size() <= room_ / 2) {
                wanted_.notify_all();
            }
            lock.unlock();
            ++progress_.files;
            if (front->image) {
                ++progress_.images;
            }
            std::move(front->left_out.begin(), front->left_out.end(), std::back_inserter(left_out));
            front->left_out.clear();
            second_ = std::move(front->second);
            rest_ = std::move(front->rest);
            if (front->first) {
                ++progress_.found;
                handed_ = std::move(front->first);
                return handed_.get();
            }
            continue;
        }
        if (queue_.empty() && taken_) {
            return nullptr;
        }
        if (queue_.empty() || (idle_ == 0 && !taken_ && queue_.size() < room_)) {
            // Rather than wait for the front part, this thread takes the
            // next one where every worker is busy and there is room: with
            // one job it is the only one, and with two it would otherwise
            // leave one thread to do all the reading.
            take_and_open(lock);
            continue;
        }
        ready_.wait(lock, [this] { return queue_.front()->done; });
    }
}

}  // namespace bindlist
