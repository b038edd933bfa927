// What one word of the command line stands for: its entries, each handed
// over opened, in order. A path or standard input is one entry; IMAGE:: is
// every environment file of the image, all read from the image opened once.
// An entry that could not be opened is still an entry: it says why.
//
// A source hands out its entries in parts, each of which any thread may
// open: a word is one part, a folder tree (-r) a part for each file it
// finds. The parts come in order on one thread; what each opens into is
// its own, so that a read-ahead (read_ahead.hpp) opens several at once
// and still hands their entries on in the source's order.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "facts/failure.hpp"
#include "facts/input_source.hpp"

namespace bindlist {

class Entries {
public:
    virtual ~Entries() = default;
    // The next entry, opened or saying why not; nullptr after the last.
    virtual std::unique_ptr<InputSource> next() = 0;
};

// The entries of another, one already taken from it first.
class TakenFirst final : public Entries {
public:
    TakenFirst(std::unique_ptr<InputSource> first, std::unique_ptr<Entries> rest)
        : first_(std::move(first)), rest_(std::move(rest)) {}
    std::unique_ptr<InputSource> next() override { return first_ ? std::move(first_) : rest_->next(); }

private:
    std::unique_ptr<InputSource> first_;
    std::unique_ptr<Entries> rest_;
};

// A word that stands for one entry.
class OneEntry final : public Entries {
public:
    explicit OneEntry(std::unique_ptr<InputSource> input) : input_(std::move(input)) {}
    std::unique_ptr<InputSource> next() override { return std::move(input_); }

private:
    std::unique_ptr<InputSource> input_;
};

// An entry that could not be opened, and why.
class Unopened final : public InputSource {
public:
    explicit Unopened(Failure why) : why_(std::move(why)) {}
    bool is_open() const override { return false; }
    std::size_t read(std::span<char> /*buffer*/) override { return 0; }
    const Failure& failure() const override { return why_; }
    std::optional<DosDateTime> last_write() const override { return std::nullopt; }

private:
    Failure why_;
};

// What a source passed over and the run counts in its last line: a
// compressed image (its path, and the way out), a disk image that holds no
// environment file, or a folder -R reached again by another path, walked
// once under the first.
struct LeftOut {
    enum class Kind { compressed, holds_none, walked_already };
    Kind kind = Kind::compressed;
    std::string path;
    Failure why;  // a compressed image's way out
};

// What a part opened into: its entries (none for a file that holds no
// environment file), what it passes over (a compressed image, an
// archive's members packed in a way not unpacked here), and whether it was
// read as a disk image.
struct PartEntries {
    PartEntries() = default;
    explicit PartEntries(std::unique_ptr<Entries> opened, bool as_image = false)
        : entries(std::move(opened)), image(as_image) {}
    explicit PartEntries(LeftOut left) { left_out.push_back(std::move(left)); }

    std::unique_ptr<Entries> entries;
    std::vector<LeftOut> left_out;
    bool image = false;
};

class Part {
public:
    virtual ~Part() = default;
    // Opened once, on whichever thread takes the part.
    virtual PartEntries open() = 0;
};

class Parts {
public:
    virtual ~Parts() = default;
    // The next part, in the source's order; nullptr after the last.
    virtual std::unique_ptr<Part> next() = 0;
};

// A source of one part; of entries already opened.
std::unique_ptr<Parts> one_part(std::unique_ptr<Part> part);
std::unique_ptr<Parts> one_part(std::unique_ptr<Entries> entries);

// Every part's entries in turn, each part opened on this thread as its
// turn comes; what the parts leave out is added to left_out as they do.
std::unique_ptr<Entries> entries_of(std::unique_ptr<Parts> parts, std::vector<LeftOut>& left_out);

}  // namespace bindlist
