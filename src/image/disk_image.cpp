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
constexpr auto kContainers = std::to_array<Container>({
    {{"NHD"}, ContainerDisks::hard_disks, &read_nhd},
    {{"NFD"}, ContainerDisks::floppies, &read_nfd},
    {{"Virtual98"}, ContainerDisks::hard_disks, &read_virtual98},
    {{"FDD"}, ContainerDisks::floppies, &read_fdd},
    {{"SLH"}, ContainerDisks::hard_disks, &read_slh},
    {{"DIM"}, ContainerDisks::floppies, &read_dim},
    {{"CHD", "7z", "RAR"}, ContainerDisks::compressed, &read_compressed},
    {{"VHD"}, ContainerDisks::hard_disks, &read_vhd},
    {{"FDI", "HDI"}, ContainerDisks::both, &read_fdi_hdi},
    {{"THD"}, ContainerDisks::hard_disks, &read_thd},
    {{"DIP"}, ContainerDisks::floppies, &read_dip},
    {{"DCP", "DCU"}, ContainerDisks::floppies, &read_dcp},
    {{"D88"}, ContainerDisks::floppies, &read_d88},
});

// Every row names the containers it reads.
static_assert(std::all_of(kContainers.begin(), kContainers.end(),
                          [](const Container& row) { return !row.names.front().empty(); }));

// The file's first kContainerHead bytes, or as many as it has.
std::span<const char> head_of(RandomAccess& file, std::array<char, kContainerHead>& head) {
    const auto have = static_cast<std::size_t>(std::min<std::uint64_t>(head.size(), file.size()));
    return {head.data(), file.read_at(0, std::span(head.data(), have)) ? have : 0};
}

}  // namespace

std::span<const Container> all_containers() {
    return kContainers;
}

bool is_compressed_image(const Failure& why) {
    return is_way_out(why.fault);
}

std::vector<std::unique_ptr<DiskImage>> open_disk_images(RandomAccess& file, Failure& why) {
    std::array<char, kContainerHead> head{};
    const std::span<const char> start = head_of(file, head);
    for (const Container& container : kContainers) {
        ContainerRead read = container.read(file, start);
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
