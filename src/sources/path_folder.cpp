// A folder held by its path.
#include "sources/path_folder.hpp"

#include <system_error>
#include <utility>
#include <vector>

namespace bindlist::host {

namespace {

// Keeps only a path and an identity, no handle, so each call resolves the path afresh: name "b" in
// folder "a" is reached as "a/b", or "a\b" on Windows. A subfolder becomes another such object
// through path_folder, which puts the kind and identity of what the path leads to before any
// folder is made.
class PathFolder final : public Folder {
public:
    PathFolder(std::string path, FileIdentity identity) : path_(std::move(path)), identity_(identity) {}

    bool read(std::vector<FolderEntry>& entries, Failure& why) override { return read_folder(path_, entries, why); }
    std::unique_ptr<File> open_file(const std::string& name, Walked walked) override {
        return std::make_unique<InputFile>(joined(path_, name).c_str(), walked);
    }
    std::unique_ptr<Folder> open_folder(const std::string& name, const std::string& /*path*/, bool follow_links,
                                        Failure& why) override {
        const std::string at = joined(path_, name);
        // This look must come before path_folder, which follows links and would see only the
        // folder a link leads to.
        if (!follow_links) {
            const std::optional<EntryKind> kind = kind_at(at, why);
            if (!kind) {
                return nullptr;
            }
            if (*kind == EntryKind::link) {
                why = Fault::walked_link;
                return nullptr;
            }
        }
        return path_folder(at, why);
    }
    std::optional<Target> follow(const std::string& name, Failure& why) override {
        // The host:: is needed: unqualified, the name would find this method, whose parameters
        // match, and recurse without end.
        return host::follow(joined(path_, name), why);
    }
    FileIdentity identity() const override { return identity_; }

private:
    std::string path_;
    FileIdentity identity_;
};

}  // namespace

std::unique_ptr<Folder> path_folder(const std::string& path, Failure& why) {
    const std::optional<Target> target = host::follow(path, why);
    if (!target) {
        return nullptr;
    }
    if (target->kind != EntryKind::folder) {
        why = Fault::not_a_directory;
        return nullptr;
    }
    // The path is kept as given but the identity is the target's, so a folder reached through a
    // link carries the identity of the folder itself.
    return std::make_unique<PathFolder>(path, target->identity);
}

}  // namespace bindlist::host
