// The commands that work on the tagline file beside the run: `zelto --add TEXT...` appends a
// tagline, `zelto --collect [FILE...]` takes the taglines of the stamps in mail and news, and
// `zelto --pick` prints the tagline a run started now would offer first. Each prints one line
// of result per action, failures on standard error, and never runs the editor or touches a
// message.
#pragma once

#include <string_view>
#include <vector>

namespace zelto {

// Each gives its exit status: 0 when it did what was asked, else 1.
int addTaglineCommand(const std::vector<std::string_view>& words);
int collectTaglinesCommand(const std::vector<std::string_view>& files);
int pickTaglineCommand();

}  // namespace zelto
