// The system's error numbers as failures.
#include "facts/failure.hpp"

#include <system_error>

namespace bindlist {

Failure system_failure(int error_number) {
    // std::errc's values are the errno constants. error_number stays 0 here, so the result equals
    // a Failure made from the kind alone.
    if (error_number == static_cast<int>(std::errc::no_such_file_or_directory)) {
        return Fault::not_found;
    }
    if (error_number == static_cast<int>(std::errc::not_a_directory)) {
        return Fault::not_a_directory;
    }
    Failure failure(Fault::system_error);
    failure.error_number = error_number;
    return failure;
}

}  // namespace bindlist
