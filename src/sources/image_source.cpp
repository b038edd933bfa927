// The entries of a disk image: opened once, walked once, read entry by entry.
#include "sources/image_source.hpp"

#include <algorithm>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "facts/file_name.hpp"
#include "image/block_cache.hpp"
#include "image/disk_image.hpp"
#include "image/fat_volume.hpp"
#include "image/partition_table.hpp"
#include "sources/host.hpp"
#include "text/cp932.hpp"

namespace bindlist {

// An image opened: its file, its disk and its FAT volumes, each opened once
// and shared by every entry read from them.
struct Volumes {
    std::vector<std::unique_ptr<FatVolume>> opened;  // every disk's, in order
    std::vector<std::size_t> numbers;                // each one's number, from 1
    // The floppies and partitions that cannot be read, by number, in order.
    std::vector<std::pair<std::size_t, Failure>> failed;
    bool several = false;  // whether a name shows the number
};

struct OpenedImage {
    // The file read through, where the image was looked at through one its
    // caller held (look_at_image): kept with it once its entries are handed
    // out, and outliving the cache over it.
    std::unique_ptr<RandomAccess> owner;
    std::unique_ptr<RandomAccess> file;
    std::vector<std::unique_ptr<DiskImage>> disks;
    Volumes volumes;
    // Why the image gives no volume, where it gives none: the file's own
    // reason where it gives no disk, else the first disk's behind the
    // image's.
    Failure unreadable;
};

namespace {

// Why an image of these disks gives no volume: not_read where there is no
// disk, else the first disk's reason (with the facts it names) behind the
// image's own.
Failure unreadable_image(const std::vector<std::unique_ptr<DiskImage>>& disks, Failure not_read, Failure first_disk) {
    if (disks.empty()) {
        return not_read;
    }
    Failure none = std::move(first_disk);
    none.within = none.fault;
    none.fault = Fault::no_fat_volume_in_image;
    none.subject = disks.front()->container();
    return none;
}

// The volumes of every disk, numbered on from one disk to the next, each
// disk taking a number even where it holds no volume (a floppy's number is
// its place in the file, a game's boot disk or an unformatted one among
// them), and each partition its place among its table's volumes, a damaged
// one among them. A damaged floppy or partition is a failure of its number
// (said where some volume of the image can be read); why holds the first
// disk's reason where none can.
Volumes volumes_of(const std::vector<std::unique_ptr<DiskImage>>& disks, Failure& why) {
    Volumes volumes;
    std::size_t number = 1;
    for (const auto& disk : disks) {
        Failure here;
        if (const Failure* refusal = disk->refusal()) {
            here = *refusal;
            volumes.failed.emplace_back(number++, here);
        } else {
            std::vector<VolumeSlot> slots = open_volumes(*disk, here);
            for (VolumeSlot& slot : slots) {
                if (slot.volume) {
                    volumes.opened.push_back(std::move(slot.volume));
                    volumes.numbers.push_back(number++);
                } else {
                    volumes.failed.emplace_back(number++, std::move(slot.why));
                }
            }
            if (slots.empty()) {
                ++number;
            }
        }
        if (!why.failed()) {
            why = here;
        }
    }
    volumes.several = number > 2;
    return volumes;
}

// The file opened as an image: its disks, and their volumes where it has
// any disk; why, where it has no volume.
std::shared_ptr<OpenedImage> open_image(std::unique_ptr<RandomAccess> file) {
    auto image = std::make_shared<OpenedImage>();
    image->file = std::make_unique<BlockCache>(std::move(file));
    Failure not_read;
    image->disks = open_disk_images(*image->file, not_read);
    Failure first_disk;
    if (!image->disks.empty()) {
        image->volumes = volumes_of(image->disks, first_disk);
    }
    if (image->volumes.opened.empty()) {
        image->unreadable = unreadable_image(image->disks, std::move(not_read), std::move(first_disk));
    }
    return image;
}

// An entry: its file's bytes, or why it cannot be read.
class ImageFileSource final : public InputSource {
public:
    ImageFileSource(Failure why, std::optional<StoredPath> path) : failure_(std::move(why)) { named(std::move(path)); }
    ImageFileSource(std::shared_ptr<OpenedImage> image, std::unique_ptr<ByteSource> bytes, const FatEntry& entry,
                    StoredPath path)
        : image_(std::move(image)), bytes_(std::move(bytes)), stamp_(entry.stamp), size_(entry.size) {
        named(std::move(path));
    }

    bool is_open() const override { return bytes_ != nullptr; }
    std::size_t read(std::span<char> buffer) override { return bytes_ ? bytes_->read(buffer) : 0; }
    const Failure& failure() const override { return failure_; }
    std::optional<DosDateTime> last_write() const override {
        return is_open() ? std::optional(stamp_) : std::nullopt;
    }
    // The entry's, which its bytes are read up to.
    std::optional<std::uint64_t> known_size() const override {
        return is_open() ? std::optional<std::uint64_t>(size_) : std::nullopt;
    }

private:
    std::shared_ptr<OpenedImage> image_;
    std::unique_ptr<ByteSource> bytes_;
    DosDateTime stamp_;
    std::uint32_t size_ = 0;
    Failure failure_;

    // A file in the image is named by its place there, beside the image's
    // path as its word.
    void named(std::optional<StoredPath> path) {
        if (path) {
            std::string image = path->image;
            give_name(FileName{std::move(image), std::move(path)});
        }
    }
};

// A file the walk or the lookup found: its volume, its entry and the names
// of its path as stored ({"ATOK", "KEYS.UCF"}, Shift-JIS); or a folder the
// walk could not read, by its path, and why; or a damaged floppy or
// partition, by its number, and why.
struct ImageHit {
    std::size_t volume;              // cppcheck-suppress unusedStructMember
    FatEntry entry;                  // cppcheck-suppress unusedStructMember
    std::vector<std::string> names;  // cppcheck-suppress unusedStructMember
    Failure broken;
    std::size_t damaged = 0;  // the number of a floppy or partition that cannot be read, which broken says
};

// What a word's entries come from: the file a lookup found, or a walk of
// one folder or of every volume in turn, each entry handed on as the walk
// meets it.
class FoundFiles {
public:
    // The file found.
    explicit FoundFiles(ImageHit file) : file_(std::move(file)) {}
    // Every volume's walk, from its root.
    explicit FoundFiles(const Volumes& volumes) : volumes_(&volumes) {}
    // The walk of one folder of one volume.
    FoundFiles(std::size_t volume, FatVolume::Walk walk) : volume_(volume), walk_(std::move(walk)) {}

    std::optional<ImageHit> next() {
        if (file_) {
            std::optional<ImageHit> file = std::move(file_);
            file_.reset();
            return file;
        }
        for (;;) {
            if (!walk_) {
                if (volumes_ == nullptr) {
                    return std::nullopt;
                }
                // The damaged floppies and partitions where their numbers stand.
                const bool more = volume_ < volumes_->opened.size();
                if (failed_ < volumes_->failed.size() &&
                    (!more || volumes_->failed[failed_].first < volumes_->numbers[volume_])) {
                    ImageHit damaged{};
                    damaged.damaged = volumes_->failed[failed_].first;
                    damaged.broken = volumes_->failed[failed_].second;
                    ++failed_;
                    return damaged;
                }
                if (!more) {
                    return std::nullopt;
                }
                walk_ = volumes_->opened[volume_]->walk_environment_files();
            }
            if (std::optional<FatVolume::Found> found = walk_->next()) {
                return ImageHit{volume_, std::move(found->entry), std::move(found->names), std::move(found->broken)};
            }
            walk_.reset();
            if (volumes_ == nullptr) {
                return std::nullopt;
            }
            ++volume_;
        }
    }

private:
    std::optional<ImageHit> file_;
    const Volumes* volumes_ = nullptr;
    std::size_t volume_ = 0;
    std::size_t failed_ = 0;  // the damaged ones handed on
    std::optional<FatVolume::Walk> walk_;
};

StoredPath image_itself(const ImageWord& word) {
    return {word.image, std::nullopt, {}, word.members};
}

class ImageEntries final : public Entries {
public:
    // none: what the one entry says where the walk hands on nothing, and
    // the path it is named by (the word's own where there is none).
    ImageEntries(std::shared_ptr<OpenedImage> image, ImageWord word, FoundFiles files, Failure none,
                 std::optional<StoredPath> none_path)
        : image_(std::move(image)), word_(std::move(word)), files_(std::move(files)), none_(std::move(none)),
          none_path_(std::move(none_path)) {}

    std::unique_ptr<InputSource> next() override {
        if (only_ && handed_ != 0) {
            return nullptr;
        }
        std::optional<ImageHit> file = only_ ? std::move(only_) : files_.next();
        if (!file) {
            if (handed_ != 0 || !none_.failed()) {
                return nullptr;
            }
            ++handed_;
            return std::make_unique<ImageFileSource>(std::move(none_), std::move(none_path_));
        }
        ++handed_;
        StoredPath path{word_.image, std::nullopt, std::move(file->names), word_.members};
        if (file->damaged != 0) {
            path.volume = file->damaged;
        } else if (image_->volumes.several) {
            path.volume = image_->volumes.numbers[file->volume];
        }
        if (file->broken.failed()) {
            return std::make_unique<ImageFileSource>(std::move(file->broken), std::move(path));
        }
        Failure why;
        auto bytes = image_->volumes.opened[file->volume]->open_file(file->entry, why);
        if (!bytes) {
            return std::make_unique<ImageFileSource>(std::move(why), std::move(path));
        }
        return std::make_unique<ImageFileSource>(image_, std::move(bytes), file->entry, std::move(path));
    }

    // Keeps only the entry numbered (from 1), passing over those before it
    // without reading their files; how many there are where it is none.
    std::optional<std::size_t> keep_only(std::size_t number) {
        for (std::size_t passed = 0; passed < number; ++passed) {
            only_ = files_.next();
            if (!only_) {
                return passed;
            }
        }
        return std::nullopt;
    }

private:
    std::shared_ptr<OpenedImage> image_;
    ImageWord word_;
    FoundFiles files_;
    Failure none_;
    std::optional<StoredPath> none_path_;
    std::optional<ImageHit> only_;  // the one entry kept, where a number picks it
    std::size_t handed_ = 0;
};

// A word that names nothing that can be read: one entry that says why,
// named by the word, or by the image (IMAGE::) where the word names it alone.
std::unique_ptr<Entries> failed(Failure why, std::optional<StoredPath> path = std::nullopt) {
    return std::make_unique<OneEntry>(std::make_unique<ImageFileSource>(std::move(why), std::move(path)));
}

// "2:" picks a volume: its number as given ("2", "0002") and its index,
// none for a number that names no volume (0, or past any table); the path
// after it is left in inside.
struct VolumePick {
    std::string given;
    std::optional<std::size_t> index;
};

std::optional<VolumePick> volume_prefix(std::string_view& inside) {
    const std::size_t colon = inside.find(':');
    if (colon == std::string_view::npos || colon == 0 ||
        !std::all_of(inside.begin(), inside.begin() + static_cast<std::ptrdiff_t>(colon),
                     [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    VolumePick pick{std::string(inside.substr(0, colon)), std::nullopt};
    inside.remove_prefix(colon + 1);
    const std::size_t digits = pick.given.find_first_not_of('0');
    if (digits != std::string::npos && pick.given.size() - digits <= 6) {
        pick.index = std::stoul(pick.given.substr(digits)) - 1;
    }
    return pick;
}


// What a lookup finds: the files, or why there are none; and what the
// entries say where they hand on nothing (a folder's: that it holds none).
struct LookUp {
    std::optional<FoundFiles> found;
    Failure why;
    Failure none;
};

// The file inside names, on the volume it picks or the first that has it;
// a folder stands for every *.UCF file under it.
LookUp look_up(OpenedImage& image, std::string_view inside) {
    LookUp result;
    Failure& why = result.why;
    const auto& numbers = image.volumes.numbers;
    // "B:\ATOK": no DOS name holds a ':', and a user who knew the volume as
    // drive B: is told how volumes are named here.
    if (inside.size() >= 2 && inside[1] == ':' && ((inside[0] >= 'A' && inside[0] <= 'Z') || (inside[0] >= 'a' && inside[0] <= 'z'))) {
        why = {Fault::drive_letter, std::string(1, inside[0])};
        std::transform(numbers.begin(), numbers.end(), std::back_inserter(why.names),
                       [](std::size_t number) { return std::to_string(number); });
        return result;
    }
    const std::optional<VolumePick> pick = volume_prefix(inside);
    std::optional<std::size_t> number;  // the volume picked, from 1
    if (pick) {
        const auto& damages = image.volumes.failed;
        const auto damaged = std::find_if(damages.begin(), damages.end(), [&pick](const auto& f) {
            return pick->index && f.first == *pick->index + 1;
        });
        if (damaged != damages.end()) {
            why = damaged->second;
            return result;
        }
        if (!pick->index || std::find(numbers.begin(), numbers.end(), *pick->index + 1) == numbers.end()) {
            why = {Fault::no_such_volume, pick->given};
            return result;
        }
        number = *pick->index + 1;
    }
    const std::string path = to_cp932(inside);
    for (std::size_t i = 0; i < image.volumes.opened.size(); ++i) {
        if (number && *number != numbers[i]) {
            continue;
        }
        std::vector<std::string> stored;
        Failure here;
        std::optional<FatEntry> entry = image.volumes.opened[i]->find(path, stored, here);
        if (entry && !entry->folder) {
            result.found = FoundFiles(ImageHit{i, std::move(*entry), std::move(stored), {}});
            return result;
        }
        if (entry) {
            result.none = Fault::folder_holds_no_ucf;
            result.found = FoundFiles(i, image.volumes.opened[i]->walk_environment_files(*entry, std::move(stored)));
            return result;
        }
        if (!why.failed() || !here.is(Fault::not_found)) {
            why = std::move(here);
        }
    }
    return result;
}

}  // namespace

std::optional<ImageWord> image_word(std::string_view word) {
    const std::size_t at = word.rfind("::");
    if (at == std::string_view::npos || at == 0) {
        return std::nullopt;
    }
    return ImageWord{std::string(word.substr(0, at)), std::string(word.substr(at + 2))};
}

std::vector<std::string> image_completions(std::string_view word) {
    const std::optional<ImageWord> image = image_word(word);
    if (!image) {
        return {};
    }
    auto file = std::make_unique<host::InputFile>(image->image.c_str(), host::AsImage{});
    if (!file->is_open() || !file->by_place()) {
        return {};
    }
    return image_completions_in(std::move(file), image->image + "::", image->inside);
}

std::vector<std::string> image_completions_in(std::unique_ptr<RandomAccess> file, const std::string& base,
                                              std::string_view inside) {
    std::vector<std::string> words;
    const std::shared_ptr<OpenedImage> opened = open_image(std::move(file));
    const Volumes& volumes = opened->volumes;
    Failure why;
    if (volumes.opened.empty()) {
        return words;
    }
    std::size_t index = 0;
    std::string volume;
    if (const std::optional<VolumePick> pick = volume_prefix(inside)) {
        const auto at = std::find(volumes.numbers.begin(), volumes.numbers.end(), pick->index.value_or(0) + 1);
        if (!pick->index || at == volumes.numbers.end()) {
            return words;
        }
        index = static_cast<std::size_t>(at - volumes.numbers.begin());
        volume = pick->given + ":";
    } else if (volumes.several && inside.find_first_of("\\/") == std::string_view::npos) {
        for (const std::size_t number : volumes.numbers) {
            const std::string given = std::to_string(number) + ":";
            if (given.rfind(inside, 0) == 0) {
                words.push_back(base + given);
            }
        }
    }
    // The folder typed so far, as typed, and the start of a name in it.
    const std::size_t cut = inside.find_last_of("\\/");
    const std::string_view folder = cut == std::string_view::npos ? std::string_view() : inside.substr(0, cut + 1);
    const std::string start = upper_cased_sjis(to_cp932(inside.substr(folder.size())));
    // A folder ends in the separator typed last, so that a path typed with
    // backslashes goes on with them.
    const char separator = cut == std::string_view::npos ? '/' : inside[cut];
    FatVolume& on = *volumes.opened[index];
    std::vector<std::string> stored;
    const std::optional<FatEntry> found = on.find(to_cp932(folder), stored, why);
    std::vector<FatEntry> entries;
    if (!found || !found->folder || !on.folder_entries(*found, entries, why)) {
        return words;
    }
    for (const FatEntry& entry : entries) {
        const std::string name = upper_cased_sjis(entry.name);
        if ((entry.folder || names_environment_file(entry.name)) && name.rfind(start, 0) == 0) {
            words.push_back(base + volume + std::string(folder) + from_cp932(entry.name) +
                            (entry.folder ? std::string(1, separator) : std::string()));
        }
    }
    // One candidate a line, each a whole word a shell can take: a name of a
    // line feed, a NUL or another control character is none.
    std::erase_if(words, [](const std::string& candidate) {
        return std::any_of(candidate.begin(), candidate.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7F'; });
    });
    return words;
}

std::optional<std::size_t> entry_number(std::string_view inside) {
    if (inside.size() < 2 || inside[0] != '*' ||
        !std::all_of(inside.begin() + 1, inside.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    if (inside.size() > 10) {
        return 0;
    }
    return static_cast<std::size_t>(std::stoull(std::string(inside.substr(1))));
}

bool names_whole_image(const ImageWord& word) {
    return word.inside.find_first_not_of("\\/") == std::string::npos || word.inside == "*";
}

namespace {

// What names an entry that fails for the word as a whole: the image, where
// the word names the whole image, as the image's own entries are named;
// else the word.
std::optional<StoredPath> failure_name(const ImageWord& word) {
    return names_whole_image(word) ? std::optional(image_itself(word)) : std::nullopt;
}


// The entries of word in the image opened, or why it has none.
std::unique_ptr<Entries> entries_in(const std::shared_ptr<OpenedImage>& image, const ImageWord& word) {
    if (image->volumes.opened.empty()) {
        return failed(image->unreadable, failure_name(word));
    }
    const std::optional<std::size_t> entry = entry_number(word.inside);
    if (names_whole_image(word)) {
        // IMAGE::, named by the image alone where it holds nothing to list.
        FoundFiles every(image->volumes);
        return std::make_unique<ImageEntries>(image, word, std::move(every), Failure(Fault::image_holds_no_ucf),
                                              image_itself(word));
    }
    if (entry) {
        // The entry of that number, as IMAGE:: numbers them.
        FoundFiles every(image->volumes);
        auto entries = std::make_unique<ImageEntries>(image, word, std::move(every), Failure(), std::nullopt);
        // No entry is numbered 0: all of them are counted for the message.
        const std::size_t number = *entry == 0 ? std::numeric_limits<std::size_t>::max() : *entry;
        if (const std::optional<std::size_t> there = entries->keep_only(number)) {
            Failure none(Fault::no_such_entry, word.inside.substr(1));
            none.count = *there;
            return failed(std::move(none));
        }
        return entries;
    }
    LookUp looked = look_up(*image, word.inside);
    if (!looked.found) {
        return failed(std::move(looked.why));
    }
    return std::make_unique<ImageEntries>(image, word, std::move(*looked.found), std::move(looked.none), std::nullopt);
}

}  // namespace

std::unique_ptr<Entries> image_entries(std::unique_ptr<RandomAccess> file, const ImageWord& word) {
    return entries_in(open_image(std::move(file)), word);
}

namespace {

// Whether the disks were found by a container's header (a refused one
// among them), not taken as the raw file.
bool by_content(const std::vector<std::unique_ptr<DiskImage>>& disks, const Failure& not_read) {
    return disks.empty() ? not_read.failed() : disks.front()->container() != "raw";
}

// What an opened image is.
ImageCheck check_of(const OpenedImage& image) {
    if (image.disks.empty() && is_compressed_image(image.unreadable)) {
        return ImageCheck::compressed;
    }
    if (!image.volumes.opened.empty()) {
        return ImageCheck::image;
    }
    return by_content(image.disks, image.unreadable) ? ImageCheck::unreadable : ImageCheck::none;
}

}  // namespace

ImageLook look_at_image(RandomAccess& file) {
    // The file stays the caller's: the image reads it through a part of it.
    ImageLook look;
    look.image = open_image(std::make_unique<RandomAccessPart>(file, 0, file.size()));
    look.check = check_of(*look.image);
    if (look.check == ImageCheck::compressed || look.check == ImageCheck::unreadable) {
        look.why = look.image->unreadable;
    }
    return look;
}

std::unique_ptr<Entries> looked_entries(const ImageLook& look, std::unique_ptr<RandomAccess> file, const ImageWord& word) {
    look.image->owner = std::move(file);
    return entries_in(look.image, word);
}

ImageCheck check_image(RandomAccess& file, Failure& why) {
    ImageLook look = look_at_image(file);
    why = std::move(look.why);
    return look.check;
}

std::unique_ptr<Entries> open_image_word(host::Host& host, const ImageWord& word) {
    std::unique_ptr<host::File> file = host.open_image(word.image);
    if (!file->is_open()) {
        return failed(file->failure(), failure_name(word));
    }
    // Its sectors are read where they lie: a pipe has no places.
    if (!file->by_place()) {
        return failed(Fault::image_not_by_place, failure_name(word));
    }
    return image_entries(std::move(file), word);
}

}  // namespace bindlist
