#include "app/help_text.h"

#include <string_view>

namespace zelto {
namespace {

constexpr std::string_view kHelpText =
    "Usage: zelto [EDITOR-ARGUMENT...] MESSAGE-FILE\n"
    "\n"
    "Runs your editor on the message file (and the arguments before it, as +12),\n"
    "then appends a blank line, your signature and, once you accept one, a separator\n"
    "line and a stamp line with a tagline. The message file is the last argument, as\n"
    "the system names it. A message that holds a stamp already gets nothing more; one\n"
    "that ends with your signature gets only the separator and the stamp.\n"
    "\n"
    "Data files, all three from one folder: the one ZELTO_HOME names (ZELTO_HOME=.\n"
    "for the current directory), else $XDG_CONFIG_HOME/zelto or ~/.config/zelto.\n"
    "Data files in the current directory are never used unless ZELTO_HOME names it.\n"
    "  EDITOR.ZL     the editor command\n"
    "  SIGNTURE.ZL   the signature lines\n"
    "  TAGLINES.ZL   one tagline per line\n"
    "zelto --check tells which folder and files a run would use, and what to fix.\n"
    "\n"
    "Tagline commands, on the tagline file of that folder (appended to, never rewritten):\n"
    "  zelto --add TEXT...         add a tagline\n"
    "  zelto --collect [FILE...]   take the taglines of the stamps in mail and news: a\n"
    "                              message, an mbox, Maildir files, a fortune file (none or\n"
    "                              -: standard input)\n"
    "  zelto --pick                print the tagline a run started now would offer first\n"
    "For instance: zelto --collect ~/Mail/inbox ~/Maildir/cur/*\n"
    "              PS1='$(zelto --pick)\\n\\$ '\n"
    "\n"
    "Make ZELTO your client's editor, and turn the client's own signature off:\n"
    "  mutt, neomutt: set editor=\"zelto\"; set signature=\"\"\n"
    "  aerc: [compose] editor=zelto; no signature-file or signature-cmd\n"
    "  alpine: editor=zelto, feature-list=enable-alternate-editor-implicitly;\n"
    "          literal-signature= empty, signature-file= naming no file\n"
    "  slrn: set editor_command \"zelto +%d '%s'\"; set signature \"\"\n"
    "  tin: editor_format=zelto +%N %F; sigfile= empty in ~/.tin/attributes\n"
    "  s-nail: set EDITOR=zelto; unset signature message-inject-tail\n"
    "  git: git config --global alias.sc '!GIT_EDITOR=zelto git commit'; git sc\n"
    "Never make ZELTO git's core.editor or sequence.editor: it would sign rebase todo\n"
    "lists, git config --edit and git add -e patches, and below commit -v's cut line.\n"
    "\n"
    "Keys in the tagline menu:\n"
    "  Enter         accept the tagline on offer\n"
    "  Esc           another random tagline\n"
    "  E             type your own tagline (60 characters count)\n"
    "  Ctrl-Z        suspend, with the program that started ZELTO\n"
    "Esc held down offers a new tagline at each repeat; mouse reports and pastes mean\n"
    "nothing there. While you type a tagline, a paste is typed without its line ends and\n"
    "controls, and in the unix form a control key without a task (Ctrl-W, Ctrl-A) rings\n"
    "the bell and types nothing.\n";

constexpr std::string_view kTextFormHelp =
    "  unix: UTF-8 (a line that is not is read as code page 437); a line ends in LF, CR LF\n"
    "        or CR; what is added to the message ends its lines as the message does\n"
    "  dos:  code page 437; a line ends in CR LF or CR; lines are added with CR LF\n"
    "Set ZELTO_TEXT=unix or ZELTO_TEXT=dos to choose; unset, the form is unix whatever the\n"
    "locale says. The locale only decides how the screen draws: Unicode on a UTF-8 terminal,\n"
    "ASCII stand-ins elsewhere.\n";

}  // namespace

std::string helpText(const std::optional<TextFormChoice>& form) {
    std::string text(kHelpText);
    text += "\nText form: ";
    text += form ? describeTextForm(*form) : std::string(kUnknownTextFormText);
    text += "\n";
    text += kTextFormHelp;
    return text;
}

}  // namespace zelto
