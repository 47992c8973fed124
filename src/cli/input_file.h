// Why an input file of the batch tool did not open, in the words of its messages.
#pragma once

#include <string>

#include "files/read_bytes.h"

namespace tintmill::cli {

// The system's words ("No such file or directory", "Is a directory"), or "not a regular
// file" for a pipe or device.
std::string OpenProblem(const FileSource& file);

}  // namespace tintmill::cli
