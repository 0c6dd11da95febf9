#include "platform/system.h"

#include "platform/framework.h"
#include "platform/test_support.h"
#include "platform/window_handle.h"

#include <SDL.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// ---------------------------------------------------------------------------------------------
// Bounded formatting

namespace
{

// Appends to a bounded wide buffer, remembering whether anything had to be cut.
struct SWideSink
{
    wchar_t* m_pDest;
    size_t m_cchDest;
    // Counts the characters stored, without a terminator. It stays below m_cchDest, which keeps
    // one place free for the terminator that the caller writes at the end.
    size_t m_nLength;
    bool m_bTruncated;

    // With room for 4, three characters are stored and the fourth only sets the flag. Once full
    // the sink stays full, so the result is an unbroken beginning of the text.
    void Put(wchar_t ch)
    {
        if (m_nLength + 1 < m_cchDest)
            m_pDest[m_nLength++] = ch;
        else
            m_bTruncated = true;
    }
    void Put(const wchar_t* psz, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            Put(psz[i]);
    }
    // Widens byte by byte without decoding, which suits the ASCII that FormatNumber yields. Going
    // through unsigned char keeps a byte above 0x7F from turning into a negative value.
    void PutNarrow(const std::string& s)
    {
        for (unsigned char ch : s)
            Put(static_cast<wchar_t>(ch));
    }
};

// Puts a text with the conversion's width, precision and left-alignment.
void PutPadded(SWideSink& sink, const std::wstring& text, bool bLeft, int nWidth, int nPrecision)
{
    // The precision cuts first and the width pads what is left: "abc" with width 5 and precision 2
    // gives three spaces and "ab". A negative precision means no limit.
    size_t n = text.size();
    if (nPrecision >= 0 && static_cast<size_t>(nPrecision) < n)
        n = static_cast<size_t>(nPrecision);
    size_t nPad = nWidth > 0 && static_cast<size_t>(nWidth) > n ? static_cast<size_t>(nWidth) - n : 0;
    if (!bLeft)
        for (size_t i = 0; i < nPad; ++i)
            sink.Put(L' ');
    sink.Put(text.data(), n);
    if (bLeft)
        for (size_t i = 0; i < nPad; ++i)
            sink.Put(L' ');
}

// Formats one numeric conversion, such as "%-08.3lld", with the C library.
template <typename T> std::string FormatNumber(const std::string& conversion, T value)
{
    // The first call only measures, so a wide field cannot overrun a fixed buffer. The conversion
    // must match T, as nothing checks it. A result of no characters, such as "%.0d" with 0, ends
    // here as an empty string, as an error does.
    int n = std::snprintf(nullptr, 0, conversion.c_str(), value);
    if (n <= 0)
        return std::string();
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(&out[0], out.size(), conversion.c_str(), value);
    out.resize(static_cast<size_t>(n));
    return out;
}

} // namespace

// Reads the format itself because the C library gives %s in a wide format another meaning than
// Windows and does not know I64. Numbers are handed on to the C library one conversion at a time;
// text and characters are padded here. A result that is cut is still terminated and kept, and the
// return value tells of the cut.
HRESULT StringCchVPrintfW(wchar_t* pszDest, size_t cchDest, const wchar_t* pszFormat, va_list args)
{
    if (!pszDest || cchDest == 0)
        return E_INVALIDARG;
    if (!pszFormat)
    {
        pszDest[0] = 0;
        return E_INVALIDARG;
    }
    SWideSink sink = {pszDest, cchDest, 0, false};
    va_list ap;
    // Working on a copy leaves the caller's list where it was; the copy needs its own va_end
    // below.
    va_copy(ap, args);
    // Stops at the first cut, so later arguments are not fetched. Each pass leaves p on the last
    // character it used, for ++p to step over.
    for (const wchar_t* p = pszFormat; *p && !sink.m_bTruncated; ++p)
    {
        if (*p != L'%')
        {
            sink.Put(*p);
            continue;
        }
        // pStart stays on the '%' so that an unknown conversion can be copied whole.
        const wchar_t* pStart = p++;
        std::string flags;
        // The test of *p is needed: wcschr also finds the terminator, and the loop would run past
        // the end of the format.
        while (*p && std::wcschr(L"-+ #0", *p))
            flags += static_cast<char>(*p++);
        int nWidth = -1;
        if (*p == L'*')
        {
            nWidth = va_arg(ap, int);
            // A negative width from an argument means left alignment: -8 becomes the flag '-' and
            // width 8. INT_MIN has no positive counterpart, so it becomes INT_MAX.
            if (nWidth < 0)
            {
                flags += '-';
                nWidth = nWidth == INT_MIN ? INT_MAX : -nWidth;
            }
            ++p;
        }
        else if (*p >= L'0' && *p <= L'9')
        {
            nWidth = 0;
            // Stops adding digits once the value reaches 100000 but still steps over them, so the
            // int cannot overflow: "1234567" is read as 123456.
            while (*p >= L'0' && *p <= L'9')
                nWidth = nWidth < 100000 ? nWidth * 10 + (*p++ - L'0') : (++p, nWidth);
        }
        int nPrecision = -1;
        if (*p == L'.')
        {
            ++p;
            nPrecision = 0;
            if (*p == L'*')
            {
                // A negative precision is left as it is, since the later tests for >= 0 then treat
                // it as not given.
                nPrecision = va_arg(ap, int);
                ++p;
            }
            else
                while (*p >= L'0' && *p <= L'9')
                    nPrecision = nPrecision < 100000 ? nPrecision * 10 + (*p++ - L'0') : (++p, nPrecision);
        }
        // Length: h (narrow text, short), l/w (wide text; integers stay 32-bit as on Windows),
        // ll and I64 (64-bit), I32.
        enum
        {
            LenNone,
            LenShort,
            LenLong,
            LenLongLong,
            LenSize
        } eLength = LenNone;
        // The length decides which type va_arg fetches below. A wrong choice would also spoil the
        // arguments after it, so new prefixes must match what callers really pass.
        if (*p == L'h')
        {
            eLength = LenShort;
            ++p;
            if (*p == L'h')
                ++p;
        }
        else if (*p == L'l' || *p == L'w')
        {
            eLength = LenLong;
            ++p;
            if (*p == L'l')
            {
                eLength = LenLongLong;
                ++p;
            }
        }
        else if (*p == L'I' && p[1] == L'6' && p[2] == L'4')
        {
            eLength = LenLongLong;
            p += 3;
        }
        else if (*p == L'I' && p[1] == L'3' && p[2] == L'2')
            p += 3;
        else if (*p == L'I' || *p == L'z')
        {
            eLength = LenSize;
            ++p;
        }
        else if (*p == L'L')
            ++p;

        const wchar_t conv = *p;
        const bool bLeft = flags.find('-') != std::string::npos;
        // Rebuilds the conversion without the Windows length prefix, which is put back as "ll"
        // where needed: "%-8I64d" becomes "%-8lld". Widths and precisions from '*' are already
        // plain numbers here.
        std::string conversion = "%" + flags;
        if (nWidth >= 0)
            conversion += std::to_string(nWidth);
        if (nPrecision >= 0)
            conversion += "." + std::to_string(nPrecision);

        switch (conv)
        {
        case L'%':
            sink.Put(L'%');
            break;
        case L'd':
        case L'i':
        case L'u':
        case L'x':
        case L'X':
        case L'o':
        {
            const bool bSigned = conv == L'd' || conv == L'i';
            // Size values are fetched in their own type and then widened, so one "ll" conversion
            // serves both lengths.
            if (eLength == LenLongLong || eLength == LenSize)
            {
                conversion += "ll";
                conversion += static_cast<char>(conv);
                if (bSigned)
                    sink.PutNarrow(FormatNumber(conversion, eLength == LenSize
                                                                ? static_cast<long long>(va_arg(ap, ptrdiff_t))
                                                                : va_arg(ap, long long)));
                else
                    sink.PutNarrow(FormatNumber(conversion, eLength == LenSize
                                                                ? static_cast<unsigned long long>(va_arg(ap, size_t))
                                                                : va_arg(ap, unsigned long long)));
            }
            else
            {
                conversion += static_cast<char>(conv);
                int value = va_arg(ap, int);
                // Shorts arrive promoted to int and are cut back here: 40000 prints as -25536 with
                // %hd, and 65537 prints as 1 with %hu.
                if (eLength == LenShort)
                    value = bSigned ? static_cast<short>(value) : static_cast<unsigned short>(value);
                if (bSigned)
                    sink.PutNarrow(FormatNumber(conversion, value));
                else
                    sink.PutNarrow(FormatNumber(conversion, static_cast<unsigned int>(value)));
            }
            break;
        }
        case L'f':
        case L'F':
        case L'e':
        case L'E':
        case L'g':
        case L'G':
        case L'a':
        case L'A':
            conversion += static_cast<char>(conv);
            sink.PutNarrow(FormatNumber(conversion, va_arg(ap, double)));
            break;
        case L'p':
            // Flags, width and precision are not applied to pointers.
            sink.PutNarrow(FormatNumber(std::string("%p"), va_arg(ap, void*)));
            break;
        case L'c':
        case L'C':
        {
            // Characters are promoted to int; %c is wide in a wide format, %C and %hc narrow.
            const bool bNarrow = eLength == LenShort || (conv == L'C' && eLength != LenLong);
            int ch = va_arg(ap, int);
            // A narrow character is taken as one byte, unsigned, so 0xE9 becomes U+00E9 and is not
            // decoded as UTF-8.
            std::wstring text(1, bNarrow ? static_cast<wchar_t>(static_cast<unsigned char>(ch))
                                         : static_cast<wchar_t>(ch));
            PutPadded(sink, text, bLeft, nWidth, -1);
            break;
        }
        case L's':
        case L'S':
        {
            // In a wide format plain %s takes wide text and %S narrow text; h forces narrow and l
            // or w forces wide, whichever letter follows.
            const bool bNarrow = eLength == LenShort || (conv == L'S' && eLength != LenLong);
            std::wstring text;
            if (bNarrow)
            {
                const char* psz = va_arg(ap, const char*);
                text = psz ? Utf8ToWide(psz) : std::wstring(L"(null)");
            }
            else
            {
                const wchar_t* psz = va_arg(ap, const wchar_t*);
                text = psz ? std::wstring(psz) : std::wstring(L"(null)");
            }
            // The precision is applied after conversion, so it counts wide characters and not
            // UTF-8 bytes. The whole text has been copied by then, so it must be terminated even
            // when a precision is given.
            PutPadded(sink, text, bLeft, nWidth, nPrecision);
            break;
        }
        case L'n':
            // Writing through an argument is never done; the pointer is consumed and ignored.
            (void)va_arg(ap, void*);
            break;
        default:
            // An unknown conversion is copied as it stands; a format ending in '%' stops here.
            sink.Put(pStart, static_cast<size_t>(p - pStart) + (conv ? 1 : 0));
            // Steps back so that the loop's ++p lands on the terminator and not behind it.
            if (!conv)
                --p;
            break;
        }
    }
    va_end(ap);
    pszDest[sink.m_nLength] = 0;
    return sink.m_bTruncated ? STRSAFE_E_INSUFFICIENT_BUFFER : S_OK;
}

HRESULT StringCchPrintfW(wchar_t* pszDest, size_t cchDest, const wchar_t* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    HRESULT hr = StringCchVPrintfW(pszDest, cchDest, pszFormat, args);
    va_end(args);
    return hr;
}

// Copies what fits and terminates it. A null source counts as empty text and succeeds.
HRESULT StringCchCopyW(wchar_t* pszDest, size_t cchDest, const wchar_t* pszSrc)
{
    if (!pszDest || cchDest == 0)
        return E_INVALIDARG;
    size_t i = 0;
    for (; pszSrc && pszSrc[i] && i + 1 < cchDest; ++i)
        pszDest[i] = pszSrc[i];
    pszDest[i] = 0;
    // The loop stopped either at the source's end or for lack of room; a character still waiting
    // means the latter.
    return pszSrc && pszSrc[i] ? STRSAFE_E_INSUFFICIENT_BUFFER : S_OK;
}

// ---------------------------------------------------------------------------------------------
// Text conversion

std::string WideToUtf8(const wchar_t* pszText)
{
    std::string out;
    if (!pszText)
        return out;
    for (const wchar_t* p = pszText; *p; ++p)
    {
        uint32_t cp = static_cast<uint32_t>(*p);
        // Texts read from UTF-16 may hold surrogate pairs unit by unit.
        if (cp >= 0xD800 && cp <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF)
        {
            // Each half carries 10 bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // U+1F600. Looking at p[1] stays within the text, because *p is not the terminator.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<uint32_t>(p[1]) - 0xDC00);
            ++p;
        }
        else if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            cp = 0xFFFD;
        // The size of the code point picks one to four bytes, with six bits in each byte after the
        // first: U+00E9 becomes C3 A9.
        if (cp < 0x80)
            out += static_cast<char>(cp);
        else if (cp < 0x800)
        {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
        else if (cp < 0x10000)
        {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// Passes through a terminated pointer, so text after an embedded null is dropped.
std::string WideToUtf8(const std::wstring& text) { return WideToUtf8(text.c_str()); }

std::wstring Utf8ToWide(const char* pszText)
{
    std::wstring out;
    if (!pszText)
        return out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pszText);
    while (*p)
    {
        uint32_t cp = *p;
        // The lead byte tells how many bytes must follow. A continuation byte with no lead, or a
        // byte from 0xF8 up, gives -1 and is replaced on its own.
        int nMore = cp < 0x80 ? 0 : (cp & 0xE0) == 0xC0 ? 1 : (cp & 0xF0) == 0xE0 ? 2 : (cp & 0xF8) == 0xF0 ? 3 : -1;
        if (nMore < 0)
        {
            out += static_cast<wchar_t>(0xFFFD);
            ++p;
            continue;
        }
        cp &= nMore == 0 ? 0x7F : nMore == 1 ? 0x1F : nMore == 2 ? 0x0F : 0x07;
        int i = 1;
        for (; i <= nMore; ++i)
        {
            // The terminator fails this test too, so a sequence cut off by the end of the text is
            // not read past it.
            if ((p[i] & 0xC0) != 0x80)
                break;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (i <= nMore)
        {
            out += static_cast<wchar_t>(0xFFFD);
            // Skips only the lead and the bytes that did fit, so the byte that broke the sequence
            // is read afresh: E2 82 41 gives U+FFFD and then 'A'.
            p += i;
            continue;
        }
        p += nMore + 1;
        // Four bytes can hold values up to 0x1FFFFF, beyond the last code point, hence the test.
        out += static_cast<wchar_t>(cp > 0x10FFFF ? 0xFFFD : cp);
    }
    return out;
}

std::wstring Utf8ToWide(const std::string& text) { return Utf8ToWide(text.c_str()); }

// ---------------------------------------------------------------------------------------------
// Files

namespace
{

// Uses lstat, so a link counts as present even when its target is gone.
bool PathExists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Folds only A to Z, whatever the locale; other bytes, those of UTF-8 letters included, must match
// exactly.
bool EqualsIgnoringCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
    {
        unsigned char ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
        if (ca >= 'A' && ca <= 'Z')
            ca = static_cast<unsigned char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z')
            cb = static_cast<unsigned char>(cb - 'A' + 'a');
        if (ca != cb)
            return false;
    }
    // At least one text has ended here, so they are equal only if both have.
    return *a == *b;
}

} // namespace

// Turns backslashes into slashes and corrects the case of each component from the directory
// listing: "Data\A.TXT" finds "data/a.txt". A part with no match is kept as spelled along with the
// rest, so the path of a file yet to be created still lands in the existing folder.
std::string ResolveDiskPath(const std::string& path)
{
    std::string p = path;
    for (char& ch : p)
        if (ch == '\\')
            ch = '/';
    if (p.empty() || PathExists(p))
        return p;

    const bool bAbsolute = p[0] == '/';
    // Remembered because splitting into components loses a slash at the end.
    const bool bTrailing = p.size() > 1 && p.back() == '/';
    std::string out = bAbsolute ? "/" : "";
    size_t i = bAbsolute ? 1 : 0;
    bool bMatching = true;
    while (i < p.size())
    {
        size_t j = p.find('/', i);
        if (j == std::string::npos)
            j = p.size();
        std::string comp = p.substr(i, j - i);
        i = j + 1;
        if (comp.empty())
            continue;
        std::string candidate = out.empty() || out.back() == '/' ? out + comp : out + "/" + comp;
        // An exact name wins over one that differs in case, and "." and ".." are taken as they
        // are.
        if (bMatching && comp != "." && comp != ".." && !PathExists(candidate))
        {
            std::string found;
            if (DIR* dir = opendir(out.empty() ? "." : out.c_str()))
            {
                // Takes the first match in directory order, so where several names differ only in
                // case the disk's order decides.
                while (struct dirent* entry = readdir(dir))
                    if (EqualsIgnoringCase(entry->d_name, comp.c_str()))
                    {
                        found = entry->d_name;
                        break;
                    }
                closedir(dir);
            }
            if (found.empty())
                bMatching = false; // the rest does not exist: keep it as spelled
            else
                candidate = out.empty() || out.back() == '/' ? out + found : out + "/" + found;
        }
        out = candidate;
    }
    if (bTrailing && !out.empty() && out.back() != '/')
        out += '/';
    return out;
}

FILE* FileOpen(const char* pszPath, const char* pszMode)
{
    if (!pszPath || !pszMode)
        return nullptr;
    // Text and binary are one here; the character-set suffix is the caller's business. Files are
    // closed on exec so that programs the game starts never inherit them.
    std::string mode;
    // "rt,ccs=UTF-8" is reduced to "r", and the 'e' added below makes it "re".
    for (const char* p = pszMode; *p && *p != ','; ++p)
        if (*p != 't')
            mode += *p;
    mode += 'e';
    return std::fopen(ResolveDiskPath(pszPath).c_str(), mode.c_str());
}

FILE* _wfopen(const wchar_t* pszPath, const wchar_t* pszMode)
{
    if (!pszPath || !pszMode)
        return nullptr;
    return FileOpen(WideToUtf8(pszPath).c_str(), WideToUtf8(pszMode).c_str());
}

BOOL DeleteFileW(const wchar_t* pszPath)
{
    if (!pszPath)
        return FALSE;
    return unlink(ResolveDiskPath(WideToUtf8(pszPath)).c_str()) == 0 ? TRUE : FALSE;
}

namespace
{
// Null means no hook.
void (*g_pBeforeReplaceHook)() = nullptr;
}

void SetBeforeReplaceHook(void (*pHook)()) { g_pBeforeReplaceHook = pHook; }

// Writes a temporary file beside the target and renames it over the old one, so a reader finds
// either the old content or the whole new one. A failure before the rename leaves the old file
// untouched. Null data is accepted only with size 0, which makes an empty file.
BOOL WriteFileReplacingW(const wchar_t* pszPath, const void* pData, size_t nSize)
{
    if (!pszPath || (!pData && nSize > 0))
        return FALSE;
    std::string path = ResolveDiskPath(WideToUtf8(pszPath));
    // The temporary file shares the target's folder because rename does not work across file
    // systems. mkostemp replaces the X's in this string, which holds the real name afterwards.
    std::string temp = path + ".tmp-XXXXXX";
    int fd = mkostemp(&temp[0], O_CLOEXEC);
    if (fd < 0)
        return FALSE;
    const char* p = static_cast<const char*>(pData);
    size_t nLeft = nSize;
    bool bOk = true;
    while (bOk && nLeft > 0)
    {
        ssize_t n = write(fd, p, nLeft);
        // An interrupted write is tried again and a partial one goes on from where it stopped; a
        // write of 0 bytes counts as failure, or the loop might never end.
        if (n < 0 && errno == EINTR)
            continue;
        bOk = n > 0;
        if (bOk)
        {
            p += n;
            nLeft -= static_cast<size_t>(n);
        }
    }
    // The player's files are private, like the folder they live in.
    bOk = bOk && fchmod(fd, 0600) == 0 && fsync(fd) == 0;
    // close stands first so that the descriptor is released even when an earlier step failed.
    bOk = close(fd) == 0 && bOk;
    // At this point the new content is complete on disk and closed, while the target still holds
    // the old one.
    if (bOk && g_pBeforeReplaceHook)
        g_pBeforeReplaceHook();
    if (!bOk || rename(temp.c_str(), path.c_str()) != 0)
    {
        unlink(temp.c_str());
        return FALSE;
    }
    return TRUE;
}

// Creates only the last folder of the path, for the owner alone. A folder that already exists
// gives FALSE.
BOOL CreateDirectoryW(const wchar_t* pszPath, void*)
{
    if (!pszPath)
        return FALSE;
    return mkdir(ResolveDiskPath(WideToUtf8(pszPath)).c_str(), 0700) == 0 ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------------------------
// Message boxes

namespace
{

// When set, it answers in place of both the dialog and the text on stderr.
MessageBoxAnswerer g_MessageBoxAnswerer;

// Dialogs appear only under a real display; the offscreen and dummy drivers never wait on one.
bool HasRealDisplay()
{
    // A running video system is asked for its driver; before that the environment variable stands
    // in. With no name from either, a display variable that is not empty decides.
    const char* pszDriver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : std::getenv("SDL_VIDEODRIVER");
    if (pszDriver && *pszDriver)
        return std::strcmp(pszDriver, "x11") == 0 || std::strcmp(pszDriver, "wayland") == 0;
    const char* pszX = std::getenv("DISPLAY");
    const char* pszWayland = std::getenv("WAYLAND_DISPLAY");
    return (pszX && *pszX) || (pszWayland && *pszWayland);
}

} // namespace

void SetMessageBoxAnswerer(MessageBoxAnswerer answerer) { g_MessageBoxAnswerer = std::move(answerer); }

// Tries the answerer, then a dialog, then stderr. Only MB_YESNO gets two buttons; other button
// sets are shown as a single OK.
int MessageBoxW(HWND hWnd, const wchar_t* pszText, const wchar_t* pszCaption, UINT uType)
{
    std::wstring text = pszText ? pszText : L"";
    std::wstring caption = pszCaption ? pszCaption : L"";
    if (g_MessageBoxAnswerer)
        return g_MessageBoxAnswerer(text, caption, uType);

    const bool bYesNo = (uType & 0x0F) == MB_YESNO;
    if (HasRealDisplay())
    {
        std::string utf8Text = WideToUtf8(text), utf8Caption = WideToUtf8(caption);
        SDL_MessageBoxButtonData yesNo[2] = {
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"},
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"},
        };
        SDL_MessageBoxButtonData ok = {
            SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"};
        UINT uIcon = uType & 0xF0;
        SDL_MessageBoxData data = {};
        data.flags = uIcon == MB_ICONERROR     ? SDL_MESSAGEBOX_ERROR
                     : uIcon == MB_ICONWARNING ? SDL_MESSAGEBOX_WARNING
                                               : SDL_MESSAGEBOX_INFORMATION;
        data.window = hWnd ? hWnd->m_pWindow : nullptr;
        data.title = utf8Caption.c_str();
        data.message = utf8Text.c_str();
        data.numbuttons = bYesNo ? 2 : 1;
        data.buttons = bYesNo ? yesNo : &ok;
        int nButton = -1;
        // A dialog closed without a button leaves no positive id and counts as No, or OK where
        // that is the only button. If SDL cannot show it, the text goes to stderr below.
        if (SDL_ShowMessageBox(&data, &nButton) == 0)
            return nButton > 0 ? nButton : (bYesNo ? IDNO : IDOK);
    }
    std::fprintf(stderr, "%s: %s\n", WideToUtf8(caption).c_str(), WideToUtf8(text).c_str());
    // With nobody to ask, a yes/no question is answered No.
    return bYesNo ? IDNO : IDOK;
}

int MessageBoxA(HWND hWnd, const char* pszText, const char* pszCaption, UINT uType)
{
    return MessageBoxW(hWnd, Utf8ToWide(pszText ? pszText : "").c_str(),
                       Utf8ToWide(pszCaption ? pszCaption : "").c_str(), uType);
}

// ---------------------------------------------------------------------------------------------
// Time, version, the executable, the command line

DWORD GetTickCount()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The monotonic clock does not jump when the system time is set. A 32-bit DWORD wraps after
    // about 49.7 days, so compare ticks by unsigned subtraction.
    return static_cast<DWORD>(static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

void Sleep(DWORD dwMilliseconds) { SDL_Delay(dwMilliseconds); }

// Fills in the same constants whatever system is underneath.
BOOL GetVersionExW(OSVERSIONINFOW* pInfo)
{
    if (!pInfo)
        return FALSE;
    pInfo->dwMajorVersion = 6;
    pInfo->dwMinorVersion = 1;
    pInfo->dwBuildNumber = 7601;
    pInfo->dwPlatformId = 2;
    pInfo->szCSDVersion[0] = 0;
    return TRUE;
}

DWORD GetModuleFileNameW(HINSTANCE, wchar_t* pszFileName, DWORD nSize)
{
    if (!pszFileName || nSize == 0)
        return 0;
    char szPath[PATH_MAX];
    // readlink adds no terminator, hence the byte held back for it.
    ssize_t n = readlink("/proc/self/exe", szPath, sizeof(szPath) - 1);
    if (n <= 0)
    {
        pszFileName[0] = 0;
        return 0;
    }
    szPath[n] = 0;
    std::wstring path = Utf8ToWide(szPath);
    StringCchCopyW(pszFileName, nSize, path.c_str());
    // A return of nSize tells the caller the path was cut: 10 characters need nSize 11, while
    // nSize 10 stores 9 of them and returns 10.
    return path.size() < nSize ? static_cast<DWORD>(path.size()) : nSize;
}

namespace
{
std::vector<std::string> g_CommandLineArgs;
}

void SetCommandLineArgs(int argc, char** argv)
{
    g_CommandLineArgs.clear();
    for (int i = 0; i < argc; ++i)
        g_CommandLineArgs.push_back(argv[i] ? argv[i] : "");
}

// Hands out the stored list itself, program name first; a later SetCommandLineArgs changes what
// the reference shows.
const std::vector<std::string>& GetCommandLineArgs() { return g_CommandLineArgs; }

// The entry gets the arguments without the program name, joined by single spaces and unquoted, so
// "a b" passed as one argument looks like two. GetCommandLineArgs keeps them apart.
int RunWinMain(int argc, char** argv, WinMainFunction pWinMain)
{
    SetCommandLineArgs(argc, argv);
    std::string cmdLine;
    for (int i = 1; i < argc; ++i)
        cmdLine += (i > 1 ? " " : "") + std::string(argv[i]);
    // The pointer is into a local string, valid until RunWinMain returns; with no arguments it
    // points at the terminator.
    int nResult = pWinMain(nullptr, nullptr, &cmdLine[0], SW_SHOWNORMAL);
    // The framework's own clean-up runs after the game's entry has returned.
    DXUTShutdown();
    return nResult;
}

// ---------------------------------------------------------------------------------------------
// The runtime's generator

namespace
{
// Starting at 1 makes rand without srand give the same sequence as srand(1), as the C standard
// asks.
uint32_t g_uRandState = 1;
}

void crt::srand(unsigned int seed) { g_uRandState = seed; }

// Steps the state modulo 2^32 and returns bits 16 to 30, so results run from 0 to 32767. From
// state 1 the next state is 2745024 and the result 41. Changing a constant changes the sequence
// that each seed gives.
int crt::rand()
{
    g_uRandState = g_uRandState * 214013u + 2531011u;
    return static_cast<int>((g_uRandState >> 16) & 0x7FFF);
}
