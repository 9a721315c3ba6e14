/*
 * A recursive-descent parser that runs over a string_view with a single cursor, at_. Parse reads
 * one value, skips trailing blanks and fails unless the cursor has reached the end. Value peeks at
 * the first non-blank character to choose the kind, recurses for object members and array items,
 * and uses String for names and string values. Every error goes through Fail, which throws with
 * the current offset.
 */
#pragma once
// A strict reader of the JSON that quarnctl writes, for tests: objects keep their members
// in the order written (so that a test can check order), strings are decoded to UTF-8.
// Anything malformed, or text after the value, is a std::runtime_error.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quarn::testing {

// Which fields are meaningful depends on kind; a default-constructed value is Null.
struct JsonValue {
    enum class Kind { Null, Boolean, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    std::string text;  // a string's value, or a number as written
    std::vector<JsonValue> items;
    std::vector<std::pair<std::string, JsonValue>> members;

    // The member's value; throws when there is none.
    const JsonValue& operator[](std::string_view name) const
    {
        // Linear search in the order written, so when a name is repeated the first member wins.
        for (const auto& [key, value] : members) {
            if (key == name) return value;
        }
        throw std::runtime_error("no member " + std::string(name));
    }
    // Names come in the order written, repeats included.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& member : members) names.push_back(member.first);
        return names;
    }
};

class JsonReader {
public:
    static JsonValue Parse(std::string_view text)
    {
        JsonReader reader(text);
        JsonValue value = reader.Value();
        reader.SkipBlanks();
        if (reader.at_ != text.size()) reader.Fail("text after the value");
        return value;
    }

private:
    explicit JsonReader(std::string_view text) : text_(text) {}

    [[noreturn]] void Fail(const std::string& why) const
    {
        throw std::runtime_error("JSON: " + why + " at offset " + std::to_string(at_));
    }
    // Only space, newline, carriage return and tab count as blanks.
    void SkipBlanks()
    {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t')) ++at_;
    }
    // Looks at the next non-blank character without consuming it, and fails if the text ends
    // first.
    char Next()
    {
        SkipBlanks();
        if (at_ >= text_.size()) Fail("unexpected end");
        return text_[at_];
    }
    void Expect(char c)
    {
        if (Next() != c) Fail(std::string("expected ") + c);
        ++at_;
    }
    // Skips no blanks itself and relies on the Next call before it. substr clamps at the end of
    // the text, so a word cut short returns false.
    bool Literal(std::string_view word)
    {
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    JsonValue Value()
    {
        JsonValue value;
        const char c = Next();
        if (c == '{') {
            value.kind = JsonValue::Kind::Object;
            ++at_;
            // The comma expression consumes the '}' and returns an empty object.
            if (Next() == '}') return ++at_, value;
            // After a comma, String expects '"', so a trailing comma before '}' fails.
            do {
                std::string name = String();
                Expect(':');
                value.members.emplace_back(std::move(name), Value());
            } while (Comma());
            Expect('}');
        } else if (c == '[') {
            value.kind = JsonValue::Kind::Array;
            ++at_;
            if (Next() == ']') return ++at_, value;
            do value.items.push_back(Value());
            while (Comma());
            Expect(']');
        } else if (c == '"') {
            value.kind = JsonValue::Kind::String;
            value.text = String();
        } else if (Literal("null")) {
        } else if (Literal("true")) {
            value.kind = JsonValue::Kind::Boolean;
            value.boolean = true;
        } else if (Literal("false")) {
            value.kind = JsonValue::Kind::Boolean;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            value.kind = JsonValue::Kind::Number;
            // Collects the run of number characters exactly as written; text keeps it unconverted.
            while (at_ < text_.size() && std::string_view("+-.eE0123456789").find(text_[at_]) != std::string_view::npos)
                value.text += text_[at_++];
        } else {
            Fail("unexpected character");
        }
        return value;
    }
    bool Comma()
    {
        if (Next() != ',') return false;
        ++at_;
        return true;
    }
    // Bytes of 0x20 and above are copied unchanged, so UTF-8 passes straight through; control
    // characters must appear as escapes.
    std::string String()
    {
        Expect('"');
        std::string out;
        while (true) {
            if (at_ >= text_.size()) Fail("unterminated string");
            const char c = text_[at_++];
            if (c == '"') return out;
            if (static_cast<unsigned char>(c) < 0x20) Fail("control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= text_.size()) Fail("unterminated escape");
            const char e = text_[at_++];
            switch (e) {
            case '"':
            case '\\':
            case '/': out += e; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': AppendUtf8(out, Hex4()); break;
            default: Fail("unknown escape");
            }
        }
    }
    // Reads exactly four hex digits in either case; for example "00e9" gives 0xE9, which is 233.
    std::uint32_t Hex4()
    {
        if (at_ + 4 > text_.size()) Fail("short \\u escape");
        std::uint32_t code = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = text_[at_++];
            const int digit = h >= '0' && h <= '9'   ? h - '0'
                              : h >= 'a' && h <= 'f' ? h - 'a' + 10
                              : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                     : -1;
            if (digit < 0) Fail("bad hex digit");
            code = code * 16 + static_cast<std::uint32_t>(digit);
        }
        return code;
    }
    // The value is at most 0xFFFF, so three bytes are always enough. For example, 0xE9 becomes
    // 0xC3 0xA9: 0xC0|(0xE9>>6) is 0xC3 and 0x80|(0xE9&0x3F) is 0xA9.
    static void AppendUtf8(std::string& out, std::uint32_t code)
    {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // A view of the caller's text; it is used only while Parse runs.
    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace quarn::testing
