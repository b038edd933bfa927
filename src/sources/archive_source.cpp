// An archive's entries: its members in the order it keeps them, each
// unpacked as its turn comes and read as a file, a disk image or an
// archive by its content.
#include "sources/archive_source.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <utility>

#include "facts/file_name.hpp"
#include "text/ascii.hpp"
#include "text/cp932.hpp"
#include "image/archives/member_names.hpp"

namespace bindlist {

namespace {

// Where the entries of an archive are: the file on the host and the
// members gone through to reach it, and what is left of the bounds.
struct Place {
    std::string image;
    std::vector<std::string> members;
    std::size_t depth = 1;  // archives gone into, this one among them
    std::uint64_t budget = kUnpackBound;
};

struct OpenedArchive {
    std::unique_ptr<RandomAccess> owner;  // the file looked through, where the caller held it
    std::unique_ptr<RandomAccess> file;
    std::shared_ptr<const Archive> archive;
};

StoredPath member_path(const Place& place, std::string_view member) {
    StoredPath path{place.image, std::nullopt, {}, place.members, true};
    path.names.emplace_back(member);
    return path;
}

// The place an archive's own failures are named by: "X.ZIP::".
StoredPath archive_itself(const Place& place) {
    return {place.image, std::nullopt, {}, place.members, true};
}

std::optional<DosDateTime> stamp_of(const MemberStamp& stamp) {
    if (stamp.dos) {
        return stamp.dos;
    }
    if (stamp.unix_seconds) {
        return host::local_stamp(*stamp.unix_seconds);
    }
    return std::nullopt;
}

// An entry: a member's bytes, unpacked, or why they cannot be.
class MemberFile final : public InputSource {
public:
    MemberFile(Failure why, const StoredPath& path) : why_(std::move(why)) { named(path); }
    MemberFile(std::string bytes, std::optional<DosDateTime> stamp, const StoredPath& path)
        : bytes_(std::move(bytes)), stamp_(stamp), open_(true) {
        named(path);
    }

    bool is_open() const override { return open_; }
    std::size_t read(std::span<char> buffer) override {
        const std::size_t n = std::min(buffer.size(), bytes_.size() - at_);
        std::copy_n(bytes_.data() + at_, n, buffer.data());
        at_ += n;
        return n;
    }
    const Failure& failure() const override { return why_; }
    std::optional<DosDateTime> last_write() const override { return open_ ? stamp_ : std::nullopt; }
    std::optional<std::uint64_t> known_size() const override {
        return open_ ? std::optional<std::uint64_t>(bytes_.size()) : std::nullopt;
    }

private:
    void named(const StoredPath& path) { give_name(FileName{path.image, path}); }

    std::string bytes_;
    std::size_t at_ = 0;
    std::optional<DosDateTime> stamp_;
    Failure why_;
    bool open_ = false;
};

std::unique_ptr<Entries> one(std::unique_ptr<InputSource> input) {
    return std::make_unique<OneEntry>(std::move(input));
}

std::unique_ptr<Entries> failed_at(Failure why, const StoredPath& path) {
    return one(std::make_unique<MemberFile>(std::move(why), path));
}

bool names_whole(std::string_view inside) {
    return inside.find_first_not_of("\\/") == std::string_view::npos || inside == "*";
}

// An archive that cannot be read fails the word: named by the archive
// where the word names the whole of it, as its entries would be, else by
// the word.
std::unique_ptr<Entries> failed_for(Failure why, const Place& place, std::string_view inside) {
    if (names_whole(inside)) {
        return failed_at(std::move(why), archive_itself(place));
    }
    return one(std::make_unique<Unopened>(std::move(why)));
}

// Member names compared as DOS compares names: ASCII letters in any case.
bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return ascii_upper(x) == ascii_upper(y);
           });
}

// A name as typed (UTF-8, '\' or '/' between names), in the archives' form.
std::string typed_member(std::string_view typed) {
    std::string name = member_name(to_cp932(typed), "\\");
    if (!name.empty() && name.front() == '/') {
        name.erase(0, 1);
    }
    return name;
}

// The last name of a path, less ".gz" (any case): what a gzip holds, where
// its header names nothing.
std::string gzip_content_name(std::string_view path) {
    const std::size_t cut = path.find_last_of("/\\");
    std::string name(cut == std::string_view::npos ? path : path.substr(cut + 1));
    if (name.size() > 3 && same_name(std::string_view(name).substr(name.size() - 3), ".gz")) {
        name.resize(name.size() - 3);
    }
    return name;
}

std::unique_ptr<Entries> content_entries(std::unique_ptr<RandomAccess> bytes, const FileLook& look, Place place,
                                         std::string_view inside, std::string_view name);

// Entries that keep the file they are read from open, and outlive it not.
class Holding final : public Entries {
public:
    Holding(std::unique_ptr<RandomAccess> file, std::unique_ptr<Entries> entries)
        : file_(std::move(file)), entries_(std::move(entries)) {}
    std::unique_ptr<InputSource> next() override { return entries_->next(); }

private:
    std::unique_ptr<RandomAccess> file_;
    std::unique_ptr<Entries> entries_;
};

// An archive's members, one after another, or those picked; each member's
// entries handed on in turn.
class ArchiveEntries final : public Entries {
public:
    ArchiveEntries(std::shared_ptr<OpenedArchive> archive, Place place, std::vector<std::size_t> picks)
        : archive_(std::move(archive)), place_(std::move(place)), picks_(std::move(picks)) {}

    std::unique_ptr<InputSource> next() override {
        for (;;) {
            if (inner_) {
                if (std::unique_ptr<InputSource> entry = inner_->next()) {
                    // A member that holds nothing is passed over, as in a walk
                    // of folders; its disks are counted.
                    if (const std::optional<std::size_t> disks = entry->is_open() ? std::nullopt
                                                                                 : holds_none(entry->failure())) {
                        images_ += *disks;
                        continue;
                    }
                    ++handed_;
                    return entry;
                }
                inner_.reset();
            }
            if (at_ == picks_.size()) {
                if (handed_ == 0 && !said_) {
                    said_ = true;
                    Failure none(Fault::archive_holds_no_ucf);
                    none.count = images_;
                    return std::make_unique<MemberFile>(std::move(none), archive_itself(place_));
                }
                return nullptr;
            }
            inner_ = member_entries(archive_->archive->members[picks_[at_++]]);
        }
    }

private:
    // What a member stands for in the listing of the whole: a *.UCF member
    // its file, any other its content's environment files; nothing for a
    // folder, or a member neither a disk image nor an archive.
    std::unique_ptr<Entries> member_entries(const ArchiveMember& member) {
        if (member.folder) {
            return nullptr;
        }
        const StoredPath path = member_path(place_, member.name);
        const bool ucf = names_environment_file(member.name);
        if (!ucf && member.unread.failed()) {
            return nullptr;  // told of by the walk that found the archive
        }
        Failure why;
        std::optional<std::string> bytes =
            unpack_member(*archive_->file, *archive_->archive, member, place_.budget, why);
        if (!bytes) {
            return failed_at(std::move(why), path);
        }
        if (ucf) {
            return one(std::make_unique<MemberFile>(std::move(*bytes), stamp_of(member.stamp), path));
        }
        auto content = std::make_unique<MemoryAccess>(std::move(*bytes));
        const FileLook look = look_at_file(*content);
        if (!look.archive && look.image.check == ImageCheck::none) {
            return nullptr;
        }
        Place inner = place_;
        inner.members.push_back(member.name);
        inner.budget -= std::min(inner.budget, content->size());
        return content_entries(std::move(content), look, std::move(inner), "", member.name);
    }

    std::shared_ptr<OpenedArchive> archive_;
    Place place_;
    std::vector<std::size_t> picks_;
    std::size_t at_ = 0;
    std::unique_ptr<Entries> inner_;
    std::size_t handed_ = 0;
    std::size_t images_ = 0;  // members that were disk images holding none
    bool said_ = false;
};

// The entry of number (from 1) among another's, the rest not read past it;
// why, where there are fewer.
std::unique_ptr<Entries> numbered(std::unique_ptr<Entries> all, std::size_t number, std::string_view given) {
    std::size_t seen = 0;
    while (std::unique_ptr<InputSource> entry = all->next()) {
        if (!entry->is_open() && holds_none(entry->failure())) {
            break;
        }
        if (++seen == number) {
            return one(std::move(entry));
        }
    }
    Failure none(Fault::no_such_entry, std::string(given));
    none.count = seen;
    return one(std::make_unique<Unopened>(std::move(none)));
}


// The entries of inside, in an archive opened.
std::unique_ptr<Entries> archive_entries(const std::shared_ptr<OpenedArchive>& opened, const Place& place,
                                         std::string_view inside) {
    const auto& members = opened->archive->members;
    std::vector<std::size_t> all(members.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i] = i;
    }
    if (names_whole(inside)) {
        return std::make_unique<ArchiveEntries>(opened, place, std::move(all));
    }
    if (const std::optional<std::size_t> number = entry_number(inside)) {
        return numbered(std::make_unique<ArchiveEntries>(opened, place, std::move(all)),
                        *number == 0 ? std::numeric_limits<std::size_t>::max() : *number, inside.substr(1));
    }
    // MEMBER, or MEMBER::WHAT-IS-INSIDE-IT.
    const std::size_t step = inside.find("::");
    const std::string wanted = typed_member(inside.substr(0, step));
    const std::string_view rest = step == std::string_view::npos ? std::string_view() : inside.substr(step + 2);
    const auto found = std::find_if(members.begin(), members.end(), [&wanted](const ArchiveMember& member) {
        return !member.folder && same_name(member.name, wanted);
    });
    if (found == members.end()) {
        // A folder: every member under it.
        std::vector<std::size_t> under;
        const std::string folder = wanted.empty() || wanted.back() == '/' ? wanted : wanted + "/";
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (members[i].name.size() > folder.size() && same_name(std::string_view(members[i].name).substr(0, folder.size()), folder)) {
                under.push_back(i);
            }
        }
        if (step == std::string_view::npos && !under.empty()) {
            auto entries = std::make_unique<ArchiveEntries>(opened, place, std::move(under));
            return entries;
        }
        return one(std::make_unique<Unopened>(Failure(Fault::not_found)));
    }
    const ArchiveMember& member = *found;
    const StoredPath path = member_path(place, member.name);
    Failure why;
    std::optional<std::string> bytes = unpack_member(*opened->file, *opened->archive, member, place.budget, why);
    if (!bytes) {
        return failed_at(std::move(why), path);
    }
    // A *.UCF member named alone is the file; any other by its content.
    if (step == std::string_view::npos && names_environment_file(member.name)) {
        return one(std::make_unique<MemberFile>(std::move(*bytes), stamp_of(member.stamp), path));
    }
    auto content = std::make_unique<MemoryAccess>(std::move(*bytes));
    const FileLook look = look_at_file(*content);
    if (!look.archive && look.image.check == ImageCheck::none) {
        if (step != std::string_view::npos) {
            return failed_at(Fault::not_a_directory, path);
        }
        return one(std::make_unique<MemberFile>(content->take(), stamp_of(member.stamp), path));
    }
    Place inner = place;
    inner.members.push_back(member.name);
    inner.budget -= std::min(inner.budget, content->size());
    return content_entries(std::move(content), look, std::move(inner), rest, member.name);
}

// The entries of inside in bytes looked at: an archive (one more deep), a
// gzip's stream (no step of the name), or a disk image; name: the file's
// or member's, which names a gzip's stream where its header does not.
std::unique_ptr<Entries> content_entries(std::unique_ptr<RandomAccess> bytes, const FileLook& look, Place place,
                                         std::string_view inside, std::string_view name) {
    if (!look.archive) {
        ImageWord word{place.image, std::string(inside), place.members};
        return looked_entries(look.image, std::move(bytes), word);
    }
    if (place.depth > kArchiveDepth) {
        return failed_for(Failure(Fault::archives_nested_too_deep, std::to_string(kArchiveDepth)), place, inside);
    }
    if (!look.listed) {
        return failed_for(look.why, place, inside);
    }
    auto opened = std::make_shared<OpenedArchive>();
    opened->file = std::move(bytes);
    opened->archive = look.listed;
    if (*look.archive != ArchiveKind::gzip) {
        ++place.depth;
        return archive_entries(opened, place, inside);
    }
    // gzip: its one stream is the file, read by its own content; a stream
    // that is no archive and no image is the file its name says.
    const ArchiveMember& member = opened->archive->members.front();
    Failure why;
    std::optional<std::string> stream = unpack_member(*opened->file, *opened->archive, member, place.budget, why);
    if (!stream) {
        return failed_for(std::move(why), place, inside);
    }
    auto content = std::make_unique<MemoryAccess>(std::move(*stream));
    FileLook inner = look_at_file(*content);
    place.budget -= std::min(place.budget, content->size());
    ++place.depth;
    if (inner.archive || inner.image.check != ImageCheck::none) {
        return content_entries(std::move(content), inner, std::move(place), inside, name);
    }
    const std::string stored = member.name.empty() ? gzip_content_name(name) : member.name;
    const StoredPath path = member_path(place, stored);
    const bool named = names_whole(inside) ? names_environment_file(stored) : same_name(typed_member(inside), stored);
    if (!named) {
        if (names_whole(inside)) {
            return failed_at(Fault::archive_holds_no_ucf, archive_itself(place));
        }
        return one(std::make_unique<Unopened>(Failure(Fault::not_found)));
    }
    return one(std::make_unique<MemberFile>(content->take(), stamp_of(member.stamp), path));
}

}  // namespace

FileLook look_at_file(RandomAccess& file) {
    FileLook look;
    std::array<char, 512> head{};
    const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), head.size()));
    if (file.read_at(0, std::span<char>(head.data(), size))) {
        look.archive = archive_kind(std::span<const char>(head.data(), size));
    }
    if (look.archive) {
        if (std::optional<Archive> listed = list_archive(file, *look.archive, look.why)) {
            look.listed = std::make_shared<const Archive>(std::move(*listed));
        }
        return look;
    }
    look.image = look_at_image(file);
    return look;
}

std::unique_ptr<Entries> looked_file_entries(const FileLook& look, std::unique_ptr<RandomAccess> file,
                                             const ImageWord& word) {
    if (!look.archive) {
        return looked_entries(look.image, std::move(file), word);
    }
    Place place{word.image, word.members, 1, kUnpackBound};
    // The file stays the caller's handle: the entries keep it.
    auto part = std::make_unique<RandomAccessPart>(*file, 0, file->size());
    std::unique_ptr<Entries> entries = content_entries(std::move(part), look, std::move(place), word.inside, word.image);
    return std::make_unique<Holding>(std::move(file), std::move(entries));
}

}  // namespace bindlist

namespace bindlist {

std::optional<std::size_t> holds_none(const Failure& why) {
    if (why.is(Fault::image_holds_no_ucf)) {
        return 1;
    }
    if (why.is(Fault::archive_holds_no_ucf)) {
        return why.count;
    }
    return std::nullopt;
}

}  // namespace bindlist

namespace bindlist {

namespace {

// Where each "::" of the word is, the last first.
std::vector<std::size_t> steps_of(std::string_view word) {
    std::vector<std::size_t> steps;
    for (std::size_t at = word.find("::"); at != std::string_view::npos; at = word.find("::", at + 2)) {
        if (at != 0) {
            steps.push_back(at);
        }
    }
    std::reverse(steps.begin(), steps.end());
    return steps;
}

}  // namespace

std::unique_ptr<Entries> open_container_word(host::Host& host, std::string_view word) {
    const std::vector<std::size_t> steps = steps_of(word);
    if (steps.empty()) {
        return one(std::make_unique<Unopened>(Failure(Fault::not_found)));
    }
    // The longest start that names a file; where none does, the shortest
    // says why, as its image's reason.
    for (const std::size_t step : steps) {
        ImageWord named{std::string(word.substr(0, step)), std::string(word.substr(step + 2)), {}};
        std::unique_ptr<host::File> file = host.open_image(named.image);
        const bool gone = !file->is_open() &&
                          (file->failure().is(Fault::not_found) || file->failure().is(Fault::not_a_directory));
        if (gone && step != steps.back()) {
            continue;
        }
        if (!file->is_open() || !file->by_place()) {
            return open_image_word(host, named);
        }
        const FileLook look = look_at_file(*file);
        return looked_file_entries(look, std::move(file), named);
    }
    return nullptr;  // not reached: the last step always returns
}

std::vector<std::string> archive_completions(std::string_view word) {
    std::vector<std::string> words;
    for (const std::size_t step : steps_of(word)) {
        const std::string image(word.substr(0, step));
        auto file = std::make_unique<host::InputFile>(image.c_str(), host::AsImage{});
        if (!file->is_open()) {
            continue;
        }
        if (!file->by_place()) {
            return words;
        }
        // Down the members the word names, each one unpacked, to the archive
        // or image the last "::" is in.
        std::unique_ptr<RandomAccess> at = std::move(file);
        std::string base = image + "::";
        std::string_view inside = word.substr(step + 2);
        for (std::size_t depth = 0; depth <= kArchiveDepth; ++depth) {
            FileLook look = look_at_file(*at);
            if (!look.archive) {
                if (look.image.check != ImageCheck::image || depth == 0) {
                    return words;  // a disk image named on the host: image_completions' own
                }
                return image_completions_in(std::move(at), base, inside);
            }
            if (!look.listed) {
                return words;
            }
            Failure why;
            if (*look.archive == ArchiveKind::gzip) {
                std::optional<std::string> stream =
                    unpack_member(*at, *look.listed, look.listed->members.front(), kUnpackBound, why);
                if (!stream) {
                    return words;
                }
                at = std::make_unique<MemoryAccess>(std::move(*stream));
                depth += depth == 0 ? 1 : 0;
                continue;
            }
            const std::size_t next = inside.find("::");
            if (next == std::string_view::npos) {
                // The members whose names start with what is typed, up to the
                // next '/' after it.
                const std::string typed = to_cp932(inside);
                const std::size_t cut = typed.find_last_of('/');
                for (const ArchiveMember& member : look.listed->members) {
                    if (member.name.size() < typed.size() ||
                        !same_name(std::string_view(member.name).substr(0, typed.size()), typed)) {
                        continue;
                    }
                    const std::size_t slash = member.name.find('/', cut == std::string::npos ? 0 : cut + 1);
                    std::string shown = slash != std::string::npos ? member.name.substr(0, slash + 1)
                                        : member.folder         ? member.name + "/"
                                        : names_environment_file(member.name) ? member.name
                                                                               : member.name + "::";
                    shown = std::string(base).append(from_cp932(shown));
                    if (std::find(words.begin(), words.end(), shown) == words.end()) {
                        words.push_back(std::move(shown));
                    }
                }
                std::erase_if(words, [](const std::string& candidate) {
                    return std::any_of(candidate.begin(), candidate.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7F'; });
                });
                return words;
            }
            const std::string wanted = typed_member(inside.substr(0, next));
            const auto& members = look.listed->members;
            const auto found = std::find_if(members.begin(), members.end(), [&wanted](const ArchiveMember& member) {
                return !member.folder && same_name(member.name, wanted);
            });
            if (found == members.end()) {
                return words;
            }
            std::optional<std::string> bytes = unpack_member(*at, *look.listed, *found, kUnpackBound, why);
            if (!bytes) {
                return words;
            }
            base += std::string(inside.substr(0, next)) + "::";
            inside.remove_prefix(next + 2);
            at = std::make_unique<MemoryAccess>(std::move(*bytes));
        }
        return words;
    }
    return words;
}

std::vector<std::string> container_completions(std::string_view word) {
    if (word.empty() || word.find("::") != std::string_view::npos) {
        return {};
    }
    const std::string path(word);
    host::InputFile file(path.c_str(), host::AsImage{});
    if (!file.is_open() || !file.by_place()) {
        return {};
    }
    const FileLook look = look_at_file(file);
    if (!look.archive && look.image.check != ImageCheck::image && look.image.check != ImageCheck::unreadable) {
        return {};
    }
    return {path + "::"};
}

}  // namespace bindlist
