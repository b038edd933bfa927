// Walks a host folder tree for its environment files and disk images.
#include "sources/tree_source.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "facts/file_name.hpp"
#include "sources/file_head.hpp"
#include "sources/host.hpp"
#include "sources/archive_source.hpp"
#include "sources/image_source.hpp"
#include "text/cp932.hpp"

namespace bindlist {

namespace {

// An entry named by the path the walk found it by.
std::unique_ptr<InputSource> walked(std::unique_ptr<InputSource> input, std::string path) {
    input->give_name(FileName{std::move(path), std::nullopt});
    return input;
}

std::unique_ptr<InputSource> unopened(Failure why, std::string path) {
    return walked(std::make_unique<Unopened>(std::move(why)), std::move(path));
}

// A file the walk found, in the folder it lies in; or a folder or link of
// it that cannot be read.
struct WalkStep {
    std::string path;                     // as the walk found it, from the root
    bool ucf = false;                     // named *.UCF
    std::shared_ptr<host::Folder> in;     // its folder, open
    std::string name;                     // its name there
    bool follow_links = false;            // whether it may be opened through a link
    std::unique_ptr<InputSource> failed;  // a folder or link that cannot be read
    std::optional<LeftOut> passed;        // a folder walked already (-R)
};

// The walk of the folders: each file it finds, in order, or a folder or
// link that fails. Each folder is opened from the folder it lies in, held
// open while the walk is in it, and read through that handle, as each of
// its files is opened: a folder above swapped for a link leads it nowhere
// else.
class Walk {
public:
    Walk(host::Host& host, bool follow_links) : host_(&host), follow_links_(follow_links) {}

    using Step = WalkStep;

    // Enters the root, its links followed as a named folder's are: nothing
    // where it is read, else an entry that fails with why.
    std::unique_ptr<InputSource> enter_root(const std::string& path) {
        Failure why;
        std::unique_ptr<host::Folder> folder = host_->open_folder(path, why);
        if (!folder) {
            return unopened(std::move(why), path);
        }
        bool again = false;
        return enter(std::move(folder), path, again);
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
            std::string path = host::joined(level.path, entry.name);
            const bool ucf = names_environment_file(entry.name);
            host::EntryKind kind = entry.kind;
            if (kind == host::EntryKind::link) {
                if (!follow_links_) {
                    continue;
                }
                Failure why;
                const std::optional<host::Target> target = level.folder->follow(entry.name, why);
                if (!target) {
                    return failed(std::move(why), std::move(path));
                }
                kind = target->kind;
            }
            if (kind == host::EntryKind::folder) {
                Failure why;
                std::unique_ptr<host::Folder> folder = level.folder->open_folder(entry.name, path, follow_links_, why);
                if (!folder) {
                    return failed(std::move(why), std::move(path));
                }
                bool again = false;
                if (std::unique_ptr<InputSource> unread = enter(std::move(folder), path, again)) {
                    return Step{"", false, nullptr, "", false, std::move(unread), std::nullopt};
                }
                if (again) {
                    return Step{"", false, nullptr, "", false, nullptr,
                                LeftOut{LeftOut::Kind::walked_already, std::move(path), Failure()}};
                }
            } else if (kind == host::EntryKind::file) {
                return Step{std::move(path), ucf, level.folder, entry.name, follow_links_, nullptr, std::nullopt};
            }
        }
        return std::nullopt;
    }

private:
    struct Level {
        std::string path;
        std::shared_ptr<host::Folder> folder;
        std::vector<host::FolderEntry> entries;
        std::size_t at = 0;
    };

    static Step failed(Failure why, std::string path) {
        return Step{"", false, nullptr, "", false, unopened(std::move(why), std::move(path)), std::nullopt};
    }

    // Reads folder, found at path, into a level of its own: nothing where it
    // is read, else an entry that fails with why. Where links are followed,
    // a folder met again inside itself is a loop, and one met again
    // elsewhere is walked once, under the first path (again: passed over).
    std::unique_ptr<InputSource> enter(std::unique_ptr<host::Folder> folder, const std::string& path, bool& again) {
        const FileIdentity identity = folder->identity();
        if (follow_links_) {
            if (std::any_of(levels_.begin(), levels_.end(),
                            [&](const Level& l) { return l.folder->identity() == identity; })) {
                return unopened(system_failure(static_cast<int>(std::errc::too_many_symbolic_link_levels)), path);
            }
            again = !walked_.insert({identity.device, identity.file}).second;
            if (again) {
                return nullptr;
            }
        }
        Level level{path, std::move(folder), {}, 0};
        Failure why;
        if (!level.folder->read(level.entries, why)) {
            return unopened(std::move(why), path);
        }
        std::sort(level.entries.begin(), level.entries.end(),
                  [](const host::FolderEntry& a, const host::FolderEntry& b) { return a.name < b.name; });
        levels_.push_back(std::move(level));
        return nullptr;
    }

    host::Host* host_;
    bool follow_links_;
    std::vector<Level> levels_;
    // With -R, every folder walked, by identity: 16 bytes a folder.
    std::set<std::pair<std::uint64_t, std::uint64_t>> walked_;
};

// An archive the walk found: every environment file in it; one that
// holds none is passed over, as any other file without one is, and
// counted where it holds disk images; the members it holds packed in a
// way this program does not unpack are counted, by their places.
PartEntries archive_found(const FileLook& look, std::unique_ptr<FileHead> head, const ImageWord& word, bool ucf) {
    std::vector<LeftOut> unread;
    if (look.listed) {
        for (const ArchiveMember& member : look.listed->members) {
            if (member.unread.failed() && !member.folder && !names_environment_file(member.name)) {
                unread.push_back(LeftOut{LeftOut::Kind::compressed, word.image + "::" + from_cp932(member.name), member.unread});
            }
        }
    }
    std::unique_ptr<Entries> entries = looked_file_entries(look, std::move(head), word);
    std::unique_ptr<InputSource> first = entries->next();
    if (first && !first->is_open()) {
        if (const std::optional<std::size_t> disks = holds_none(first->failure()); disks && !ucf) {
            PartEntries none;
            none.left_out = std::move(unread);
            if (*disks != 0) {
                none.left_out.push_back(LeftOut{LeftOut::Kind::holds_none, word.image, first->failure()});
                none.image = true;
            }
            return none;
        }
    }
    PartEntries opened(std::make_unique<TakenFirst>(std::move(first), std::move(entries)), true);
    opened.left_out = std::move(unread);
    return opened;
}

// What a file the walk found stands for: a disk image's entries by its
// content, whatever its name, else an environment file by its name, its
// head read once for the look; nothing for any other file, and a
// compressed image told of (a *.UCF one is an entry that fails with the
// way out).
PartEntries open_found(Walk::Step found) {
    if (found.failed) {
        return PartEntries(std::make_unique<OneEntry>(std::move(found.failed)));
    }
    if (found.passed) {
        return PartEntries(std::move(*found.passed));
    }
    std::unique_ptr<host::File> file = found.in->open_file(found.name, host::Walked{found.follow_links});
    if (!file->is_open()) {
        return PartEntries(std::make_unique<OneEntry>(unopened(file->failure(), std::move(found.path))));
    }
    if (!file->by_place()) {
        if (!found.ucf) {
            return {};
        }
        return PartEntries(std::make_unique<OneEntry>(walked(std::move(file), std::move(found.path))));
    }
    // A file that is a disk image by its content is read as one whatever
    // its name, a *.UCF one never scanned as text; the one look at it reads
    // its start, kept for the scan.
    auto head = std::make_unique<FileHead>(std::move(file));
    FileLook seen = look_at_file(*head);
    const ImageWord word{found.path, "", {}};
    if (seen.archive) {
        return archive_found(seen, std::move(head), word, found.ucf);
    }
    ImageLook& look = seen.image;
    switch (look.check) {
    case ImageCheck::image: {
        // A disk that holds no environment file is passed over, as any
        // other file without one is, and counted.
        std::unique_ptr<Entries> entries = looked_entries(look, std::move(head), word);
        std::unique_ptr<InputSource> first = entries->next();
        if (first && first->failure().is(Fault::image_holds_no_ucf)) {
            PartEntries none(LeftOut{LeftOut::Kind::holds_none, std::move(found.path), first->failure()});
            none.image = true;
            return none;
        }
        return PartEntries(std::make_unique<TakenFirst>(std::move(first), std::move(entries)), true);
    }
    case ImageCheck::unreadable:
        return PartEntries(looked_entries(look, std::move(head), word), true);
    case ImageCheck::compressed:
        if (found.ucf) {
            return PartEntries(std::make_unique<OneEntry>(unopened(std::move(look.why), std::move(found.path))), true);
        }
        return PartEntries(LeftOut{LeftOut::Kind::compressed, std::move(found.path), std::move(look.why)});
    case ImageCheck::none:
        break;
    }
    if (!found.ucf) {
        return {};
    }
    return PartEntries(std::make_unique<OneEntry>(walked(std::move(head), std::move(found.path))));
}

class FoundPart final : public Part {
public:
    explicit FoundPart(Walk::Step found) : found_(std::move(found)) {}
    PartEntries open() override { return open_found(std::move(found_)); }

private:
    Walk::Step found_;
};

class TreeParts final : public Parts {
public:
    explicit TreeParts(Walk walk) : walk_(std::move(walk)) {}
    std::unique_ptr<Part> next() override {
        std::optional<Walk::Step> found = walk_.next();
        return found ? std::make_unique<FoundPart>(std::move(*found)) : nullptr;
    }

private:
    Walk walk_;
};

}  // namespace

std::unique_ptr<Parts> tree_parts(host::Host& host, const std::string& folder, bool follow_links) {
    Walk walk(host, follow_links);
    if (std::unique_ptr<InputSource> failed = walk.enter_root(folder)) {
        return one_part(std::make_unique<OneEntry>(std::move(failed)));
    }
    return std::make_unique<TreeParts>(std::move(walk));
}

std::unique_ptr<Entries> open_tree(host::Host& host, const std::string& folder, bool follow_links,
                                   std::vector<LeftOut>& left_out) {
    return entries_of(tree_parts(host, folder, follow_links), left_out);
}

bool is_host_folder(const std::string& word) {
    Failure why;
    const std::optional<host::Target> target = host::follow(word, why);
    return target && target->kind == host::EntryKind::folder;
}

}  // namespace bindlist
