/*
 * Converts between the 8-bit byte texts of windows and QStrings. A strict UTF-8 check decides
 * between UTF-8 and Latin-1 decoding, and typed text goes back as UTF-8. DisplayText builds on
 * FromBytes and normalises line breaks, and AccessibleLabel builds on WithoutMnemonics to make
 * names for assistive tools.
 */
#include "qt/qt_text.h"

namespace quarn::qt {

bool IsValidUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    const std::size_t size = bytes.size();
    while (i < size) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        char32_t code = 0;
        char32_t least = 0;
        // Lead bytes 0xC0 and 0xC1 fall through to the refusal below, because they could only
        // start overlong two-byte forms. Lead bytes above 0xF4 would exceed U+10FFFF. least is the
        // smallest code point that needs this many bytes; it is used after decoding to reject
        // overlong forms.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
            least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
            least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
            least = 0x10000;
        } else {
            return false;
        }
        // A sequence cut off by the end of the input is invalid: a lone 0xE2 as the last byte
        // fails here.
        if (size - i < static_cast<std::size_t>(length)) return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Example: 0xE0 0x80 0x80 decodes to 0, below least 0x800, so it is overlong. 0xED 0xA0
        // 0x80 decodes to 0xD800, a surrogate.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

QString FromBytes(std::string_view bytes)
{
    const auto size = static_cast<qsizetype>(bytes.size());
    // Example: the bytes "caf" followed by 0xE9 fail the check (0xE9 needs two continuation
    // bytes), so each byte becomes one Latin-1 character and the result is "café".
    if (IsValidUtf8(bytes)) return QString::fromUtf8(bytes.data(), size);
    return QString::fromLatin1(bytes.data(), size);
}

std::string ToBytes(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

QString DisplayText(std::string_view bytes)
{
    QString text = FromBytes(bytes);
    // Pairs become line breaks first, then any "\r" left on its own is dropped: "a\r\nb\rc" shows
    // as "a\nbc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.remove(QLatin1Char('\r'));
    return text;
}

QString WithoutMnemonics(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size()) ++i;  // "&&" keeps one "&"; "&x" keeps "x"
            else continue;                 // a trailing "&" shows nothing
        }
        plain += text[i];
    }
    return plain;
}

QString AccessibleLabel(const QString& text)
{
    // simplified() turns line breaks and runs of blanks into single blanks and trims the ends. The
    // colons are then chopped one at a time with the blanks before them: "&Name :" becomes "Name
    // :", then "Name".
    QString name = WithoutMnemonics(text).simplified();
    while (name.endsWith(QLatin1Char(':'))) name = name.chopped(1).trimmed();
    return name;
}

}  // namespace quarn::qt
