/*
 * Builds the padded number text that progress lines are joined from.
 */
#include "builders/progress_text.h"

#include <cstdlib>

namespace tintmill {

std::string PrintedNumber(int value) {
  std::string text(1, value < 0 ? '-' : ' ');
  // Widened first, because the magnitude of the lowest int does not fit an int.
  text += std::to_string(std::llabs(static_cast<long long>(value)));
  text += ' ';
  return text;
}

}  // namespace tintmill
