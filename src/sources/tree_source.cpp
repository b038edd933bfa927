// Walks a host folder tree for its environment files and disk images.
#include "sources/tree_source.hpp"

#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>

#include "facts/file_facts.hpp"
#include "sources/file_head.hpp"
#include "sources/host.hpp"
#include "sources/image_source.hpp"
#include "text/ascii.hpp"

namespace bindlist {

namespace {

// An entry named by the path the walk found it by.
class WalkedFile final : public InputSource {
public:
    WalkedFile(std::unique_ptr<InputSource> input, std::string path) : input_(std::move(input)), path_(std::move(path)) {}
    bool is_open() const override { return input_->is_open(); }
    std::size_t read(std::span<char> buffer) override { return input_->read(buffer); }
    const Failure& failure() const override { return input_->failure(); }
    std::optional<DosDateTime> last_write() const override { return input_->last_write(); }
    std::optional<FileIdentity> identity() const override { return input_->identity(); }
    const std::string* found_as() const override { return &path_; }

private:
    std::unique_ptr<InputSource> input_;
    std::string path_;
};

std::unique_ptr<InputSource> unopened(Failure why, std::string path) {
    return std::make_unique<WalkedFile>(std::make_unique<Unopened>(std::move(why)), std::move(path));
}

bool ends_in_ucf(std::string_view name) {
    if (name.size() < 4) {
        return false;
    }
    std::string end(name.substr(name.size() - 4));
    std::transform(end.begin(), end.end(), end.begin(), ascii_upper);
    return end == ".UCF";
}

std::string joined(const std::string& folder, const std::string& name) {
    if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) {
        return folder + name;
    }
#ifdef _WIN32
    return folder + "\\" + name;
#else
    return folder + "/" + name;
#endif
}

}  // namespace

// A file the walk found, or a folder or link of it that cannot be read.
struct WalkStep {
    std::string path;  // cppcheck-suppress unusedStructMember
    bool ucf = false;                     // named *.UCF
    std::unique_ptr<InputSource> failed;  // a folder or link that cannot be read
};

// The walk of the folders: each file it finds, in order, or a folder or
// link that fails.
class Walk {
public:
    Walk(host::Host& host, bool follow_links) : host_(&host), follow_links_(follow_links) {}

    host::Host& host() const { return *host_; }

    using Step = WalkStep;

    // Enters the root: nothing where it is read, else an entry that fails
    // with why.
    std::unique_ptr<InputSource> enter(const std::string& path) {
        std::optional<FileIdentity> identity;
        if (follow_links_) {
            Failure why;
            const std::optional<host::Target> target = host_->follow(path, why);
            if (!target) {
                return unopened(std::move(why), path);
            }
            identity = target->identity;
            if (std::any_of(levels_.begin(), levels_.end(), [&](const Level& l) { return l.identity == identity; })) {
                return unopened(system_failure(static_cast<int>(std::errc::too_many_symbolic_link_levels)), path);
            }
        }
        Level level{path, {}, 0, identity};
        Failure why;
        if (!host_->read_folder(path, level.entries, why)) {
            return unopened(std::move(why), path);
        }
        std::sort(level.entries.begin(), level.entries.end(),
                  [](const host::FolderEntry& a, const host::FolderEntry& b) { return a.name < b.name; });
        levels_.push_back(std::move(level));
        return nullptr;
    }

    // The next file, or failure; nothing after the last.
    std::optional<Step> next() {
        while (!levels_.empty()) {
            Level& level = levels_.back();
            if (level.at == level.entries.size()) {
                levels_.pop_back();
                continue;
            }
            const host::FolderEntry& entry = level.entries[level.at++];
            std::string path = joined(level.path, entry.name);
            const bool ucf = ends_in_ucf(entry.name);
            host::EntryKind kind = entry.kind;
            if (kind == host::EntryKind::link) {
                if (!follow_links_) {
                    continue;
                }
                Failure why;
                const std::optional<host::Target> target = host_->follow(path, why);
                if (!target) {
                    return Step{"", false, unopened(std::move(why), std::move(path))};
                }
                kind = target->kind;
            }
            if (kind == host::EntryKind::folder) {
                if (std::unique_ptr<InputSource> failed = enter(path)) {
                    return Step{"", false, std::move(failed)};
                }
            } else if (kind == host::EntryKind::file) {
                return Step{std::move(path), ucf, nullptr};
            }
        }
        return std::nullopt;
    }

private:
    struct Level {
        std::string path;
        std::vector<host::FolderEntry> entries;
        std::size_t at = 0;
        std::optional<FileIdentity> identity;  // where links are followed
    };

    host::Host* host_;
    bool follow_links_;
    std::vector<Level> levels_;
};

namespace {

// What a file the walk found stands for: a disk image's entries by its
// content, whatever its name, else an environment file by its name, its
// head read once for the look; nothing for any other file, and a
// compressed image told of in left_out (a *.UCF one is an entry that
// fails with the way out).
std::unique_ptr<Entries> entries_of(host::Host& host, Walk::Step found, std::optional<LeftOut>& left_out, bool& image) {
    if (found.failed) {
        return std::make_unique<OneEntry>(std::move(found.failed));
    }
    std::unique_ptr<host::File> file = host.open(found.path, host::NameOrder::exact);
    if (!file->is_open()) {
        return std::make_unique<OneEntry>(unopened(file->failure(), std::move(found.path)));
    }
    if (!file->by_place()) {
        return found.ucf ? std::make_unique<OneEntry>(std::make_unique<WalkedFile>(std::move(file), std::move(found.path)))
                         : nullptr;
    }
    if (found.ucf) {
        // A *.UCF file that is a disk image by its content is read as one,
        // never scanned as text; the look reads its start, kept for the scan.
        auto head = std::make_unique<FileHead>(std::move(file));
        Failure why;
        if (check_image(*head, why) == ImageCheck::none) {
            return std::make_unique<OneEntry>(std::make_unique<WalkedFile>(std::move(head), std::move(found.path)));
        }
        ProbedImage probed = probe_image(std::move(head), ImageWord{found.path, ""});
        image = true;
        return probed.entries ? std::move(probed.entries)
                              : std::make_unique<OneEntry>(unopened(std::move(probed.why), std::move(found.path)));
    }
    ProbedImage probed = probe_image(std::make_unique<FileHead>(std::move(file)), ImageWord{found.path, ""});
    switch (probed.check) {
    case ImageCheck::image:
    case ImageCheck::unreadable:
        image = true;
        return std::move(probed.entries);
    case ImageCheck::compressed:
        left_out = LeftOut{std::move(found.path), std::move(probed.why)};
        return nullptr;
    case ImageCheck::none:
        return nullptr;
    }
    return nullptr;
}

class TreeEntries final : public Entries {
public:
    TreeEntries(Walk walk, std::vector<LeftOut>& left_out) : walk_(std::move(walk)), left_out_(left_out) {}

    std::unique_ptr<InputSource> next() override {
        for (;;) {
            if (inner_) {
                if (std::unique_ptr<InputSource> entry = inner_->next()) {
                    return entry;
                }
                inner_.reset();
            }
            std::optional<Walk::Step> found = walk_.next();
            if (!found) {
                return nullptr;
            }
            std::optional<LeftOut> left;
            bool image = false;
            inner_ = entries_of(walk_.host(), std::move(*found), left, image);
            if (left) {
                left_out_.push_back(std::move(*left));
            }
        }
    }

private:
    Walk walk_;
    std::vector<LeftOut>& left_out_;
    std::unique_ptr<Entries> inner_;  // the entries of the file being read
};

}  // namespace

std::unique_ptr<Entries> open_tree(host::Host& host, const std::string& folder, bool follow_links,
                                   std::vector<LeftOut>& left_out) {
    Walk walk(host, follow_links);
    if (std::unique_ptr<InputSource> failed = walk.enter(folder)) {
        return std::make_unique<OneEntry>(std::move(failed));
    }
    return std::make_unique<TreeEntries>(std::move(walk), left_out);
}

// The facts of the tree's entries, read ahead by a pool of threads: the walk
// hands out its files in order, each worker turns one into the facts of
// its entries (at most kBatch of an image; the caller reads on from the
// image's entries), and next() gives them in the walk's order. At most
// kAhead files per thread are out at once, so that memory stays that of a
// few files whatever the tree holds.
struct TreeFacts::Probed {
    bool done = false;
    std::vector<FileFacts> facts;
    std::unique_ptr<Entries> rest;
    std::optional<LeftOut> left_out;
    bool image = false;
};

namespace {

constexpr std::size_t kBatch = 64;
constexpr std::size_t kAhead = 4;

void probe(host::Host& host, Walk::Step found, const std::string& word, TreeFacts::Probed& into) {
    std::unique_ptr<Entries> entries = entries_of(host, std::move(found), into.left_out, into.image);
    if (!entries) {
        return;
    }
    while (into.facts.size() < kBatch) {
        const std::unique_ptr<InputSource> input = entries->next();
        if (!input) {
            return;
        }
        into.facts.push_back(read_facts(word, *input));
    }
    into.rest = std::move(entries);
}

}  // namespace

TreeFacts::TreeFacts(host::Host& host, std::string folder, bool follow_links, unsigned jobs)
    : host_(&host), folder_(std::move(folder)), walk_(std::make_unique<Walk>(host, follow_links)) {
    if (std::unique_ptr<InputSource> failed = walk_->enter(folder_)) {
        current_ = std::make_unique<FileFacts>(read_facts(folder_, *failed));
        first_failure_ = true;
        walked_ = true;
        return;
    }
#ifdef __EMSCRIPTEN__
    jobs = 1;  // built without threads
#endif
    host::keep_freed_memory();
    // Set before any worker starts, which reads it while the others start.
    room_ = kAhead * jobs;
    for (unsigned i = 1; i < jobs; ++i) {
        workers_.emplace_back([this] { work(); });
    }
}

TreeFacts::~TreeFacts() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wanted_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

// Takes the next file from the walk and its place in the queue; under the
// lock.
bool TreeFacts::take(WalkStep& found, Probed*& into) {
    if (walked_) {
        return false;
    }
    std::optional<Walk::Step> step = walk_->next();
    if (!step) {
        walked_ = true;
        return false;
    }
    found = std::move(*step);
    queue_.push_back(std::make_unique<Probed>());
    into = queue_.back().get();
    return true;
}

void TreeFacts::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        wanted_.wait(lock, [this] { return stopping_ || (!walked_ && queue_.size() < room_); });
        --idle_;
        if (stopping_) {
            return;
        }
        Walk::Step found;
        Probed* into = nullptr;
        if (!take(found, into)) {
            ready_.notify_one();
            continue;
        }
        lock.unlock();
        probe(*host_, std::move(found), folder_, *into);
        lock.lock();
        into->done = true;
        // The caller waits for the front file alone.
        if (into == queue_.front().get()) {
            ready_.notify_one();
        }
    }
}

const FileFacts* TreeFacts::next(std::vector<LeftOut>& left_out) {
    if (first_failure_) {
        first_failure_ = false;
        return current_.get();
    }
    for (;;) {
        if (rest_) {
            if (const std::unique_ptr<InputSource> input = rest_->next()) {
                ++progress_.found;
                if (!current_) {
                    current_ = std::make_unique<FileFacts>();
                }
                *current_ = read_facts(folder_, *input);
                return current_.get();
            }
            rest_.reset();
        }
        std::unique_lock lock(mutex_);
        if (!queue_.empty() && queue_.front()->done && at_ < queue_.front()->facts.size()) {
            ++progress_.found;
            return &queue_.front()->facts[at_++];
        }
        if (!queue_.empty() && queue_.front()->done) {
            // The front file is all handed out: its image's rest, its note.
            std::unique_ptr<Probed> front = std::move(queue_.front());
            queue_.pop_front();
            at_ = 0;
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
            if (std::optional<LeftOut> left = std::move(front->left_out)) {
                left_out.push_back(std::move(*left));
            }
            rest_ = std::move(front->rest);
            continue;
        }
        if (queue_.empty() && walked_) {
            return nullptr;
        }
        if (queue_.empty() || (idle_ == 0 && !walked_ && queue_.size() < room_)) {
            // Rather than wait for the front file, this thread takes the
            // next one where every worker is busy and there is room: with
            // one job it is the only one, and with two it would otherwise
            // leave one thread to do all the reading.
            Walk::Step found;
            Probed* into = nullptr;
            if (take(found, into)) {
                lock.unlock();
                probe(*host_, std::move(found), folder_, *into);
                lock.lock();
                into->done = true;
            }
            continue;
        }
        ready_.wait(lock, [this] { return queue_.front()->done; });
    }
}

bool is_host_folder(const std::string& word) {
    Failure why;
    const std::optional<host::Target> target = host::follow(word, why);
    return target && target->kind == host::EntryKind::folder;
}

}  // namespace bindlist
