// How the progress window shows a number: a sign position (a blank when the number is
// not negative), the digits, one blank. 7 prints as " 7 ", -3 as "-3 ".
#pragma once

#include <string>

namespace tintmill {

std::string PrintedNumber(int value);

}  // namespace tintmill
