// tintmill-cli reads no more than it needs and never aborts: peak memory over huge sparse
// files, and allocation failure under a small address-space limit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "formats/png_palette.h"
#include "support/child_process.h"
#include "support/palette_files.h"
#include "support/sample_files.h"
#include "support/temp_dir.h"

namespace tintmill::cli {
namespace {

using test::TempDir;
using testing::Child;

constexpr long kMiB = 1 << 20;
constexpr long kPeakAllowed = 64 * kMiB;

// Under AddressSanitizer its shadow memory makes peaks and address limits meaningless.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

void ExpectSmall(long peak) {
  if (!kSanitized) {
    EXPECT_LT(peak, kPeakAllowed);
  }
}

class Limits : public ::testing::Test {
 protected:
  void SetUp() override { test::WriteBytes(dir / "tintmill.dat", testing::DataFileBytes(3)); }

  // A file of `size` bytes, holes but for `parts` (offset, bytes).
  void Sparse(const std::string& name, std::uint64_t size,
              const std::vector<std::pair<std::uint64_t, std::vector<std::uint8_t>>>& parts) {
    const int fd = ::open((dir / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0) << "no sparse files of this size here";
    for (const auto& [offset, bytes] : parts)
      ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)),
                static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  }

  // Runs the command to its end: its exit status (-1 if a signal ended it) and peak memory.
  int Run(const std::vector<std::string>& args, long& peak, rlim_t addressLimit = 0) {
    Child child(dir, args, addressLimit);
    const int status = child.Wait(&peak);
    errors = child.Errors();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  TempDir dir;
  std::string errors;
};

std::vector<std::uint8_t> Le32(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 24)};
}

std::vector<std::uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<std::uint8_t> Cat(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A PNG chunk: length, type, data and CRC.
std::vector<std::uint8_t> PngChunk(const std::string& type, const std::vector<std::uint8_t>& data) {
  const std::vector<std::uint8_t> body = Cat({Text(type), data});
  const std::uint32_t crc = PngCrc(body);
  const auto big = [](std::uint32_t v) {
    return std::vector<std::uint8_t>{static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                                     static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
  };
  return Cat({big(static_cast<std::uint32_t>(data.size())), body, big(crc)});
}

TEST_F(Limits, AnExportOverAHugeTargetDoesNotReadIt) {
  Sparse("out.wad", std::uint64_t{1} << 30, {{0, Text("PWAD")}});
  long peak = 0;
  EXPECT_EQ(Run({"export", "out.wad"}, peak), 0) << errors;
  ExpectSmall(peak);
  EXPECT_EQ(std::filesystem::file_size(dir / "out.wad"), 19636u);
}

TEST_F(Limits, HugeWadsAreReadByTheirDirectory) {
  constexpr std::uint64_t kSize = 40'000'000'000;
  const std::vector<std::uint8_t> colours(768, 77);
  // A real directory (offsets are 32-bit, so in the first 2 GiB) in 40 GB of holes.
  Sparse("big.wad", kSize,
         {{0, Cat({Text("PWAD"), Le32(1), Le32(0x7FFFFFF0)})},
          {12, colours},
          {0x7FFFFFF0, Cat({Le32(12), Le32(768), Text(std::string("PLAYPAL\0", 8))})}});
  long peak = 0;
  EXPECT_EQ(Run({"export", "o.wad", "--base-wad", "big.wad"}, peak), 0) << errors;
  ExpectSmall(peak);
  // A lump count of 2^31 - 1 in 40 GB: refused without reading 32 GiB of directory.
  Sparse("count.wad", kSize, {{0, Cat({Text("PWAD"), Le32(0x7FFFFFFF), Le32(12)})}});
  EXPECT_EQ(Run({"export", "o.wad", "--base-wad", "count.wad"}, peak), 1);
  EXPECT_EQ(errors, "tintmill-cli: count.wad: damaged WAD: a directory of 2147483647 lumps, more than any WAD holds\n");
  ExpectSmall(peak);
}

TEST_F(Limits, AModIsRewrittenAPieceAtATime) {
  // A mod of 128 MiB whose lumps are mostly holes: one lump of 128 MiB less a little, then
  // PLAYPAL, and the directory.
  constexpr std::uint64_t kLump = (std::uint64_t{1} << 27) - 4096;
  constexpr std::uint64_t kDirectory = 12 + kLump + 768;
  const std::vector<std::uint8_t> colours(768, 77);
  Sparse("big.wad", kDirectory + 32,
         {{0, Cat({Text("PWAD"), Le32(2), Le32(kDirectory)})},
          {12 + kLump, colours},
          {kDirectory, Cat({Le32(12), Le32(kLump), Text(std::string("HUGE\0\0\0\0", 8)), Le32(12 + kLump), Le32(768),
                            Text(std::string("PLAYPAL\0", 8))})}});
  long peak = 0;
  EXPECT_EQ(Run({"export", "--into", "big.wad", "--no-signature"}, peak), 0) << errors;
  ExpectSmall(peak);
  // The huge lump kept, PLAYPAL replaced where it stood, COLORMAP added.
  EXPECT_EQ(std::filesystem::file_size(dir / "big.wad"), 12 + kLump + 10752 + 8704 + 3 * 16);
}

TEST_F(Limits, AHugeChunkThatIsNotUsedIsSkipped) {
  const auto header = PngChunk("IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 3, 0, 0, 0});
  const auto palette = PngChunk("PLTE", {1, 2, 3});
  const std::uint64_t huge = 0x7FFFFFFF;
  const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const std::uint64_t hugeAt = signature.size() + header.size();
  const std::uint64_t paletteAt = hugeAt + 12 + huge;
  Sparse("big.png", paletteAt + palette.size(),
         {{0, Cat({signature, header, Text("\x7F\xFF\xFF\xFFtEXt")})}, {paletteAt, palette}});
  long peak = 0;
  EXPECT_EQ(Run({"export", "o.wad", "--base-png", "big.png"}, peak), 0) << errors;
  ExpectSmall(peak);
}

// However little memory there is, the command ends with a line of its own, never an abort.
// Below some limit the system's loader cannot even map the libraries (and fails in its own
// way); from the first limit at which the command itself runs, every limit must end well.
TEST_F(Limits, LittleMemoryEndsWithAMessageNotAnAbort) {
  if (kSanitized) GTEST_SKIP() << "no address-space limit leaves room for the sanitizers' shadow memory";
  bool runs = false;
  for (rlim_t limit = 4 * kMiB; limit <= 12 * kMiB; limit += kMiB / 16) {
    long peak = 0;
    const int status = Run({"export", "o.wad"}, peak, limit);
    const bool ended = status == 0 || (status == 1 && errors == "tintmill-cli: out of memory\n");
    if (!runs && !ended) continue;  // the loader's failure
    runs = true;
    EXPECT_TRUE(ended) << limit << ": " << status << " " << errors;
  }
  EXPECT_TRUE(runs);
}

}  // namespace
}  // namespace tintmill::cli
