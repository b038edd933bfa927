// The words of what went wrong in reading a disk image, in the run's
// language: the one place an image failure's kind becomes text.
#pragma once

#include <string>

#include "image/image_failure.hpp"

namespace bindlist {

std::string failure_text(const ImageFailure& failure);

}  // namespace bindlist
