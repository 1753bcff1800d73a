// The state of one run, from its entry to its end: what it was given, what it has read and
// shown so far, and the state each part keeps for the run. Run control owns the one value and
// hands each part its own member.
#pragma once

#include <optional>

#include "base/failure.h"
#include "base/text.h"
#include "base/text_line.h"
#include "editor/editor_launch.h"
#include "files/data_folder.h"
#include "files/file_channels.h"
#include "screen/terminal_console.h"
#include "tagline/picker.h"

namespace zelto {

struct Run {
    explicit Run(TextForm form) : textForm(form) {}

    // Chosen at the entry; the channel table carries it to every file, the menu to the entry.
    TextForm textForm;
    // The program's own arguments, as they were given: the editor's words.
    ProgramArguments arguments;
    // The arguments as the command line's limit counts them (see formMessageArgument).
    Text messageArgument;
    // The first field of the editor file.
    Text editorCommand;
    // Set once the first pass (editor, main screen, signature) is done.
    bool firstPassDone = false;
    // The tagline on offer: set by every pick, replaced by a typed one, carried by the stamp.
    TextLine tagline;
    // Chosen as the data files are opened, so none in a run that only shows its usage; the data
    // files' names are resolved in it.
    std::optional<DataFolder> dataFolder;
    TaglinePicker picker;
    // The files the run has open: the data files and the message file.
    ChannelTable channels{textForm};
    // The step and operation under way: what a failure is stamped with (app/run_steps.h).
    Place place;
    // The console and, once taken, the terminal it is shown on and the keyboard.
    TerminalConsole terminal;
};

}  // namespace zelto
