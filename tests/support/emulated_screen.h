// An in-process terminal emulator (libvterm) that a test feeds bytes into, to see what a user's
// terminal would show for them: glyphs, PC colours, the cursor and the terminal's properties.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace zelto::testing {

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

    // Rows and columns count from 1.
    char32_t glyphAt(int row, int column) const;  // ' ' for an empty cell
    // Every character the cell shows (with the marks that join it), "" for the right half of a
    // wide character, " " for an empty cell.
    std::u32string charactersAt(int row, int column) const;
    int foregroundAt(int row, int column) const;  // PC colour 0-15, -1 default, -2 other
    int backgroundAt(int row, int column) const;  // PC colour 0-7 (8-15 bright), -1 default
    bool blinkAt(int row, int column) const;
    int cursorRow() const;
    int cursorColumn() const;
    bool cursorVisible() const { return cursorVisible_; }
    int cursorShape() const { return cursorShape_; }  // libvterm's VTERM_PROP_CURSORSHAPE_*
    int bells() const { return bells_; }
    const std::string& title() const { return title_; }
    // Every terminal property the bytes set other than the cursor's visibility and shape
    // (title, icon name, alternate screen, reverse video, mouse, cursor blink), by name.
    const std::vector<std::string>& otherProperties() const { return otherProperties_; }
    // Sequences and controls the emulator did not recognise.
    int unrecognised() const { return unrecognised_; }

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

    friend struct EmulatedScreenCallbacks;
};

}  // namespace zelto::testing
