#include "base/text_form.h"

namespace zelto {
namespace {

TextFormChoice chosenForm;

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t at = 0; at < a.size(); ++at) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[at]) != lower(b[at])) return false;
    }
    return true;
}

bool isUtf8(std::string_view characterSet) {
    return sameIgnoringCase(characterSet, "UTF-8") || sameIgnoringCase(characterSet, "utf8");
}

}  // namespace

std::optional<TextFormChoice> chooseTextForm(std::string_view setting,
                                             std::string_view characterSet) {
    TextFormChoice choice{TextForm::Dos, TextFormReason::Setting, std::string(characterSet)};
    if (sameIgnoringCase(setting, "dos")) return choice;
    choice.form = TextForm::Unix;
    if (sameIgnoringCase(setting, "unix")) return choice;
    if (!setting.empty()) return std::nullopt;
    choice.reason = TextFormReason::Locale;
    choice.form = isUtf8(characterSet) ? TextForm::Unix : TextForm::Dos;
    return choice;
}

void setTextForm(const TextFormChoice& choice) {
    chosenForm = choice;
}

TextForm textForm() {
    return chosenForm.form;
}

std::string describeTextForm() {
    std::string text = chosenForm.form == TextForm::Unix ? "unix" : "dos";
    if (chosenForm.reason == TextFormReason::Setting) {
        return text + " (ZELTO_TEXT=" + text + ")";
    }
    std::string characterSet =
        chosenForm.characterSet.empty() ? "unknown" : chosenForm.characterSet;
    text += " (the locale's character set is " + characterSet;
    return text + (chosenForm.form == TextForm::Unix ? ")" : ", not UTF-8)");
}

}  // namespace zelto
