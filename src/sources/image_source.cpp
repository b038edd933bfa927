#include "sources/image_source.hpp"

#include <algorithm>
#include <iterator>

#include "text/cp932.hpp"
#include "image/disk_image.hpp"
#include "image/fat_volume.hpp"
#include "sources/host.hpp"

namespace bindlist {

namespace {

// An image opened: its file, its disk and its FAT volumes.
struct OpenedImage {
    std::unique_ptr<host::InputFile> file;
    std::unique_ptr<DiskImage> disk;
    std::vector<std::unique_ptr<FatVolume>> volumes;
    std::string why;
};

OpenedImage open_image(const std::string& path) {
    OpenedImage image;
    image.file = std::make_unique<host::InputFile>(path.c_str());
    if (!image.file->is_open()) {
        image.why = image.file->failure();
        return image;
    }
    image.disk = open_disk_image(*image.file, image.why);
    if (!image.disk) {
        return image;
    }
    const auto& geometry = image.disk->geometry();
    const std::uint32_t sector_size = geometry ? geometry->sector_size : 512;
    for (const VolumeAt& at :
         find_volumes(*image.disk, geometry ? std::optional(geometry->heads) : std::nullopt,
                      geometry ? std::optional(geometry->sectors) : std::nullopt, sector_size)) {
        std::string why;
        if (auto volume = FatVolume::open(*image.disk, at.start, at.length, why)) {
            image.volumes.push_back(std::move(volume));
        }
    }
    if (image.volumes.empty()) {
        image.why = "no FAT volume is in the image (" + std::string(image.disk->container()) + ")";
    }
    return image;
}

std::string shown(const ImageWord& word, std::size_t volume, std::size_t volumes, const std::string& stored) {
    return word.image + "::" + (volumes > 1 ? std::to_string(volume + 1) + ":" : "") + "\\" + from_cp932(stored);
}

// A file of an image, or why it cannot be opened.
class ImageFileSource final : public InputSource {
public:
    explicit ImageFileSource(std::string why) : failure_(std::move(why)) {}
    ImageFileSource(OpenedImage image, std::unique_ptr<ByteSource> bytes, DosDateTime stamp, std::string name)
        : image_(std::move(image)), bytes_(std::move(bytes)), stamp_(stamp), name_(std::move(name)) {}

    bool is_open() const override { return bytes_ != nullptr; }
    std::size_t read(std::span<char> buffer) override { return bytes_ ? bytes_->read(buffer) : 0; }
    const std::string& failure() const override { return failure_; }
    std::optional<DosDateTime> last_write() const override {
        return is_open() ? std::optional(stamp_) : std::nullopt;
    }
    std::string shown_name() const override { return name_; }

private:
    OpenedImage image_;
    std::unique_ptr<ByteSource> bytes_;
    DosDateTime stamp_;
    std::string name_;
    std::string failure_;
};

// The words of every *.UCF file of the image; false, and why, where a
// folder is broken or there is none.
bool collect(OpenedImage& image, const ImageWord& word, std::vector<std::string>& words, std::string& why) {
    if (image.volumes.empty()) {
        why = image.why;
        return false;
    }
    for (std::size_t i = 0; i < image.volumes.size(); ++i) {
        std::vector<FatVolume::Found> found;
        if (!image.volumes[i]->find_environment_files(found, why)) {
            return false;
        }
        std::transform(found.begin(), found.end(), std::back_inserter(words), [&](const FatVolume::Found& file) {
            return shown(word, i, image.volumes.size(), file.path);
        });
    }
    if (words.empty()) {
        why = "the image holds no *.UCF file";
        return false;
    }
    return true;
}

}  // namespace

std::optional<ImageWord> image_word(std::string_view word) {
    const std::size_t at = word.rfind("::");
    if (at == std::string_view::npos || at == 0) {
        return std::nullopt;
    }
    return ImageWord{std::string(word.substr(0, at)), std::string(word.substr(at + 2))};
}

std::unique_ptr<InputSource> open_image_file(const ImageWord& word) {
    OpenedImage image = open_image(word.image);
    if (image.volumes.empty()) {
        return std::make_unique<ImageFileSource>(image.why);
    }
    // "2:" picks a volume; without it, the first that has the path.
    std::string_view inside = word.inside;
    std::optional<std::size_t> only;
    const std::size_t colon = inside.find(':');
    if (colon != std::string_view::npos && colon > 0 &&
        std::all_of(inside.begin(), inside.begin() + static_cast<std::ptrdiff_t>(colon),
                    [](char c) { return c >= '0' && c <= '9'; })) {
        only = std::stoul(std::string(inside.substr(0, std::min<std::size_t>(colon, 6)))) - 1;
        inside.remove_prefix(colon + 1);
        if (*only >= image.volumes.size()) {
            return std::make_unique<ImageFileSource>("the image has no volume " + std::to_string(*only + 1));
        }
    }
    const std::string path = to_cp932(inside);
    if (path.find_first_not_of("\\/") == std::string::npos) {
        // IMAGE:: that could not be listed: why.
        std::vector<std::string> words;
        std::string why;
        collect(image, word, words, why);
        return std::make_unique<ImageFileSource>(why);
    }
    std::string why;
    for (std::size_t i = 0; i < image.volumes.size(); ++i) {
        if (only && *only != i) {
            continue;
        }
        std::string stored;
        std::string here;
        const std::optional<FatEntry> entry = image.volumes[i]->find(path, stored, here);
        if (!entry) {
            if (why.empty() || here != "No such file or directory") {
                why = here;
            }
            continue;
        }
        auto bytes = image.volumes[i]->open_file(*entry, why);
        if (!bytes) {
            return std::make_unique<ImageFileSource>(why);
        }
        const std::string name = shown(word, i, image.volumes.size(), stored);
        const DosDateTime stamp = entry->stamp;
        return std::make_unique<ImageFileSource>(std::move(image), std::move(bytes), stamp, name);
    }
    return std::make_unique<ImageFileSource>(why);
}

std::vector<std::string> image_environment_files(const ImageWord& word) {
    OpenedImage image = open_image(word.image);
    std::vector<std::string> words;
    std::string why;
    if (!collect(image, word, words, why)) {
        return {word.image + "::"};
    }
    return words;
}

}  // namespace bindlist
