// The folder that the three data files come from, chosen once at the start of a run: the one
// ZELTO_HOME names when it is set and not empty ("." for the working directory); else
// $XDG_CONFIG_HOME/zelto, or ~/.config/zelto when XDG_CONFIG_HOME is unset or empty (or not
// absolute, which the XDG rules treat as unset). There is no further fall-back: the editor file
// names a command that the run executes, so a folder that the user did not name (a cloned
// repository, an unpacked archive) never supplies it.
#pragma once

#include <string>
#include <string_view>

#include "platform/directory.h"

namespace zelto {

// The data files, found in the folder without regard to letter case.
inline constexpr std::string_view kEditorFileName = "EDITOR.ZL";
inline constexpr std::string_view kSignatureFileName = "SIGNTURE.ZL";
inline constexpr std::string_view kTaglineFileName = "TAGLINES.ZL";

enum class DataFolderReason { ZeltoHome, XdgConfigHome, DotConfig };

// No default: a folder is chosen (chooseDataFolder) or named (dataFolderAt), never left to mean
// wherever the process happens to be; its path is taken once, when it is opened.
struct DataFolder {
    DataFolder(DataFolderReason why, std::string fullPath, platform::HeldDirectory held, int error);

    DataFolderReason reason;
    // The folder's absolute path (as named when the host tells none), for the DOS names of the
    // data files and for showing.
    std::string path;
    // Held open for the run; none when the folder cannot be opened (its files are then missing).
    platform::HeldDirectory directory;
    int openError;  // the host's reason when it cannot be opened, else 0
};

// Chooses the data folder from the environment, held open for as long as the value is kept:
// the run keeps it and resolves the data files' names in it.
DataFolder chooseDataFolder();

// The folder at the path (relative to the working directory when it is not absolute), held
// open as a chosen one is. It is named outright, so it carries the reason of a folder that
// ZELTO_HOME names: ZELTO_HOME=<path> would choose exactly this folder.
DataFolder dataFolderAt(const std::string& path);

}  // namespace zelto
