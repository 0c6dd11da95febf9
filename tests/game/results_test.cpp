// The summary's tally: the rows coming in three a second with one burst (a flash, a fountain and a
// sound) for each row that starts to appear, and their drawing: the full rows in their own colours,
// the appearing one rising, shrinking and fading in, and the texts as their strings stand.
#include "render_fixture.h"
#include "shell/sound_fixture.h"

namespace
{

constexpr D3DCOLOR kTotalColour = 0xFFAADDFF;

class Tally : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        const struct
        {
            int m_iLabel, m_iValue;
            const wchar_t* m_pszLabel;
            const wchar_t* m_pszValue;
        } kRows[] = {{45, 67, L"AB", L"12"},
                     {46, 68, L"CD", L"3"},
                     {48, 69, L"A1", L"45"},
                     {42, 36, L"B2", L"678"},
                     {44, 70, L"C D", L"9"}};
        for (int i = 0; i < 5; ++i)
        {
            ASSERT_TRUE(g_pStringTable->SetString(kRows[i].m_iLabel, kRows[i].m_pszLabel));
            ASSERT_TRUE(g_pStringTable->SetString(kRows[i].m_iValue, kRows[i].m_pszValue));
            g_Board.m_aResultRows[i] = {kRows[i].m_iLabel, kRows[i].m_iValue};
            g_Board.m_aResultColours[i] = i == 4 ? kTotalColour : 0xFFFFFFFF;
        }
        Start(5);
    }
    void TearDown() override
    {
        Start(0);
        RenderTest::TearDown();
    }
    static void Start(int nRows)
    {
        g_Board.m_iResultCount = nRows;
        g_Board.m_fResultsShown = 0;
        g_Board.m_bResultsDone = 0;
    }
    // Whether sound 16 started since the last look.
    bool Chimed()
    {
        const bool bPlaying = m_Sounds.Playing(16);
        g_pSoundManager->Stop(16);
        return bPlaying;
    }
    // The places of the flashes' glows, and the fountains asked for, since the last look.
    std::vector<std::pair<float, float>> Bursts()
    {
        std::vector<std::pair<float, float>> places;
        for (const CSpriteParticle& p : Sprites(24))
        {
            places.emplace_back(p.m_fX, p.m_fY);
            EXPECT_EQ(p.m_byLayers, LayerTopAdditive);
        }
        EXPECT_EQ(CountPresets("Fountain"), int(places.size())) << "a fountain with every flash";
        for (const CSpriteParticle& p : g_EffectsManager.m_SpriteParticles)
            EXPECT_EQ(p.m_byLayers, LayerTopAdditive);
        g_EffectsManager.Clear();
        return places;
    }
    static float RowY(int e) { return 150 + float(e * g_Fonts[0].m_iLineHeight); }

    CShellSounds m_Sounds;
};

TEST_F(Tally, AtFramesOfFortyMillisecondsFiveRowsBurstFourTimesAndAreDoneAfterFortyTwoFrames)
{
    ASSERT_GT(g_Fonts[0].m_iLineHeight, 0);
    std::vector<std::pair<float, float>> bursts;
    int nChimes = 0, nDoneAt = 0;
    for (int nFrame = 1; nFrame <= 60 && !nDoneAt; ++nFrame)
    {
        const float fBefore = g_Board.m_fResultsShown;
        g_Board.UpdateResults(400, 150, 0.04f, 0);
        const std::vector<std::pair<float, float>> now = Bursts();
        const bool bChimed = Chimed();
        EXPECT_EQ(bChimed, !now.empty()) << "frame " << nFrame;
        nChimes += bChimed;
        // Each burst is the row whose whole number the count has just passed.
        if (!now.empty())
        {
            EXPECT_LT(int(fBefore), int(g_Board.m_fResultsShown));
        }
        bursts.insert(bursts.end(), now.begin(), now.end());
        if (g_Board.m_bResultsDone)
            nDoneAt = nFrame;
    }
    const std::vector<std::pair<float, float>> kRows = {{580, RowY(1)}, {580, RowY(2)}, {580, RowY(3)}, {580, RowY(4)}};
    EXPECT_EQ(bursts, kRows);
    EXPECT_EQ(nChimes, 4);
    EXPECT_EQ(nDoneAt, 42) << "5/3 s";
    EXPECT_EQ(g_Board.m_fResultsShown, 0);
}

TEST_F(Tally, AFrameBurstsOnlyForTheLastRowItBringsInAndNoneForTheEndOrAfterIt)
{
    const struct
    {
        const char* m_pszCase;
        int m_nRows;
        float m_fShown, m_fDt;
        int m_bDone;
        int m_iBurst; // the row, -1: none
        float m_fShownAfter;
        int m_bDoneAfter;
    } kCases[] = {
        {"the first row, at once", 5, 0, 0.04f, 0, -1, 0.12f, 0},
        {"two rows in one frame", 5, 0.5f, 0.6f, 0, 2, 2.3f, 0},
        {"three rows in one frame", 5, 0.9f, 1, 0, 3, 3.9f, 0},
        {"the end", 5, 4.9f, 0.04f, 0, -1, 0, 1},
        {"past the end", 5, 3.5f, 1, 0, -1, 0, 1},
        {"no rows", 0, 0, 0.04f, 0, -1, 0, 1},
        {"done", 5, 2.5f, 0.04f, 1, -1, 2.5f, 1},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        Start(c.m_nRows);
        g_Board.m_fResultsShown = c.m_fShown;
        g_Board.m_bResultsDone = c.m_bDone;
        g_Board.UpdateResults(400, 150, c.m_fDt, 0);
        const std::vector<std::pair<float, float>> bursts = Bursts();
        EXPECT_EQ(Chimed(), c.m_iBurst >= 0);
        if (c.m_iBurst >= 0)
            EXPECT_EQ(bursts, (std::vector<std::pair<float, float>>{{580, RowY(c.m_iBurst)}}));
        else
            EXPECT_TRUE(bursts.empty());
        EXPECT_NEAR(g_Board.m_fResultsShown, c.m_fShownAfter, 1e-5);
        EXPECT_EQ(g_Board.m_bResultsDone, c.m_bDoneAfter);
    }
}

TEST_F(Tally, TheFullRowsShowInTheirColoursAndTheAppearingOneRisesShrinksAndFadesIntoPlace)
{
    const int L0 = g_Fonts[0].m_iLineHeight;
    // A row as the font draws it: its label from x - 240 and its value ending at x + 210.
    auto row = [&](int i, float fTop, D3DCOLOR colour, float fScale)
    {
        const CBoard::ResultRow& r = g_Board.m_aResultRows[i];
        const std::vector<WORD> label = Glyphs(r.iLabel), value = Glyphs(r.iValue);
        return SpritesOf(Record(
            [&]
            {
                g_Fonts[0].DrawScaled(160, fTop, label.data(), int(label.size()), colour, FontAdvance, fScale, nullptr);
                g_Fonts[0].DrawScaled(610, fTop, value.data(), int(value.size()), colour, FontRight, fScale, nullptr);
            }));
    };
    const struct
    {
        float m_fShown;
        int m_bDone;
        int m_nFull;
        float m_fAppearing; // 0: none
    } kCases[] = {
        {0, 0, 0, 0},         {0.5f, 0, 0, 0.5f},   {2.25f, 0, 2, 0.25f},
        {2.75f, 0, 2, 0.75f}, {4.75f, 0, 4, 0.75f}, {0, 1, 5, 0},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << "shown " << c.m_fShown << ", done " << c.m_bDone);
        g_Board.m_fResultsShown = c.m_fShown;
        g_Board.m_bResultsDone = c.m_bDone;
        const std::vector<SDrawRecord> draws = SpritesOf(Record([] { g_Board.RenderResults(400, 170, 0); }));
        std::vector<SDrawRecord> expected;
        for (int i = 0; i < c.m_nFull; ++i)
        {
            const std::vector<SDrawRecord> full = row(i, float(170 + i * L0), g_Board.m_aResultColours[i], 1);
            expected.insert(expected.end(), full.begin(), full.end());
        }
        if (c.m_fAppearing > 0)
        {
            const float f = c.m_fAppearing;
            const int d = c.m_nFull;
            const D3DCOLOR colour = (D3DCOLOR(f * 255) << 24) | (g_Board.m_aResultColours[d] & 0xFFFFFF);
            const std::vector<SDrawRecord> rising =
                row(d, float(int(170 + float(d * L0) + 20 * (1 - f))), colour, 1 + 0.4f * (1 - f));
            expected.insert(expected.end(), rising.begin(), rising.end());
        }
        ASSERT_EQ(draws.size(), expected.size());
        for (size_t i = 0; i < draws.size(); ++i)
        {
            SCOPED_TRACE(i);
            ExpectPicture(draws[i], g_Fonts[0].GetTexture(),
                          {0, expected[i].m_SourceRect.left, expected[i].m_SourceRect.top,
                           expected[i].m_SourceRect.right - expected[i].m_SourceRect.left,
                           expected[i].m_SourceRect.bottom - expected[i].m_SourceRect.top});
            ExpectAt(draws[i], expected[i].m_vPosition.x, expected[i].m_vPosition.y);
            EXPECT_EQ(draws[i].m_Colour, expected[i].m_Colour);
            EXPECT_TRUE(draws[i].m_mSprite == expected[i].m_mSprite);
        }
    }

    // Done, the labels start at 160 and the values end at 610, one row under the other.
    g_Board.m_bResultsDone = 1;
    const std::vector<SDrawRecord> draws = SpritesOf(Record([] { g_Board.RenderResults(400, 170, 0); }));
    size_t k = 0;
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        const std::vector<WORD> label = Glyphs(g_Board.m_aResultRows[i].iLabel);
        const std::vector<WORD> value = Glyphs(g_Board.m_aResultRows[i].iValue);
        ASSERT_GE(draws.size(), k + 1);
        EXPECT_EQ(draws[k].m_vPosition.x, 160);
        EXPECT_EQ(draws[k].m_vPosition.y, float(170 + i * L0 + L0 + GlyphYOffset(label[0])));
        for (WORD g : label)
            k += g != GLYPH_SPACE;
        k += value.size();
        ASSERT_GE(draws.size(), k);
        const WORD last = value.back();
        EXPECT_EQ(draws[k - 1].m_vPosition.x + float(GlyphRect(last).m_nW + kSpacing), 610);
        EXPECT_EQ(draws[k - 1].m_Colour, i == 4 ? kTotalColour : 0xFFFFFFFFu);
    }
    EXPECT_EQ(k, draws.size());

    // No rows, nothing to show.
    Start(0);
    g_Board.m_bResultsDone = 1;
    EXPECT_TRUE(Record([] { g_Board.RenderResults(400, 170, 0); }).empty());
}

TEST_F(Tally, AValueRewrittenWhileTheTallyRunsShowsItsNewTextInTheNextFrame)
{
    auto shown = [](int id)
    {
        std::vector<WORD> glyphs = Glyphs(id);
        glyphs.erase(std::remove(glyphs.begin(), glyphs.end(), GLYPH_SPACE), glyphs.end());
        return glyphs;
    };
    // The total's row is coming in; its value is drawn last.
    g_Board.m_fResultsShown = 4.5f;
    for (const wchar_t* pszTotal : {L" ", L"1234", L"2000"})
    {
        SCOPED_TRACE(WideToUtf8(pszTotal));
        ASSERT_TRUE(g_pStringTable->SetString(70, pszTotal));
        size_t nBefore = shown(44).size();
        for (int i = 0; i < 4; ++i)
            nBefore += shown(g_Board.m_aResultRows[i].iLabel).size() + shown(g_Board.m_aResultRows[i].iValue).size();
        const std::vector<SDrawRecord> draws = SpritesOf(Record([] { g_Board.RenderResults(400, 170, 0); }));
        ASSERT_EQ(draws.size(), nBefore + shown(70).size());
        std::vector<WORD> drawn;
        for (size_t i = nBefore; i < draws.size(); ++i)
            drawn.push_back(WORD(draws[i].m_SourceRect.top + draws[i].m_SourceRect.left / 16));
        EXPECT_EQ(drawn, shown(70));
    }
}

} // namespace
