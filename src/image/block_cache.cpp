// An image's blocks, read once and kept a few at a time (block_cache.hpp
// says which and why).
#include "image/block_cache.hpp"

#include <algorithm>

namespace bindlist {

namespace {

// At least 1, even for an empty file, since read_at divides by it.
std::size_t block_size_for(std::uint64_t size) {
    if constexpr (BlockCache::kWhole != 0) {
        // cppcheck-suppress unsignedLessThanZero ; kWhole is not 0 here
        if (size <= BlockCache::kWhole) {
            return std::max<std::size_t>(static_cast<std::size_t>(size), 1);
        }
    }
    return BlockCache::kBlockSize;
}

}  // namespace

BlockCache::BlockCache(std::unique_ptr<RandomAccess> whole)
    : owned_(std::move(whole)), whole_(*owned_), size_(whole_.size()), block_size_(block_size_for(size_)) {}

BlockCache::BlockCache(RandomAccess& whole)
    : whole_(whole), size_(whole.size()), block_size_(block_size_for(size_)) {}

const BlockCache::Block* BlockCache::block(std::uint64_t number) {
    ++clock_;
    const auto kept = std::find_if(blocks_.begin(), blocks_.end(),
                                   [number](const Block& b) { return b.used != 0 && b.number == number; });
    if (kept != blocks_.end()) {
        kept->used = clock_;
        return &*kept;
    }
    // The first block is kept once read: the container's header, the boot
    // sector and the partition tables lie there, and each is looked at by
    // more than one reader.
    const auto age = [](const Block& b) {
        return b.used != 0 && b.number == 0 ? ~std::uint64_t{0} : b.used;
    };
    Block& oldest = *std::min_element(blocks_.begin(), blocks_.end(),
                                      [&age](const Block& a, const Block& b) { return age(a) < age(b); });
    const std::uint64_t start = number * block_size_;
    const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(block_size_, size_ - start));
    oldest.used = 0;
    if (const std::span<const char> held = whole_.held(); number == 0 && held.size() >= length) {
        oldest.bytes.clear();
        oldest.view = held.first(length);
    } else {
        oldest.bytes.resize(length);
        if (!whole_.read_at(start, oldest.bytes)) {
            return nullptr;
        }
        oldest.view = oldest.bytes;
    }
    oldest.number = number;
    oldest.used = clock_;
    return &oldest;
}

bool BlockCache::read_at(std::uint64_t offset, std::span<char> buffer) {
    if (offset > size_ || buffer.size() > size_ - offset) {
        return false;
    }
    // A read of a block or more gains nothing from being kept: it goes to
    // the file as it is.
    if (buffer.size() >= block_size_ && block_size_ == kBlockSize) {
        return whole_.read_at(offset, buffer);
    }
    while (!buffer.empty()) {
        const Block* kept = block(offset / block_size_);
        const auto within = static_cast<std::size_t>(offset % block_size_);
        if (kept == nullptr || within >= kept->view.size()) {
            return false;
        }
        const std::size_t count = std::min(buffer.size(), kept->view.size() - within);
        std::copy_n(kept->view.begin() + static_cast<std::ptrdiff_t>(within), count, buffer.begin());
        buffer = buffer.subspan(count);
        offset += count;
    }
    return true;
}

}  // namespace bindlist
