/*
 * Gives each test its own temporary directory and clears it away, and turns names, failures and
 * file contents into plain strings and lists that a test can compare.
 */
#include "support/file_fixture.h"

#include <algorithm>
#include <filesystem>

#include "files/file_names.h"
#include "support/zelto_process.h"

namespace zelto::testing {

void FileFixture::SetUp() {
    directory_ = makeTemporaryDirectory();
}

void FileFixture::TearDown() {
    // A RunFailure from closing is swallowed here, so the directory below is still removed.
    failureOf([this] { channels.closeAll(); });
    std::filesystem::remove_all(directory_);
}

std::string dosFormOf(const std::string& hostPath) {
    std::string dos = "C:";
    for (char c : hostPath) {
        if (c == '/') {
            dos += '\\';
        } else {
            dos += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        }
    }
    return dos;
}

std::string outcomeOf(const std::string& name, const DataFolder& folder) {
    const std::string failure = failureTextOf([&] { resolveFileName(name, folder); });
    return failure.empty() ? "resolved" : failure;
}

std::string outcomeOf(const std::string& name) {
    return outcomeOf(name, dataFolderAt("."));
}

std::vector<std::string> crLfLinesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < bytes.size();) {
        // Without a further CR LF the rest is the last line: "a\r\nb" gives "a" and "b", while
        // "a\r\n" gives only "a", with no empty line after it.
        const std::size_t end = std::min(bytes.find("\r\n", start), bytes.size());
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

}  // namespace zelto::testing
