// -f ucf: a file's own bytes, byte for byte, to take it along out of a
// disk image or an archive (bindlist -f ucf DISK.D88::ATOK/KEYS.UCF >
// KEYS.UCF). A document of one file, never written to a terminal.
#pragma once

#include "outputs/renderer.hpp"

namespace bindlist {

class UcfRenderer final : public Renderer {
public:
    explicit UcfRenderer(TextWriter& out) : Renderer(out), out_(out) {}

protected:
    void write_file(const FileFacts& facts) override;

private:
    TextWriter& out_;
};

}  // namespace bindlist
