#include "data.h"
#include "writers/string_writer.h"

std::u16string Alphabet()
{
    return Utf8ToUtf16("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                       ".,:;!?'\"-+*/()%&#@_<>=[]$^`{|}~\\"
                       "\u00c4\u00d6\u00dc\u00e4\u00f6\u00fc\u00df\u00c9\u00c8\u00c0\u00c7\u00e9\u00e8\u00e0\u00e7"
                       "\u00ea\u00e2\u00ee\u00f4\u00fb\u00eb\u00ef\u00f1\u00a9");
}

Bytes BuildStrings(CCatalogue& catalogue)
{
    // Every id the game names, 0 to 259; the real texts come with the screens that show them.
    std::vector<std::string> texts;
    for (int id = 0; id < 260; ++id)
        texts.push_back("Text " + std::to_string(id));
    catalogue.Add("strings.qls", -1, "ids 0-259", "strings", "every text of the game (placeholder texts)", true);
    return WriteStringTable(Alphabet(), texts);
}
