// Whether the process's standard output is a terminal, and how wide it is (the progress lines of
// kbdtool program). Each system tells it its own way (posix_terminal_size.cpp,
// windows_terminal_size.cpp, which turns on the console's handling of the sequences that rewrite
// lines in place).
#pragma once

namespace talvo {

bool standardOutputIsTerminal();
// Its columns; `fallback` when it is no terminal or does not tell.
int standardOutputColumns(int fallback = 80);

}  // namespace talvo
