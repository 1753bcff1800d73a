// The edited entry of one line at the console's cursor: echoed from the cursor on, running across
// rows like written text, with overwrite and insert mode and the editing keys of a PC line
// editor.
#pragma once

#include "base/text_line.h"
#include "screen/terminal_console.h"

namespace zelto {

// The line typed, up to 255 characters (not bytes), once Enter is pressed. Ctrl-C ends the run as
// the break key; the form decides which characters type and which make a word; the end of the input
// fails as "Input past end of file".
TextLine readLine(TerminalConsole& terminal, TextForm form);

}  // namespace zelto
