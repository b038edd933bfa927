// The entries of a disk image: opened once, walked once, read entry by entry.
#include "sources/image_source.hpp"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "image/block_cache.hpp"
#include "image/disk_image.hpp"
#include "image/fat_volume.hpp"
#include "image/partition_table.hpp"
#include "sources/host.hpp"
#include "text/cp932.hpp"

namespace bindlist {

namespace {

// An image opened: its file, its disk and its FAT volumes, each opened once
// and shared by every entry read from them.
struct Volumes {
    std::vector<std::unique_ptr<FatVolume>> opened;  // every disk's, in order
    std::vector<std::size_t> numbers;                // each one's number, from 1
    bool several = false;                            // whether a name shows the number
};

struct OpenedImage {
    std::unique_ptr<RandomAccess> file;
    std::vector<std::unique_ptr<DiskImage>> disks;
    Volumes volumes;
};

// The volumes of every disk, numbered on from one disk to the next, each
// disk taking a number even where it holds no volume (a floppy's number is
// its place in the file, a game's boot disk or an unformatted one among
// them); why holds the first disk's reason where none has a volume.
Volumes volumes_of(const std::vector<std::unique_ptr<DiskImage>>& disks, Failure& why) {
    Volumes volumes;
    std::size_t number = 1;
    for (const auto& disk : disks) {
        Failure here;
        auto opened = open_volumes(*disk, here);
        for (auto& volume : opened) {
            volumes.opened.push_back(std::move(volume));
            volumes.numbers.push_back(number++);
        }
        if (opened.empty()) {
            ++number;
        }
        if (!why.failed()) {
            why = here;
        }
    }
    volumes.several = number > 2;
    return volumes;
}

// An entry: its file's bytes, or why it cannot be read.
class ImageFileSource final : public InputSource {
public:
    ImageFileSource(Failure why, std::optional<StoredPath> path) : path_(std::move(path)), failure_(std::move(why)) {}
    ImageFileSource(std::shared_ptr<OpenedImage> image, std::unique_ptr<ByteSource> bytes, DosDateTime stamp,
                    StoredPath path)
        : image_(std::move(image)), bytes_(std::move(bytes)), stamp_(stamp), path_(std::move(path)) {}

    bool is_open() const override { return bytes_ != nullptr; }
    std::size_t read(std::span<char> buffer) override { return bytes_ ? bytes_->read(buffer) : 0; }
    const Failure& failure() const override { return failure_; }
    std::optional<DosDateTime> last_write() const override {
        return is_open() ? std::optional(stamp_) : std::nullopt;
    }
    const StoredPath* stored_path() const override { return path_ ? &*path_ : nullptr; }

private:
    std::shared_ptr<OpenedImage> image_;
    std::unique_ptr<ByteSource> bytes_;
    DosDateTime stamp_;
    std::optional<StoredPath> path_;
    Failure failure_;
};

// A file the walk or the lookup found: its volume, its entry and the names
// of its path as stored ({"ATOK", "KEYS.UCF"}, Shift-JIS).
struct Found {
    std::size_t volume;
    FatEntry entry;
    std::vector<std::string> names;
};

class ImageEntries final : public Entries {
public:
    ImageEntries(std::shared_ptr<OpenedImage> image, ImageWord word, std::vector<Found> found)
        : image_(std::move(image)), word_(std::move(word)), found_(std::move(found)) {}

    std::unique_ptr<InputSource> next() override {
        if (at_ == found_.size()) {
            return nullptr;
        }
        Found& file = found_[at_++];
        StoredPath path{word_.image, std::nullopt, std::move(file.names)};
        if (image_->volumes.several) {
            path.volume = image_->volumes.numbers[file.volume];
        }
        Failure why;
        auto bytes = image_->volumes.opened[file.volume]->open_file(file.entry, why);
        if (!bytes) {
            return std::make_unique<ImageFileSource>(std::move(why), std::move(path));
        }
        return std::make_unique<ImageFileSource>(image_, std::move(bytes), file.entry.stamp, std::move(path));
    }

private:
    std::shared_ptr<OpenedImage> image_;
    ImageWord word_;
    std::vector<Found> found_;
    std::size_t at_ = 0;
};

// A word that names nothing that can be read: one entry that says why,
// named by the word, or by the image (IMAGE::) where the word names it alone.
std::unique_ptr<Entries> failed(Failure why, std::optional<StoredPath> path = std::nullopt) {
    return std::make_unique<OneEntry>(std::make_unique<ImageFileSource>(std::move(why), std::move(path)));
}

StoredPath image_itself(const ImageWord& word) {
    return {word.image, std::nullopt, {}};
}

// Every *.UCF file of every volume, in order; false, and why, where a
// folder is broken or there is none.
bool walk_all(const OpenedImage& image, std::vector<Found>& found, Failure& why) {
    for (std::size_t i = 0; i < image.volumes.opened.size(); ++i) {
        std::vector<FatVolume::Found> here;
        if (!image.volumes.opened[i]->find_environment_files(here, why)) {
            return false;
        }
        std::transform(here.begin(), here.end(), std::back_inserter(found), [i](FatVolume::Found& file) {
            return Found{i, std::move(file.entry), std::move(file.names)};
        });
    }
    if (found.empty()) {
        why = Fault::image_holds_no_ucf;
        return false;
    }
    return true;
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

// "*3": the third entry that IMAGE:: lists, for a name that cannot be typed;
// '*' is in no DOS name. Nothing for any other path; a number too long for
// any image is 0, which names no entry.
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

// The file inside names, on the volume it picks or the first that has it;
// a folder stands for every *.UCF file under it.
bool look_up(OpenedImage& image, std::string_view inside, std::vector<Found>& found, Failure& why) {
    const std::optional<VolumePick> pick = volume_prefix(inside);
    const auto& numbers = image.volumes.numbers;
    std::optional<std::size_t> number;  // the volume picked, from 1
    if (pick) {
        if (!pick->index || std::find(numbers.begin(), numbers.end(), *pick->index + 1) == numbers.end()) {
            why = {Fault::no_such_volume, pick->given};
            return false;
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
            found.push_back({i, std::move(*entry), std::move(stored)});
            return true;
        }
        if (entry) {
            std::vector<FatVolume::Found> under;
            if (!image.volumes.opened[i]->find_environment_files(*entry, stored, under, why)) {
                return false;
            }
            if (under.empty()) {
                why = Fault::folder_holds_no_ucf;
                return false;
            }
            std::transform(under.begin(), under.end(), std::back_inserter(found), [i](FatVolume::Found& file) {
                return Found{i, std::move(file.entry), std::move(file.names)};
            });
            return true;
        }
        if (!why.failed() || !here.is(Fault::not_found)) {
            why = std::move(here);
        }
    }
    return false;
}

}  // namespace

std::optional<ImageWord> image_word(std::string_view word) {
    const std::size_t at = word.rfind("::");
    if (at == std::string_view::npos || at == 0) {
        return std::nullopt;
    }
    return ImageWord{std::string(word.substr(0, at)), std::string(word.substr(at + 2))};
}

std::unique_ptr<Entries> image_entries(std::unique_ptr<RandomAccess> file, const ImageWord& word) {
    auto image = std::make_shared<OpenedImage>();
    image->file = std::make_unique<RandomAccessWithStart>(std::make_unique<BlockCache>(std::move(file)));
    Failure not_read;
    image->disks = open_disk_images(*image->file, not_read);
    if (image->disks.empty()) {
        return failed(std::move(not_read));
    }
    Failure place_why;
    image->volumes = volumes_of(image->disks, place_why);
    if (image->volumes.opened.empty()) {
        // The first disk's reason, with the facts it names, behind the image's.
        Failure none = std::move(place_why);
        none.within = none.fault;
        none.fault = Fault::no_fat_volume_in_image;
        none.subject = image->disks.front()->container();
        return failed(std::move(none));
    }
    Failure why;
    std::vector<Found> found;
    const std::optional<std::size_t> entry = entry_number(word.inside);
    if (word.inside.find_first_not_of("\\/") == std::string::npos || word.inside == "*") {
        // IMAGE::, named by the image alone where it cannot be listed.
        if (!walk_all(*image, found, why)) {
            return failed(why, image_itself(word));
        }
    } else if (entry) {
        if (!walk_all(*image, found, why)) {
            return failed(why);
        }
        if (*entry == 0 || *entry > found.size()) {
            Failure none(Fault::no_such_entry, word.inside.substr(1));
            none.count = found.size();
            return failed(std::move(none));
        }
        found = {std::move(found[*entry - 1])};
    } else if (!look_up(*image, word.inside, found, why)) {
        return failed(why);
    }
    return std::make_unique<ImageEntries>(std::move(image), word, std::move(found));
}

ImageCheck check_image(RandomAccess& file, Failure& why) {
    Failure not_read;
    BlockCache cached(file);
    const std::vector<std::unique_ptr<DiskImage>> disks = open_disk_images(cached, not_read);
    if (disks.empty() && is_compressed_image(file)) {
        why = std::move(not_read);
        return ImageCheck::compressed;
    }
    Failure place_why;
    return volumes_of(disks, place_why).opened.empty() ? ImageCheck::none : ImageCheck::image;
}

std::unique_ptr<Entries> open_image_word(const ImageWord& word) {
    auto file = std::make_unique<host::InputFile>(word.image.c_str());
    const bool whole = word.inside.find_first_not_of("\\/") == std::string::npos;
    if (!file->is_open()) {
        return failed(file->failure(), whole ? std::optional(image_itself(word)) : std::nullopt);
    }
    // Its sectors are read where they lie: a pipe has no places.
    if (!file->by_place()) {
        return failed(Fault::image_not_by_place, whole ? std::optional(image_itself(word)) : std::nullopt);
    }
    return image_entries(std::move(file), word);
}

}  // namespace bindlist
