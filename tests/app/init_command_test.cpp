// `zelto --init`: the data folder made as a run would choose it, the examples copied in only
// where the folder holds no file of that name in any letter case, what was done printed, then
// the check; a folder that cannot be made is said, with status 1, and nothing is left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/zelto_process.h"

namespace zelto {
namespace {

namespace fs = std::filesystem;

// ZELTO_BUILD_EXAMPLES comes from the build as a string literal. The expected output names this
// path through <e>, so it must be spelled exactly as the program prints it.
const std::string kExamples = ZELTO_BUILD_EXAMPLES;

// Reads the bytes as they stand, so a comparison with a copied file also catches a changed line
// end.
std::string example(const std::string& name) {
    return testing::readFile(kExamples + "/" + name);
}

// One folder situation and all that must follow from it. The texts hold marks rather than paths
// because the root is made anew for each test and is unknown when the cases are built.
struct InitCase {
    // Becomes the last part of the test's name, so it may hold only letters and digits here and
    // must differ from case to case.
    std::string label;
    // Runs after SetUp has made work, home and readonly, and before any change of owner, so that
    // what it creates is handed over too.
    std::function<void(const std::string& root)> arrange;
    std::string zeltoHome;  // <r> stands for the test's root
    std::string output;     // <r> for the root, <e> for the examples' folder
    std::string errors;
    int status;
    // Every file below <r> afterwards and what it holds; <example> for the example's bytes.
    std::map<std::string, std::string> files;
};

// GoogleTest finds this by argument-dependent lookup and prints the label in a failure instead of
// the raw bytes of the structure.
void PrintTo(const InitCase& test, std::ostream* out) {
    *out << test.label;
}

// Fills in <r> first and <e> second: with the root /tmp/a, "<r>/home/zelto" becomes
// "/tmp/a/home/zelto". A text without marks comes back unchanged.
std::string replaced(std::string text, const std::string& root) {
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"<r>", root},
                                      std::pair<std::string, std::string>{"<e>", kExamples}}) {
        // Each search starts again at the front, so a value that contained its own mark would keep
        // this loop from ending.
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
            text.replace(at, mark.size(), value);
        }
    }
    return text;
}

// Maps each file's path relative to root to its bytes, as in "home/zelto/EDITOR.ZL". Folders get
// no entry, and neither does a link whose target is missing, which is why the case with such a
// link expects an empty map.
std::map<std::string, std::string> filesBelow(const std::string& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files[entry.path().lexically_relative(root).string()] = testing::readFile(entry.path());
        }
    }
    return files;
}

// The run's environment: a home of its own, no other folder named, an editor that is there.
testing::RunOptions initOptions(const std::string& root, const std::string& zeltoHome) {
    testing::RunOptions options;
    options.arguments = {"--init"};
    options.directory = root + "/work";
    // VISUAL names the command true, which exits at once with status 0, so a run started with
    // these options never waits for a real editor.
    options.environment = {"HOME=" + root + "/home", "ZELTO_TEXT=unix", "VISUAL=true",
                           "ZELTO_HOME=" + replaced(zeltoHome, root)};
    // Taken out so that the settings of whoever runs the tests cannot change the folder or the
    // editor command in the expected text.
    options.unset = {"XDG_CONFIG_HOME", "COMSPEC", "EDITOR"};
    return options;
}

class InitCommandTest : public ::testing::TestWithParam<InitCase> {
  protected:
    void SetUp() override {
        root_ = testing::makeTemporaryDirectory();
        for (const char* folder : {"work", "home", "readonly"})
            fs::create_directory(root_ + "/" + folder);
        ::chmod((root_ + "/readonly").c_str(), 0555);
    }
    // Write permission comes back before the removal, since an ordinary user cannot delete entries
    // from a folder that lacks it.
    void TearDown() override {
        ::chmod((root_ + "/readonly").c_str(), 0755);
        fs::remove_all(root_);
    }

    std::string root_;
};

TEST_P(InitCommandTest, MakesTheFolderAndCopiesOnlyWhatIsMissing) {
    const InitCase& test = GetParam();
    test.arrange(root_);
    testing::RunOptions options = initOptions(root_, test.zeltoHome);
    // Standard error into a file of its own; as an ordinary user, since root writes anywhere.
    const std::string errors = root_ + "/work/errors";
    // Permission bits do not hold root back, so the read-only case would succeed there. The root
    // folder is opened to others because the user switched to must pass through it.
    if (::geteuid() == 0) {
        ::chmod(root_.c_str(), 0755);
        options.prefix = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        // Only home and work change hands. The folder readonly stays with root at mode 0555, so
        // creating anything in it still fails.
        ASSERT_EQ(::chown((root_ + "/home").c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chown((root_ + "/work").c_str(), 65534, 65534), 0);
        // lchown changes a link itself; chown would follow the link to the missing folder and
        // fail.
        for (const auto& entry : fs::recursive_directory_iterator(root_ + "/home"))
            ASSERT_EQ(::lchown(entry.path().c_str(), 65534, 65534), 0);
    }
    // The shell takes the errors path as $0 and the program with its arguments as "$@"; exec then
    // makes the program's exit status the one reported. Coming after setpriv, the shell opens the
    // file as the ordinary user, which is why work had to be handed over.
    options.prefix.insert(options.prefix.end(), {"sh", "-c", "exec \"$@\" 2>\"$0\"", errors});
    const testing::PipedRun run = testing::runPiped(options);
    EXPECT_EQ(run.output, replaced(test.output, root_));
    EXPECT_EQ(testing::readFile(errors), replaced(test.errors, root_));
    EXPECT_EQ(run.exitStatus, test.status);
    // The errors file lies below root_ and would otherwise turn up in filesBelow as a file no case
    // expects.
    fs::remove(errors);
    std::map<std::string, std::string> expected;
    for (const auto& [path, bytes] : test.files) {
        // The example is picked by the last part of the path: "home/mail/zelto/EDITOR.ZL" stands
        // for the bytes of EDITOR.ZL. The mark therefore works only for files that bear an
        // example's exact name.
        expected[path] = bytes == "<example>" ? example(fs::path(path).filename()) : bytes;
    }
    // Comparing whole maps fails on a surplus file as well as on a missing or altered one.
    EXPECT_EQ(filesBelow(root_), expected);
}

// The check that follows a folder holding the three examples under their own names.
std::string checkOf(const std::string& folder, const std::string& editorFile,
                    const std::string& command = "${VISUAL:-${EDITOR:-vi}}") {
    // The folder may still carry <r>, which the test fills in later. The default command is the
    // one in the example editor file; a case that keeps its own editor file passes that file's
    // command instead.
    return "Data folder:    " + folder +
           " (ZELTO_HOME names it)\n"
           "Editor file:    " +
           folder + "/" + editorFile +
           "\n"
           "Signature file: " +
           folder +
           "/SIGNTURE.ZL\n"
           "Tagline file:   " +
           folder +
           "/TAGLINES.ZL\n"
           "Editor command: " +
           command +
           "\n"
           "Interpreter:    /bin/sh\n"
           "Text form:      unix (ZELTO_TEXT=unix)\n"
           "Taglines:       10\n"
           "A run can start.\n";
}

INSTANTIATE_TEST_SUITE_P(
    Folders, InitCommandTest,
    ::testing::Values(
        InitCase{"MissingFolderAndItsParent",
                 [](auto) {},
                 "<r>/home/mail/zelto",
                 "Created the folder <r>/home/mail\n"
                 "Created the folder <r>/home/mail/zelto\n"
                 "Copied <e>/EDITOR.ZL to <r>/home/mail/zelto/EDITOR.ZL\n"
                 "Copied <e>/SIGNTURE.ZL to <r>/home/mail/zelto/SIGNTURE.ZL\n"
                 "Copied <e>/TAGLINES.ZL to <r>/home/mail/zelto/TAGLINES.ZL\n"
                 "\n" +
                     checkOf("<r>/home/mail/zelto", "EDITOR.ZL"),
                 "",
                 0,
                 {{"home/mail/zelto/EDITOR.ZL", "<example>"},
                  {"home/mail/zelto/SIGNTURE.ZL", "<example>"},
                  {"home/mail/zelto/TAGLINES.ZL", "<example>"}}},
        // The user's own editor file under another letter case is the editor file: kept.
        InitCase{"FolderHoldsOneFileInAnotherCase",
                 [](const std::string& root) {
                     fs::create_directory(root + "/home/zelto");
                     // The content differs from the example's, so overwriting it would show both
                     // in the files and in the editor command of the check.
                     testing::writeFile(root + "/home/zelto/editor.zl", "true\n");
                 },
                 "<r>/home/zelto",
                 "Kept <r>/home/zelto/editor.zl, which is there already\n"
                 "Copied <e>/SIGNTURE.ZL to <r>/home/zelto/SIGNTURE.ZL\n"
                 "Copied <e>/TAGLINES.ZL to <r>/home/zelto/TAGLINES.ZL\n"
                 "\n" +
                     checkOf("<r>/home/zelto", "editor.zl", "true"),
                 "",
                 0,
                 {{"home/zelto/editor.zl", "true\n"},
                  {"home/zelto/SIGNTURE.ZL", "<example>"},
                  {"home/zelto/TAGLINES.ZL", "<example>"}}},
        InitCase{"FolderHoldsEveryFile",
                 [](const std::string& root) {
                     fs::create_directory(root + "/home/zelto");
                     testing::writeFile(root + "/home/zelto/EDITOR.ZL", "true\n");
                     testing::writeFile(root + "/home/zelto/Signture.zl", "-- \nMe\n");
                     // An empty file still counts as present: it is kept, the check reports 0
                     // taglines and the status remains 0.
                     testing::writeFile(root + "/home/zelto/TAGLINES.ZL", "");
                 },
                 "<r>/home/zelto",
                 "Kept <r>/home/zelto/EDITOR.ZL, which is there already\n"
                 "Kept <r>/home/zelto/Signture.zl, which is there already\n"
                 "Kept <r>/home/zelto/TAGLINES.ZL, which is there already\n"
                 "\n"
                 "Data folder:    <r>/home/zelto (ZELTO_HOME names it)\n"
                 "Editor file:    <r>/home/zelto/EDITOR.ZL\n"
                 "Signature file: <r>/home/zelto/Signture.zl\n"
                 "Tagline file:   <r>/home/zelto/TAGLINES.ZL\n"
                 "Editor command: true\n"
                 "Interpreter:    /bin/sh\n"
                 "Text form:      unix (ZELTO_TEXT=unix)\n"
                 "Taglines:       0\n"
                 "A run can start.\n",
                 "",
                 0,
                 {{"home/zelto/EDITOR.ZL", "true\n"},
                  {"home/zelto/Signture.zl", "-- \nMe\n"},
                  {"home/zelto/TAGLINES.ZL", ""}}},
        InitCase{"ReadOnlyParent",
                 [](auto) {},
                 "<r>/readonly/zelto",
                 "",
                 "zelto: cannot create the folder <r>/readonly/zelto: Permission denied\n",
                 1,
                 {}},
        InitCase{"ALinkToAMissingFolderWhereTheFolderWouldBe",
                 [](const std::string& root) {
                     // The link's target does not exist, yet the name is taken, so making the
                     // folder fails with "File exists". No file may appear at the target either.
                     fs::create_symlink(root + "/nowhere/zelto", root + "/home/zelto");
                 },
                 "<r>/home/zelto",
                 "",
                 "zelto: cannot create the folder <r>/home/zelto: File exists\n",
                 1,
                 {}},
        InitCase{"AFileWhereTheFolderWouldBe",
                 [](const std::string& root) { testing::writeFile(root + "/home/zelto", "x"); },
                 "<r>/home/zelto",
                 "",
                 "zelto: cannot open the data folder <r>/home/zelto: Not a directory\n",
                 1,
                 {{"home/zelto", "x"}}}),
    [](const auto& test) { return test.param.label; });

// A new user's first message: right after --init, a run on the example message signs it with
// the example signature and stamps one of the example taglines.
TEST(InitCommandRun, ARunRightAfterInitSignsTheExampleMessage) {
    const std::string root = testing::makeTemporaryDirectory();
    fs::create_directory(root + "/work");
    fs::create_directory(root + "/home");
    // Both runs take their options from the same call, so the second looks for its data files
    // where the first put them.
    const testing::PipedRun init = testing::runPiped(initOptions(root, ""));
    ASSERT_EQ(init.exitStatus, 0) << init.output;
    const std::string message = root + "/work/message.txt";
    const std::string draft = example("message.orig");
    testing::writeFile(message, draft);
    testing::RunOptions options = initOptions(root, "");
    // Replaces --init; the relative name resolves in work, the directory the options set.
    options.arguments = {"message.txt"};
    // Enter accepts the tagline on offer.
    options.input = "\r";
    const testing::PipedRun run = testing::runPiped(options);
    EXPECT_EQ(run.exitStatus, 0);
    // Everything up to the tagline is fixed: the draft untouched, a line end, the signature, the
    // dashes and the stamp with LF line ends. Only the tagline varies from run to run, so it is
    // checked separately.
    const std::string signedPart =
        draft + "\n" + example("SIGNTURE.ZL") + "---\n \xE2\x96\xA0 ZELTO 2.0 \xE2\x96\xA0 ";
    const std::string result = testing::readFile(message);
    // Must hold before the substr below, which throws if the result is shorter than signedPart.
    ASSERT_TRUE(result.starts_with(signedPart)) << result;
    ASSERT_TRUE(result.ends_with("\n")) << result;
    const std::string tagline = result.substr(signedPart.size());
    // The line end put before both texts makes the match cover a whole line: a remainder "Cat\n"
    // is sought as "\nCat\n" and is not found inside a line "Big Cat".
    EXPECT_NE(("\n" + example("TAGLINES.ZL")).find("\n" + tagline), std::string::npos) << tagline;
    fs::remove_all(root);
}

}  // namespace
}  // namespace zelto
