// Finding the taglines of the stamp lines that ZELTO wrote, of any version, in a message's text:
// a line that begins, after any quoting (">", "> >", ">>" and blanks), with the square, a blank,
// "ZELTO", a blank, a version, a blank, the square and a blank; what follows is the tagline.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelto {

// The taglines in the order found, trailing blanks dropped; a stamp with an empty tagline, or
// one holding a control character, gives none. Each line of the text is UTF-8 when it is valid
// UTF-8, else code page 437 (the stamp's square is then the byte 0xFE). A stamp whose squares are
// þ is code page 437 that was taken as ISO-8859-1: its tagline is read as code page 437. Lines
// that cannot be stamps are passed over as bytes. A tagline longer than any stamp holds is given
// too: the caller tells it apart.
std::vector<std::u32string> stampTaglines(std::string_view text);

// The taglines of a plain text read in pieces of whole lines: its stamps, or, when it is a
// fortune file (records between lines that are just "%"), its records, each record's lines
// joined with one blank. A record longer than a tagline is given as 61 characters, only for
// telling it too long; one holding a control character is not given.
class PlainTextTaglines {
  public:
    void take(std::string_view lines);
    std::vector<std::u32string> finish();

  private:
    void takeFortuneLine(std::string_view line);
    void endRecord();

    std::vector<std::u32string> stamps_;
    std::vector<std::u32string> records_;
    std::string record_;
    bool recordTooLong_ = false;
    bool isFortuneFile_ = false;
};

}  // namespace zelto
