// Environment files inside a disk image, named on a modern call's command
// line as IMAGE::PATH:
//
//   disk.hdi::ATOK\KEYS.UCF     the file of that path on the image's first
//                               FAT volume that has it, found as DOS finds
//                               names ('\' or '/' between them, any case)
//   disk.hdi::2:ATOK\KEYS.UCF   the same on its second FAT volume
//   disk.hdi::                  every *.UCF file on every volume, in the
//                               order of their folders' entries
//   disk.hdi::*3                the third of them, whatever its name
//
// The volumes are numbered 1, 2, ... in the order of the partition table;
// a file of several disks (a D88 file of floppies) numbers them on from one
// disk to the next, so that its second floppy is disk.d88::2:.
// A listed file's name is the image's path, "::", its volume's number and
// ":" where the image has several, and its path as stored ("\ATOK\KEYS.UCF"):
// in the DOS bytes as stored, in UTF-8 each character CP932 lacks as U+FFFD.
// Its stamp is the folder entry's DOS date and time, as DOS wrote them. The
// image is opened once for a word, each volume once, each folder read once;
// every entry is read from the folder entry the walk found, never looked up
// again by its name. The image is read where the sectors it needs lie, never
// whole. An image that cannot be read as one opens nothing, and says why.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <string_view>

#include "facts/failure.hpp"
#include "image/random_access.hpp"
#include "sources/entries.hpp"
#include "sources/host.hpp"

namespace bindlist {

struct ImageWord {
    std::string image;   // the image's path
    std::string inside;  // what follows "::" (UTF-8, as typed)
    // Where the image is a member of an archive: the members it lies in,
    // from the file named (archive_source.hpp).
    std::vector<std::string> members{};
};

// The image and the path in it that a word names: at its last "::".
std::optional<ImageWord> image_word(std::string_view word);

// The words that complete word where it names a place inside a disk image
// (IMAGE::PREFIX), for the shells' completion: the folders (ending in '/')
// and *.UCF files of the folder PREFIX's path names whose names begin with
// the rest of it in any case, and, in an image of several volumes, the
// volumes ("IMAGE::2:"); in UTF-8. None for any other word.
std::vector<std::string> image_completions(std::string_view word);
// The same in an image opened, the word so far being base (which ends in
// "::") and inside.
std::vector<std::string> image_completions_in(std::unique_ptr<RandomAccess> file, const std::string& base,
                                              std::string_view inside);

// "*3": the third entry that IMAGE:: (or ARCHIVE::) lists, for a name that
// cannot be typed; '*' is in no DOS name. Nothing for any other path; a
// number too long for any image is 0, which names no entry.
std::optional<std::size_t> entry_number(std::string_view inside);

// Whether the word names the whole image (IMAGE::, IMAGE::\, IMAGE::*),
// whose entries IMAGE::*N numbers.
bool names_whole_image(const ImageWord& word);

// The entries of a word: the file it names, or for IMAGE:: every
// environment file; a single entry that says why where there is none.
std::unique_ptr<Entries> open_image_word(host::Host& host, const ImageWord& word);

// What a file is as a disk image: none, one that holds a FAT volume, one
// that is a disk image by its content (a container's header, whole or not)
// whose volume cannot be read (why: the image's reason), or a compressed
// one (why: the way out). A word that names any but the first names no
// environment file: its sectors are never scanned as text.
enum class ImageCheck { none, image, unreadable, compressed };
ImageCheck check_image(RandomAccess& file, Failure& why);  // look_at_image's check and why

// The same for an image already open (named word.image), which the entries
// keep open until the last of them is gone.
std::unique_ptr<Entries> image_entries(std::unique_ptr<RandomAccess> file, const ImageWord& word);

// A file looked at as a disk image once, through file, which stays the
// caller's: what it is, why (an unreadable image's reason, a compressed
// one's way out), and the image as opened, its disks and volumes, for its
// entries. Nothing is read twice: where it is none, the caller goes on
// with file; where it is an image, looked_entries hands out its entries.
struct OpenedImage;
struct ImageLook {
    ImageCheck check = ImageCheck::none;
    Failure why;
    std::shared_ptr<OpenedImage> image;
};
ImageLook look_at_image(RandomAccess& file);

// The entries of word in an image looked at (readable or not: one that
// fails with the image's reason where none can be read), which keep file,
// the one looked through, open until the last of them is gone.
std::unique_ptr<Entries> looked_entries(const ImageLook& look, std::unique_ptr<RandomAccess> file,
                                       const ImageWord& word);

}  // namespace bindlist
