// An image read through a few blocks kept in memory: a folder walk, a D88's
// track headers and a floppy's sectors read many small pieces that lie
// close together, and one read of a block serves them all. Memory stays at
// kBlocks blocks, whatever the image's size; the first is never given up,
// and where the file holds its first bytes already (a file's head, read
// for the look at it) that block is those bytes, not a copy. Where each
// read is dear (the
// page reads a picked file through the browser, a slice a call) the blocks
// are large, and a file of kWhole bytes or fewer (any floppy's) is one
// block, read whole at its first read; natively a read is a system call,
// and small blocks read little more than the sectors wanted, which a walk
// of a thousand images (-r) feels.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "image/random_access.hpp"

namespace bindlist {

class BlockCache final : public RandomAccess {
public:
#ifdef __EMSCRIPTEN__
    static constexpr std::size_t kBlockSize = std::size_t{64} * 1024;
    static constexpr std::size_t kWhole = std::size_t{4} << 20;
#else
    static constexpr std::size_t kBlockSize = std::size_t{8} * 1024;
    static constexpr std::size_t kWhole = 0;
#endif
    static constexpr std::size_t kBlocks = 16;

    explicit BlockCache(std::unique_ptr<RandomAccess> whole);
    // The same over one that stays another's, and outlives this.
    explicit BlockCache(RandomAccess& whole);
    bool read_at(std::uint64_t offset, std::span<char> buffer) override;
    Fault damage(std::uint64_t offset, std::uint64_t length) const override { return whole_.damage(offset, length); }
    std::uint64_t size() const override { return size_; }

private:
    struct Block {
        std::uint64_t number = 0;
        std::uint64_t used = 0;  // when last read from; 0: holds nothing
        std::vector<char> bytes;  // the block's bytes as read, fewer at the file's end
        std::span<const char> view;  // the block's bytes: its own, or those the file holds
    };
    // The block of that number, read where it is not kept, in place of the
    // one read from longest ago; nullptr where it cannot be read.
    const Block* block(std::uint64_t number);

    std::unique_ptr<RandomAccess> owned_;
    RandomAccess& whole_;
    std::uint64_t size_;
    std::size_t block_size_;  // kBlockSize, or the whole file's
    std::uint64_t clock_ = 0;
    std::array<Block, kBlocks> blocks_;
};

}  // namespace bindlist
