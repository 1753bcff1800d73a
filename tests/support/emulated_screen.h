// An in-process terminal emulator (libvterm) that a test feeds bytes into, to see what a user's
// terminal would show for them: glyphs, PC colours, the cursor and the terminal's properties.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace zelto::testing {

// The rows that scroll, counted from 1.
struct ScrollRegion {
    int top = 1;
    int bottom = 0;
    friend bool operator==(const ScrollRegion&, const ScrollRegion&) = default;
};

// The attributes that the next character written would get.
struct Pen {
    int foreground = -1;  // PC colour, -1 for the default
    int background = -1;
    bool bold = false, underline = false, italic = false, blink = false, reverse = false,
         strike = false;
    friend bool operator==(const Pen&, const Pen&) = default;
};

class EmulatedScreen {
  public:
    explicit EmulatedScreen(int rows = 25, int columns = 80);
    ~EmulatedScreen();
    EmulatedScreen(const EmulatedScreen&) = delete;
    EmulatedScreen& operator=(const EmulatedScreen&) = delete;

    void feed(std::string_view bytes);
    // Where the emulator's replies (such as the cursor position report) go; nowhere by default.
    void onReply(std::function<void(std::string_view)> handler) { reply_ = std::move(handler); }
    void resize(int rows, int columns);

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    // Rows and columns count from 1.
    std::string rowText(int row) const;           // UTF-8, every column
    char32_t glyphAt(int row, int column) const;  // ' ' for an empty cell
    // Every character the cell shows (with the marks that join it), "" for the right half of a
    // wide character, " " for an empty cell.
    std::u32string charactersAt(int row, int column) const;
    int foregroundAt(int row, int column) const;  // PC colour 0-15, -1 default, -2 other
    int backgroundAt(int row, int column) const;  // PC colour 0-7 (8-15 bright), -1 default
    bool blinkAt(int row, int column) const;
    bool reverseAt(int row, int column) const;
    int cursorRow() const;
    int cursorColumn() const;
    bool cursorVisible() const { return cursorVisible_; }
    int cursorShape() const { return cursorShape_; }  // libvterm's VTERM_PROP_CURSORSHAPE_*
    int bells() const { return bells_; }
    const std::string& title() const { return title_; }
    // Every terminal property the bytes set other than the cursor's visibility and shape
    // (title, icon name, alternate screen, reverse video, mouse, cursor blink), by name.
    const std::vector<std::string>& otherProperties() const { return otherProperties_; }
    // Every row's text and colours and the cursor, for a test's failure message.
    std::string dump() const;
    // Sequences and controls the emulator did not recognise.
    int unrecognised() const { return unrecognised_; }

    // What the bytes left the terminal in beyond its cells: what a program started next, or
    // the user's shell, would find.
    ScrollRegion scrollRegion() const;
    Pen pen() const;
    bool alternateScreen() const { return alternateScreen_; }
    int mouseReports() const { return mouse_; }  // libvterm's VTERM_PROP_MOUSE_*
    bool bracketedPaste() const { return privateMode(2004); }
    // The parameter of the last cursor style request (ESC [ n SP q), none when there was none.
    std::optional<int> cursorStyleRequested() const { return cursorStyle_; }
    // Whether a DEC private mode (ESC [ ? n h) is set; every mode starts reset.
    bool privateMode(int number) const;
    // Whether an ANSI mode (ESC [ n h) is set, such as insert mode (4); every mode starts reset.
    bool ansiMode(int number) const;
    bool insertMode() const { return ansiMode(4); }
    bool originMode() const { return privateMode(6); }
    bool reverseScreen() const { return privateMode(5); }
    // Autowrap (ESC [ ? 7), on at the start.
    bool autowrap() const;
    // G0 and G1 both ASCII (ESC ( B, ESC ) B) and G0 in use (shift-in).
    bool asciiCharacters() const;

  private:
    VTerm* vterm_ = nullptr;
    VTermScreen* screen_ = nullptr;
    bool cursorVisible_ = true;
    int cursorShape_ = 1;
    int bells_ = 0;
    std::string title_;
    std::function<void(std::string_view)> reply_;
    int unrecognised_ = 0;
    std::vector<std::string> otherProperties_;
    bool alternateScreen_ = false;
    int mouse_ = 0;

    // libvterm keeps some of the terminal's state to itself; a second parser reads the same
    // bytes for those settings.
    VTerm* settingsParser_ = nullptr;
    int rows_;
    int columns_;
    ScrollRegion scrollRegion_;
    std::map<int, bool> privateModes_;
    std::map<int, bool> ansiModes_;
    char characterSets_[2] = {'B', 'B'};
    bool shiftedOut_ = false;
    std::optional<int> cursorStyle_;

    friend struct EmulatedScreenCallbacks;
    friend struct SettingsCallbacks;
};

}  // namespace zelto::testing
