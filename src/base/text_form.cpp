/*
 * Settles the text form from the setting's value and words that choice for the user, with the
 * reason deciding which ending describeTextForm adds.
 */
#include "base/text_form.h"

namespace zelto {
namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t at = 0; at < a.size(); ++at) {
        // Only A-Z are folded, by adding 32 ('D' 68 becomes 'd' 100), so the locale has no say in
        // the match.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[at]) != lower(b[at])) return false;
    }
    return true;
}

}  // namespace

std::optional<TextFormChoice> chooseTextForm(std::string_view setting) {
    if (sameIgnoringCase(setting, "dos")) return TextFormChoice{TextForm::Dos};
    if (sameIgnoringCase(setting, "unix")) return TextFormChoice{TextForm::Unix};
    // Separates an unknown value such as "utf8", which gives nothing, from an empty one, which
    // falls through to the default.
    if (!setting.empty()) return std::nullopt;
    return TextFormChoice{TextForm::Unix, TextFormReason::Default};
}

std::string describeTextForm(const TextFormChoice& choice) {
    std::string text = choice.form == TextForm::Unix ? "unix" : "dos";
    if (choice.reason == TextFormReason::Setting) {
        return text + " (ZELTO_TEXT=" + text + ")";
    }
    return text + " (the default, whatever the locale; ZELTO_TEXT=dos gives the DOS form)";
}

}  // namespace zelto
