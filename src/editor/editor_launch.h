#pragma once

namespace zelto {

// Runs the editor command on the message file through the command interpreter and waits for
// it to end.
void launchEditor();

}  // namespace zelto
