/*
 * Turns UTF-8 texts into a table of 16-bit words: the alphabet's size and units, the text count,
 * then each text's length and glyph indexes. Each text passes through Utf8ToUtf16 first, so
 * lengths and lookups work on UTF-16 units, not bytes.
 */
#include "string_writer.h"

std::u16string Utf8ToUtf16(const std::string& text)
{
    std::u16string out;
    for (size_t i = 0; i < text.size();)
    {
        unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t cp;
        size_t n;
        // The lead byte gives the sequence length; a stray continuation byte (0x80 to 0xBF) ends
        // in the last branch too.
        if (c < 0x80)
            cp = c, n = 1;
        else if ((c & 0xE0) == 0xC0)
            cp = c & 0x1F, n = 2;
        else if ((c & 0xF0) == 0xE0)
            cp = c & 0x0F, n = 3;
        else
            KitFail("text outside the Basic Multilingual Plane: " + text);
        if (i + n > text.size())
            KitFail("cut UTF-8 text: " + text);
        // Each continuation byte adds six bits: C3 A9 gives 0x03, then 0x03 << 6 | 0x29 = 0xE9.
        for (size_t k = 1; k < n; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(static_cast<char16_t>(cp));
        i += n;
    }
    return out;
}

Bytes WriteStringTable(const std::u16string& alphabet, const std::vector<std::string>& texts)
{
    // At most 0xFFFD units keeps the highest index at 0xFFFC, clear of the markers 0xFFFE and
    // 0xFFFF.
    if (alphabet.size() > 0xFFFD || texts.size() > 0xFFFF)
        KitFail("string table too large");
    Bytes out;
    PutWord(out, static_cast<uint32_t>(alphabet.size()));
    for (char16_t c : alphabet)
        PutWord(out, c);
    PutWord(out, static_cast<uint32_t>(texts.size()));
    for (const std::string& text : texts)
    {
        std::u16string units = Utf8ToUtf16(text);
        if (units.size() > 0xFFFF)
            KitFail("string too long: " + text);
        PutWord(out, static_cast<uint32_t>(units.size()));
        for (char16_t c : units)
        {
            if (c == u' ')
                PutWord(out, 0xFFFF);
            else if (c == u'\n')
                PutWord(out, 0xFFFE);
            else
            {
                // A unit repeated in the alphabet gets its first index.
                size_t g = alphabet.find(c);
                if (g == std::u16string::npos)
                    KitFail("character missing from the alphabet in: " + text);
                PutWord(out, static_cast<uint32_t>(g));
            }
        }
    }
    return out;
}
