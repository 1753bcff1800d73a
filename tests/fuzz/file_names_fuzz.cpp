// The name resolver on fuzzer-typed names, in a fixed tree of files and directories that is the
// working directory. A refusal must be one of the resolver's failures; a resolved name must
// tell truly whether its entry exists; and a relative name without ".." must stay inside the
// tree.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "files/data_folder.h"
#include "files/file_names.h"
#include "fuzz_support.h"

namespace zelto::fuzzing {
namespace {

std::string& treeRoot() {
    static std::string root;
    return root;
}

// Names that exercise the rules: exact and other letter case, long and eight-plus-three names,
// blanks, a backslash in a host name, directories with extensions, nesting.
void makeTree() {
    namespace fs = std::filesystem;
    for (const char* directory : {"DOCS", "DOCS/Sub", "mixed", "dir.ext", "verylongdirectoryname",
                                  "verylongdirectoryname/x"}) {
        fs::create_directory(directory);
    }
    for (const char* file : {"MSG.TXT", "Long Name File.txt", "lower.zl", "TAGLINES.ZL",
                             "DOCS/notes.txt", "DOCS/Sub/deep.a", "mixed/ReadMe", "mixed/README",
                             "back\\slash", "verylongdirectoryname/a.b", "nodot"}) {
        std::ofstream(file) << "x";
    }
}

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

// Relative, not through a drive other than the host's, and without a ".." part: such a name
// can only lead into the tree.
bool staysInTree(std::string_view name) {
    if (name.size() >= 2 && name[1] == ':') {
        if (name[0] != 'c' && name[0] != 'C') return false;
        name.remove_prefix(2);
    }
    if (!name.empty() && isSeparator(name[0])) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = start;
        while (end < name.size() && !isSeparator(name[end])) ++end;
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

bool isResolverRefusal(int number) {
    return number == static_cast<int>(FailureNumber::BadFileName) ||
           number == static_cast<int>(FailureNumber::DeviceUnavailable) ||
           number == static_cast<int>(FailureNumber::PathNotFound);
}

void checkResolved(std::string_view name, const ResolvedName& resolved) {
    if (resolved.device != DeviceName::None) return;
    require(resolved.dosName.rfind("C:\\", 0) == 0, "a resolved name is on the host's drive");
    if (!staysInTree(name)) return;
    const std::string& path = resolved.hostPath;
    require(path == treeRoot() || path.rfind(treeRoot() + "/", 0) == 0,
            "a relative name without .. resolves inside the working directory");
    std::error_code ignored;
    bool onHost = std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
    require(resolved.exists == onHost, "a resolved name tells truly whether its entry exists");
}

}  // namespace
}  // namespace zelto::fuzzing

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace zelto::fuzzing;
    treeRoot() = makeTemporaryDirectory();
    InDirectory inTree(treeRoot());
    makeTree();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelto;
    using namespace zelto::fuzzing;
    std::string_view name(reinterpret_cast<const char*>(data), size);
    InDirectory inTree(treeRoot());
    try {
        checkResolved(name, resolveFileName(name, dataFolderAt(treeRoot())));
    } catch (const RunFailure& failure) {
        require(isResolverRefusal(failure.number()), "a refused name fails as the resolver may");
    }
    return 0;
}
