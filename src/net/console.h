#pragma once
// The log console: every command sent and every reply received is appended unchanged.
// When it passes 500 lines it is emptied whole, the text just appended included.
// The main window shows it in its console control; the command-line tool copies it to
// stderr. Both watch it through the two callbacks.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace quarn {

class Console {
public:
    static constexpr std::size_t kLineLimit = 500;

    void AppendLog(std::string_view text);
    void Clear();

    const std::string& Text() const { return text_; }
    // Lines as the console control counts them: one more than its line feeds.
    std::size_t LineCount() const { return lineFeeds_ + 1; }

    std::function<void(std::string_view appended)> onAppend;
    std::function<void()> onClear;

private:
    std::string text_;
    std::size_t lineFeeds_ = 0;
};

}  // namespace quarn
