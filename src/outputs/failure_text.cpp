// The words and codes of every failure, one row a kind, from the catalog.
#include "outputs/failure_text.hpp"

#include <algorithm>
#include <array>
#include <system_error>

#include "text/cp932.hpp"
#include "text/words.hpp"
#include "text/sjis_text.hpp"
#include "text/text_format.hpp"
#include "text/utf8_text.hpp"
#include "outputs/file_name_text.hpp"

namespace bindlist {

namespace {

// The DOS wording is held in both encodings, and failure_text picks one with in(encoding). In
// Shift-JIS it is 25 bytes: 2 for %s, 1 for the blank and 22 for 11 full-width characters. The 9
// bytes of the line feed and "Error : " bring it to the 34 asserted below, so a rewording that
// changes the length stops the build.
constexpr auto kCannotOpen = both(u8"%s がオープンできません。");
// 40 bytes in Shift-JIS: 12 for %s, the blank and "(/KEY=..)", and 28 for 14 full-width
// characters. The 10 added below are "Error : " with a line feed before and after it.
constexpr auto kNoKeyLine = both(u8"%s にはキー定義行(/KEY=..)がありません。");
// Within "\nError : %s" the open failure is 34 bytes, and 50 bytes within
// "\nError : %s\n" the missing key-definition line.
static_assert(kCannotOpen.sjis.size + 9 == 34 && kNoKeyLine.sjis.size + 10 == 50);

// The DOS call's open failure on a UTF-8 terminal, with its reason.
constexpr std::string_view kWithReason = " (%s)";

// The modern calls' texts, in the language chosen; the reason where the
// text is UTF-8.
constexpr std::string_view kModernCannotOpen = to_translate("%s: cannot be opened");
// The name comes first and the reason second, the order in which failure_text passes them to
// whichever format it picks.
constexpr std::string_view kModernCannotOpenWhy = to_translate("%s: cannot be opened: %s");
// Used for a failure whose scan result is not cannot_open and whose kind has no whole sentence; it
// has no place for a reason.
constexpr std::string_view kModernNoKeyLine = to_translate("%s: no key-definition line (/KEY=..)");

// A word that opened and holds nothing to list is no file that "cannot be
// opened": it is said as what it is.
struct WholeSentence {
    // The kind that picks the sentence, compared through Failure::is in failure_text.
    Fault fault;
    std::string_view text;  // cppcheck-suppress unusedStructMember ; a catalog's msgid, %s the word
};
// These kinds have rows in kWords too, and both are needed: this sentence replaces the "cannot be
// opened" format in failure_text and takes the name, while the shorter text in kWords is what
// reason_text gives when the reason stands alone.
constexpr auto kWholeSentences = std::to_array<WholeSentence>({
    {Fault::image_holds_no_ucf, to_translate("%s holds no environment file (*.UCF)")},
    {Fault::folder_holds_no_ucf, to_translate("%s holds no environment file (*.UCF)")},
    {Fault::archive_holds_no_ucf, to_translate("%s holds no environment file (*.UCF) and no disk image that holds one")},
});

// One row of kWords. Its views point at string literals, so a code or text handed out from the
// table stays valid for the whole run.
struct FaultWords {
    // Repeats the row's own index, so that rows_in_order can prove at compile time that no row is
    // out of place.
    Fault fault;
    std::string_view code;  // cppcheck-suppress unusedStructMember
    // A catalog's msgid; the kind's comment in failure.hpp says what fills
    // its %s.
    std::string_view text;  // cppcheck-suppress unusedStructMember
};

// A row is found by using the Fault's value as the index, without a search, so a new Fault needs
// its row at the same place as in the enumeration. Several kinds may share a code, as the
// "bad-volume" rows do. An empty text means there are no words for the kind, and words_of returns
// it without asking the catalog. A text with more than one %s needs its own case in words_of,
// unless its places are numbered %1$s and take the same subject.
constexpr auto kWords = std::to_array<FaultWords>({
    {Fault::none, "", ""},
    {Fault::not_found, "not-found", to_translate("No such file or directory")},
    {Fault::not_a_directory, "not-a-directory", to_translate("Not a directory")},
    {Fault::system_error, "system-error", to_translate("system error %s")},
    {Fault::windows_error, "system-error", to_translate("Windows error %s")},
    {Fault::names_differ_in_case, "names-differ-in-case", to_translate("names that differ only in letter case: %s")},
    {Fault::no_key_line, "no-key-line", ""},
    {Fault::file_too_large_to_copy, "too-large",
     to_translate("it is larger than %s MiB, which -f ucf does not copy")},
    {Fault::image_named_as_file, "disk-image",
     to_translate("a disk image: name a file in it as %1$s::PATH, or every environment file as %1$s::")},
    {Fault::image_in_dos_call, "disk-image",
     to_translate("disk images are read by the modern calls: bindlist -u %s")},
    {Fault::no_such_volume, "no-such-volume", to_translate("the image has no volume %s")},
    {Fault::no_such_entry, "no-such-entry", to_translate("the image has no entry %s; it has %s")},
    {Fault::drive_letter, "no-such-volume",
     to_translate("an image's volumes are named by number, as IMAGE::N:PATH, not by drive letter %s:; this one has %s")},
    {Fault::image_holds_no_ucf, "no-environment-file", to_translate("the image holds no *.UCF file")},
    {Fault::folder_holds_no_ucf, "no-environment-file", to_translate("the folder holds no *.UCF file")},
    {Fault::image_not_by_place, "not-a-file",
     to_translate("a disk image must be a file that can be read by place, not a pipe or a terminal")},
    {Fault::walked_not_a_file, "not-a-file", to_translate("not a regular file, which -r does not read")},
    {Fault::walked_link, "not-a-file", to_translate("a symbolic link, which -r does not follow (-R does)")},
    {Fault::no_fat_volume_in_image, "no-fat-volume", to_translate("no FAT volume is in the image (%s)")},
    {Fault::no_volume_there, "no-fat-volume", to_translate("no FAT volume is there")},
    {Fault::partition_past_disk, "bad-table", to_translate("its partition table names a partition past the disk's end")},
    {Fault::no_bpb, "no-bpb", to_translate("its boot sector holds no valid BPB")},
    {Fault::volume_larger_than_space, "bad-volume", to_translate("its FAT volume is larger than the space it has")},
    {Fault::more_clusters_than_fat_counts, "bad-volume",
     to_translate("its FAT volume has more clusters than its FAT can count")},
    {Fault::no_root_folder, "bad-volume", to_translate("its FAT volume has no root folder")},
    {Fault::fat_too_small, "bad-volume", to_translate("its FAT is too small for its clusters")},
    {Fault::root_outside_volume, "bad-volume", to_translate("its root folder lies outside the volume")},
    {Fault::root_unreadable, "bad-folder", to_translate("its root folder cannot be read")},
    {Fault::folder_chain_leaves_volume, "bad-folder", to_translate("a folder's cluster chain leaves the volume")},
    {Fault::folders_share_clusters, "bad-folder", to_translate("folders share clusters")},
    {Fault::folder_outside_image, "bad-folder", to_translate("a folder lies outside the image")},
    {Fault::fat_unreadable, "bad-folder", to_translate("the FAT cannot be read")},
    {Fault::folder_chain_loops, "bad-folder", to_translate("a folder's cluster chain loops")},
    {Fault::nested_too_deep, "bad-folder", to_translate("its folders are nested deeper than DOS allows")},
    {Fault::folder_contains_itself, "bad-folder", to_translate("a folder contains itself")},
    {Fault::file_larger_than_volume, "bad-file", to_translate("the file is larger than its volume")},
    {Fault::file_chain_leaves_volume, "bad-file", to_translate("the file's cluster chain leaves the volume")},
    {Fault::file_outside_image, "bad-file", to_translate("the file lies outside the image")},
    {Fault::file_on_missing_sectors, "missing-sectors", to_translate("the file lies on sectors the image does not hold")},
    {Fault::file_chain_shorter, "bad-file", to_translate("the file's cluster chain is shorter than the file")},
    {Fault::file_chain_loops, "bad-file", to_translate("the file's cluster chain loops")},
    {Fault::sector_missing, "missing-sectors", to_translate("the image does not hold it")},
    {Fault::sector_id_crc_error, "id-crc-error", to_translate("ID CRC error")},
    {Fault::sector_data_crc_error, "data-crc-error", to_translate("data CRC error")},
    {Fault::sector_no_address_mark, "no-address-mark", to_translate("no address mark")},
    {Fault::sector_no_data, "no-data", to_translate("no data")},
    {Fault::file_on_unreadable_sector, "unreadable-sector",
     to_translate("the disk could not read a sector the file lies on: %s")},
    {Fault::folder_on_unreadable_sector, "unreadable-sector",
     to_translate("the disk could not read a sector a folder lies on: %s")},
    {Fault::folder_on_missing_sectors, "missing-sectors", to_translate("a folder lies on sectors the image does not hold")},
    {Fault::pc98_fits_no_geometry, "unknown-geometry",
     to_translate("its PC-98 partition table's places hold no FAT volume under any geometry")},
    {Fault::pc98_geometries_disagree, "unknown-geometry",
     to_translate("its PC-98 partition table fits geometries that disagree (%s)")},
    {Fault::nhd_sizes, "bad-header", to_translate("its NHD header holds sizes that cannot be")},
    {Fault::virtual98_sizes, "bad-header", to_translate("its Virtual98 header holds sizes that cannot be")},
    {Fault::slh_sizes, "bad-header", to_translate("its SLH header holds sizes that cannot be")},
    {Fault::nfd_sectors, "bad-header", to_translate("its NFD header holds sectors that cannot be")},
    {Fault::fdd_sectors, "bad-header", to_translate("its FDD header holds sectors that cannot be")},
    {Fault::dim_format_unknown, "unknown-format", to_translate("its DIM header names a format this program does not know")},
    {Fault::dim_tracks_past_file, "bad-header", to_translate("its DIM header holds more tracks than the file")},
    {Fault::d88_tracks_overlap, "bad-header", to_translate("its D88 tracks overlap")},
    {Fault::d88_tracks_cannot_be, "bad-header", to_translate("its D88 header holds tracks that cannot be")},
    {Fault::dcp_tracks_past_format, "bad-header", to_translate("its DCP header marks tracks its format does not have")},
    {Fault::vhd_sizes, "bad-header", to_translate("its VHD footer holds sizes that cannot be")},
    {Fault::vhd_table_outside_file, "bad-header", to_translate("its VHD block table points outside the file")},
    {Fault::vhd_footer_checksum, "bad-header", to_translate("its VHD footer's checksum is wrong")},
    {Fault::vhd_dynamic_header, "bad-header",
     to_translate("its VHD dynamic header cannot be read or its checksum is wrong")},
    {Fault::vhd_differencing, "differencing-vhd",
     to_translate("a differencing VHD, whose disk is its parent's with changes: name the parent")},
    {Fault::vhd_kind_unknown, "unknown-format",
     to_translate("its VHD footer names a kind of disk this program does not know")},
    {Fault::archive_named_as_file, "archive",
     to_translate("an archive: name a file in it as %1$s::PATH, or every environment file in it as %1$s::")},
    {Fault::archive_holds_no_ucf, "no-environment-file",
     to_translate("the archive holds no *.UCF file and no disk image that holds one")},
    {Fault::archive_unreadable, "damaged-archive", to_translate("the archive's directory cannot be read")},
    {Fault::archive_outside_file, "damaged-archive", to_translate("the archive's directory points outside the file")},
    {Fault::archives_nested_too_deep, "too-deep", to_translate("archives nested more than %s deep are not read")},
    {Fault::member_method, "unread-method",
     to_translate("packed by %s, which this program does not unpack: unpack it with its archiver first")},
    {Fault::member_encrypted, "encrypted", to_translate("encrypted: unpack it with its password first")},
    {Fault::member_cut_short, "damaged-archive", to_translate("the archive ends before the member does")},
    {Fault::member_damaged, "damaged-archive", to_translate("its packed bytes cannot be unpacked")},
    {Fault::member_crc, "damaged-archive", to_translate("its CRC is not the one the archive gives")},
    {Fault::member_size, "damaged-archive", to_translate("it unpacks to a size other than the one the archive gives")},
    {Fault::member_past_bound, "too-large",
     to_translate("it would unpack to more than %s MiB, which this program does not hold in memory")},
    {Fault::chd, "compressed",
     to_translate("a compressed MAME hard disk (CHD): convert it with 'chdman extracthd' first")},
    {Fault::seven_zip, "compressed", to_translate("a 7z archive: unpack it first (7z x)")},
    {Fault::rar, "compressed", to_translate("a RAR archive: unpack it first (unrar x)")},
});

// Every kind has its row, at its own place, and a code of lower-case words.
constexpr bool rows_in_order() {
    // Runs in the compiler through the static_assert below, so a misplaced row costs a failed
    // build and not a wrong message at run time.
    for (std::size_t i = 0; i < kWords.size(); ++i) {
        const FaultWords& row = kWords[i];
        // The middle test wants an empty code in row 0 and a filled one elsewhere. For row 0,
        // false == true lets it pass; for row 5 with a code, true == false passes, while row 5
        // without one gives true == true and fails. A digit or a capital in a code fails the last
        // test.
        if (static_cast<std::size_t>(row.fault) != i || (i != 0) == row.code.empty() ||
            !std::all_of(row.code.begin(), row.code.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; })) {
            return false;
        }
    }
    return true;
}
// With the order check below, this keeps the unchecked indexing by Fault within the table: a kind
// added without a row fails here.
static_assert(kWords.size() == kFaults);
static_assert(rows_in_order());

// The C library's reasons, in its words on the hosts the tests run on, and
// in Japanese: a static program cannot ask the C library for a locale's
// words. Codes by the C library's names.
struct SystemWords {
    // The enumerators carry the host's own errno values, so the table needs no numbers of its own
    // and fits whatever numbering the platform uses.
    std::errc error;
    std::string_view code;  // cppcheck-suppress unusedStructMember
    std::string_view text;  // cppcheck-suppress unusedStructMember
};
// An error without a row here is still reported: words_of falls back to "system error" with the
// number, and reason_code to the code "system-error". Rows may share a code where the difference
// matters to a reader but not to a script, as the two for "permission-denied".
constexpr auto kSystemWords = std::to_array<SystemWords>({
    {std::errc::no_such_file_or_directory, "not-found", to_translate("No such file or directory")},
    {std::errc::permission_denied, "permission-denied", to_translate("Permission denied")},
    {std::errc::is_a_directory, "is-a-directory", to_translate("Is a directory")},
    {std::errc::not_a_directory, "not-a-directory", to_translate("Not a directory")},
    {std::errc::too_many_symbolic_link_levels, "symbolic-link-loop", to_translate("Too many levels of symbolic links")},
    {std::errc::filename_too_long, "name-too-long", to_translate("File name too long")},
    {std::errc::too_many_files_open, "system-error", to_translate("Too many open files")},
    {std::errc::too_many_files_open_in_system, "system-error", to_translate("Too many open files in system")},
    {std::errc::io_error, "read-error", to_translate("Input/output error")},
    {std::errc::not_enough_memory, "system-error", to_translate("Cannot allocate memory")},
    {std::errc::operation_not_permitted, "permission-denied", to_translate("Operation not permitted")},
    {std::errc::bad_file_descriptor, "system-error", to_translate("Bad file descriptor")},
    {std::errc::invalid_argument, "system-error", to_translate("Invalid argument")},
    {std::errc::no_such_device_or_address, "not-found", to_translate("No such device or address")},
    {std::errc::no_such_device, "not-found", to_translate("No such device")},
    {std::errc::device_or_resource_busy, "busy", to_translate("Device or resource busy")},
    {std::errc::value_too_large, "system-error", to_translate("Value too large for defined data type")},
    {std::errc::resource_unavailable_try_again, "busy", to_translate("Resource temporarily unavailable")},
});

// Gives the row for an errno value, or null where the table has none; callers test for null and
// fall back to the row of Fault::system_error. The pointer is into a constant table and needs no
// release.
const SystemWords* system_words(int error_number) {
    const auto* it = std::find_if(kSystemWords.begin(), kSystemWords.end(), [error_number](const SystemWords& row) {
        // std::errc is a scoped enumeration and does not compare with an int by itself, hence the
        // cast.
        return static_cast<int>(row.error) == error_number;
    });
    return it != kSystemWords.end() ? it : nullptr;
}

// "8 heads of 17 sectors of 512 bytes"
std::string shape_text(const TrackShape& shape, const Words& words) {
    // The whole phrase is one catalog entry, with the numbers put in as decimal text, so a
    // translation can word it as a unit.
    return words.tr_format("%s heads of %s sectors of %s bytes", {std::to_string(shape.heads),
                                                            std::to_string(shape.sectors),
                                                            std::to_string(shape.sector_size)});
}

// The names a name could be: the first three, then "...".
std::string names_text(const Failure& failure) {
    // Both bounds in the loop matter: names may hold fewer than three, and then the list is just
    // shorter.
    constexpr std::size_t kShown = 3;
    std::string list;
    for (std::size_t i = 0; i < failure.names.size() && i < kShown; ++i) {
        list += (i == 0 ? "" : ", ") + failure.names[i];
    }
    // The dots depend on count, not on how many names are held. With names A, B and C and a count
    // of 5 the result is "A, B, C, ..."; with a count of 3 it is "A, B, C".
    return failure.count > kShown ? list + ", ..." : list;
}

// Words a failure from its row in kWords, with a case for each kind whose places are not simply
// filled by the subject. A failure that has another behind it is worded by a second call on a
// changed copy. The result still holds names as they came; reason_text makes the finished text
// printable, once, after all the parts are joined.
std::string words_of(const Failure& failure, const Words& words) {
    const std::string_view text = kWords[static_cast<std::size_t>(failure.fault)].text;
    switch (failure.fault) {
    case Fault::system_error:
        // A known error is given by its words alone, without its number; an unknown one, say 9999,
        // becomes "system error 9999".
        if (const SystemWords* row = system_words(failure.error_number)) {
            return std::string(words.tr(row->text));
        }
        return words.tr_format(text, {std::to_string(failure.error_number)});
    case Fault::windows_error:
        // The number is not looked up in kSystemWords, since Windows numbers its errors
        // differently from errno: 5 is "access denied" in the one and an input/output error in the
        // other on common hosts.
        return words.tr_format(text, {std::to_string(failure.error_number)});
    case Fault::names_differ_in_case:
        return words.tr_format(text, {names_text(failure)});
    case Fault::no_such_entry:
        // The entry asked for fills the first place and the count the second, so the order here
        // must match the text in kWords.
        return words.tr_format(text, {failure.subject, std::to_string(failure.count)});
    case Fault::drive_letter: {
        std::string numbers;
        for (const std::string& number : failure.names) {
            if (!numbers.empty()) {
                // The separator goes through the catalog as well, so a language can join the list
                // with its own mark. The test for an empty list keeps it from standing before the
                // first number.
                numbers += words.tr(", ");
            }
            numbers += number;
        }
        // The text supplies the colon after the letter. With subject D and names 1 and 2, the
        // English ends "not by drive letter D:; this one has 1, 2".
        return words.tr_format(text, {failure.subject, numbers});
    }
    case Fault::no_fat_volume_in_image:
        // A deeper cause, where there is one, is added after a colon; without one the plain text
        // of the row is used.
        if (failure.within != Fault::none) {
            // A full copy, because the cause's own text may need the subject, names, shapes or
            // error number that this failure carries.
            Failure behind = failure;
            behind.fault = failure.within;
            // Clearing within ends the recursion after one step. Even if the inner kind were this
            // same kind, it would take the plain text below.
            behind.within = Fault::none;
            return words.tr_format("no FAT volume is in the image (%s): %s", {failure.subject, words_of(behind, words)});
        }
        return words.tr_format(text, {failure.subject});
    case Fault::file_on_unreadable_sector:
    case Fault::folder_on_unreadable_sector: {
        // The row's text ends in a place for what went wrong with the sector, so the inner kind is
        // worded first: sector_data_crc_error gives "the disk could not read a sector the file
        // lies on: data CRC error".
        Failure behind = failure;
        behind.fault = failure.within;
        behind.within = Fault::none;
        return words.tr_format(text, {words_of(behind, words)});
    }
    case Fault::pc98_geometries_disagree: {
        std::string which;
        for (const TrackShape& shape : failure.shapes) {
            // Each geometry is worded by shape_text, and the joined list fills the single place in
            // the row's text.
            which += (which.empty() ? "" : ", ") + shape_text(shape, words);
        }
        return words.tr_format(text, {which});
    }
    default:
        // A text with a place takes the subject, and a numbered place can take it twice: subject
        // GAME.FDI gives both GAME.FDI::PATH and GAME.FDI:: in the disk image text. A text without
        // a place is translated as it is, and an empty one is returned empty.
        return text.find('%') != std::string_view::npos ? words.tr_format(text, {failure.subject})
                                                        : std::string(text.empty() ? text : words.tr(text));
    }
}

}  // namespace

std::string reason_text(const Failure& failure, const Words& words) {
    // The pass is made over the finished text, so it covers names and subjects filled in at either
    // level of words_of.
    return printable_utf8(words_of(failure, words));
}

// Looks for the most specific code first: the sector's own fault, then the errno row, then the
// kind's row. The view is into the constant tables and does not depend on the failure's lifetime.
std::string_view reason_code(const Failure& failure) {
    // A sector the disk could not read is said by what went wrong with it.
    if ((failure.is(Fault::file_on_unreadable_sector) || failure.is(Fault::folder_on_unreadable_sector)) &&
        failure.within != Fault::none) {
        // A file on a sector with an ID CRC error therefore gives "id-crc-error";
        // "unreadable-sector" is left for a failure with no inner kind.
        return kWords[static_cast<std::size_t>(failure.within)].code;
    }
    if (failure.is(Fault::system_error)) {
        // Without a row for the number, control falls through to the table below, which gives
        // "system-error".
        if (const SystemWords* row = system_words(failure.error_number)) {
            return row->code;
        }
    }
    return kWords[static_cast<std::size_t>(failure.fault)].code;
}

// Walks the same two tables that reason_code answers from, so a code added to either appears here
// without a second list to keep.
std::vector<std::string_view> reason_codes() {
    std::vector<std::string_view> codes;
    const auto add = [&codes](std::string_view code) {
        // Drops the empty code of Fault::none and repeats, so a shared code keeps the place of its
        // first row. The search is linear, which suits a list this short.
        if (!code.empty() && std::find(codes.begin(), codes.end(), code) == codes.end()) {
            codes.push_back(code);
        }
    };
    for (const FaultWords& row : kWords) {
        add(row.code);
        // The errno codes come in right after their general kind. The list thus starts not-found,
        // not-a-directory, system-error, permission-denied, is-a-directory; the errno rows for the
        // first two add nothing, being there already.
        if (row.fault == Fault::system_error) {
            for (const SystemWords& system : kSystemWords) {
                add(system.code);
            }
        }
    }
    return codes;
}

// Builds the message in two ways: the fixed DOS wording when that language is chosen, otherwise a
// catalog text. The name is made in the target encoding from the start, and the parts that follow
// must keep to that encoding.
std::string failure_text(const FileFacts& facts, Encoding encoding, const Words& words) {
    if (facts.listed()) {
        return {};
    }
    // A file that is not listed and did open is worded as lacking its key-definition line, unless
    // a whole sentence fits its kind.
    const bool cannot_open = facts.scan == ScanResult::cannot_open;
    // The reason is worded in UTF-8 alone, so it is left out of Shift-JIS output, where the
    // variable reason stays empty.
    const bool why = cannot_open && encoding != Encoding::sjis;
    const std::string name = name_text(facts.name, encoding);
    const std::string reason = why ? reason_text(facts.failure, words) : std::string();
    // The DOS wording returns before the whole sentences are looked at, so in that language such a
    // kind is still said as an open failure with its reason in UTF-8.
    if (words.language() == Language::dos) {
        std::string said =
            format_string(cannot_open ? kCannotOpen.in(encoding) : kNoKeyLine.in(encoding), {std::string_view(name)});
        // The name is already in place when the reason is formatted, and the reason goes in as an
        // argument, so a percent sign in either is not taken for a place to fill.
        return why ? with_parenthetical(said, format_string(kWithReason, {std::string_view(reason)})) : said;
    }
    // Reaching the end of the table means no sentence fits, and one of the three general texts is
    // chosen below.
    const auto* whole = std::find_if(kWholeSentences.begin(), kWholeSentences.end(),
                                     [&facts](const WholeSentence& row) { return facts.failure.is(row.fault); });
    // A word for all of an image is the image itself: "GAME.FDI holds ...",
    // "GAME.FDI: cannot be opened: ...".
    std::string_view named = name;
    // "GAME.FDI::" becomes "GAME.FDI", while "GAME.FDI::2:" names one volume and stays whole. The
    // size test keeps a name of just "::" from becoming empty. Only the view is shortened, so name
    // must live until the text is formatted.
    if (named.size() > 2 && named.ends_with("::")) {
        named.remove_suffix(2);
    }
    // The order of the tests decides: a whole sentence wins over the scan result, and the text
    // with a reason is taken only when there is one to fill its second place.
    const std::string_view text = words.tr(whole != kWholeSentences.end() ? whole->text
                                           : why                          ? kModernCannotOpenWhy
                                           : cannot_open                  ? kModernCannotOpen
                                                                          : kModernNoKeyLine);
    // Only the format is converted. The name is already in Shift-JIS here, and converting the
    // finished message would treat its bytes as UTF-8.
    const std::string format = encoding == Encoding::sjis ? to_cp932(text) : std::string(text);
    // Both arguments go to every format; those with a single place use the name and leave the
    // reason unused.
    return format_string(format, {named, std::string_view(reason)});
}

}  // namespace bindlist
