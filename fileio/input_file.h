// Text inputs read within bounds: panel files, panel scripts and manifests. A file must be a
// regular file, refused before it is read (and opened so that a FIFO cannot hold the open); at
// most kMaxTextBytes are read, no line may be longer than kMaxLineBytes, and a read error is an
// error, never the end of the file. Standard input ("-") gets the same bounds, whatever kind of
// file it is.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <streambuf>
#include <string>

#include "file_error.h"

namespace fileio {

// Far above any panel file or script written by hand or generated (the largest example is a few
// kilobytes), small enough that no input can make a tool hold more than a few megabytes of it.
inline constexpr std::uint64_t kMaxTextBytes = 4u << 20;  // 4 MiB
inline constexpr std::size_t kMaxLineBytes = 64u << 10;   // 64 KiB, without the '\n'

// Reads a text input line by line. Throws FileError naming the file (and the line, for a line
// too long) for anything beyond the bounds above.
class TextReader {
  public:
    // Opens a regular file; throws FileError when it is missing, cannot be opened, is not a
    // regular file ("a FIFO, not a regular file") or is larger than kMaxTextBytes.
    explicit TextReader(const std::filesystem::path& file);
    // Reads standard input, named "-" in messages. It is read as it comes, a line at a time, so
    // a script piped in runs while it is written.
    static TextReader standard_input();
    ~TextReader();
    TextReader(TextReader&& other) noexcept;
    TextReader& operator=(TextReader&&) = delete;
    TextReader(const TextReader&) = delete;

    // The next line without its '\n' (a last line without one too); false at the end.
    bool next_line(std::string& line);
    // The number of the line next_line() returned last, from 1.
    int line_number() const { return line_number_; }
    const std::string& name() const { return name_; }

  private:
    TextReader(int fd, bool owned, std::string name);
    // Reads more into the buffer; false at the end of the file.
    bool read_more();

    int fd_ = -1;
    bool owned_ = false;
    std::string name_;
    std::string buffer_;
    std::size_t start_ = 0;    // of the next line in buffer_
    std::size_t scanned_ = 0;  // bytes from start_ already known to hold no '\n'
    std::uint64_t total_ = 0;  // bytes read
    bool at_end_ = false;
    int line_number_ = 0;
};

// A std::istream over a TextReader, for code that reads with std::getline: it hands out the
// reader's lines, and the reader's errors are thrown out of the read that meets them (badbit is
// in its exceptions()), so a read error is never taken for the end of the input.
class TextStream : public std::istream {
  public:
    explicit TextStream(TextReader reader);

  private:
    class Buffer : public std::streambuf {
      public:
        explicit Buffer(TextReader reader) : reader_(std::move(reader)) {}

      protected:
        int_type underflow() override;

      private:
        TextReader reader_;
        std::string line_;
    };
    Buffer buffer_;
};

}  // namespace fileio
