// Each image failure's words, one row a kind, from the catalog.
#include "sources/image_failure_text.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "text/language.hpp"

namespace bindlist {

namespace {

// Turns an image failure into a sentence for the user through a constant table with a row for each
// kind of fault. A row is reached by the fault's numeric value as the index, so the table must
// follow the enumeration's order; checks at build time hold it to that. The table keeps
// untranslated msgids, and failure_text looks up the translation on each call. One kind also
// carries disk geometries, which are put into words and joined before they go into its sentence.
struct Words {
    // Read only by rows_in_order: the lookup goes by position and does not compare it.
    ImageFault fault;
    // A catalog's msgid.
    std::string_view text;  // cppcheck-suppress unusedStructMember
};

// The length is deduced from the rows written, so a forgotten row makes the array shorter instead
// of leaving an empty one at its end. A new kind's row goes where its value falls in ImageFault.
constexpr auto kWords = std::to_array<Words>({
    {ImageFault::none, ""},
    {ImageFault::no_volume_there, to_translate("no FAT volume is there")},
    {ImageFault::no_bpb, to_translate("its boot sector holds no valid BPB")},
    {ImageFault::volume_larger_than_space, to_translate("its FAT volume is larger than the space it has")},
    {ImageFault::more_clusters_than_fat_counts, to_translate("its FAT volume has more clusters than its FAT can count")},
    {ImageFault::no_root_folder, to_translate("its FAT volume has no root folder")},
    {ImageFault::fat_too_small, to_translate("its FAT is too small for its clusters")},
    {ImageFault::root_outside_volume, to_translate("its root folder lies outside the volume")},
    {ImageFault::root_unreadable, to_translate("its root folder cannot be read")},
    {ImageFault::folder_chain_leaves_volume, to_translate("a folder's cluster chain leaves the volume")},
    {ImageFault::folders_share_clusters, to_translate("folders share clusters")},
    {ImageFault::folder_outside_image, to_translate("a folder lies outside the image")},
    {ImageFault::fat_unreadable, to_translate("the FAT cannot be read")},
    {ImageFault::folder_chain_loops, to_translate("a folder's cluster chain loops")},
    {ImageFault::not_a_directory, to_translate("Not a directory")},
    {ImageFault::not_found, to_translate("No such file or directory")},
    {ImageFault::nested_too_deep, to_translate("its folders are nested deeper than DOS allows")},
    {ImageFault::folder_contains_itself, to_translate("a folder contains itself")},
    {ImageFault::file_larger_than_volume, to_translate("the file is larger than its volume")},
    {ImageFault::file_chain_leaves_volume, to_translate("the file's cluster chain leaves the volume")},
    {ImageFault::file_outside_image, to_translate("the file lies outside the image")},
    {ImageFault::file_on_missing_sectors, to_translate("the file lies on sectors the image does not hold")},
    {ImageFault::file_chain_shorter, to_translate("the file's cluster chain is shorter than the file")},
    {ImageFault::file_chain_loops, to_translate("the file's cluster chain loops")},
    {ImageFault::pc98_fits_no_geometry,
     to_translate("its PC-98 partition table's places hold no FAT volume under any geometry")},
    {ImageFault::pc98_geometries_disagree, to_translate("its PC-98 partition table fits geometries that disagree (%s)")},
    {ImageFault::nhd_sizes, to_translate("its NHD header holds sizes that cannot be")},
    {ImageFault::virtual98_sizes, to_translate("its Virtual98 header holds sizes that cannot be")},
    {ImageFault::slh_sizes, to_translate("its SLH header holds sizes that cannot be")},
    {ImageFault::nfd_sectors, to_translate("its NFD header holds sectors that cannot be")},
    {ImageFault::fdd_sectors, to_translate("its FDD header holds sectors that cannot be")},
    {ImageFault::dim_format_unknown, to_translate("its DIM header names a format this program does not know")},
    {ImageFault::dim_tracks_past_file, to_translate("its DIM header holds more tracks than the file")},
    {ImageFault::d88_tracks_overlap, to_translate("its D88 tracks overlap")},
    {ImageFault::d88_tracks_cannot_be, to_translate("its D88 header holds tracks that cannot be")},
    {ImageFault::dcp_tracks_past_format, to_translate("its DCP header marks tracks its format does not have")},
    {ImageFault::vhd_sizes, to_translate("its VHD footer holds sizes that cannot be")},
    {ImageFault::vhd_table_outside_file, to_translate("its VHD block table points outside the file")},
    {ImageFault::vhd_footer_checksum, to_translate("its VHD footer's checksum is wrong")},
    {ImageFault::vhd_dynamic_header, to_translate("its VHD dynamic header cannot be read or its checksum is wrong")},
    {ImageFault::vhd_differencing,
     to_translate("a differencing VHD, whose disk is its parent's with changes: name the parent")},
    {ImageFault::vhd_kind_unknown, to_translate("its VHD footer names a kind of disk this program does not know")},
    {ImageFault::chd, to_translate("a compressed MAME hard disk (CHD): convert it with 'chdman extracthd' first")},
    {ImageFault::lzh, to_translate("an LZH archive: unpack it with 'lha' or 'lhasa' first")},
    {ImageFault::gzip, to_translate("a gzip-compressed file: gunzip it first")},
});

// Every kind has its row, at its own place.
constexpr bool rows_in_order() {
    for (std::size_t i = 0; i < kWords.size(); ++i) {
        // With the rows for no_volume_there and no_bpb swapped, i = 1 would meet a fault of value
        // 2 and fail. Only row 0 may have no words.
        if (static_cast<std::size_t>(kWords[i].fault) != i || (i != 0 && kWords[i].text.empty())) {
            return false;
        }
    }
    return true;
}
// Order alone does not show a row missing at the end, as the rows before it still match their
// places; the count does.
static_assert(kWords.size() == kImageFaults);
static_assert(rows_in_order());

// "8 heads of 17 sectors of 512 bytes"
std::string geometry_text(const Geometry& g) {
    // The three places are filled in this order: heads, sectors, sector size. Each is %s, so the
    // numbers go in as text.
    return tr_format("%s heads of %s sectors of %s bytes",
                     {std::to_string(g.heads), std::to_string(g.sectors), std::to_string(g.sector_size)});
}

}  // namespace

std::string failure_text(const ImageFailure& failure) {
    // There is no search and no bounds check: the fault must be one of the kinds counted by
    // kImageFaults.
    const std::string_view text = kWords[static_cast<std::size_t>(failure.fault)].text;
    // The one row whose text holds a %s. Another row with a place to fill needs a branch of its
    // own, since the return at the end passes no values.
    if (failure.is(ImageFault::pc98_geometries_disagree)) {
        std::string which;
        for (const Geometry& g : failure.geometries) {
            // The separator goes before each geometry but the first: "8 heads of 17 sectors of 512
            // bytes, 8 heads of 25 sectors of 512 bytes".
            which += (which.empty() ? "" : ", ") + geometry_text(g);
        }
        return tr_format(text, {which});
    }
    // A row without words gives an empty string and never reaches the catalog.
    return text.empty() ? std::string() : std::string(tr(text));
}

}  // namespace bindlist
