#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vellomar/OutputLines.h"

namespace vellomar::test {

// A sink that keeps every line, for comparing output.
class TLineVector : public TOutputLines {
public:
    void Add(std::string_view line) override { Lines.emplace_back(line); }
    std::vector<std::string> Lines;
};

// A sink that keeps the whole text, each line followed by a line feed, as a text view holds it.
class TJoinedLines : public TOutputLines {
public:
    void Add(std::string_view line) override {
        Text.append(line);
        Text.push_back('\n');
    }
    std::string Text;
};

} // namespace vellomar::test
