// A host of files and folders in memory, for the walk's tests (its looks
// taken one at a time, as a walk's threads make them): each path a
// node (a file of bytes, a folder, a link to another path, or something
// that is neither, a FIFO say), and a hook the host calls before each look,
// which may change the tree then, as a hostile user changes a folder
// between the walk's read of it and its open of a file.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "sources/host.hpp"

namespace bindlist::test {

class MemoryHost final : public host::Host {
public:
    // Each path with '/' or '\' between names; a node's folder is made where
    // it is missing.
    void file(const std::string& path, std::string bytes);
    void folder(const std::string& path);
    void link(const std::string& path, const std::string& target);
    void other(const std::string& path);
    void remove(const std::string& path);

    // Before each look: "open" (a file), "folder" (a folder opened) or
    // "follow" (a link followed), and the path.
    std::function<void(std::string_view look, const std::string& path)> before;
    // Every look made, as "open PATH", "folder PATH", "follow PATH".
    std::vector<std::string> looks;

    std::unique_ptr<host::File> open(const std::string& path, host::NameOrder order) override;
    std::unique_ptr<host::File> open_image(const std::string& path) override;
    // A folder opened is held as a handle is: by the node it is, so that
    // once that node is gone (removed, or swapped for another) nothing is
    // read or opened through it.
    std::unique_ptr<host::Folder> open_folder(const std::string& path, Failure& why) override;

private:
    friend class MemoryFolder;
    struct Node {
        host::EntryKind kind;
        std::string bytes;   // a file's
        std::string target;  // a link's
        std::uint64_t id;
    };
    void look(std::string_view kind, const std::string& path);
    void add(const std::string& path, Node node);
    // The node path leads to, its links followed; none, and why.
    const Node* resolve(const std::string& path, Failure& why) const;
    std::unique_ptr<host::File> opened(const std::string& path, bool regular_only) const;
    // The path of the node of that id, or nothing where it is gone.
    std::optional<std::string> path_of(std::uint64_t id) const;
    std::unique_ptr<host::Folder> folder_at(const std::string& path, const std::string& shown, bool follow_links,
                                            Failure& why);

    std::map<std::string, Node> nodes_;  // by normalised path
    std::unique_ptr<std::mutex> mutex_ = std::make_unique<std::mutex>();  // the looks of a walk's threads, one at a time
    std::uint64_t next_id_ = 1;
};

}  // namespace bindlist::test
