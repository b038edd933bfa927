#include "outputs/ucf_output.hpp"

namespace bindlist {

void UcfRenderer::write_file(const FileFacts& facts) {
    // Its writer's line ends are LF's, which it leaves as they are.
    out_.put(facts.bytes);
}

}  // namespace bindlist
