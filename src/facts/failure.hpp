// Why a file was not listed, as a value: its kind, and the few facts the
// kind names, as data. The host, the sources and the image code hand it
// up and decide by its kind; none of them speaks a language.
// failure_text.hpp is the one place that words it, and gives each kind the
// short code a document carries, the same in every language.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace bindlist {

enum class Fault : std::uint8_t {
    none,
    // the host's, and a folder's in a disk image
    not_found,
    not_a_directory,
    system_error,   // any other: error_number is the C library's (errno)
    windows_error,  // one Windows names by a number of its own that has no errno
    names_differ_in_case,  // names: the folder's entries a name could be
    // the file's own
    no_key_line,
    file_too_large_to_copy,    // subject: the most that is copied, in MiB (-f ucf)
    // what a word names
    image_named_as_file,       // subject: the word
    image_in_dos_call,         // subject: the word
    no_such_volume,            // subject: the number as given
    no_such_entry,             // subject: the number as given; count: the entries
    drive_letter,              // subject: the letter given ("B"); names: the volumes' numbers
    image_holds_no_ucf,
    folder_holds_no_ucf,
    image_not_by_place,        // a pipe or a terminal named as an image
    walked_not_a_file,         // what a walk of folders found as a file is no regular file when opened
    walked_link,               // what a walk found as a file is a symbolic link when opened (-r)
    no_fat_volume_in_image,    // subject: the container; within: the first disk's reason, if any,
                               // with the facts it names
    // a FAT volume's boot sector
    no_volume_there,
    partition_past_disk,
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
    nested_too_deep,
    folder_contains_itself,
    file_larger_than_volume,
    file_chain_leaves_volume,
    file_outside_image,
    file_on_missing_sectors,
    file_chain_shorter,
    file_chain_loops,
    // a floppy's sector as the dump says its controller read it
    sector_missing,             // the dump holds no sector of that ID
    sector_id_crc_error,
    sector_data_crc_error,
    sector_no_address_mark,
    sector_no_data,             // the ID was found, its data mark was not
    file_on_unreadable_sector,  // within: the sector's kind, from those above
    folder_on_unreadable_sector,  // within: the same
    folder_on_missing_sectors,
    // a PC-98 table of a raw disk (shapes: the readings)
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
    // archives and the members in them
    archive_named_as_file,     // subject: the word
    archive_holds_no_ucf,
    archive_unreadable,        // its directory or a header cannot be read
    archive_outside_file,      // its directory points outside the file
    archives_nested_too_deep,  // subject: how deep they are read
    member_method,             // subject: the method, as the archive's documents name it
    member_encrypted,
    member_cut_short,
    member_damaged,            // its packed bytes cannot be unpacked
    member_crc,
    member_size,               // it unpacks to a size other than the archive's
    member_past_bound,         // subject: the bound, in MiB
    // compressed files and archives, refused with the way out
    chd,
    seven_zip,
    rar,
};
inline constexpr std::size_t kFaults = static_cast<std::size_t>(Fault::rar) + 1;

// A disk's tracks as a reason names them: "8 heads of 17 sectors of 512 bytes".
struct TrackShape {
    std::uint32_t heads = 0;
    std::uint32_t sectors = 0;  // per track
    std::uint32_t sector_size = 0;
    bool operator==(const TrackShape&) const = default;
};

struct Failure {
    Fault fault = Fault::none;
    int error_number = 0;              // the system's, for system_error and windows_error
    Fault within = Fault::none;        // the reason behind it, where the kind has one
    std::string subject;               // what the kind names (its comment says which)
    std::size_t count = 0;             // no_such_entry: how many entries there are
    std::vector<std::string> names;    // names_differ_in_case: the names, as the host has them;
                                       // drive_letter: the volumes' numbers
    std::vector<TrackShape> shapes;    // pc98_geometries_disagree: the readings

    Failure() = default;
    // One of a kind alone: `why = Fault::no_bpb`.
    // cppcheck-suppress noExplicitConstructor
    Failure(Fault kind) : fault(kind) {}  // NOLINT(google-explicit-constructor)
    Failure(Fault kind, std::string what) : fault(kind), subject(std::move(what)) {}

    bool is(Fault kind) const { return fault == kind; }
    bool operator==(const Failure&) const = default;
    bool failed() const { return fault != Fault::none; }
};

// The system's error number as a failure: ENOENT and ENOTDIR by their own
// kinds alone, which a folder in a disk image shares, any other by its
// number.
Failure system_failure(int error_number);

}  // namespace bindlist
