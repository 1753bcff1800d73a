/*
 * Runs the tagline prompt: paints the tagline on offer in its field, then waits for a key that
 * accepts it, asks for another or starts typing one. A typed line is cut to length, replaces the
 * one on offer and is painted again before the next key is read. The menu draws only its field,
 * mark and hint, so the main screen has to be painted beforehand.
 */
#include "screen/tagline_menu.h"

#include <string>

#include "base/text.h"
#include "base/text_line.h"
#include "screen/console.h"
#include "screen/line_entry.h"
#include "tagline/picker.h"

namespace zelto {
namespace {

const Cp437Text kHintLine{"<E> To Enter Your Own Tagline (60 Chars max.)"};
const Cp437Text kEntryMark{"<=60 Chr."};
constexpr int kFieldRow = 11, kFieldColumn = 10, kMarkColumn = 70;
constexpr int kHintRow = 14, kHintColumn = 20;
// The length of kEntryMark, so that paintMenu's blanks cover columns 70-78 completely.
constexpr std::size_t kMarkWidth = 9;

TextLine blanks(std::size_t count) {
    return TextLine(std::u32string(count, U' '));
}

// Leaves the cursor moved and the colour at 14 on 1, so both callers place the cursor again before
// the field is written.
void blankField(Console& console) {
    console.moveCursor(kFieldRow, kFieldColumn);
    console.setColour(14, 1);
    console.printLine(blanks(kTaglineLength));
}

}  // namespace

void paintMenu(Console& console, const TextLine& tagline) {
    blankField(console);
    // Wipes the mark that an earlier enterOwnTagline left beside the field.
    console.moveCursor(kFieldRow, kMarkColumn);
    console.setColour(7, 7);
    console.printLine(blanks(kMarkWidth));
    console.setColour(14, 1);
    console.moveCursor(kFieldRow, kFieldColumn);
    // However many cells its characters take, the tagline stays inside its field.
    console.beginField(kFieldColumn + static_cast<int>(kTaglineLength) - 1);
    console.printLine(tagline);
    console.endField();
    console.setColour(7, 0);
    console.moveCursor(kHintRow, kHintColumn);
    console.setColour(4, 7);
    console.printLine(TextLine::fromCp437(kHintLine));
    console.setColour(7, 0);
}

TextLine enterOwnTagline(TerminalConsole& terminal, TextForm form) {
    Console& console = terminal.console();
    console.moveCursor(kFieldRow, kMarkColumn);
    console.setColour(4, 7);
    console.printLine(TextLine::fromCp437(kEntryMark));
    blankField(console);
    // readLine echoes from the cursor on, so the cursor must be back at the field's start.
    console.moveCursor(kFieldRow, kFieldColumn);
    console.setColour(14, 1);
    TextLine typed = readLine(terminal, form);
    return cutTagline(typed);
}

namespace {

// Waits for the next key rather than polling in a loop; keys keep their order and meaning. A
// typed tagline replaces the one on offer.
MenuChoice chooseFromMenu(TerminalConsole& terminal, TextLine& tagline, TextForm form) {
    for (;;) {
        paintMenu(terminal.console(), tagline);
        // Other keys are ignored without repainting. The break leaves only this inner loop, so the
        // outer one repaints with the typed tagline.
        for (;;) {
            Key key = terminal.waitKey();
            if (key == Key::character(U'E') || key == Key::character(U'e')) {
                tagline = enterOwnTagline(terminal, form);
                break;
            }
            if (key == kEnterKey) return MenuChoice::Accept;
            if (key == kEscKey) return MenuChoice::AnotherTagline;
        }
    }
}

}  // namespace

MenuOutcome runTaglineMenu(TerminalConsole& terminal, const TextLine& offered, TextForm form) {
    MenuOutcome outcome{MenuChoice::Accept, offered};
    // The tagline is changed in place through the reference, so a typed one ends up in outcome
    // while the caller's offered stays as it was.
    outcome.choice = chooseFromMenu(terminal, outcome.tagline, form);
    return outcome;
}

}  // namespace zelto
