/*
 * Runs a table of byte strings through eng::IsValidUtf8, pairing well-formed text with one sample
 * of each kind of broken sequence.
 */
#include <gtest/gtest.h>

#include "engine/net/Utf8.h"

namespace {

TEST(Utf8Test, WellFormedTextPassesAndEveryMalformedShapeFails) {
    struct Case {
        std::string text;
        bool valid;
    };
    // The surrogate row would decode to U+D800 and the row past the limit to U+110000.
    const Case cases[] = {
        {"", true},
        {"plain ascii #|!;", true},
        {"\xc3\xa4\xe2\x82\xac\xf0\x9f\x91\xbb", true},  // two, three and four bytes
        {"\xff", false},
        {"\x80", false},              // stray continuation
        {"\xc0\xaf", false},          // overlong '/'
        {"\xe0\x80\xaf", false},      // overlong
        {"\xed\xa0\x80", false},      // surrogate
        {"\xf4\x90\x80\x80", false},  // past U+10FFFF
        {"\xe2\x82", false},          // cut short
        {"ok\xc3", false},
    };
    // PrintToString escapes the bytes, so a failing malformed case stays readable.
    for (const Case& c : cases)
        EXPECT_EQ(eng::IsValidUtf8(c.text), c.valid) << testing::PrintToString(c.text);
}

}  // namespace
