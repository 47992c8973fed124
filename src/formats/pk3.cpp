/*
 * Packs files held in memory into a zip archive with libzip and returns the archive's bytes.
 * BuildPk3 opens an archive over an in-memory source and adds the entries, but libzip compresses
 * and writes them only in zip_close. SourceBytes therefore reads the result back after that call.
 */
#include "formats/pk3.h"

#include <zip.h>

#include <memory>

namespace tintmill {
namespace {

// 1994-01-01 00:00 as the zip format stores it, a DOS date and time of no zone: given
// as such, not as a moment that the local time zone would shift.
constexpr zip_uint16_t kDosTime = 0;
// Years since 1980 from bit 9 up, the month in bits 5 to 8 and the day below: 14 * 512 + 32 + 1 =
// 7201.
constexpr zip_uint16_t kDosDate = ((1994 - 1980) << 9) | (1 << 5) | 1;

struct SourceFree {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using Source = std::unique_ptr<zip_source_t, SourceFree>;

Failure ZipFailure(zip_error_t* error) {
  std::string message = std::string("cannot build the archive: ") + zip_error_strerror(error);
  zip_error_fini(error);
  return Failure{message};
}

// The message is copied first, as its text belongs to the archive; zip_discard then releases the
// archive, so the caller must not use it again.
Failure ArchiveFailure(zip_t* archive) {
  std::string message = std::string("cannot build the archive: ") + zip_strerror(archive);
  zip_discard(archive);
  return Failure{message};
}

// The bytes an in-memory source holds.
Expected<std::vector<std::uint8_t>> SourceBytes(zip_source_t* source) {
  zip_stat_t stat;
  if (zip_source_open(source) < 0) return ZipFailure(zip_source_error(source));
  std::vector<std::uint8_t> bytes;
  if (zip_source_stat(source, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
    bytes.resize(stat.size);
    const zip_int64_t read = zip_source_read(source, bytes.data(), stat.size);
    // A failed or short read empties the vector, so it ends in the failure below instead of giving
    // half an archive.
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) bytes.clear();
  }
  zip_source_close(source);
  if (bytes.empty()) return Failure{"cannot build the archive: it came out empty"};
  return bytes;
}

}  // namespace

Expected<std::vector<std::uint8_t>> BuildPk3(const std::vector<PackedFile>& files, const std::string& comment) {
  zip_error_t error;
  zip_error_init(&error);
  Source memory(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!memory) return ZipFailure(&error);
  zip_source_keep(memory.get());  // zip_close releases the archive's hold; the bytes stay
  zip_t* archive = zip_open_from_source(memory.get(), ZIP_TRUNCATE, &error);
  if (!archive) {
    zip_source_free(memory.get());  // the reference zip_open_from_source did not take
    return ZipFailure(&error);
  }
  for (const PackedFile& file : files) {
    // The source points at the file's own bytes (the last 0: libzip does not free them), so
    // `files` must stay as it is until zip_close has read them.
    zip_source_t* data = zip_source_buffer(archive, file.Data.data(), file.Data.size(), 0);
    if (!data) return ArchiveFailure(archive);
    const zip_int64_t index = zip_file_add(archive, file.Path.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // The archive takes the source over only when zip_file_add succeeds, so here it still has to
      // be freed.
      zip_source_free(data);
      return ArchiveFailure(archive);
    }
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9) < 0 ||
        zip_file_set_dostime(archive, static_cast<zip_uint64_t>(index), kDosTime, kDosDate, 0) < 0)
      return ArchiveFailure(archive);
  }
  if (!comment.empty() &&
      zip_set_archive_comment(archive, comment.data(), static_cast<zip_uint16_t>(comment.size())) < 0)
    return ArchiveFailure(archive);
  if (zip_close(archive) < 0) return ArchiveFailure(archive);
  return SourceBytes(memory.get());
}

}  // namespace tintmill
