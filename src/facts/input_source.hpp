// What a source of environment files hands over: the bytes of what it opened,
// or why it could not open it, and the stamp of what it opened.
//
// A path and standard input are the host's (host.hpp); sources.hpp chooses
// one for a word of the command line. The stamp comes from what was opened,
// never from a second lookup of its name, so it is always the stamp of the
// bytes that were read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "facts/dos_time.hpp"
#include "facts/failure.hpp"
#include "facts/file_name.hpp"
#include "text/text_stream.hpp"

namespace bindlist {

// What tells one opened file from another whatever names it: a device and
// a file on it (on Windows, a volume and a file index).
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    bool operator==(const FileIdentity&) const = default;
};

class InputSource : public ByteSource {
public:
    virtual bool is_open() const = 0;
    // Why the open failed; none for an input that opened.
    virtual const Failure& failure() const = 0;
    // The last write of what was opened, as DOS date and time words; nothing
    // for an input that has none of its own (a pipe, a terminal) or whose
    // time cannot be read.
    virtual std::optional<DosDateTime> last_write() const = 0;
    // The name the source that found it gave it, in place of the word: a
    // file a walk of folders found (-r) by its path, a file in a disk image
    // by its place there; nothing for a file the word itself names.
    const FileName* name() const { return name_ ? &*name_ : nullptr; }
    void give_name(FileName name) { name_ = std::move(name); }
    // What was opened, told apart from every other file; nothing where the
    // host cannot say (or nothing was opened).
    virtual std::optional<FileIdentity> identity() const { return std::nullopt; }
    // Its size in bytes where the source knows it without reading it all:
    // a file's, a file's in an image or an archive; nothing for a pipe.
    virtual std::optional<std::uint64_t> known_size() const { return std::nullopt; }

private:
    std::optional<FileName> name_;
};

}  // namespace bindlist
