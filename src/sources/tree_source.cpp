// Walks a host folder tree for its environment files and disk images.
#include "sources/tree_source.hpp"

#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>

#include "sources/file_head.hpp"
#include "sources/host.hpp"
#include "sources/image_source.hpp"
#include "text/ascii.hpp"

namespace bindlist {

namespace {

// An entry named by the path the walk found it by.
class Found final : public InputSource {
public:
    Found(std::unique_ptr<InputSource> input, std::string path) : input_(std::move(input)), path_(std::move(path)) {}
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
    return std::make_unique<Found>(std::make_unique<Unopened>(std::move(why)), std::move(path));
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

class TreeEntries final : public Entries {
public:
    TreeEntries(bool follow_links, std::vector<LeftOut>& left_out) : follow_links_(follow_links), left_out_(left_out) {}

    // The root: a folder that cannot be read is the walk's one entry.
    std::unique_ptr<InputSource> enter(const std::string& path) {
        std::optional<FileIdentity> identity;
        if (follow_links_) {
            Failure why;
            const std::optional<host::Target> target = host::follow(path, why);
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
        if (!host::read_folder(path, level.entries, why)) {
            return unopened(std::move(why), path);
        }
        std::sort(level.entries.begin(), level.entries.end(),
                  [](const host::FolderEntry& a, const host::FolderEntry& b) { return a.name < b.name; });
        levels_.push_back(std::move(level));
        return nullptr;
    }

    std::unique_ptr<InputSource> next() override {
        for (;;) {
            if (inner_) {
                if (std::unique_ptr<InputSource> entry = inner_->next()) {
                    return entry;
                }
                inner_.reset();
            }
            if (levels_.empty()) {
                return nullptr;
            }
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
                const std::optional<host::Target> target = host::follow(path, why);
                if (!target) {
                    return unopened(std::move(why), std::move(path));
                }
                kind = target->kind;
            }
            if (kind == host::EntryKind::folder) {
                if (std::unique_ptr<InputSource> failed = enter(path)) {
                    return failed;
                }
            } else if (kind == host::EntryKind::file) {
                if (std::unique_ptr<InputSource> found = look_at(std::move(path), ucf)) {
                    return found;
                }
            }
        }
    }

private:
    struct Level {
        std::string path;
        std::vector<host::FolderEntry> entries;
        std::size_t at = 0;
        std::optional<FileIdentity> identity;  // where links are followed
    };

    // A file: an environment file by its name, else a disk image by its
    // content, its head read once for the look.
    std::unique_ptr<InputSource> look_at(std::string path, bool ucf) {
        auto file = std::make_unique<host::InputFile>(path.c_str(), host::NameOrder::exact);
        if (!file->is_open()) {
            return unopened(file->failure(), std::move(path));
        }
        if (ucf) {
            return std::make_unique<Found>(std::move(file), std::move(path));
        }
        if (!file->by_place()) {
            return nullptr;
        }
        auto head = std::make_unique<FileHead>(std::move(file));
        Failure why;
        switch (check_image(*head, why)) {
        case ImageCheck::image:
            inner_ = image_entries(std::move(head), ImageWord{path, ""});
            return nullptr;
        case ImageCheck::compressed:
            left_out_.push_back({std::move(path), std::move(why)});
            return nullptr;
        case ImageCheck::none:
            return nullptr;
        }
        return nullptr;
    }

    bool follow_links_;
    std::vector<LeftOut>& left_out_;
    std::vector<Level> levels_;
    std::unique_ptr<Entries> inner_;  // the entries of the image being read
};

}  // namespace

std::unique_ptr<Entries> open_tree(const std::string& folder, bool follow_links, std::vector<LeftOut>& left_out) {
    auto tree = std::make_unique<TreeEntries>(follow_links, left_out);
    if (std::unique_ptr<InputSource> failed = tree->enter(folder)) {
        return std::make_unique<OneEntry>(std::move(failed));
    }
    return tree;
}

bool is_host_folder(const std::string& word) {
    Failure why;
    const std::optional<host::Target> target = host::follow(word, why);
    return target && target->kind == host::EntryKind::folder;
}

}  // namespace bindlist
