// What went wrong in reading a disk image: a kind, and the few facts a
// kind names, as data. The image code decides by the kind and speaks no
// language; sources/image_failure_text.hpp words it once, where it is shown.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "image/disk.hpp"

namespace bindlist {

enum class ImageFault : std::uint8_t {
    none,
    // a FAT volume's boot sector
    no_volume_there,
    no_bpb,
    volume_larger_than_space,
    more_clusters_than_fat_counts,
    no_root_folder,
    fat_too_small,
    root_outside_volume,
    // its folders and files
    root_unreadable,
    folder_chain_leaves_volume,
    folders_share_clusters,
    folder_outside_image,
    fat_unreadable,
    folder_chain_loops,
    not_a_directory,
    not_found,
    nested_too_deep,
    folder_contains_itself,
    file_larger_than_volume,
    file_chain_leaves_volume,
    file_outside_image,
    file_on_missing_sectors,
    file_chain_shorter,
    file_chain_loops,
    // a PC-98 table of a raw disk (geometries: the readings)
    pc98_fits_no_geometry,
    pc98_geometries_disagree,
    // the containers' headers
    nhd_sizes,
    virtual98_sizes,
    slh_sizes,
    nfd_sectors,
    fdd_sectors,
    dim_format_unknown,
    dim_tracks_past_file,
    d88_tracks_overlap,
    d88_tracks_cannot_be,
    dcp_tracks_past_format,
    vhd_sizes,
    vhd_table_outside_file,
    vhd_footer_checksum,
    vhd_dynamic_header,
    vhd_differencing,
    vhd_kind_unknown,
    // compressed files, refused with the way out
    chd,
    lzh,
    gzip,
};
inline constexpr std::size_t kImageFaults = static_cast<std::size_t>(ImageFault::gzip) + 1;

struct ImageFailure {
    ImageFault fault = ImageFault::none;
    std::vector<Geometry> geometries;  // the readings a PC-98 table fits, where the fault names them

    ImageFailure() = default;
    // One of a kind alone: `why = ImageFault::no_bpb`.
    // cppcheck-suppress noExplicitConstructor
    ImageFailure(ImageFault kind) : fault(kind) {}
    ImageFailure(ImageFault kind, std::vector<Geometry> readings) : fault(kind), geometries(std::move(readings)) {}
    bool is(ImageFault kind) const { return fault == kind; }
    bool failed() const { return fault != ImageFault::none; }
};

}  // namespace bindlist
