// Finds the disks inside an image file: the first container whose reader
// knows the file, else the raw file.
#include "image/disk_image.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "image/containers/compressed_files.hpp"
#include "image/containers/d88_container.hpp"
#include "image/containers/dcp_container.hpp"
#include "image/containers/dim_container.hpp"
#include "image/containers/fdd_container.hpp"
#include "image/containers/flat_containers.hpp"
#include "image/containers/flat_disk.hpp"
#include "image/containers/nfd_container.hpp"
#include "image/containers/vhd_container.hpp"

namespace bindlist {

namespace {

// The readers, those that know a file by its mark first, then those that
// know it by sizes that agree (FDI and HDI, THD, DIP, DCP and DCU, D88).
constexpr auto kReaders = std::to_array<ContainerReader>({
    &read_nhd,
    &read_nfd,
    &read_virtual98,
    &read_fdd,
    &read_slh,
    &read_dim,
    &read_compressed,
    &read_vhd,
    &read_fdi_hdi,
    &read_thd,
    &read_dip,
    &read_dcp,
    &read_d88,
});

// The file's first kContainerHead bytes, or as many as it has.
std::span<const char> head_of(RandomAccess& file, std::array<char, kContainerHead>& head) {
    const auto have = static_cast<std::size_t>(std::min<std::uint64_t>(head.size(), file.size()));
    return {head.data(), file.read_at(0, std::span(head.data(), have)) ? have : 0};
}

}  // namespace

bool is_compressed_image(RandomAccess& file) {
    std::array<char, kContainerHead> head{};
    return is_compressed(head_of(file, head));
}

std::vector<std::unique_ptr<DiskImage>> open_disk_images(RandomAccess& file, Failure& why) {
    std::array<char, kContainerHead> head{};
    const std::span<const char> start = head_of(file, head);
    for (const ContainerReader reader : kReaders) {
        ContainerRead read = reader(file, start);
        if (read.known) {
            why = std::move(read.why);
            return std::move(read.disks);
        }
    }
    std::vector<std::unique_ptr<DiskImage>> raw;
    raw.push_back(std::make_unique<FlatDisk>("raw", std::nullopt, file, 0, file.size()));
    return raw;
}

}  // namespace bindlist
