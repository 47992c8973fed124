// The WAD and PK3 rewriters on any bytes (first byte: even a WAD, odd a PK3): an editor that
// reads every lump or entry and transforms or replaces some; a plan either fails with a
// message or writes, and what it writes is a WAD or PK3 of the same lumps that rewrites
// again, keeping everything, to the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <type_traits>
#include <vector>

#include "formats/pk3_rewrite.h"
#include "formats/wad_rewrite.h"

using namespace tintmill;

namespace {

Result Invert(std::span<std::uint8_t> bytes) {
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(~b);
  return {};
}

// The new bytes, or nothing when the plan refuses them (always with a message). Every plan
// that succeeds writes: it checked all that the write reads.
template <typename Rewrite, typename Editor, typename Added>
std::optional<std::vector<std::uint8_t>> Rewritten(std::span<const std::uint8_t> bytes, const Editor& editor,
                                                   std::vector<Added> appended = {}) {
  SpanSource source(bytes);
  const auto rewrite = Rewrite::Plan("fuzz", source, editor, std::move(appended));
  if (!rewrite.ok()) {
    if (rewrite.error().empty()) std::abort();
    return std::nullopt;
  }
  std::vector<std::uint8_t> out;
  const Result written = rewrite->Write([&](std::span<const std::uint8_t> piece) {
    out.insert(out.end(), piece.begin(), piece.end());
    return true;
  });
  if (!written.ok()) std::abort();
  if constexpr (std::is_same_v<Rewrite, WadRewrite>) {
    if (out.size() != rewrite->Size()) std::abort();
  }
  return out;
}

void Wad(std::span<const std::uint8_t> bytes) {
  std::size_t seen = 0;
  const WadEditor editor = [&](const WadLumpInfo& lump, WadLumpReader& reader) -> Expected<WadEdit> {
    if (lump.Index != seen++) std::abort();
    const auto read = reader.ReadAll(lump);
    if (!read.ok() || read->size() != lump.Size) std::abort();  // every lump was checked to lie inside
    WadEdit edit;
    if (lump.Index % 3 == 1) {
      edit.What = WadEdit::Kind::Transform;
      edit.Change = Invert;
    } else if (lump.Index % 3 == 2) {
      edit.What = WadEdit::Kind::Replace;
      edit.Bytes = {1, 2, 3};
      edit.Before = {{"S_START", {}}, {"NEW", {4}}};
    }
    return edit;
  };
  const auto out = Rewritten<WadRewrite>(bytes, editor, std::vector<Lump>{{"END", {5, 6}}});
  if (!out) return;
  const WadEditor keep = [](const WadLumpInfo&, WadLumpReader&) -> Expected<WadEdit> { return WadEdit{}; };
  if (Rewritten<WadRewrite>(*out, keep, std::vector<Lump>{}) != out) std::abort();
}

void Pk3(std::span<const std::uint8_t> bytes) {
  const Pk3Editor editor = [&](const Pk3EntryInfo& entry, Pk3EntryReader& reader) -> Expected<Pk3Edit> {
    Pk3Edit edit;
    if (!entry.Readable || entry.Size > (1 << 20)) return edit;
    const auto read = reader.ReadAll();
    if (!read.ok()) return edit;  // a damaged entry that is kept is copied as it is
    if (read->size() != entry.Size) std::abort();
    if (entry.Index % 2 == 1) {
      edit.What = Pk3Edit::Kind::Transform;
      edit.Change = Invert;
    } else {
      edit.What = Pk3Edit::Kind::Replace;
      edit.Bytes = *read;
      edit.Before = {{"new/entry.lmp", {7, 8, 9}}};
    }
    return edit;
  };
  const auto out = Rewritten<Pk3Rewrite>(bytes, editor, std::vector<PackedFile>{{"END.lmp", {5, 6}}});
  if (!out) return;
  const Pk3Editor keep = [](const Pk3EntryInfo&, Pk3EntryReader&) -> Expected<Pk3Edit> { return Pk3Edit{}; };
  if (Rewritten<Pk3Rewrite>(*out, keep, std::vector<PackedFile>{}) == out) return;
  // An archive comment may itself hold an end record that a reader takes for the real one.
  const std::vector<std::uint8_t> end = {'P', 'K', 5, 6};
  if (std::search(out->begin(), out->end() - 22, end.begin(), end.end()) == out->end() - 22) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  if (data[0] % 2 == 0) Wad(bytes);
  else Pk3(bytes);
  return 0;
}
