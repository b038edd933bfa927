// A file's start, read once.
#include "sources/file_head.hpp"

#include <algorithm>
#include <utility>

namespace bindlist {

FileHead::FileHead(std::unique_ptr<host::File> file) : file_(std::move(file)), size_(file_->size()) {
    head_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(size_, kHeld)));
    std::size_t got = 0;
    while (got < head_.size()) {
        const std::size_t count = file_->read(std::span(head_).subspan(got));
        if (count == 0) {
            ended_ = true;  // the file ended early, or a read failed: it ends there
            break;
        }
        got += count;
    }
    head_.resize(got);
}

std::size_t FileHead::read(std::span<char> buffer) {
    if (handed_ < head_.size()) {
        const std::size_t count = std::min(buffer.size(), head_.size() - handed_);
        std::copy_n(head_.begin() + static_cast<std::ptrdiff_t>(handed_), count, buffer.begin());
        handed_ += count;
        return count;
    }
    // The handle stands just past the head: the rest follows in order (all
    // of a file that is no regular file, whose size is 0).
    return ended_ ? 0 : file_->read(buffer);
}

bool FileHead::read_at(std::uint64_t offset, std::span<char> buffer) {
    if (offset <= head_.size() && buffer.size() <= head_.size() - offset) {
        std::copy_n(head_.begin() + static_cast<std::ptrdiff_t>(offset), buffer.size(), buffer.begin());
        return true;
    }
    return file_->read_at(offset, buffer);
}

}  // namespace bindlist
