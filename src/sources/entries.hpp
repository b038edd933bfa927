// What one word of the command line stands for: its entries, each handed
// over opened, in order. A path or standard input is one entry; IMAGE:: is
// every environment file of the image, all read from the image opened once.
// An entry that could not be opened is still an entry: it says why.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "facts/input_source.hpp"

namespace bindlist {

class Entries {
public:
    virtual ~Entries() = default;
    // The next entry, opened or saying why not; nullptr after the last.
    virtual std::unique_ptr<InputSource> next() = 0;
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

}  // namespace bindlist
