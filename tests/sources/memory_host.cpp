// The walk's tests' host, in memory.
#include "sources/memory_host.hpp"

#include <algorithm>
#include <mutex>
#include <system_error>

namespace bindlist::test {

namespace {

// "a\b/c" as "a/b/c", without a trailing '/'.
std::string normalised(std::string path) {
    // Both separators become one, so a node is found by "r\a.bin" and "r/a.bin" alike. Letter case
    // is kept: the names are matched exactly.
    std::replace(path.begin(), path.end(), '\\', '/');
    // The size check keeps a lone "/" from shrinking to an empty path.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// "r/s/a.bin" gives "r/s"; a name without a '/' gives an empty string, which ends the climb in
// MemoryHost::add.
std::string parent_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

class MemoryFile final : public host::File {
public:
    MemoryFile(std::string bytes, bool by_place, std::uint64_t id)
        : bytes_(std::move(bytes)), by_place_(by_place), id_(id) {}
    // A file that failed holds no bytes, so its read gives 0 and its size is 0.
    explicit MemoryFile(Failure why) : open_(false), failure_(std::move(why)) {}

    bool is_open() const override { return open_; }
    std::size_t read(std::span<char> buffer) override {
        // at_ never passes the size, so the subtraction cannot wrap; at the end the count is 0,
        // which tells the reader to stop.
        const std::size_t count = std::min(buffer.size(), bytes_.size() - at_);
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), count, buffer.begin());
        at_ += count;
        return count;
    }
    const Failure& failure() const override { return failure_; }
    std::optional<DosDateTime> last_write() const override {
        // The date packs years since 1980, month and day: 14 << 9 | 3 << 5 | 7 is 0x1C67. The time
        // counts seconds in twos: 9 << 11 | 2 << 5 | 5 is 0x4845.
        return open_ ? std::optional(DosDateTime{0x1C67, 0x4845}) : std::nullopt;  // 1994-03-07 09:02:10
    }
    std::optional<FileIdentity> identity() const override {
        return open_ ? std::optional(FileIdentity{1, id_}) : std::nullopt;
    }
    bool read_at(std::uint64_t offset, std::span<char> buffer) override {
        // All or nothing, and at_ is left alone. The offset is checked before it is subtracted, so
        // that cannot wrap: of 10 bytes, 3 at offset 8 are refused, as only 2 remain.
        if (!by_place_ || offset > bytes_.size() || buffer.size() > bytes_.size() - offset) {
            return false;
        }
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), buffer.size(), buffer.begin());
        return true;
    }
    std::uint64_t size() const override { return bytes_.size(); }
    bool by_place() const override { return by_place_; }

private:
    std::string bytes_;
    std::size_t at_ = 0;
    bool by_place_ = true;
    std::uint64_t id_ = 0;
    bool open_ = true;
    Failure failure_;
};

}  // namespace

void MemoryHost::add(const std::string& path, Node node) {
    const std::string name = normalised(path);
    const std::string parent = parent_of(name);
    // Missing parents are made first, through folder and back into add, so "r/s/a.bin" alone also
    // makes "r" and "r/s". A parent already there keeps its node and id.
    if (!parent.empty() && nodes_.find(parent) == nodes_.end()) {
        folder(parent);
    }
    // The id is fresh even where the path existed: a folder handle that holds the old id then
    // finds nothing, as if its folder were removed.
    node.id = next_id_++;
    nodes_[name] = std::move(node);
}

void MemoryHost::file(const std::string& path, std::string bytes) {
    add(path, {host::EntryKind::file, std::move(bytes), {}, 0});
}
void MemoryHost::folder(const std::string& path) {
    add(path, {host::EntryKind::folder, {}, {}, 0});
}
void MemoryHost::link(const std::string& path, const std::string& target) {
    // The target is a full path in this host, not one relative to the link's folder, and need not
    // exist yet.
    add(path, {host::EntryKind::link, {}, normalised(target), 0});
}
void MemoryHost::other(const std::string& path) {
    add(path, {host::EntryKind::other, {}, {}, 0});
}
void MemoryHost::remove(const std::string& path) {
    const std::string name = normalised(path);
    // The added '/' keeps neighbours: removing "r" drops "r/a.bin" but not "rs/a.bin". Links to
    // what is removed stay, and resolve to not_found.
    std::erase_if(nodes_, [&name](const auto& node) {
        return node.first == name || node.first.rfind(name + "/", 0) == 0;
    });
}

// Called before the path is looked up, so what the hook changes in the nodes is what the call then
// meets. The callers here hold the mutex while the hook runs.
void MemoryHost::look(std::string_view kind, const std::string& path) {
    looks.push_back(std::string(kind) + " " + normalised(path));
    if (before) {
        before(kind, normalised(path));
    }
}

// Follows links at the whole path only: a link standing for a folder in the middle of a path is
// not followed. On success why is left as it was.
const MemoryHost::Node* MemoryHost::resolve(const std::string& path, Failure& why) const {
    std::string at = normalised(path);
    // Eight lookups in all: seven links and then a file resolve, while an eighth link, or a loop,
    // ends in the error below.
    for (int hops = 0; hops < 8; ++hops) {
        const auto it = nodes_.find(at);
        if (it == nodes_.end()) {
            why = Fault::not_found;
            return nullptr;
        }
        if (it->second.kind != host::EntryKind::link) {
            return &it->second;
        }
        at = it->second.target;
    }
    why = system_failure(static_cast<int>(std::errc::too_many_symbolic_link_levels));
    return nullptr;
}

// What a path opens: the file it leads to, its links followed; a folder
// does not open, and where only regular files are taken, nor does anything
// else that is no file (a FIFO, say).
std::unique_ptr<host::File> MemoryHost::opened(const std::string& path, bool regular_only) const {
    Failure why;
    const Node* node = resolve(path, why);
    if (node == nullptr) {
        return std::make_unique<MemoryFile>(std::move(why));
    }
    // Tested before regular_only, so a folder gives the same error in either mode.
    if (node->kind == host::EntryKind::folder) {
        return std::make_unique<MemoryFile>(system_failure(static_cast<int>(std::errc::is_a_directory)));
    }
    if (regular_only && node->kind != host::EntryKind::file) {
        return std::make_unique<MemoryFile>(Failure(Fault::walked_not_a_file));
    }
    // The file gets its own copy of the bytes, so it reads on unchanged if the node is later
    // replaced or removed.
    return std::make_unique<MemoryFile>(node->bytes, node->kind == host::EntryKind::file, node->id);
}

std::unique_ptr<host::File> MemoryHost::open(const std::string& path, host::NameOrder /*order*/) {
    const std::lock_guard lock(*mutex_);
    look("open", path);
    return opened(path, false);
}

std::unique_ptr<host::File> MemoryHost::open_image(const std::string& path) {
    return open(path, host::NameOrder::as_typed);
}

// Ids are unique, so at most one path matches; none does once the node was removed or replaced.
std::optional<std::string> MemoryHost::path_of(std::uint64_t id) const {
    const auto it = std::find_if(nodes_.begin(), nodes_.end(), [id](const auto& node) { return node.second.id == id; });
    return it == nodes_.end() ? std::nullopt : std::optional(it->first);
}

// A folder held as a handle is held: by its node.
class MemoryFolder final : public host::Folder {
public:
    MemoryFolder(MemoryHost& host, std::uint64_t id, std::string shown) : host_(host), id_(id), shown_(std::move(shown)) {}

    bool read(std::vector<host::FolderEntry>& entries, Failure& why) override {
        const std::lock_guard lock(*host_.mutex_);
        // The path is looked up anew at each call, since the handle keeps only the id.
        const std::optional<std::string> own = host_.path_of(id_);
        if (!own) {
            why = Fault::not_found;
            return false;
        }
        const std::string prefix = *own + "/";
        entries.clear();
        // In no order of the names', as a folder keeps them: the walk sorts.
        for (auto it = host_.nodes_.rbegin(); it != host_.nodes_.rend(); ++it) {
            // Direct children only: under "r/", "r/a.bin" is taken and "r/s/b.bin" is not, for its
            // further '/'. A link is listed as a link, not as its target.
            if (it->first.rfind(prefix, 0) == 0 && it->first.find('/', prefix.size()) == std::string::npos) {
                entries.push_back({it->first.substr(prefix.size()), it->second.kind});
            }
        }
        return true;
    }
    std::unique_ptr<host::File> open_file(const std::string& name, host::Walked walked) override {
        const std::lock_guard lock(*host_.mutex_);
        // The look is recorded under the path the walk used, which differs from the node's own
        // where a link led here.
        host_.look("open", shown_ + "/" + name);
        const std::optional<std::string> own = host_.path_of(id_);
        if (!own) {
            return std::make_unique<MemoryFile>(Failure(Fault::not_found));
        }
        const std::string path = *own + "/" + name;
        const auto it = host_.nodes_.find(path);
        // This must come before opened, which follows links and would hide that the name was one.
        if (!walked.follow_links && it != host_.nodes_.end() && it->second.kind == host::EntryKind::link) {
            return std::make_unique<MemoryFile>(Failure(Fault::walked_link));
        }
        return host_.opened(path, true);
    }
    std::unique_ptr<host::Folder> open_folder(const std::string& name, const std::string& path, bool follow_links,
                                              Failure& why) override {
        const std::lock_guard lock(*host_.mutex_);
        host_.look("folder", path);
        const std::optional<std::string> own = host_.path_of(id_);
        if (!own) {
            why = Fault::not_found;
            return nullptr;
        }
        return host_.folder_at(*own + "/" + name, path, follow_links, why);
    }
    std::optional<host::Target> follow(const std::string& name, Failure& why) override {
        const std::lock_guard lock(*host_.mutex_);
        host_.look("follow", shown_ + "/" + name);
        const std::optional<std::string> own = host_.path_of(id_);
        const MemoryHost::Node* node = own ? host_.resolve(*own + "/" + name, why) : nullptr;
        if (node == nullptr) {
            // resolve sets why itself, but it does not run when the folder is gone.
            if (!own) {
                why = Fault::not_found;
            }
            return std::nullopt;
        }
        // The identity is built as identity() builds it, so a link to a folder compares equal to
        // that folder's handle.
        return host::Target{node->kind, FileIdentity{1, node->id}};
    }
    FileIdentity identity() const override { return {1, id_}; }

private:
    MemoryHost& host_;
    std::uint64_t id_;
    std::string shown_;  // the path the walk opened it by
};

// Takes no lock: both callers already hold it. path is where the node is looked up, shown the name
// later looks are recorded under.
std::unique_ptr<host::Folder> MemoryHost::folder_at(const std::string& path, const std::string& shown,
                                                    bool follow_links, Failure& why) {
    const auto it = nodes_.find(normalised(path));
    if (!follow_links && it != nodes_.end() && it->second.kind == host::EntryKind::link) {
        why = Fault::walked_link;
        return nullptr;
    }
    const Node* node = resolve(path, why);
    if (node == nullptr) {
        return nullptr;
    }
    if (node->kind != host::EntryKind::folder) {
        why = Fault::not_a_directory;
        return nullptr;
    }
    // The id is that of the node the links led to, so the children read are the target's.
    return std::make_unique<MemoryFolder>(*this, node->id, normalised(shown));
}

std::unique_ptr<host::Folder> MemoryHost::open_folder(const std::string& path, Failure& why) {
    const std::lock_guard lock(*mutex_);
    look("folder", path);
    // The folder a walk starts from may itself be a link.
    return folder_at(path, path, true, why);
}

}  // namespace bindlist::test
