// X3D XML: <PixelTexture DEF="NAME" image="W H C values..."/>, read with expat as the text arrives.
#include <expat.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>
#include <optional>
#include <string>

#include "FieldBuilder.h"
#include "FormatReaders.h"

namespace vellomar::reading {

namespace {

bool Separator(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',';
}

// Where the image attribute's number `index` stands in a start tag as written, or its closing
// quote when index is npos. Nothing when the tag's text is not at hand or holds a reference (&...;),
// after which the numbers of the text and of the value no longer match one for one.
std::optional<TTextPosition> LocateInTag(std::string_view tag, TTextPosition at, std::size_t index) {
    std::size_t i = 0;
    const auto step = [&] {
        if (tag[i++] == '\n') {
            ++at.Line;
            at.Column = 1;
        } else {
            ++at.Column;
        }
    };
    const auto skipSpace = [&] {
        while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\t' || tag[i] == '\n' || tag[i] == '\r'))
            step();
    };
    while (i < tag.size() && !(tag[i] == ' ' || tag[i] == '\t' || tag[i] == '\n' || tag[i] == '\r' || tag[i] == '>'))
        step(); // the element's name
    for (;;) {
        skipSpace();
        const std::size_t name = i;
        while (i < tag.size() && tag[i] != '=' && tag[i] != '>' && tag[i] != ' ' && tag[i] != '\t' &&
               tag[i] != '\n' && tag[i] != '\r')
            step();
        const bool isImage = tag.substr(name, i - name) == "image";
        skipSpace();
        if (i >= tag.size() || tag[i] != '=')
            return std::nullopt;
        step();
        skipSpace();
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\''))
            return std::nullopt;
        const char quote = tag[i];
        step();
        std::size_t numbers = 0;
        while (i < tag.size() && tag[i] != quote) {
            if (isImage && tag[i] == '&')
                return std::nullopt;
            if (isImage && !Separator(tag[i]) && (i == 0 || Separator(tag[i - 1]) || tag[i - 1] == quote) &&
                numbers++ == index)
                return at;
            step();
        }
        if (i >= tag.size())
            return std::nullopt;
        if (isImage)
            return at; // the closing quote
        step();
    }
}

// The attribute's numbers: XML has made every line break a space; commas separate as in the
// classic encoding. locate gives a number's place in the text, if it can.
template <typename TLocate>
TSFImage ReadImageAttribute(std::string_view value, TTextPosition element, std::uint64_t textSize,
                            const TLocate& locate) {
    TFieldBuilder field(textSize);
    std::size_t i = 0;
    bool ended = false;
    try {
        for (;;) {
            while (i < value.size() && Separator(value[i]))
                ++i;
            if (i == value.size())
                break;
            const std::size_t begin = i;
            while (i < value.size() && !Separator(value[i]))
                ++i;
            field.Take(value.substr(begin, i - begin), element);
        }
        ended = true;
        return field.Finish(element);
    } catch (const TFieldError& e) {
        const std::size_t index = ended ? std::string_view::npos : static_cast<std::size_t>(field.Taken());
        if (const auto at = locate(index))
            FailAt(*at, "in the image attribute, " + e.What);
        const std::string which = ended ? std::string() : ", number " + std::to_string(index + 1);
        FailAt(element, "the image attribute" + which + ": " + e.What);
    }
}

class TXmlReader {
public:
    TXmlReader(TTextPosition start, std::string_view defName, std::uint64_t textSize)
        : parser_(XML_ParserCreate("UTF-8")), start_(start), defName_(defName), textSize_(textSize) {
        if (parser_ == nullptr)
            throw std::bad_alloc();
        XML_SetUserData(parser_, this);
        XML_SetStartElementHandler(parser_, &TXmlReader::StartElement);
    }
    ~TXmlReader() { XML_ParserFree(parser_); }
    TXmlReader(const TXmlReader&) = delete;
    TXmlReader& operator=(const TXmlReader&) = delete;

    void Feed(std::string_view chunk, bool last) {
        // Expat takes an int length: long texts go in slices.
        constexpr std::size_t kSlice = std::size_t{1} << 20;
        do {
            const std::size_t n = std::min(chunk.size(), kSlice);
            const bool final = last && n == chunk.size();
            if (XML_Parse(parser_, chunk.data(), static_cast<int>(n), final ? XML_TRUE : XML_FALSE) != XML_STATUS_OK)
                Fail();
            chunk.remove_prefix(n);
        } while (!chunk.empty());
    }

    TSFImage Result() {
        if (result_)
            return std::move(*result_);
        FailNoTexture(defName_, anyTexture_);
    }

private:
    TTextPosition Here() const {
        const auto line = static_cast<std::int64_t>(XML_GetCurrentLineNumber(parser_));
        const auto column = static_cast<std::int64_t>(XML_GetCurrentColumnNumber(parser_)) + 1;
        return {line + start_.Line - 1, line == 1 ? column + start_.Column - 1 : column};
    }

    [[noreturn]] void Fail() {
        if (failure_)
            std::rethrow_exception(failure_);
        FailAt(Here(), std::string("XML: ") + XML_ErrorString(XML_GetErrorCode(parser_)));
    }

    static void XMLCALL StartElement(void* data, const XML_Char* name, const XML_Char** attributes) {
        auto& self = *static_cast<TXmlReader*>(data);
        if (self.result_ || std::strcmp(name, "PixelTexture") != 0)
            return;
        self.anyTexture_ = true;
        const char* def = "";
        const char* image = nullptr;
        for (const XML_Char** a = attributes; *a != nullptr; a += 2) {
            if (std::strcmp(a[0], "USE") == 0)
                return; // a reference to a texture defined elsewhere
            if (std::strcmp(a[0], "DEF") == 0)
                def = a[1];
            else if (std::strcmp(a[0], "image") == 0)
                image = a[1];
        }
        if (!self.defName_.empty() && self.defName_ != def)
            return;
        // No exception may cross expat's C frames: it is kept and thrown once XML_Parse returns.
        try {
            const TTextPosition at = self.Here();
            int offset = 0;
            int size = 0;
            const char* context = XML_GetInputContext(self.parser_, &offset, &size);
            const auto locate = [&](std::size_t index) -> std::optional<TTextPosition> {
                if (context == nullptr || offset < 0 || offset >= size)
                    return std::nullopt;
                return LocateInTag({context + offset, static_cast<std::size_t>(size - offset)}, at, index);
            };
            self.result_ = image != nullptr ? ReadImageAttribute(image, at, self.textSize_, locate) : TSFImage{};
            self.result_->DefName = def;
        } catch (...) {
            self.failure_ = std::current_exception();
            XML_StopParser(self.parser_, XML_FALSE);
        }
    }

    XML_Parser parser_;
    TTextPosition start_;
    std::string defName_;
    std::uint64_t textSize_;
    std::optional<TSFImage> result_;
    bool anyTexture_ = false;
    std::exception_ptr failure_;
};

} // namespace

TSFImage ReadXml(TTextSource& source, std::string_view first, TTextPosition start, std::string_view defName) {
    TXmlReader reader(start, defName, source.Size());
    // This expat scans a start tag again from its beginning whenever more text arrives before the
    // tag is complete, and the image attribute can be the whole text: handed over in pieces that
    // double in size, the tag is scanned a few times over, not once per chunk.
    std::string pending;
    std::size_t nextFeed = std::size_t{1} << 16;
    for (std::string_view chunk = first; !chunk.empty(); chunk = source.Next()) {
        if (pending.empty() && chunk.size() >= nextFeed) {
            reader.Feed(chunk, false); // a text given whole goes in without a copy
        } else {
            pending.append(chunk);
            if (pending.size() < nextFeed)
                continue;
            reader.Feed(pending, false);
            pending.clear();
        }
        nextFeed *= 2;
    }
    reader.Feed(pending, true);
    return reader.Result();
}

} // namespace vellomar::reading
