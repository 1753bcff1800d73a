// Dot folders and names with several dots: a part that the host holds as typed (letter case
// ignored) is taken as it is; only a part that has to be folded keeps the refusals of a leading
// and a second dot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/failure.h"
#include "files/file_names.h"
#include "support/file_fixture.h"
#include "support/zelto_process.h"

namespace zelto {
namespace {

namespace fs = std::filesystem;
using testing::dosFormOf;
using testing::outcomeOf;

// A working directory holding what a mail client and git leave: a repository's .git folder, a
// cache folder, a temporary name with a host name in it, and a few dotted names.
class DottedNamesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = fs::current_path();
        work_ = testing::makeTemporaryDirectory();
        fs::current_path(work_);
        for (const char* directory : {"repo/.git", ".cache/neomutt", ".Mixed"}) {
            fs::create_directories(directory);
        }
        for (const char* file : {"repo/.git/COMMIT_EDITMSG", ".cache/neomutt/neomutt-host-1000-42",
                                 "mutt-box.example.org-1-2", "notes.tar.gz", ".profile", "...",
                                 ".Mixed/Inner.Two.Dots", "odd+name", "wild*"}) {
            std::ofstream{file};
        }
    }
    void TearDown() override {
        fs::current_path(previous_);
        fs::remove_all(work_);
    }

    // <w> stands for the working directory's host path, <W> for its DOS form.
    std::string expand(std::string text) const {
        for (auto [mark, value] : {std::pair{"<w>", work_}, std::pair{"<W>", dosFormOf(work_)}}) {
            for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
                text.replace(at, 3, value);
            }
        }
        return text;
    }

    fs::path previous_;
    std::string work_;
};

struct FoundCase {
    std::string typed;
    std::string hostPath;
    std::string dosName;
    bool exists;
};

TEST_F(DottedNamesTest, APartHeldAsTypedIsTakenAsItIs) {
    const FoundCase cases[] = {
        {"repo/.git/COMMIT_EDITMSG", "<w>/repo/.git/COMMIT_EDITMSG",
         "<W>\\REPO\\.GIT\\COMMIT_EDITMSG", true},
        {"<w>/repo/.git/COMMIT_EDITMSG", "<w>/repo/.git/COMMIT_EDITMSG",
         "<W>\\REPO\\.GIT\\COMMIT_EDITMSG", true},
        {"REPO/.GIT/commit_editmsg", "<w>/repo/.git/COMMIT_EDITMSG",
         "<W>\\REPO\\.GIT\\COMMIT_EDITMSG", true},
        {"repo/.git/../.git/./COMMIT_EDITMSG", "<w>/repo/.git/COMMIT_EDITMSG",
         "<W>\\REPO\\.GIT\\COMMIT_EDITMSG", true},
        {".cache/neomutt/neomutt-host-1000-42", "<w>/.cache/neomutt/neomutt-host-1000-42",
         "<W>\\.CACHE\\NEOMUTT\\NEOMUTT-HOST-1000-42", true},
        {"mutt-box.example.org-1-2", "<w>/mutt-box.example.org-1-2",
         "<W>\\MUTT-BOX.EXAMPLE.ORG-1-2", true},
        {"NOTES.TAR.GZ", "<w>/notes.tar.gz", "<W>\\NOTES.TAR.GZ", true},
        {".PROFILE", "<w>/.profile", "<W>\\.PROFILE", true},
        {"...", "<w>/...", "<W>\\...", true},
        {".mixed/inner.two.dots", "<w>/.Mixed/Inner.Two.Dots", "<W>\\.MIXED\\INNER.TWO.DOTS", true},
        // A new name in a dot folder is folded as any new name is.
        {"repo/.git/New.Message", "<w>/repo/.git/New.Mes", "<W>\\REPO\\.GIT\\NEW.MES", false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.typed);
        const ResolvedName resolved = resolveFileName(expand(entry.typed), dataFolderAt("."));
        EXPECT_EQ(resolved.hostPath, expand(entry.hostPath));
        EXPECT_EQ(resolved.dosName, expand(entry.dosName));
        EXPECT_EQ(resolved.exists, entry.exists);
    }
}

TEST_F(DottedNamesTest, APartThatNeedsFoldingKeepsEveryRefusal) {
    const std::string kBadFileName = "64 Bad file name";
    const std::pair<std::string, std::string> cases[] = {
        // New names that would need folding.
        {".hidden", kBadFileName},
        {"new.tar.gz", kBadFileName},
        {"repo/.git/new.tar.gz", kBadFileName},
        {".cache/.new/x", kBadFileName},
        {".newdir/x", kBadFileName},
        // After a missing directory every later part is folded, before "Path not found".
        {"nothing/.git/x", kBadFileName},
        {"nothing/mutt-box.example.org-1-2", kBadFileName},
        {"nothing/x", "76 Path not found"},
        // The characters, controls and wildcards are refused whatever the host holds.
        {"odd+name", kBadFileName},
        {"wild*", kBadFileName},
        {"repo/.git/COMMIT_EDITMSG?", kBadFileName},
        {".cache/neo\x01mutt/x", kBadFileName},
    };
    for (const auto& [typed, outcome] : cases) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(outcomeOf(typed), outcome);
    }
}

}  // namespace
}  // namespace zelto
