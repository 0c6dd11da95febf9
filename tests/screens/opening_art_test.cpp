// The kit's pictures for the opening, as the screens load them from the built game folder: the two
// publisher logos and their list, the loading picture with its bar where frame render cuts it, and
// the sepia intro, toned in the picture.
#include "screens/publishers.h"
#include "screens_fixture.h"

namespace
{

class OpeningArt : public CScreensTest
{
protected:
    static BYTE Alpha(DWORD argb) { return static_cast<BYTE>(argb >> 24); }
    static DWORD At(const IDirect3DTexture9* pTexture, int x, int y)
    {
        return pTexture->GetPixels()[static_cast<size_t>(y) * pTexture->GetWidth() + static_cast<size_t>(x)];
    }
    // Whether every pixel of the rectangle is opaque, or clear.
    static bool All(const IDirect3DTexture9* pTexture, const RECT& r, BYTE alpha)
    {
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = r.left; x < r.right; ++x)
                if (Alpha(At(pTexture, x, y)) != alpha)
                    return false;
        return true;
    }
    static int CountOpaque(const IDirect3DTexture9* pTexture, const RECT& r)
    {
        int n = 0;
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = r.left; x < r.right; ++x)
                n += Alpha(At(pTexture, x, y)) == 255;
        return n;
    }
};

TEST_F(OpeningArt, TheLoadingPictureHoldsTheScreenAndTheBarWhereTheyAreCut)
{
    UseFolder(QM_GAME_FOLDER);
    ASSERT_EQ(g_Back.ChangeState(LOADING, 0, 0), 0);
    const IDirect3DTexture9* pPicture = g_Back.m_pTexture;
    ASSERT_EQ(pPicture->GetWidth(), 1024u);
    ASSERT_EQ(pPicture->GetHeight(), 1024u);
    EXPECT_TRUE(All(pPicture, {0, 0, 800, 600}, 255)) << "the screen is opaque";
    // Frame render cuts (0, 997 - n) to (390, 998) for n up to 372; nothing else may show.
    EXPECT_TRUE(All(pPicture, {800, 0, 1024, 1024}, 0));
    EXPECT_TRUE(All(pPicture, {0, 600, 800, 625}, 0));
    EXPECT_TRUE(All(pPicture, {390, 600, 800, 1024}, 0));
    EXPECT_TRUE(All(pPicture, {0, 998, 390, 1024}, 0));
    // The bar fills the strip from its bottom to its top: every tenth of the progress shows more.
    int nBefore = 0;
    for (int n = 37; n <= 372; n += 37)
    {
        const int nShown = CountOpaque(pPicture, {0, 997 - n, 390, 998});
        EXPECT_GT(nShown, nBefore) << n;
        nBefore = nShown;
    }
    EXPECT_GT(CountOpaque(pPicture, {0, 625, 390, 640}), 0) << "the full bar reaches the strip's top";
}

TEST_F(OpeningArt, TheSepiaPictureIsTonedInItself)
{
    UseFolder(QM_GAME_FOLDER);
    ASSERT_EQ(g_Back.ChangeState(SEPPIA, 0, 0), 0);
    const IDirect3DTexture9* pPicture = g_Back.m_pTexture;
    const RECT shown = {5, 84, 500, 360};
    EXPECT_TRUE(All(pPicture, shown, 255));
    // Sepia: every pixel warm, red over green over blue, with some light and some dark.
    int nLight = 0, nDark = 0;
    for (LONG y = shown.top; y < shown.bottom; ++y)
        for (LONG x = shown.left; x < shown.right; ++x)
        {
            const DWORD c = At(pPicture, x, y);
            const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            ASSERT_TRUE(r >= g && g >= b) << x << "," << y << " " << std::hex << c;
            nLight += r > 200;
            nDark += r < 110;
        }
    EXPECT_GT(nLight, 1000);
    EXPECT_GT(nDark, 100);
}

TEST_F(OpeningArt, TheListNamesTwoLogosOfOurOwnThatLoad)
{
    UseFolder(QM_GAME_FOLDER);
    std::vector<std::wstring> names;
    ASSERT_TRUE(ReadPublisherList(Utf8ToWide(QM_GAME_FOLDER "/Publishers/publishers.dat").c_str(), &names));
    ASSERT_EQ(names.size(), 2u);
    ASSERT_EQ(g_Back.ChangeState(PUBLISHERS, 0, 0), 0);
    EXPECT_EQ(g_Back.m_iLogoCount, 2);
    std::vector<DWORD> first = g_Back.m_pTexture->GetPixels();
    // Through the first logo to the second.
    for (int i = 0; i < 200 && g_Back.m_iLogo == 0; ++i)
        g_Back.Update(0.04f, 0);
    ASSERT_EQ(g_Back.m_iLogo, 1);
    ASSERT_NE(g_Back.m_pTexture, nullptr);
    EXPECT_NE(g_Back.m_pTexture->GetPixels(), first);
    EXPECT_GT(g_Back.m_LogoInfo.Width, 0u);
}

} // namespace
