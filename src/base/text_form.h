// The text form of a run, chosen once at start and handed to everything that reads, writes,
// counts or takes text. The DOS form is code page 437 with CR LF line ends, byte for byte; the
// Unix form is the host's UTF-8 with the message's own line ends.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelto {

enum class TextForm { Dos, Unix };

// Whether ZELTO_TEXT named the form or the form is the host's own.
enum class TextFormReason { Setting, Default };

struct TextFormChoice {
    TextForm form = TextForm::Dos;
    TextFormReason reason = TextFormReason::Setting;
};

// The variable that chooses the form, and the start-up failure for a value it does not know.
inline constexpr char kTextFormVariable[] = "ZELTO_TEXT";
inline constexpr std::string_view kUnknownTextFormText = "ZELTO_TEXT must be dos or unix";

// The choice for ZELTO_TEXT's value (empty when it is unset or empty): the value when it is dos
// or unix in any letter case, else the Unix form, whatever the locale says: a message on this
// host is Unix text. Nothing for another value.
std::optional<TextFormChoice> chooseTextForm(std::string_view setting);

// The form chosen and why, in a few words: "unix (the default; ZELTO_TEXT=dos gives the DOS
// form)".
std::string describeTextForm(const TextFormChoice& choice);

}  // namespace zelto
