// Reads one opened file into its facts, once.
#include "facts/file_facts.hpp"

#include <array>
#include <optional>
#include <string>

namespace bindlist {

namespace {

// The bytes the scan reads, kept as they pass; then the rest of them.
class Keeping final : public ByteSource {
public:
    Keeping(ByteSource& source, std::string& kept) : source_(source), kept_(kept) {}
    std::size_t read(std::span<char> buffer) override {
        const std::size_t got = source_.read(buffer);
        // A total of exactly kKeptBytes still fits. One byte more sets past_, yet the scan still
        // gets its bytes, and read_facts later discards what was kept.
        if (kept_.size() + got > kKeptBytes) {
            past_ = true;
        } else {
            kept_.append(buffer.data(), got);
        }
        return got;
    }
    // The bytes past where the scan stopped; false where there are more
    // than are kept.
    bool rest() {
        std::array<char, 8192> piece{};
        // Reading through this class's own read() is what appends each piece to kept_; reading
        // source_ directly would lose them.
        while (!past_ && read(piece) != 0) {
        }
        return !past_;
    }

private:
    ByteSource& source_;
    std::string& kept_;
    bool past_ = false;
};

}  // namespace

FileFacts read_facts(std::string_view word, InputSource& input, bool keep_bytes) {
    FileFacts facts;
    facts.name = input.name() != nullptr ? *input.name() : FileName{std::string(word), std::nullopt};

    LineBuffer line;
    if (input.is_open()) {
        if (keep_bytes) {
            Keeping keeping(input, facts.bytes);
            facts.scan = find_key_line(keeping, line);
            // The scan stops at the key-definition line, so the rest must be drained here before
            // bytes holds the whole file.
            if (!keeping.rest()) {
                facts.bytes.clear();
                // Overwrites even a found result, so that listed() is false and no caller takes
                // the empty rows for decoded ones. The failure's text is the limit in MiB: 16 <<
                // 20 shifted back gives "16".
                facts.scan = ScanResult::cannot_open;
                facts.failure = Failure(Fault::file_too_large_to_copy, std::to_string(kKeptBytes >> 20U));
                return facts;
            }
            // Counted from the bytes themselves, so it is set even where known_size() has nothing,
            // as for a pipe.
            facts.size = facts.bytes.size();
        } else {
            facts.scan = find_key_line(input, line);
            facts.size = input.known_size();
        }
        if (const std::optional<DosDateTime> written = input.last_write()) {
            facts.stamp = unpack_dos_date_time(*written);
        }
    } else {
        // The scan result keeps its initial cannot_open here.
        facts.failure = input.failure();
    }
    if (facts.scan == ScanResult::no_key_line) {
        facts.failure = Fault::no_key_line;
    }
    if (!facts.listed()) {
        return facts;
    }

    BindingTable table{};
    decode_key_line(line.record(), table);
    const OddSlots odd = odd_slots(line.record());
    for (int number = 1; number <= kFunctionCount; ++number) {
        const BindingRecord& codes = table[static_cast<std::size_t>(number)];
        facts.rows[static_cast<std::size_t>(number - 1)] = {number, codes, KeyName(codes.key_code1, codes.shift_code1),
                                                            KeyName(codes.key_code2, codes.shift_code2)};
        // The odd sets are indexed by slot, the rows by function number; slot_index, filled by the
        // decoding, links them. Walking by number keeps both lists in function order. A slot cut
        // short after "1G" enters both lists, one wholly past the end only past_line_end.
        const auto slot = static_cast<std::size_t>(codes.slot_index);
        if (odd.not_hexadecimal.test(slot)) {
            facts.not_hexadecimal.push_back(number);
        }
        if (odd.past_end.test(slot)) {
            facts.past_line_end.push_back(number);
        }
    }
    return facts;
}

}  // namespace bindlist
