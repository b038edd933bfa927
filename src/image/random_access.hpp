// Bytes read by their place: what a disk image is read through, so that an
// image of gigabytes is never loaded, only the sectors a lookup needs.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "facts/failure.hpp"

namespace bindlist {

class RandomAccess {
public:
    virtual ~RandomAccess() = default;
    // Reads buffer.size() bytes from offset on; false where fewer are there
    // or the read fails.
    virtual bool read_at(std::uint64_t offset, std::span<char> buffer) = 0;
    // The bytes there are.
    virtual std::uint64_t size() const = 0;
    // Fault::none where all length bytes from offset on are there to be
    // read. A container may leave out places within its size (a D88 disk's
    // unformatted tracks: sector_missing), or hold sectors its dump marks
    // unreadable (sector_data_crc_error and the like): the first such
    // sector's kind.
    virtual Fault damage(std::uint64_t offset, std::uint64_t length) const {
        return offset <= size() && length <= size() - offset ? Fault::none : Fault::sector_missing;
    }
    // Its first bytes, where they are held in memory already (a file's head,
    // read once for the look at it), which a cache over it reads in place
    // of a copy of its own; empty where none are.
    virtual std::span<const char> held() const { return {}; }
};

// A part of another: offsets from start on, size bytes of it.
class RandomAccessPart final : public RandomAccess {
public:
    RandomAccessPart(RandomAccess& whole, std::uint64_t start, std::uint64_t size)
        : whole_(whole), start_(start), size_(size) {}
    bool read_at(std::uint64_t offset, std::span<char> buffer) override {
        return offset <= size_ && buffer.size() <= size_ - offset && whole_.read_at(start_ + offset, buffer);
    }
    Fault damage(std::uint64_t offset, std::uint64_t length) const override {
        return offset <= size_ && length <= size_ - offset ? whole_.damage(start_ + offset, length) : Fault::sector_missing;
    }
    std::uint64_t size() const override { return size_; }
    std::span<const char> held() const override {
        const std::span<const char> start = start_ == 0 ? whole_.held() : std::span<const char>();
        return start.first(static_cast<std::size_t>(std::min<std::uint64_t>(start.size(), size_)));
    }

private:
    RandomAccess& whole_;
    std::uint64_t start_;
    std::uint64_t size_;
};

}  // namespace bindlist
