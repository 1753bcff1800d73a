// The commands that work on the tagline file beside the run: `zelto --add TEXT...` appends a
// tagline, `zelto --collect [FILE...]` takes the taglines of the stamps in mail and news, and
// `zelto --pick` prints the tagline a run started now would offer first. Each prints one line
// of result per action, failures on standard error, and never runs the editor or touches a
// message. `--collect` needs the mail library, which only the collect program links: `zelto`
// hands that command to it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_form.h"
#include "files/data_folder.h"
#include "tagline/tagline_collection.h"

namespace zelto {

// One command's work on the words after its option; its exit status.
using TaglineCommandBody = int (*)(const DataFolder& folder, TextForm form,
                                   const std::vector<std::string_view>& words);

// The exit status of the command that the first argument names (0 when it did what was asked,
// else 1); nothing when the first argument names none of them. `collect` is the body of
// `--collect` in the collect program; without it (null), `--collect` hands the whole command
// line to that program, and returns only when it could not be started.
std::optional<int> runTaglineCommand(int argumentCount, const char* const* arguments,
                                     TaglineCommandBody collect);
// Whether the first argument names one of them.
bool isTaglineCommand(int argumentCount, const char* const* arguments);

// What the commands share: a line of result on standard output, a problem on standard error,
// a count with its noun, and work on the tagline file whose failure is printed with its path.
void printLine(const std::string& line);
void printProblem(const std::string& line);
std::string counted(std::uint64_t count, std::string_view thing);
int withCollection(const DataFolder& folder, TextForm form,
                   const std::function<int(TaglineCollection&)>& work);

}  // namespace zelto
