// The publisher-logo list and the logos' fades and holds, and the hand-over to the intro when the
// logos end or there are none.
#include "screens/publishers.h"
#include "screens_fixture.h"

namespace
{

// A line becomes a name when its text and its line end together make at least four characters:
// "abc\n" counts four and is kept, while "ab\n", and "abc" at the end of the data, count three and
// are dropped. "\r\n" adds only one, so "ab\r\n" is dropped too. Blank lines fall to the same
// rule.
TEST(PublisherList, NamesTheLinesLongerThanThreeWithTheirLineEnd)
{
    const std::string longLine(300, 'x');
    // The lengths decide the outcome: 254 characters fill a part and leave the line end alone in
    // the next, too short for a name, while 253 and the line end fill one part exactly. The texts
    // with a zero byte pass their length to std::string, because building from the bare literal
    // would stop at that byte.
    const struct
    {
        std::string m_Text;
        std::vector<std::wstring> m_Names;
    } cases[] = {
        {"", {}},
        {"a.png\n\nb.png\n", {L"a.png", L"b.png"}},
        {"\n\n\r\n\n", {}},
        {"ab\n", {}},
        {"abc\n", {L"abc"}},
        {"abc", {}},
        {"abcd", {L"abcd"}},
        {"one.png\nlast", {L"last", L"one.png"}},
        // Windows line ends count as one line end.
        {"a.png\r\nb.png\r\n", {L"a.png", L"b.png"}},
        {"ab\r\n", {}},
        {"abc\r\n", {L"abc"}},
        {"logo.png\r\r\n\r\n", {L"logo.png"}},
        // A long line is read in parts of 254 characters, each a line of its own.
        {longLine + "\n", {std::wstring(254, L'x'), std::wstring(46, L'x')}},
        {std::string(254, 'y') + "\n", {std::wstring(254, L'y')}},
        {std::string(253, 'z') + "\n", {std::wstring(253, L'z')}},
        // A zero byte ends a line's text.
        {std::string("ab\0cdefg\n", 9), {}},
        {std::string("logo\0.bmp\n", 10), {L"logo"}},
        {"caf\xC3\xA9.png\n", {L"caf\u00E9.png"}},
    };
    for (const auto& c : cases)
    {
        std::vector<std::wstring> names = ParsePublisherList(c.m_Text.data(), c.m_Text.size());
        std::vector<std::wstring> expected = c.m_Names;
        // Names come back in the order of the file. The row that lists "last" first is turned
        // round here, so the parser still has to give one.png and then last.
        if (expected.size() == 2 && expected[0] == L"last")
            std::swap(expected[0], expected[1]);
        EXPECT_EQ(names, expected) << c.m_Text.substr(0, 40);
    }
}

// Separators of either kind, the two folder names and the empty name are refused. Two leading dots
// alone are not enough to refuse a name: "..logo.png" is an ordinary file name.
TEST(PublisherList, OnlyPlainNamesStayInsideTheFolder)
{
    const struct
    {
        const wchar_t* m_pszName;
        bool m_bPlain;
    } cases[] = {{L"logo.png", true}, {L"..logo.png", true}, {L"", false},         {L".", false},
                 {L"..", false},      {L"..\\x.png", false}, {L"../x.png", false}, {L"sub/a.png", false},
                 {L"/etc/x", false},  {L"a\\b", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsPlainFileName(c.m_pszName), c.m_bPlain) << WideToUtf8(c.m_pszName);
}

// Drives g_Back directly, so a test sets the frame time and the input itself. The logo phases are
// 0 for the fade in, 1 for the hold and 2 for the fade out.
class PublisherLogos : public CScreensTest
{
protected:
    // One frame of the logos as frame move runs it; the key and the buttons for this frame.
    void Frame(float dt, BYTE bKey = 0, int leftEdge = MouseEdgeUp)
    {
        // Both are written on each call, so input does not carry over to the next frame unless the
        // caller passes it again.
        g_bKeyPressed = bKey;
        g_LeftButtonEdge = leftEdge;
        g_Back.Update(dt, 0);
    }
    // Runs the logos to the intro: which logo each frame showed and its phase, as one step a change.
    struct SStep
    {
        // Frames count from 1 and are noted after their update. A logo and phase of -1 mark the
        // frame in which the mode left the logos.
        int m_nFrame, m_iLogo, m_iPhase;
    };
    std::vector<SStep> RunToIntro(float dt, BYTE bKey, int leftEdge)
    {
        std::vector<SStep> steps;
        // The bound stops a run that never reaches the intro; its steps then lack the closing -1
        // entry, so the test fails instead of hanging.
        for (int nFrame = 1; nFrame < 2000 && g_GameMode == GameModeLogos; ++nFrame)
        {
            Frame(dt, bKey, leftEdge);
            if (g_GameMode != GameModeLogos)
                steps.push_back({nFrame, -1, -1});
            else if (steps.empty() || steps.back().m_iLogo != g_Back.m_iLogo ||
                     steps.back().m_iPhase != g_Back.m_iLogoPhase)
                steps.push_back({nFrame, g_Back.m_iLogo, g_Back.m_iLogoPhase});
        }
        return steps;
    }
};

// A sixteenth is exact in binary, so eight steps add up to 0.5 without rounding and each phase
// change falls on a predictable frame.
constexpr float kStep = 1.0f / 16.0f;

TEST_F(PublisherLogos, ShowsTheLoadableLogosInTurnThenTheIntro)
{
    CopyLogo("first.png");
    CopyLogo("third.png", "logo_na.png");
    // second.png is listed but has no file. It keeps its index all the same: the count is 3, and
    // logo 0 is followed by logo 2.
    WriteList("first.png\r\nsecond.png\r\n\r\nthird.png");
    SetGameMode(GameModeLogos, 0, 0);
    ASSERT_EQ(g_Back.GetState(), PUBLISHERS);
    EXPECT_EQ(g_Back.m_iLogoCount, 3);
    EXPECT_EQ(g_Back.m_iLogo, 0);

    // 0.5 s in, 2 s held, 0.5 s out, each: 8, 32 and 8 frames of 1/16 s. The second is skipped.
    std::vector<SStep> steps = RunToIntro(kStep, 0, MouseEdgeUp);
    const SStep expected[] = {{1, 0, 0}, {8, 0, 1}, {40, 0, 2}, {48, 2, 0}, {56, 2, 1}, {88, 2, 2}, {96, -1, -1}};
    ASSERT_EQ(steps.size(), std::size(expected));
    for (size_t i = 0; i < steps.size(); ++i)
    {
        EXPECT_EQ(steps[i].m_nFrame, expected[i].m_nFrame) << i;
        EXPECT_EQ(steps[i].m_iLogo, expected[i].m_iLogo) << i;
        EXPECT_EQ(steps[i].m_iPhase, expected[i].m_iPhase) << i;
    }
    EXPECT_EQ(g_GameMode, GameModeIntro);
    EXPECT_EQ(g_Back.GetState(), SEPPIA);
    EXPECT_NE(g_Back.m_pTexture, nullptr);
    EXPECT_TRUE(g_Back.m_LogoNames.empty());
    EXPECT_EQ(ErrorLog(), "") << "a missing logo is skipped silently";
}

// The input is on from frame 1, so the full eight frames of each fade in show that it is ignored
// there. Only the hold shrinks, from 32 frames to 1, which takes a logo from 48 frames to 17 and
// the pair to 34.
TEST_F(PublisherLogos, AHeldKeyOrButtonEndsEachHoldButNeverAFadeIn)
{
    CopyLogo("a.png");
    CopyLogo("b.png");
    WriteList("a.png\nb.png\n");
    const struct
    {
        BYTE m_bKey;
        int m_iLeft;
    } inputs[] = {{1, MouseEdgeUp}, {0, MouseEdgeHeld}, {0, MouseEdgePressed}, {0, MouseEdgeReleased}};
    for (const auto& in : inputs)
    {
        g_GameMode = GameModeLogos;
        // From the second input on, g_Back still stands in the intro of the round before; NONE
        // takes it out of there before the logos start again.
        g_Back.ChangeState(NONE, 0, 0);
        SetGameMode(GameModeLogos, 0, 0);
        ASSERT_EQ(g_Back.GetState(), PUBLISHERS);
        std::vector<SStep> steps = RunToIntro(kStep, in.m_bKey, in.m_iLeft);
        // Each logo: 8 frames in, one frame held, 8 frames out.
        const SStep expected[] = {{1, 0, 0}, {8, 0, 1}, {9, 0, 2}, {17, 1, 0}, {25, 1, 1}, {26, 1, 2}, {34, -1, -1}};
        ASSERT_EQ(steps.size(), std::size(expected)) << int(in.m_bKey) << in.m_iLeft;
        for (size_t i = 0; i < steps.size(); ++i)
            EXPECT_EQ(steps[i].m_nFrame, expected[i].m_nFrame) << i << " " << int(in.m_bKey) << in.m_iLeft;
    }

    // One click in the middle of a hold ends it in that frame.
    g_GameMode = GameModeLogos;
    g_Back.ChangeState(NONE, 0, 0);
    SetGameMode(GameModeLogos, 0, 0);
    for (int i = 0; i < 8 + 10; ++i)
        Frame(kStep);
    ASSERT_EQ(g_Back.m_iLogoPhase, 1);
    Frame(kStep, 0, MouseEdgePressed);
    EXPECT_EQ(g_Back.m_iLogoPhase, 2);
    // The frame that ends the hold does not fade yet; alpha starts to fall in the next one.
    EXPECT_EQ(g_Back.m_fLogoAlpha, 1.0f);
}

TEST_F(PublisherLogos, EachLogoIsStretchedOverTheScreenAndFaded)
{
    CopyLogo("wide.png", "logo_na.png");
    WriteList("wide.png\n");
    ASSERT_EQ(g_Back.ChangeState(PUBLISHERS, 0, 0), 0);
    ASSERT_EQ(g_Back.m_LogoInfo.Width, 512u);
    ASSERT_EQ(g_Back.m_LogoInfo.Height, 128u);
    // A transform other than the identity, so that both a leftover logo scale and a plain reset to
    // the identity would fail the comparison.
    D3DXMATRIX before;
    D3DXMatrixTranslation(&before, 3, 4, 0);
    g_pSprite->SetTransform(&before);
    // Frame counts run from the logo's start, so the rows must ascend. Alpha is cut to a whole
    // number: two of eight steps in give 0.25 * 255 = 63.75, drawn as 63; two steps out, at frame
    // 42, give 0.75 * 255 = 191.25, drawn as 191.
    const struct
    {
        int m_nFrames;
        DWORD m_dwAlpha;
    } frames[] = {{0, 0}, {2, 63}, {4, 127}, {8, 255}, {39, 255}, {40, 255}, {42, 191}, {47, 31}};
    int nDone = 0;
    for (const auto& f : frames)
    {
        for (; nDone < f.m_nFrames; ++nDone)
            Frame(kStep);
        std::vector<SDrawRecord> sprites = RenderFrame();
        ASSERT_EQ(sprites.size(), 1u) << f.m_nFrames;
        EXPECT_EQ(sprites[0].m_Colour, (f.m_dwAlpha << 24) | 0xFFFFFFu) << f.m_nFrames;
        EXPECT_EQ(sprites[0].m_SourceRect.right, 512);
        EXPECT_EQ(sprites[0].m_SourceRect.bottom, 128);
        EXPECT_FLOAT_EQ(sprites[0].m_mSprite._11, 800.0f / 512.0f);
        EXPECT_FLOAT_EQ(sprites[0].m_mSprite._22, 600.0f / 128.0f);
        D3DXMATRIX after;
        g_pSprite->GetTransform(&after);
        EXPECT_EQ(after, before) << "the batch's transform is given back";
    }
}

TEST_F(PublisherLogos, WithoutLogosTheStateChangeHandsOverToTheIntroAndReturnsAtOnce)
{
    // No list, or one without a usable line, gives 1; names of which none loads give a negative
    // result. The last row puts a real picture where its path leads, so that failure comes from
    // the refused name and not from a missing file.
    const struct
    {
        const char* m_pszList; // null: no list file
        bool m_bWithPicture;
        bool m_bResultOne;
    } cases[] = {
        {nullptr, false, true},
        {"", false, true},
        {"\n\nab\n\r\n", false, true},
        {"gone.png\nalso_gone.png\n", false, false},
        {"../fsdata/real.png\n", true, false},
    };
    for (const auto& c : cases)
    {
        std::remove((m_Dir / "Publishers/publishers.dat").c_str());
        if (c.m_pszList)
            WriteList(c.m_pszList);
        if (c.m_bWithPicture)
            CopyLogo("real.png");
        g_Back.ChangeState(NONE, 0, 0);
        g_GameMode = GameModeLogos;
        // This change runs the change to the intro inside itself. Whatever the outer call does
        // after that must leave the intro's state, texture and timer alone.
        const int result = g_Back.ChangeState(PUBLISHERS, 0, 0);
        const char* pszCase = c.m_pszList ? c.m_pszList : "(none)";
        if (c.m_bResultOne)
            EXPECT_EQ(result, 1) << pszCase;
        else
            EXPECT_LT(result, 0) << pszCase;
        // The intro the nested change entered stands, with its picture and first phase.
        EXPECT_EQ(g_GameMode, GameModeIntro) << pszCase;
        EXPECT_EQ(g_Back.GetState(), SEPPIA) << pszCase;
        EXPECT_NE(g_Back.m_pTexture, nullptr) << pszCase;
        EXPECT_EQ(g_Back.m_iPhase, 0);
        EXPECT_EQ(g_Back.m_fPhaseTimer, 1.0f);
        // And it plays: the intro moves on.
        g_Back.Update(0.5f, 0);
        // Two halves use up the 1.0 on the phase timer.
        g_Back.Update(0.5f, 0);
        EXPECT_EQ(g_Back.m_iPhase, 1) << pszCase;
    }
}

} // namespace
