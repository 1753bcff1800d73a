// The commands that work on the tagline file beside the run: `zelto --add TEXT...` appends a
// tagline, `zelto --collect [FILE...]` takes the taglines of the stamps in mail and news, and
// `zelto --pick` prints the tagline a run started now would offer first. Each prints one line
// of result per action, failures on standard error, and never runs the editor or touches a
// message. `--collect` needs the mail library, which only the collect program links: `zelto`
// hands that command to it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_form.h"
#include "files/data_folder.h"
#include "tagline/tagline_collection.h"

namespace zelto {

// Each gives its exit status: 0 when it did what was asked, else 1.
int addTaglineCommand(const std::vector<std::string_view>& words);
int pickTaglineCommand();

// One command's work on its words, in the host's text form and data folder.
using TaglineCommandBody = int (*)(const DataFolder& folder, TextForm form,
                                   const std::vector<std::string_view>& words);
// `--collect` with its body, which only the collect program has. Without one (in `zelto`), it
// hands its files to that program, which replaces this process, and returns only when it could
// not be started.
int collectTaglinesCommand(const std::vector<std::string_view>& files, TaglineCommandBody body);

// What the commands share: a line of result on standard output, a problem on standard error,
// a count with its noun, and work on the tagline file whose failure is printed with its path.
void printLine(const std::string& line);
void printProblem(const std::string& line);
std::string counted(std::uint64_t count, std::string_view thing);
int withCollection(const DataFolder& folder, TextForm form,
                   const std::function<int(TaglineCollection&)>& work);

}  // namespace zelto
