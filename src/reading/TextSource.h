#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vellomar::reading {

// The text being read, in chunks: a string at once, or a file a bounded buffer at a time, so
// that reading a file costs the picture and that buffer, not the file's length.
class TTextSource {
public:
    virtual ~TTextSource() = default;
    // The next chunk; empty at the end. A chunk stays valid until the next call.
    virtual std::string_view Next() = 0;
    // The text's whole length when known, else 0.
    virtual std::uint64_t Size() const noexcept = 0;
};

class TStringSource : public TTextSource {
public:
    explicit TStringSource(std::string_view text) : text_(text) {}
    std::string_view Next() override { return std::exchange(text_, std::string_view()); }
    std::uint64_t Size() const noexcept override { return size_; }

private:
    std::string_view text_;
    std::uint64_t size_ = text_.size();
};

class TFileSource : public TTextSource {
public:
    static constexpr std::size_t kChunk = std::size_t{1} << 16;

    // Opens a regular file; throws Exception("Cannot open file NAME") otherwise (a folder, a
    // device, a pipe, which might never end or never begin).
    explicit TFileSource(const std::string& fileName);
    std::string_view Next() override;
    std::uint64_t Size() const noexcept override { return size_; }

private:
    struct TClose {
        void operator()(std::FILE* f) const noexcept { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, TClose> file_;
    std::uint64_t size_ = 0;
    std::vector<char> buffer_;
};

} // namespace vellomar::reading
