// Reads through the block cache give the file's own bytes wherever they
// lie, read the file once a block while it is kept, and keep no block a
// read of it failed.
#include "image/block_cache.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "test_support.hpp"

namespace bindlist {
namespace {

constexpr std::size_t kBlock = BlockCache::kBlockSize;
// Larger than a file read whole and than the blocks kept, its last block
// cut short.
constexpr std::size_t kLarge = BlockCache::kWhole + (BlockCache::kBlocks + 2) * kBlock + 123;

// A file of numbered bytes whose reads are counted, and that fails them
// while told to.
class CountedFile final : public RandomAccess {
public:
    explicit CountedFile(std::size_t size) : bytes_(size, '\0') {
        for (std::size_t i = 0; i < size; ++i) {
            bytes_[i] = static_cast<char>(i * 7 + i / 251);
        }
    }
    bool read_at(std::uint64_t offset, std::span<char> buffer) override {
        ++reads;
        return !failing && test::MemoryImage(bytes_.data(), bytes_.size()).read_at(offset, buffer);
    }
    std::uint64_t size() const override { return bytes_.size(); }
    std::string expected(std::uint64_t offset, std::size_t size) const {
        return bytes_.substr(static_cast<std::size_t>(offset), size);
    }

    std::span<const char> held() const override {
        return std::span<const char>(bytes_).first(std::min(held_bytes, bytes_.size()));
    }

    int reads = 0;
    bool failing = false;
    std::size_t held_bytes = 0;  // its first bytes, held as a file's head is

private:
    std::string bytes_;
};

struct Cached {
    explicit Cached(std::size_t size) {
        auto owned = std::make_unique<CountedFile>(size);
        file = owned.get();
        cache = std::make_unique<BlockCache>(std::move(owned));
    }
    std::string read(std::uint64_t offset, std::size_t size, bool& ok) {
        std::string buffer(size, '\0');
        ok = cache->read_at(offset, buffer);
        return buffer;
    }
    CountedFile* file;
    std::unique_ptr<BlockCache> cache;
};

TEST(BlockCache, ReadsTheFilesBytesWhereverTheyLie) {
    const std::size_t size = kLarge;
    struct Case {
        std::uint64_t offset;
        std::size_t size;
        bool ok;
    };
    const Case cases[] = {
        {0, 512, true},                       // within the first block
        {kBlock - 3, 10, true},               // across two blocks
        {2 * kBlock - 1, kBlock - 1, true},   // within two, just less than a block
        {kBlock + 5, 3 * kBlock, true},       // more than a block: read as it is
        {size - 123, 123, true},              // the last block to its end
        {size - 100, 101, false},             // one byte past the end
        {size, 0, true},                      // nothing, at the end
        {size + 1, 0, false},                 // past the end
        {0, size, true},                      // the whole file
    };
    for (const Case& c : cases) {
        Cached cached(size);
        bool ok = false;
        const std::string read = cached.read(c.offset, c.size, ok);
        EXPECT_EQ(ok, c.ok) << c.offset << " +" << c.size;
        if (c.ok) {
            EXPECT_EQ(read, cached.file->expected(c.offset, c.size)) << c.offset << " +" << c.size;
        }
    }
}

TEST(BlockCache, ReadsABlockOnceWhileItIsKept) {
    Cached cached(kLarge);
    bool ok = false;
    // Small reads all over one block cost one read of the file.
    for (std::size_t at = 0; at < kBlock; at += 512) {
        cached.read(at, 32, ok);
    }
    EXPECT_EQ(cached.file->reads, 1);
    // The first block, read again between the others, stays while
    // BlockCache::kBlocks others come and go; the one read longest ago goes.
    for (std::size_t block = 1; block <= BlockCache::kBlocks; ++block) {
        cached.read(block * kBlock, 8, ok);
        cached.read(0, 8, ok);
    }
    EXPECT_EQ(cached.file->reads, 1 + static_cast<int>(BlockCache::kBlocks));
    cached.read(BlockCache::kBlocks * kBlock, 8, ok);  // kept
    EXPECT_EQ(cached.file->reads, 1 + static_cast<int>(BlockCache::kBlocks));
    cached.read(1 * kBlock, 8, ok);  // gone: read longest ago
    EXPECT_EQ(cached.file->reads, 2 + static_cast<int>(BlockCache::kBlocks));
    EXPECT_EQ(cached.read(kBlock + 1, 8, ok), cached.file->expected(kBlock + 1, 8));
}

// A small file, as a floppy's, is read whole at its first read.
TEST(BlockCache, ReadsASmallFileWholeOnce) {
    if (BlockCache::kWhole == 0) {
        GTEST_SKIP() << "this build reads every file by its blocks";
    }
    Cached cached(BlockCache::kWhole);
    bool ok = false;
    for (const std::uint64_t at : {std::uint64_t{0}, std::uint64_t{BlockCache::kWhole - 8}, std::uint64_t{kBlock - 3}}) {
        EXPECT_EQ(cached.read(at, 8, ok), cached.file->expected(at, 8));
        EXPECT_TRUE(ok);
    }
    EXPECT_EQ(cached.file->reads, 1);
}

TEST(BlockCache, KeepsNoBlockItCouldNotRead) {
    Cached cached(kLarge);
    bool ok = true;
    cached.file->failing = true;
    cached.read(100, 8, ok);
    EXPECT_FALSE(ok);
    cached.file->failing = false;
    EXPECT_EQ(cached.read(100, 8, ok), cached.file->expected(100, 8));
    EXPECT_TRUE(ok);
}

// Where the file holds its first bytes already (a file's head), the first
// block is those bytes: read without a read of the file, whatever else is
// read through the cache; a head shorter than the block is read as usual.
TEST(BlockCache, TheFirstBlockIsTheHeadTheFileHolds) {
    for (const std::size_t held : {kLarge, std::size_t{100}}) {
        SCOPED_TRACE(held);
        Cached cached(kLarge);
        cached.file->held_bytes = held;
        bool ok = false;
        for (std::size_t block = 0; block < BlockCache::kBlocks + 2; ++block) {
            EXPECT_EQ(cached.read(block * kBlock + 5, 10, ok), cached.file->expected(block * kBlock + 5, 10));
            EXPECT_TRUE(ok);
        }
        const int reads = cached.file->reads;
        EXPECT_EQ(cached.read(5, 10, ok), cached.file->expected(5, 10));
        EXPECT_EQ(cached.file->reads, reads);  // the first block is kept either way
        EXPECT_EQ(reads, static_cast<int>(held >= kBlock ? BlockCache::kBlocks + 1 : BlockCache::kBlocks + 2));
    }    // A part of the file from past its start holds none of the file's head:
    // its first block is its own bytes.
    CountedFile file(kLarge);
    file.held_bytes = kLarge;
    RandomAccessPart part(file, 100, kLarge - 100);
    BlockCache cache(part);
    std::string got(10, '\0');
    ASSERT_TRUE(cache.read_at(5, got));
    EXPECT_EQ(got, file.expected(105, 10));
}

}  // namespace
}  // namespace bindlist
