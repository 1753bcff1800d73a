// The tagline menu over the main screen.
#pragma once

#include "base/text_line.h"
#include "screen/console.h"
#include "screen/terminal_console.h"

namespace zelto {

enum class MenuChoice { Accept, AnotherTagline };

// What the menu ended with: the choice, and the tagline then on offer (the one offered, or the
// last one typed).
struct MenuOutcome {
    MenuChoice choice = MenuChoice::Accept;
    TextLine tagline;
};

MenuOutcome runTaglineMenu(TerminalConsole& terminal, const TextLine& offered, TextForm form);
void paintMenu(Console& console, const TextLine& tagline);
// The tagline typed, cut to 60 characters.
TextLine enterOwnTagline(TerminalConsole& terminal, TextForm form);

}  // namespace zelto
