#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "vellomar/OutputLines.h"
#include "vellomar/TextFile.h"

namespace vellomar {

// Output lines into a TTextFile, each followed by CR LF. Lines are gathered in a fixed buffer and
// written in large blocks, so neither the whole text nor a copy of it is ever held. After a failed
// write further lines are dropped and Failed tells the writer feeding it to stop.
class TCrLfLines final : public TOutputLines {
public:
    explicit TCrLfLines(TTextFile& file);
    // Hands lines still buffered to the file, which must outlive this (an early way out, such as an
    // exception, closes the file after them).
    ~TCrLfLines() override { Flush(); }
    TCrLfLines(const TCrLfLines&) = delete;
    TCrLfLines& operator=(const TCrLfLines&) = delete;

    // A line known to hold no line feed, such as every line of the encoder: copied as it is,
    // without looking for one.
    void Add(std::string_view line) override;
    // A piece of a long line, written as it comes; the line's CR LF follows its last piece (Add).
    void AddPiece(std::string_view piece) override { Put(piece.data(), piece.size()); }
    // Any line: a line feed inside it ends a line too, with CR LF; every other byte is unchanged.
    void AddWithBreaks(std::string_view line);
    bool Failed() const noexcept override { return file_.Failed(); }

    // Hands what is buffered to the file. Call it before the file is closed.
    void Flush();

private:
    void Put(const char* data, std::size_t size);

    TTextFile& file_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
};

} // namespace vellomar
