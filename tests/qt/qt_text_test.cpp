// 8-bit window texts on screen and back.
#include "qt/qt_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quarn::qt {
namespace {

struct Utf8Case {
    std::string bytes;
    bool valid;
};

TEST(QtTextTest, RecognisesStrictUtf8)
{
    const Utf8Case cases[] = {
        {"", true},
        {"plain ASCII", true},
        {"\xED\x95\x9C\xEA\xB8\x80", true},  // two Hangul syllables
        {"\xF0\x9F\x98\x80", true},          // a four-byte form
        {"\xC7\xD1\xB1\xDB", false},         // the same word in the Korean 8-bit code
        {"\xC0\x80", false},                 // overlong NUL
        {"\xE0\x80\xAF", false},             // overlong "/"
        {"\xED\xA0\x80", false},             // a surrogate
        {"\xF4\x90\x80\x80", false},         // above U+10FFFF
        {"\xE2\x82", false},                 // cut short
        {"\x80", false},                     // a lone continuation byte
        {"ok \xFF", false},
    };
    for (const Utf8Case& test : cases) {
        EXPECT_EQ(IsValidUtf8(test.bytes), test.valid) << QByteArray::fromStdString(test.bytes).toHex().constData();
    }
}

TEST(QtTextTest, ShowsUtf8AsUtf8AndOtherBytesAsLatin1)
{
    EXPECT_EQ(FromBytes("\xED\x95\x9C"), QString(QChar(0xD55C)));
    const QString latin = FromBytes("\xC7\xD1 \xFF");
    ASSERT_EQ(latin.size(), 4);
    EXPECT_EQ(latin[0].unicode(), 0xC7);
    EXPECT_EQ(latin[1].unicode(), 0xD1);
    EXPECT_EQ(latin[3].unicode(), 0xFF);
    // What a person types goes back as UTF-8, so Korean survives the round trip.
    EXPECT_EQ(ToBytes(FromBytes("\xED\x95\x9C\xEA\xB8\x80")), "\xED\x95\x9C\xEA\xB8\x80");
}

TEST(QtTextTest, LineBreaksAndMnemonicsAsAWindowShowsThem)
{
    EXPECT_EQ(DisplayText("one\r\ntwo\r\n"), QStringLiteral("one\ntwo\n"));
    EXPECT_EQ(DisplayText("Name\r :\r \nnext"), QStringLiteral("Name : \nnext"));
    EXPECT_EQ(WithoutMnemonics(QStringLiteral("Velmo-Quarn Info(&A)...")), QStringLiteral("Velmo-Quarn Info(A)..."));
    EXPECT_EQ(WithoutMnemonics(QStringLiteral("Save && &Quit&")), QStringLiteral("Save & Quit"));
    EXPECT_EQ(AccessibleLabel(QStringLiteral("IP Address    :")), QStringLiteral("IP Address"));
    EXPECT_EQ(AccessibleLabel(QStringLiteral("&User\nname :")), QStringLiteral("User name"));
}

}  // namespace
}  // namespace quarn::qt
