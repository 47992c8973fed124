/*
 * Opens an archive from memory with libzip and copies its comment and entries into plain values,
 * reporting problems as test failures.
 */
#include "support/zip_read.h"

#include <gtest/gtest.h>
#include <zip.h>

namespace tintmill::test {

ZipContents UnpackZip(const std::vector<std::uint8_t>& bytes) {
  ZipContents contents;
  zip_error_t error;
  zip_error_init(&error);
  // The 0 leaves the buffer with the caller, so bytes must outlive the archive.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = zip_open_from_source(source, ZIP_CHECKCONS | ZIP_RDONLY, &error);
  if (!archive) {
    ADD_FAILURE() << zip_error_strerror(&error);
    // After a failed open the source is still ours to free; after a successful one it belongs to
    // the archive.
    zip_source_free(source);
    return contents;
  }
  int length = 0;
  if (const char* comment = zip_get_archive_comment(archive, &length, 0))
    contents.comment.assign(comment, static_cast<std::size_t>(length));
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t stat;
    zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
    ZipEntry entry{stat.name, std::vector<std::uint8_t>(stat.size), stat.comp_method};
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    // The buffer has the entry's unpacked size; a short read fails the test, but the loop goes on.
    EXPECT_EQ(zip_fread(file, entry.data.data(), stat.size), static_cast<zip_int64_t>(stat.size)) << stat.name;
    zip_fclose(file);
    contents.entries.push_back(std::move(entry));
  }
  zip_close(archive);
  return contents;
}

}  // namespace tintmill::test
