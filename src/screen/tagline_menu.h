// The tagline menu over the main screen.
#pragma once

namespace zelto {

enum class MenuChoice { Accept, AnotherTagline };

MenuChoice runTaglineMenu();
void paintMenu();
void enterOwnTagline();

}  // namespace zelto
