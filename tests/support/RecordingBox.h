#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "vellomar/MessageBox.h"

namespace vellomar::test {

// One message shown: its text, caption and flags.
struct TCall {
    std::string text;
    std::string caption;
    int flags;
    friend bool operator==(const TCall&, const TCall&) = default;
};

inline void PrintTo(const TCall& c, std::ostream* os) {
    *os << '"' << c.text << "\", \"" << c.caption << "\", " << c.flags;
}

// A message box that keeps every message and answers as if OK were pressed.
class TRecordingBox : public IMessageBox {
public:
    int ShowMessage(const std::string& text, const std::string& caption, int flags) override {
        calls.push_back({text, caption, flags});
        return 1;
    }
    std::vector<TCall> calls;
};

} // namespace vellomar::test
