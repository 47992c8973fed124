/*
 * Words the reason an input file could not be opened.
 */
#include "cli/input_file.h"

namespace tintmill::cli {

std::string OpenProblem(const FileSource& file) { return file.notRegular() ? "not a regular file" : file.error(); }

}  // namespace tintmill::cli
