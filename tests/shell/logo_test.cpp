// The menu logo against the recording device, with the kit's own pictures from the built game folder,
// and the reader of the link file's address.
#include "media/paths.h"
#include "platform/recording_device.h"
#include "platform/sprite.h"
#include "platform/system.h"
#include "shell/device_callbacks.h"
#include "shell/input.h"
#include "shell/logo.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

const std::string kGame = QM_GAME_FOLDER;

// Exact comparison is sound because the corner is made of whole numbers that a float holds
// exactly.
bool AtLogoCorner(const D3DXVECTOR3& v) { return v.x == 476 && v.y == 509 && v.z == 0; }

// A logo made with the working directory (where it looks for its pictures) in a folder of this test.
class Logo : public testing::Test
{
protected:
    void SetUp() override
    {
        char szOld[4096];
        ASSERT_NE(getcwd(szOld, sizeof(szOld)), nullptr);
        // MakeLogo changes the working directory of the whole process, so the old one is kept for
        // TearDown to restore.
        m_OldDir = szOld;
        // The pictures are looked for in an fsdata subfolder, which must exist before CopyPicture
        // writes there.
        mkdir((m_Dir / "fsdata").c_str(), 0700);
    }
    void TearDown() override
    {
        ASSERT_EQ(chdir(m_OldDir.c_str()), 0);
        g_szExeFolder[0] = 0;
    }
    // Copies one of the game's pictures into the test folder, under its own name unless pszAs
    // gives another. A failed ASSERT here leaves only this helper; the calling test goes on.
    void CopyPicture(const char* pszName, const char* pszAs = nullptr)
    {
        std::string data;
        ASSERT_TRUE(ReadTextFile(kGame + "/fsdata/" + pszName, data));
        ASSERT_TRUE(WriteTextFile(m_Dir / "fsdata" + "/" + (pszAs ? pszAs : pszName), data));
    }
    // Made in the test's folder, which is also the executable folder its pictures load from.
    CLogo MakeLogo()
    {
        // The directory must change before the constructor runs, because that is when the logo
        // looks for its pictures. EXPECT is used since ASSERT cannot return from a function that
        // yields a value.
        EXPECT_EQ(chdir(m_Dir.Path().c_str()), 0);
        StringCchPrintfW(g_szExeFolder, MAX_PATH, L"%s/", Utf8ToWide(m_Dir.Path()).c_str());
        return CLogo();
    }

    CTempDir m_Dir;
    std::string m_OldDir;
    CRecordingDevice m_Recorder;
};

TEST_F(Logo, IsEnabledOnlyWhenBothPicturesAreThere)
{
    struct SCase
    {
        bool bLit, bNormal, bEnabled;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
    for (const SCase& c : cases)
    {
        // All cases share one folder, so the pictures of the previous case are removed first. In
        // the first case there is nothing to remove, and the result is ignored.
        std::remove((m_Dir / "fsdata/logo_a.png").c_str());
        std::remove((m_Dir / "fsdata/logo_na.png").c_str());
        if (c.bLit)
            CopyPicture("logo_a.png");
        if (c.bNormal)
            CopyPicture("logo_na.png");
        // The logo is made after the files are in place because m_bEnabled is settled at
        // construction.
        CLogo logo = MakeLogo();
        EXPECT_EQ(logo.m_bEnabled, c.bEnabled ? 1 : 0) << c.bLit << c.bNormal;
        // A disabled logo never loads, lights or draws.
        logo.OnCreateDevice(m_Recorder.GetDevice());
        // With one picture missing, the other is not loaded either, although its file is there.
        EXPECT_EQ(logo.m_pLitTexture != nullptr, c.bEnabled);
        EXPECT_EQ(logo.m_pNormalTexture != nullptr, c.bEnabled);
        logo.Release();
    }
}

TEST_F(Logo, TakesItsSizeFromTheNormalPicture)
{
    CopyPicture("logo_a.png");
    CopyPicture("logo_na.png");
    CLogo logo = MakeLogo();
    logo.OnCreateDevice(m_Recorder.GetDevice());
    ASSERT_NE(logo.m_pLitTexture, nullptr);
    ASSERT_NE(logo.m_pNormalTexture, nullptr);
    // The size is that of logo_na.png, 512 by 128, and is known only after OnCreateDevice has
    // loaded it.
    EXPECT_EQ(logo.m_iWidth, 512);
    EXPECT_EQ(logo.m_iHeight, 128);
    EXPECT_TRUE(AtLogoCorner(logo.m_vPosition));
    logo.Release();
    EXPECT_EQ(logo.m_pLitTexture, nullptr);
    EXPECT_EQ(logo.m_pNormalTexture, nullptr);

    // A normal picture that does not load leaves the logo without a size, even when the lit one loads.
    ASSERT_TRUE(WriteTextFile(m_Dir / "fsdata/logo_na.png", "not a picture"));
    // The same logo is used again: it stays enabled from its construction, so both files are
    // tried. The size falls from 512 by 128 to zero and does not keep the value of the earlier
    // load.
    logo.OnCreateDevice(m_Recorder.GetDevice());
    EXPECT_NE(logo.m_pLitTexture, nullptr);
    EXPECT_EQ(logo.m_pNormalTexture, nullptr);
    EXPECT_EQ(logo.m_iWidth, 0);
    EXPECT_EQ(logo.m_iHeight, 0);
    logo.Release();
}

TEST_F(Logo, LightsUnderTheMouseWithItsEdgesAndDrawsThatPicture)
{
    CopyPicture("logo_a.png");
    CopyPicture("logo_na.png");
    CLogo logo = MakeLogo();
    logo.OnCreateDevice(m_Recorder.GetDevice());
    // Render draws through the global sprite, which this test creates itself and must release at
    // its end.
    ASSERT_EQ(D3DXCreateSprite(m_Recorder.GetDevice(), &g_pSprite), S_OK);
    // With the 512 by 128 picture these are 988 and 637. Both edges belong to the logo: x = 988
    // lights it and 989 does not, just as 476 does and 475 does not.
    const int right = 476 + logo.m_iWidth, bottom = 509 + logo.m_iHeight;
    struct SCase
    {
        int x, y;
        bool bLit;
    } cases[] = {
        {476, 509, true},        {right, bottom, true}, {600, 550, true},         {475, 550, false},
        {right + 1, 550, false}, {600, 508, false},     {600, bottom + 1, false}, {0, 0, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        g_iMouseX = c.x;
        g_iMouseY = c.y;
        // Update reads the mouse globals and sets m_bHovered, which picks the picture, so it has
        // to come before Render.
        logo.Update();
        EXPECT_EQ(logo.m_bHovered, c.bLit ? 1 : 0);
        m_Recorder.ClearDraws();
        g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
        logo.Render(2.5);
        g_pSprite->End();
        // Exactly one draw is required before the first record is read below.
        ASSERT_EQ(m_Recorder.GetDraws().size(), 1u);
        const SDrawRecord& draw = m_Recorder.GetDraws()[0];
        EXPECT_EQ(draw.m_pTexture, c.bLit ? logo.m_pLitTexture : logo.m_pNormalTexture);
        // The source rectangle is 800 by 600 whichever picture is drawn; it does not follow the
        // picture's size.
        EXPECT_EQ(draw.m_SourceRect.right, 800);
        EXPECT_EQ(draw.m_SourceRect.bottom, 600);
        EXPECT_TRUE(AtLogoCorner(draw.m_vPosition));
        EXPECT_EQ(draw.m_Colour, 0xFFFFFFFFu);
        // Render keeps the time it was given.
        EXPECT_DOUBLE_EQ(logo.m_fTime, 2.5);
    }
    // Released, the logo draws nothing.
    logo.Release();
    m_Recorder.ClearDraws();
    g_pSprite->Begin(D3DXSPRITE_ALPHABLEND);
    // Release has cleared both textures, and without them Render adds no draw even though the
    // sprite is open.
    logo.Render(3.0);
    g_pSprite->End();
    EXPECT_TRUE(m_Recorder.GetDraws().empty());
    g_pSprite->Release();
    // Cleared so that later code does not find a sprite that has been released.
    g_pSprite = nullptr;
}

TEST_F(Logo, FileExistsIsTrueForWhatOpensForReading)
{
    // Called only for its side effects, the working directory and the executable folder; the logo
    // itself is dropped.
    MakeLogo();
    // The file is empty: being able to open it is enough, whatever it contains.
    ASSERT_TRUE(WriteTextFile(m_Dir / "play.url", ""));
    EXPECT_TRUE(CLogo::FileExists("play.url"));
    EXPECT_TRUE(CLogo::FileExists("PLAY.URL")) << "names match whatever their case, as on Windows";
    EXPECT_FALSE(CLogo::FileExists("missing.url"));
    EXPECT_FALSE(CLogo::FileExists("fscommand\\zembo.exe"));
    // Nothing to open: no message, no opener.
    CLogo::OpenIfExists("fscommand\\zembo.exe");
}

TEST(LinkFile, GivesOnlyAWebAddressFromItsShortcutSection)
{
    // The array form keeps what follows the zero byte; its size less one leaves out only the
    // closing terminator.
    const char zeroInside[] = "[InternetShortcut]\nURL=https://example.org/\0rest\n";
    // 20 + 3,000 characters do not fit the 2,048-byte buffer, so the address is refused and not
    // cut.
    const std::string longAddress = "https://example.org/" + std::string(3000, 'a');
    struct SCase
    {
        const char* m_pszName;
        std::string m_Data;
        const char* m_pszAddress; // null: refused
    } cases[] = {
        {"the usual form", "[InternetShortcut]\r\nURL=https://example.org/quillmere\r\n",
         "https://example.org/quillmere"},
        {"plain line ends, spaces, any case",
         "\xEF\xBB\xBF[internetshortcut]\n  url = HTTP://Example.org/a?b=c&d#e  \nURL=https://second.example/\n",
         "HTTP://Example.org/a?b=c&d#e"},
        {"after other sections", "[Other]\nURL=https://wrong.example/\n[InternetShortcut]\nIconIndex=0\nURL=http://x/",
         "http://x/"},
        {"empty", "", nullptr},
        {"no section", "URL=https://example.org/\n", nullptr},
        {"another section only", "[Shortcut]\nURL=https://example.org/\n", nullptr},
        {"a section whose name only begins right", "[InternetShortcutX]\nURL=https://example.org/\n", nullptr},
        {"a key that only begins right", "[InternetShortcut]\nURLX=https://example.org/\n", nullptr},
        {"a file address", "[InternetShortcut]\nURL=file:///etc/passwd\n", nullptr},
        {"a script", "[InternetShortcut]\nURL=javascript:alert(1)\n", nullptr},
        {"a command line", "[InternetShortcut]\nURL=xterm -e sh\n", nullptr},
        {"an option for the opener", "[InternetShortcut]\nURL=--help\n", nullptr},
        {"no host", "[InternetShortcut]\nURL=https://\n", nullptr},
        {"an inner space", "[InternetShortcut]\nURL=https://example.org/ a\n", nullptr},
        {"a control character", "[InternetShortcut]\nURL=https://example.org/\x1b[2J\n", nullptr},
        {"a zero byte inside", std::string(zeroInside, sizeof(zeroInside) - 1), nullptr},
        {"bytes above ASCII", "[InternetShortcut]\nURL=https://ex\xC3\xA4mple.org/\n", nullptr},
        {"longer than the buffer", "[InternetShortcut]\nURL=" + longAddress + "\n", nullptr},
        {"a first address that is refused stops the search",
         "[InternetShortcut]\nURL=file:///x\nURL=https://example.org/\n", nullptr},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pszName);
        // Filled beforehand to show that a refusal empties the buffer and does not leave the old
        // text in it.
        char szAddress[2048] = "untouched";
        bool bFound = ReadLinkAddress(c.m_Data.data(), c.m_Data.size(), szAddress, sizeof(szAddress));
        EXPECT_EQ(bFound, c.m_pszAddress != nullptr);
        if (c.m_pszAddress)
            EXPECT_STREQ(szAddress, c.m_pszAddress);
        else
            EXPECT_STREQ(szAddress, "");
    }
    // The view is bounded: a buffer without any line end is read no further than its size.
    const char cut[] = "[InternetShortcut]\nURL=https://example.org/";
    char szAddress[64];
    // The size counts the terminator, so taking off 5 also drops the four characters "org/". The
    // result ends at "example." although more characters follow in memory.
    EXPECT_TRUE(ReadLinkAddress(cut, sizeof(cut) - 5, szAddress, sizeof(szAddress)));
    EXPECT_STREQ(szAddress, "https://example.");
}

} // namespace
