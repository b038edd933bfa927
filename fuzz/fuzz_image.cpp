// Fuzz target over the disk image reader: the input's bytes are an image,
// held in memory. Whatever they hold, finding its disk, its volumes, their
// environment files and reading each must end, and never read outside the
// image (the sanitizers watch every read).
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "image/disk_image.hpp"
#include "image/fat_volume.hpp"

namespace {

using namespace bindlist;

class MemoryImage final : public RandomAccess {
public:
    MemoryImage(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool read_at(std::uint64_t offset, std::span<char> buffer) override {
        if (offset > size_ || buffer.size() > size_ - offset) {
            return false;
        }
        std::memcpy(buffer.data(), data_ + offset, buffer.size());
        return true;
    }
    std::uint64_t size() const override { return size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

void check(bool holds, const char* promise) {
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", promise);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryImage file(data, size);
    std::string why;
    const std::unique_ptr<DiskImage> disk = open_disk_image(file, why);
    if (!disk) {
        check(!why.empty(), "a refused image says why");
        return 0;
    }
    const auto& geometry = disk->geometry();
    for (const VolumeAt& at : find_volumes(*disk, geometry ? std::optional(geometry->heads) : std::nullopt,
                                           geometry ? std::optional(geometry->sectors) : std::nullopt,
                                           geometry ? geometry->sector_size : 512)) {
        check(at.start < disk->size() && at.length <= disk->size() - at.start, "a volume lies within its disk");
        const std::unique_ptr<FatVolume> volume = FatVolume::open(*disk, at.start, at.length, why);
        check(volume != nullptr, "a volume found opens");
        std::vector<FatVolume::Found> found;
        volume->find_environment_files(found, why);
        for (const FatVolume::Found& file_found : found) {
            std::string stored;
            const std::optional<FatEntry> entry = volume->find(file_found.path, stored, why);
            if (!entry) {
                check(false, "a file found by the walk is found by its path");
                continue;
            }
            check(stored == file_found.path, "a file found by the walk is found by the same path");
            if (auto bytes = volume->open_file(*entry, why)) {
                std::array<char, 4096> buffer{};
                std::size_t total = 0;
                for (std::size_t got; (got = bytes->read(buffer)) != 0;) {
                    total += got;
                }
                check(total <= entry->size, "a file gives at most its size");
            }
        }
        std::string stored;
        volume->find("ATOK\\KEYS.UCF", stored, why);
    }
    return 0;
}
