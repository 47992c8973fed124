// Waiting for one key press on the terminal the program was started from.
#pragma once

namespace tintmill {

// Reads one key from standard input. On a terminal the key counts at once, without Enter;
// the end of input (standard input closed) counts as a key, so the wait never hangs.
void WaitTerminalKey();

}  // namespace tintmill
