/*
 * Appends log text while counting its line feeds, notifies the watcher, and empties the whole log
 * once it passes the line limit.
 */
#include "net/console.h"

#include <algorithm>

namespace quarn {

void Console::AppendLog(std::string_view text)
{
    text_.append(text);
    lineFeeds_ += static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    if (onAppend) onAppend(text);
    if (LineCount() > kLineLimit) Clear();
}

void Console::Clear()
{
    text_.clear();
    lineFeeds_ = 0;
    if (onClear) onClear();
}

}  // namespace quarn
