/*
 * Creates a uniquely named folder on construction and deletes it on destruction, alongside helpers
 * that write and read whole files as bytes.
 */
#include "support/temp_dir.h"

#include <stdlib.h>  // mkdtemp

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

namespace tintmill::test {

TempDir::TempDir(const std::filesystem::path& parent) {
  // mkdtemp replaces the six X characters in place, so it needs a writable string, which then
  // holds the real path.
  std::string pattern = (parent / "tintmill-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::filesystem::filesystem_error("cannot make a test folder", pattern,
                                            std::error_code(errno, std::generic_category()));
  path_ = pattern;
}

TempDir::~TempDir() {
  // A test may have taken the folder's own permissions away.
  std::error_code ignored;
  // Removing the contents needs the owner's permissions back first. Errors go to ignored because a
  // destructor must not throw.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace tintmill::test
