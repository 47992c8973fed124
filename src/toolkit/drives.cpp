/*
 * Turns paths and drive letters into absolute folder names and lists what those folders hold.
 * Paths pass through one normalising step that removes trailing slashes, so folders can be
 * compared as plain strings. Both listings share one directory walk, which takes a test for the
 * entries to keep and sorts the result. File system errors are not thrown by the listing and
 * folder checks: they end as an empty or shorter list, a false or a fallback. Nothing is cached,
 * so each call reads the disk or $HOME again.
 */
#include "toolkit/drives.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tintmill::toolkit {

namespace fs = std::filesystem;

namespace {
// The cast matters: std::tolower is undefined for a negative char, which bytes above 127 can be.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool LessNoCase(const std::string& a, const std::string& b) {
  const auto n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char x = Lower(a[i]), y = Lower(b[i]);
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  // Names that differ only in case still need a fixed order: "README" comes before "Readme".
  return a < b;
}

std::string Normal(const fs::path& p) {
  std::string s = p.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  // "/data/x/../y/" becomes "/data/y"; the root keeps its slash, and an empty path counts as the
  // root.
  return s.empty() ? "/" : s;
}

bool Matches(std::string_view name, std::string_view pattern) {
  // Iterative wildcard match with one back-tracking point.
  std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      // The star first stands for nothing. Only the latest star is remembered, since the text
      // before it is already matched.
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      // Gives the star one more character and tries the rest again: "*ab" on "aab" fails at the
      // second a, restarts with the star holding the first a, and matches.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Leftover pattern other than stars means the name was too short.
  return p == pattern.size();
}

template <class Keep>
std::vector<std::string> Entries(const std::string& folder, Keep keep) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  if (ec) return names;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    // An error midway ends the walk but keeps the names found so far.
    if (ec) break;
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    if (keep(*it, name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), LessNoCase);
  return names;
}
}  // namespace

std::string Drive::Text() const { return std::string(1, letter) + ": " + root; }

std::vector<Drive> Drives() {
  std::vector<Drive> drives{{'c', "/"}};
  const char* home = std::getenv("HOME");
  // A relative $HOME is ignored, because a drive root has to be absolute.
  if (home != nullptr && home[0] == '/') {
    const std::string h = Normal(home);
    // A home folder of "/" would only repeat c:.
    if (h != "/") drives.push_back({'h', h});
  }
  return drives;
}

Drive DriveOf(const std::string& folder) {
  Drive best{'c', "/"};
  for (const Drive& d : Drives()) {
    if (d.root == "/") continue;
    // The added slash keeps "/home/ab" from counting as a folder below "/home/a".
    if (folder == d.root || folder.rfind(d.root + "/", 0) == 0) best = d;
  }
  return best;
}

std::optional<std::string> ResolvePath(std::string_view path, const std::string& current) {
  if (!path.empty() && path.back() == ' ') path.remove_suffix(1);
  if (path.empty()) return std::nullopt;
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
    const char letter = Lower(path[0]);
    for (const Drive& d : Drives()) {
      if (d.letter != letter) continue;
      std::string rest(path.substr(2));
      // Leading separators must go before the join, because joining an absolute path would discard
      // the drive's root. "h:\docs\x" becomes "docs/x" below the home folder.
      std::replace(rest.begin(), rest.end(), '\\', '/');
      while (!rest.empty() && rest.front() == '/') rest.erase(rest.begin());
      return Normal(fs::path(d.root) / rest);
    }
    return std::nullopt;
  }
  const fs::path p(std::string{path});
  return Normal(p.is_absolute() ? p : fs::path(current) / p);
}

std::optional<std::string> ResolveFolder(std::string_view path, const std::string& current) {
  if (!path.empty() && path.back() == ' ' && path.find_first_not_of(' ') != std::string_view::npos) {
    // As it stands first: ResolvePath would drop the blank.
    const fs::path p(std::string{path});
    const std::string literal = Normal(p.is_absolute() ? p : fs::path(current) / p);
    if (path.size() < 2 || path[1] != ':') {
      if (IsFolder(literal)) return literal;
    }
  }
  auto resolved = ResolvePath(path, current);
  if (!resolved || !IsFolder(*resolved)) return std::nullopt;
  return resolved;
}

bool MatchPattern(std::string_view name, std::string_view pattern) {
  while (true) {
    const std::size_t semi = pattern.find(';');
    std::string_view one = pattern.substr(0, semi);
    while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
    while (!one.empty() && one.back() == ' ') one.remove_suffix(1);
    // "*.*" is tested apart because the matcher would demand a dot and miss a name like
    // "Makefile".
    if (one == "*.*" || one == "*" || Matches(name, one)) {
      // An empty piece, as between the semicolons of "*.a;;*.b", matches nothing.
      if (!one.empty()) return true;
    }
    if (semi == std::string_view::npos) return false;
    pattern.remove_prefix(semi + 1);
  }
}

std::vector<std::string> ListFiles(const std::string& folder, std::string_view pattern) {
  return Entries(folder, [&](const fs::directory_entry& e, const std::string& name) {
    std::error_code ec;
    // Links are followed, and an entry whose type cannot be read is left out.
    return e.is_regular_file(ec) && MatchPattern(name, pattern);
  });
}

std::vector<std::string> ListFolders(const std::string& folder) {
  return Entries(folder, [](const fs::directory_entry& e, const std::string&) {
    std::error_code ec;
    return e.is_directory(ec);
  });
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

std::string CurrentFolder() {
  std::error_code ec;
  const fs::path p = fs::current_path(ec);
  return ec ? std::string("/") : Normal(p);
}

std::string ParentFolder(const std::string& folder) {
  if (folder == "/" || folder.empty()) return "/";
  return Normal(fs::path(folder).parent_path());
}

std::string JoinPath(const std::string& folder, std::string_view name) {
  // The root already ends in a slash: "/" and "x" give "/x", not "//x".
  if (folder.empty() || folder.back() == '/') return folder + std::string(name);
  return folder + "/" + std::string(name);
}

}  // namespace tintmill::toolkit
