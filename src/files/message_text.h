// Paths and values as a message shows them: always one line, and nothing in them that a
// terminal or the screen would act on, so a name can never forge a line of its own.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tintmill {

// `text` with every control character written out: "\n" and "\t" by name, the other bytes
// below 0x20 and 0x7F as "\xNN", and a backslash as "\\" so that the result reads back
// unambiguously. Bytes that are not valid UTF-8, and the UTF-8 control and line-separator
// characters (U+0080 to U+009F, U+2028, U+2029), are written byte by byte as "\xNN"; other
// characters are kept as they are.
std::string Escaped(std::string_view text);
std::string EscapedPath(const std::filesystem::path& path);

// True when `text` is well-formed UTF-8 (as JSON text must be; a Linux name may be any bytes).
bool IsUtf8(std::string_view text);

}  // namespace tintmill
