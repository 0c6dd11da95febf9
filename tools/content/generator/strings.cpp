#include "data.h"
#include "writers/string_writer.h"

#include <fstream>

std::u16string Alphabet()
{
    // Glyph 0 sets the space width of fonts 0 to 2 at a third of its width: 'M' is about three spaces
    // wide in DejaVu. The name field's caret is glyph 75, the bar. Beside the game's texts the alphabet
    // holds every letter and digit a profile name may take and the punctuation of the game's formats.
    return Utf8ToUtf16("MABCDEFGHIJKLNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                       ".,:;!?'\"-+*/(|)%&#@_<>=[]$^`{}~\\"
                       "\u00c4\u00d6\u00dc\u00e4\u00f6\u00fc\u00df\u00c9\u00c8\u00c0\u00c7\u00e9\u00e8\u00e0\u00e7"
                       "\u00ea\u00e2\u00ee\u00f4\u00fb\u00eb\u00ef\u00f1\u00a9");
}

namespace
{

// One text a line, line k for id k; "\n" stands for a line break and "\\" for a backslash.
std::vector<std::string> ReadTexts(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        KitFail("cannot read the game's texts: " + path);
    std::vector<std::string> texts;
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string text;
        for (size_t i = 0; i < line.size(); ++i)
        {
            if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == 'n' || line[i + 1] == '\\'))
                text += line[++i] == 'n' ? '\n' : '\\';
            else
                text += line[i];
        }
        texts.push_back(text);
    }
    if (texts.size() != 260)
        KitFail("the game's texts need exactly 260 lines, ids 0 to 259: " + path);
    return texts;
}

} // namespace

Bytes BuildStrings(CCatalogue& catalogue)
{
    catalogue.Add("strings.qls", -1, "ids 0-259", "strings", "every text of the game", false);
    return WriteStringTable(Alphabet(), ReadTexts(QM_TEXT_FILE));
}
