// The message file through whole runs is the file the editor was given, as the host names it:
// the last argument, relative to the working directory, with no DOS folding, eight-plus-three
// form, drive letter, device name or character refusal. An editor that records its words and
// adds a line to the last one stands in for the user's; afterwards only that file has changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/zelto_process.h"

namespace zelto::testing {
namespace {

namespace fs = std::filesystem;

const std::string kTyped = "typed\r\n";
const std::string kAdditions = "\r\nSig\r\n---\r\n \xFE ZELTO 2.0 \xFE Tag\r\n";

std::string reportLine(const std::string& text) {
    return "\r\n" + text + " in module ZELTO    at address 000A:0001\r\n";
}

// Every entry under a folder by its relative path: a file's bytes, a link's target, "(dir)".
using Tree = std::map<std::string, std::string>;

Tree treeOf(const std::string& folder) {
    Tree tree;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        if (entry.is_symlink()) {
            tree[name] = "-> " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_directory()) {
            tree[name] = "(dir)";
        } else {
            tree[name] = readFile(entry.path().string());
        }
    }
    return tree;
}

struct NameCase {
    std::string name;
    std::vector<std::string> arguments;
    // Puts the user's files into the working directory.
    std::function<void(const std::string& work)> arrange;
    std::string editorWords;  // what the editor was given
    std::string extended;     // the file the editor saved, relative to the root
    std::string report;       // empty: the run goes through
};

void PrintTo(const NameCase& test, std::ostream* out) {
    *out << test.name;
}

// The root holds the working directory and the data folder.
class MessageNameRunTest : public ::testing::TestWithParam<NameCase> {
  protected:
    void SetUp() override {
        root_ = makeTemporaryDirectory();
        fs::create_directories(root_ + "/work");
        fs::create_directories(root_ + "/data");
        writeFile(root_ + "/data/EDITOR.ZL", "sh " + root_ + "/record.sh\r\n");
        writeFile(root_ + "/data/SIGNTURE.ZL", "Sig\r\n");
        writeFile(root_ + "/data/TAGLINES.ZL", "Tag\r\n");
        writeFile(root_ + "/record.sh", "printf '[%s]' \"$@\" > '" + root_ +
                                            "/editor.rec'\n"
                                            "for last; do :; done\n"
                                            "printf 'typed\\r\\n' >> \"$last\"\n");
    }
    void TearDown() override { fs::remove_all(root_); }

    PipedRun run(const std::vector<std::string>& arguments) const {
        RunOptions options;
        options.arguments = arguments;
        options.directory = root_ + "/work";
        options.input = "\r";
        options.environment = {"ZELTO_HOME=" + root_ + "/data"};
        options.unset = {"COMSPEC", "ZELTO_LEVEL"};
        return runPiped(options);
    }

    // The working directory and the data folder, side by side.
    Tree userFiles() const {
        Tree tree;
        for (const char* folder : {"work", "data"}) {
            for (auto& [name, bytes] : treeOf(root_ + "/" + folder)) {
                tree[std::string(folder) + "/" + name] = bytes;
            }
        }
        return tree;
    }

    std::string root_;
};

TEST_P(MessageNameRunTest, ExtendsTheFileTheEditorSavedAndNoOther) {
    const NameCase& test = GetParam();
    if (test.arrange) test.arrange(root_ + "/work");
    Tree expected = userFiles();
    PipedRun result = run(test.arguments);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output, test.report);
    EXPECT_EQ(readFile(root_ + "/editor.rec"), test.editorWords);
    if (!test.extended.empty()) {
        std::string& file = expected[test.extended];
        file += kTyped;
        if (test.report.empty()) file += kAdditions;
    }
    EXPECT_EQ(userFiles(), expected);
}

void put(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    writeFile(path, bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Names, MessageNameRunTest,
    ::testing::Values(
        NameCase{"LowerCaseBesideUpperCase",
                 {"readme"},
                 [](const std::string& work) { put(work + "/README", "Upper\r\n"); },
                 "[readme]",
                 "work/readme",
                 ""},
        // link/.. is the parent of the link's target, as the host resolves it, not the
        // working directory.
        NameCase{"ParentOfASymbolicLink",
                 {"link/../m"},
                 [](const std::string& work) {
                     fs::create_directories(work + "/target/inner");
                     fs::create_directory_symlink("target/inner", work + "/link");
                     put(work + "/m", "Beside the link\r\n");
                     put(work + "/target/m", "Beside the target\r\n");
                 },
                 "[link/../m]",
                 "work/target/m",
                 ""},
        NameCase{"LineNumberBeforeTheMessage",
                 {"+12", "article"},
                 [](const std::string& work) { put(work + "/article", "News\r\n"); },
                 "[+12][article]",
                 "work/article",
                 ""},
        NameCase{"TwoArgumentsTheLastIsTheMessage",
                 {"a", "b"},
                 [](const std::string& work) { put(work + "/b", "Bee\r\n"); },
                 "[a][b]",
                 "work/b",
                 ""},
        NameCase{"AWildcardIsALiteralName",
                 {"*.txt"},
                 [](const std::string& work) { put(work + "/other.txt", "Other\r\n"); },
                 "[*.txt]",
                 "work/*.txt",
                 ""},
        NameCase{"ADriveLetterIsPartOfTheName",
                 {"x:msg.txt"},
                 nullptr,
                 "[x:msg.txt]",
                 "work/x:msg.txt",
                 ""},
        NameCase{
            "ALongNameIsNotShortened", {"abcdefghi"}, nullptr, "[abcdefghi]", "work/abcdefghi", ""},
        NameCase{"ABlankInsideTheName",
                 {"my message"},
                 [](const std::string& work) { put(work + "/my", "My\r\n"); },
                 "[my message]",
                 "work/my message",
                 ""},
        NameCase{"AMissingDirectory",
                 {"nodir/x"},
                 nullptr,
                 "[nodir/x]",
                 "",
                 reportLine("Path not found")},
        NameCase{"TheSignatureFileByItsOwnName",
                 {"../data/SIGNTURE.ZL"},
                 nullptr,
                 "[../data/SIGNTURE.ZL]",
                 "data/SIGNTURE.ZL",
                 reportLine("File already open")},
        NameCase{"TheSignatureFileThroughALink",
                 {"sig"},
                 [](const std::string& work) {
                     fs::create_symlink("../data/SIGNTURE.ZL", work + "/sig");
                 },
                 "[sig]",
                 "data/SIGNTURE.ZL",
                 reportLine("File already open")},
        NameCase{"ADirectory",
                 {"folder"},
                 [](const std::string& work) { fs::create_directory(work + "/folder"); },
                 "[folder]",
                 "",
                 reportLine("Path/File access error")}),
    [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace zelto::testing
