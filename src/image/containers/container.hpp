// What a container's reader hands back, and the shape every reader has:
// disk_image.cpp holds the one table of them, tried in order.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "image/disk.hpp"
#include "facts/failure.hpp"

namespace bindlist {

// A file not of the reader's kind (known false); the disks it holds; or, for
// a file of the kind whose header cannot be (sizes past the file, sizes that
// overflow, a compressed file this program does not unpack), none and why.
struct ContainerRead {
    bool known = false;
    std::vector<std::unique_ptr<DiskImage>> disks;
    Failure why;
};

// A disk of the file that cannot be read, and why: no bytes, its place kept.
class RefusedDisk final : public DiskImage {
public:
    RefusedDisk(std::string_view container, Failure why) : DiskImage(container, std::nullopt), why_(std::move(why)) {}
    bool read_at(std::uint64_t, std::span<char>) override { return false; }
    std::uint64_t size() const override { return 0; }
    const Failure* refusal() const override { return &why_; }

private:
    Failure why_;
};

inline ContainerRead not_this_kind() {
    return {};
}
inline ContainerRead refused(Fault why) {
    return {true, {}, why};
}
inline ContainerRead one_disk(std::unique_ptr<DiskImage> disk) {
    ContainerRead read{true, {}, {}};
    read.disks.push_back(std::move(disk));
    return read;
}

// How much of the file's start every reader is handed (less where the file
// is shorter); a reader reads what else it needs by place.
inline constexpr std::size_t kContainerHead = 1024;

using ContainerReader = ContainerRead (*)(RandomAccess& file, std::span<const char> head);

}  // namespace bindlist
