// A source's parts: a source of one part, and every part's entries read in
// turn.
#include "sources/entries.hpp"

#include <iterator>

namespace bindlist {

namespace {

// Wraps entries that already exist, so open() only moves them out; a second open() would give a
// PartEntries with null entries.
class OpenPart final : public Part {
public:
    explicit OpenPart(std::unique_ptr<Entries> entries) : entries_(std::move(entries)) {}
    PartEntries open() override { return PartEntries(std::move(entries_)); }

private:
    std::unique_ptr<Entries> entries_;
};

class OnePart final : public Parts {
public:
    explicit OnePart(std::unique_ptr<Part> part) : part_(std::move(part)) {}
    // Moving from a unique_ptr leaves it null, so the second call returns the nullptr that ends
    // the sequence, with no flag kept.
    std::unique_ptr<Part> next() override { return std::move(part_); }

private:
    std::unique_ptr<Part> part_;
};

// Loops until a part yields an entry: parts holding two, none and one entries give three entries,
// then nullptr.
class PartsInTurn final : public Entries {
public:
    PartsInTurn(std::unique_ptr<Parts> parts, std::vector<LeftOut>& left_out)
        : parts_(std::move(parts)), left_out_(left_out) {}

    std::unique_ptr<InputSource> next() override {
        for (;;) {
            if (inner_) {
                if (std::unique_ptr<InputSource> entry = inner_->next()) {
                    return entry;
                }
                // Frees the finished part's entries before the next part is opened.
                inner_.reset();
            }
            const std::unique_ptr<Part> part = parts_->next();
            if (!part) {
                return nullptr;
            }
            PartEntries opened = part->open();
            std::move(opened.left_out.begin(), opened.left_out.end(), std::back_inserter(left_out_));
            // Null for a part without entries; the check at the loop's top then moves on to the
            // next part.
            inner_ = std::move(opened.entries);
        }
    }

private:
    std::unique_ptr<Parts> parts_;
    // A reference, so the caller's vector must outlive this object.
    std::vector<LeftOut>& left_out_;
    std::unique_ptr<Entries> inner_;  // the entries of the part being read
};

}  // namespace

std::unique_ptr<Parts> one_part(std::unique_ptr<Part> part) {
    return std::make_unique<OnePart>(std::move(part));
}

std::unique_ptr<Parts> one_part(std::unique_ptr<Entries> entries) {
    // The OpenPart pointer converts to a Part pointer only, which picks the overload above.
    return one_part(std::make_unique<OpenPart>(std::move(entries)));
}

std::unique_ptr<Entries> entries_of(std::unique_ptr<Parts> parts, std::vector<LeftOut>& left_out) {
    return std::make_unique<PartsInTurn>(std::move(parts), left_out);
}

}  // namespace bindlist
