// What keeps the editor command from running an editor, as far as can be told without running
// it: an empty command, a byte-order mark or control bytes in it, a first word that is no
// program on PATH, or one that is ZELTO itself (named directly, or through $EDITOR or $VISUAL).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelto {

// What an editor on another system may write before the command: UTF-8's byte-order mark.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// How to fix each problem of the command, found in the editor file shown as `filePath`; none
// when it would run.
std::vector<std::string> editorCommandProblems(std::string_view command,
                                               const std::string& filePath);

}  // namespace zelto
