// A host file whose first bytes are read once and held: the check for a
// disk image reads them by place, the facts then read them in order and
// go on with the rest of the file from the same handle, so that a plain
// file's start is read once however many readers look at it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "facts/input_source.hpp"
#include "image/random_access.hpp"
#include "sources/host.hpp"

namespace bindlist {

class FileHead final : public InputSource, public RandomAccess {
public:
    // How much of the start is held. In the page, where each read is dear:
    // every header and partition table the image check reads, and the whole
    // of any environment file. Natively, where a read is a system call, what
    // most of them need (an FDD's 50 KiB header is read past it), so that a
    // walk of many files (-r) reads little more than their heads.
#ifdef __EMSCRIPTEN__
    static constexpr std::size_t kHeld = std::size_t{64} << 10;
#else
    static constexpr std::size_t kHeld = std::size_t{8} << 10;
#endif

    // file: open, and not yet read; its size is taken once, here.
    explicit FileHead(std::unique_ptr<host::File> file);

    bool is_open() const override { return true; }
    std::size_t read(std::span<char> buffer) override;
    const Failure& failure() const override { return file_->failure(); }
    std::optional<DosDateTime> last_write() const override { return file_->last_write(); }
    std::optional<FileIdentity> identity() const override { return file_->identity(); }
    std::optional<std::uint64_t> known_size() const override { return file_->known_size(); }
    bool read_at(std::uint64_t offset, std::span<char> buffer) override;
    std::uint64_t size() const override { return size_; }
    std::span<const char> held() const override { return head_; }

private:
    std::unique_ptr<host::File> file_;
    std::uint64_t size_;     // as the file had it when it was opened
    std::vector<char> head_;  // its first bytes, up to kHeld
    std::size_t handed_ = 0;  // how much of the head read() has handed on
    bool ended_ = false;      // whether the file ended within the head
};

}  // namespace bindlist
