// Opening windows: every template of the game opened with the data set's interface sprites and fonts,
// each element in order with the size the sprites and the text give it; then, on the test's own set,
// the measured and added elements and the bounds of the reading.
#include "interface_fixture.h"
#include "shell/player_files.h"
#include "support/game_strings.h"
#include "support/test_profile.h"

#include <iterator>
#include <map>

namespace
{

using namespace interface_test;

// The words every element type takes, its own after the seven all have.
constexpr int kElementWords[UI_TYPE_COUNT] = {8, 7, 7, 8, 9, 7, 8, 8, 7, 8, 7, 7, 9, 8, 7, 7, 7, 7};

// An element as its template gives it, relative to the window.
struct STemplateElement
{
    int m_iType, m_iId, m_iX, m_iY, m_iW, m_iH, m_iString;
};

// The elements of a template, read by the words each type takes, up to a -1 or the length; the words
// read in all come back through the argument.
std::vector<STemplateElement> ReadTemplate(const int* pWords, int nLength, int* pnRead)
{
    std::vector<STemplateElement> elements;
    int iAt = 3;
    while (iAt < nLength && pWords[iAt] != -1)
    {
        const int* e = pWords + iAt;
        elements.push_back({e[0], e[1], e[2], e[3], e[4], e[5], e[6]});
        iAt += kElementWords[e[0]];
    }
    *pnRead = iAt;
    return elements;
}

SpriteBox Box(int iAnim, int iStep)
{
    CSprite sprite(iAnim, 0, 0);
    sprite.m_iStep = iStep;
    return sprite.GetFrameRect(g_InterfaceManager.m_Sprites);
}

int WrappedHeight(int iFont, int iWidth, int iString)
{
    const CBitmapFont& font = g_Fonts[iFont];
    return font.GetWrappedHeight(iWidth, font.m_iLineHeight, g_pStringTable->GetGlyphs(iString),
                                 g_pStringTable->GetLength(iString));
}

// The data set's interface sprites and fonts, loaded as the loading step loads them, and its texts.
class KitCatalogue : public testing::Test
{
protected:
    void SetUp() override
    {
        StringCchCopyW(g_szExeFolder, MAX_PATH, Utf8ToWide(QM_GAME_FOLDER "/").c_str());
        StringCchCopyW(g_szUserDataFolder, MAX_PATH, Utf8ToWide(m_Dir.Path() + "/").c_str());
        IDirect3DDevice9* pDevice = m_Recorder.GetDevice();
        ASSERT_EQ(g_InterfaceManager.OnCreateDevice(pDevice), S_OK);
        for (CBitmapFont& font : g_Fonts)
            font.OnCreateDevice(pDevice);
        const int kFontEntries[4][2] = {{59, 58}, {60, 61}, {62, 63}, {64, 65}};
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(g_Fonts[i].Load(kFontEntries[i][0], kFontEntries[i][1], nullptr), 0);
        ASSERT_EQ(g_InterfaceManager.LoadSprites(54), 0);
        g_ResourcePack.Close();
        ASSERT_TRUE(LoadGameStrings(m_Strings));
        g_pStringTable = &m_Strings;
    }
    void TearDown() override
    {
        g_InterfaceManager.CloseAll(true);
        g_InterfaceManager.Update(0, 0);
        g_InterfaceManager.OnDestroyDevice();
        for (CBitmapFont& font : g_Fonts)
            font.OnDestroyDevice();
        g_pStringTable = nullptr;
        g_ResourcePack.Close();
        g_szExeFolder[0] = g_szUserDataFolder[0] = 0;
    }

    CTempDir m_Dir;
    CRecordingDevice m_Recorder;
    CStringTable m_Strings;
};

TEST_F(KitCatalogue, EveryTemplateOpensItsElementsInOrderWithTheSizesOfTheSpritesAndTheTexts)
{
    CTestProfile first(L"Ann"), second(L"Bo");
    g_pStringTable->SetString(25, L"Ann\nBo\n");
    struct STemplate
    {
        const char* m_pszName;
        const int* m_pWords;
        int m_nLength;
        int m_nWords; // as the catalogue counts them
        std::function<CInterfaceWindow*()> m_Open;
        bool m_bRising;
    };
    std::vector<STemplate> templates = {
        {"play style", PlayStyleTemplate, int(std::size(PlayStyleTemplate)), 59, OpenPlayStyleWindow, true},
        {"options", MenuOptionsTemplate, int(std::size(MenuOptionsTemplate)), 125, OpenMenuOptionsWindow, true},
        {"pause options", PauseOptionsTemplate, int(std::size(PauseOptionsTemplate)), 117, OpenPauseOptionsWindow,
         true},
        {"high scores", HighScoresTemplate, int(std::size(HighScoresTemplate)), 41,
         [] { return OpenHighScoresWindow(3); }, true},
        {"quit", QuitTemplate, int(std::size(QuitTemplate)), 51, OpenQuitWindow, true},
        {"profiles", ProfilesTemplate, int(std::size(ProfilesTemplate)), 57, OpenProfilesWindow, true},
        {"pause", PauseTemplate, int(std::size(PauseTemplate)), 67, OpenPauseWindow, true},
        {"new profile", NewProfileTemplate, int(std::size(NewProfileTemplate)), 51, OpenNewProfileWindowWithCancel,
         false},
        {"first profile", FirstProfileTemplate, int(std::size(FirstProfileTemplate)), 50,
         [] { return g_InterfaceManager.OpenNewProfileWindow(); }, false},
        {"delete profile", DeleteProfileTemplate, int(std::size(DeleteProfileTemplate)), 44, OpenDeleteProfileWindow,
         true},
        {"name too short", NameTooShortTemplate, int(std::size(NameTooShortTemplate)), 34,
         [] { return OpenMessageWindow(false); }, false},
        {"name taken", NameTakenTemplate, int(std::size(NameTakenTemplate)), 34, [] { return OpenMessageWindow(true); },
         false},
        {"leave game", LeaveGameTemplate, int(std::size(LeaveGameTemplate)), 51, OpenLeaveGameWindow, true},
    };
    for (int iTip = TIP_TEMPLATE_FIRST; iTip < TIP_TEMPLATE_FIRST + TIP_TEMPLATE_COUNT; ++iTip)
        templates.push_back({"tip", TipTemplates[iTip - TIP_TEMPLATE_FIRST], TIP_TEMPLATE_LENGTH, TIP_TEMPLATE_LENGTH,
                             [iTip] { return OpenTipWindow(iTip, 1, 0); }, false});
    const int kConversation[] = {WND_CONVERSATION, 0, 0, UI_CONVERSATION, 0, 0, 0, 800, 600, 0};
    templates.push_back({"conversation", kConversation, 10, 10, [] { return OpenConversationWindow(71); }, false});

    for (const STemplate& t : templates)
    {
        SCOPED_TRACE(testing::Message() << t.m_pszName << " " << t.m_pWords[0]);
        EXPECT_EQ(t.m_nLength, t.m_nWords);
        int nRead = 0;
        const std::vector<STemplateElement> words = ReadTemplate(t.m_pWords, t.m_nLength, &nRead);
        if (t.m_nLength == TIP_TEMPLATE_LENGTH)
        {
            EXPECT_EQ(t.m_pWords[nRead], -1) << "a tip ends with -1 and zeros";
            EXPECT_EQ(std::count(t.m_pWords + nRead + 1, t.m_pWords + t.m_nLength, 0), t.m_nLength - nRead - 1);
        }
        else
            EXPECT_EQ(nRead, t.m_nLength) << "the elements' words fill the length";

        CInterfaceWindow* pWindow = t.m_Open();
        ASSERT_NE(pWindow, nullptr);
        EXPECT_EQ(pWindow->m_iId, t.m_pWords[0]);
        EXPECT_EQ(pWindow->m_iX, t.m_pWords[1]);
        EXPECT_EQ(pWindow->m_iY, t.m_pWords[2] + (t.m_bRising ? 200 : 0));
        EXPECT_EQ(pWindow->m_bBlocksInput && pWindow->m_bModal, true);
        const int x0 = pWindow->m_iX, y0 = pWindow->m_iY;
        int k = 0;
        for (const STemplateElement& w : words)
        {
            SCOPED_TRACE(testing::Message() << "element type " << w.m_iType << " id " << w.m_iId);
            ASSERT_LT(k, pWindow->m_Elements.GetSize());
            const CInterfaceElement* p = pWindow->m_Elements[k++];
            EXPECT_EQ(p->m_iType, w.m_iType);
            EXPECT_EQ(p->m_iId, w.m_iId);
            EXPECT_EQ(p->y, y0 + w.m_iY);
            switch (w.m_iType)
            {
            case UI_BUTTON:
                EXPECT_EQ(p->x, x0 + w.m_iX);
                EXPECT_EQ(p->w, w.m_iW);
                EXPECT_EQ(p->h, Box(0, 1).m_iH);
                EXPECT_EQ(p->m_iStartCapW, Box(0, 0).m_iW);
                EXPECT_EQ(p->m_iEndCapW, Box(0, 2).m_iW);
                EXPECT_GT(p->w, p->m_iStartCapW + p->m_iEndCapW);
                break;
            case UI_SLIDER:
                EXPECT_EQ(p->h, Box(1, 3).m_iH);
                EXPECT_EQ(p->m_iRange, w.m_iW - Box(1, 4).m_iW - Box(1, 0).m_iW - Box(1, 7).m_iW);
                EXPECT_GT(p->m_iRange, 0);
                break;
            case UI_CHECKBOX:
                EXPECT_EQ(p->w, Box(2, 0).m_iW);
                EXPECT_EQ(p->h, Box(2, 0).m_iH);
                break;
            case UI_BACKGROUND:
                EXPECT_EQ(p->w, Box(10, 0).m_iW) << "whatever the template asks";
                EXPECT_EQ(p->h, Box(10, 0).m_iH);
                break;
            case UI_NAMEFIELD:
                EXPECT_EQ(p->w, w.m_iW);
                EXPECT_EQ(p->h, Box(4, 1).m_iH);
                EXPECT_EQ(p->m_iLength, 0);
                break;
            case UI_LABEL:
                EXPECT_EQ(p->w, std::max(w.m_iW, 0));
                EXPECT_EQ(p->h, w.m_iW > 0 ? w.m_iH : 0);
                break;
            case UI_LISTBOX:
                EXPECT_EQ(p->w, w.m_iW) << "two names need no bar";
                EXPECT_EQ(p->m_iSelection, g_iCurrentProfile);
                EXPECT_EQ(p->m_iItemCount, 2);
                break;
            case UI_TIPTEXT:
            {
                // Sized to its text with room for its close button, which follows it.
                const int th = WrappedHeight(2, w.m_iW, w.m_iString);
                EXPECT_EQ(p->h, th + 30);
                ASSERT_LT(k, pWindow->m_Elements.GetSize());
                const CInterfaceElement* pClose = pWindow->m_Elements[k++];
                EXPECT_EQ(pClose->m_iType, UI_IMAGEBUTTON);
                EXPECT_EQ(pClose->m_iId, ID_CLOSETEXT);
                EXPECT_EQ(pClose->w, Box(12, 0).m_iW);
                EXPECT_EQ(pClose->h, Box(12, 0).m_iH);
                EXPECT_EQ(pClose->x, p->x + p->w - pClose->w / 2 + 8);
                EXPECT_EQ(pClose->y, p->y + th + 8);
                break;
            }
            case UI_ARROW:
                EXPECT_EQ(p->h, y0 + w.m_iH) << "the point it aims at, on the screen";
                break;
            default:
                EXPECT_EQ(p->x, x0 + w.m_iX);
                break;
            }
        }
        EXPECT_EQ(k, pWindow->m_Elements.GetSize()) << "nothing else was added";
        g_InterfaceManager.CloseAll(true);
        g_InterfaceManager.Update(0, 0);
    }
}

class InterfaceOpening : public InterfaceTest
{
};

TEST_F(InterfaceOpening, TheSetUpAfterOpeningShowsTheSettingsTheProfilesTheHighlightAndTheAimedArrow)
{
    g_fEffectsVolume = 0.5f;
    g_fMusicVolume = 0.001f;
    g_bFullScreen = 1;
    g_bCustomCursor = 0;
    g_bHighDetail = 0;
    OpenPauseOptionsWindow();
    const CInterfaceElement* pEffects = g_InterfaceManager.FindElement(ID_EFFECTSVOLUME);
    const int iRange = 265 - 10 - 12 - 12;
    EXPECT_EQ(pEffects->m_iRange, iRange);
    EXPECT_EQ(pEffects->m_iValue, (iRange + 1) / 2) << "the ceiling";
    EXPECT_EQ(g_InterfaceManager.FindElement(ID_MUSICVOLUME)->m_iValue, 1);
    EXPECT_EQ(g_InterfaceManager.FindElement(ID_FULLSCREEN)->m_bChecked, 1);
    EXPECT_EQ(g_InterfaceManager.FindElement(ID_CUSTOMCURSOR)->m_bChecked, 0);
    EXPECT_EQ(g_InterfaceManager.FindElement(ID_LOWEFFECTS)->m_bChecked, 1) << "low effects is high detail off";

    {
        CTestProfile only(L"Ann");
        OpenProfilesWindow();
        EXPECT_EQ(g_InterfaceManager.FindElement(ID_DELETEPROFILE)->m_bDisabled, 1) << "the last profile stays";
        CTestProfile another(L"Bo");
        OpenProfilesWindow();
        EXPECT_EQ(g_InterfaceManager.FindElement(ID_DELETEPROFILE)->m_bDisabled, 0);
        EXPECT_EQ(g_InterfaceManager.FindElement(ID_PROFILELIST)->m_iSelection, 1);
        EXPECT_EQ(g_InterfaceManager.FindElement(ID_PROFILELIST)->m_iItemCount, 2);
    }

    OpenHighScoresWindow(4);
    EXPECT_EQ(g_InterfaceManager.FindElement(ID_HIGHSCORETABLE)->m_iStringId, 4);

    const struct
    {
        int iTip, k, iX;
    } kAims[] = {{55, 0, 160}, {55, 2, 298}, {62, 3, 543}};
    for (const auto& aim : kAims)
    {
        OpenTipWindow(aim.iTip, 1, aim.k);
        const CInterfaceElement* pArrow = g_InterfaceManager.FindElement(ID_TIPARROW);
        EXPECT_EQ(pArrow->x, aim.iX);
        EXPECT_EQ(pArrow->w, aim.iX) << "straight up or down";
    }
    EXPECT_EQ(OpenTipWindow(69, 1, 0), nullptr) << "no template";
}

TEST_F(InterfaceOpening, AButtonOfItsCaptionsWidthIsCentredWithItsHalfTruncated)
{
    g_pStringTable->SetString(100, L"Abc");
    const int kWidth = 3 * kAdvance + 8 + 8 + 30;
    ASSERT_EQ(kWidth % 2, 1);
    CInterfaceWindow* pWindow = Open({9, 100, 20, UI_BUTTON, 4, 50, 10, -1, 99, 100, -1});
    const CInterfaceElement* p = pWindow->m_Elements[0];
    EXPECT_EQ(p->w, kWidth);
    EXPECT_EQ(p->x, 150 - kWidth / 2);
    EXPECT_EQ(p->h, 20) << "the middle piece's height, not the template's";
}

TEST_F(InterfaceOpening, AListOfTwelveNamesGetsAScrollBarBeforeItThatScrollsIt)
{
    std::wstring names;
    for (int i = 1; i <= 12; ++i)
        names += L"Name" + std::to_wstring(i) + L"\n";
    g_pStringTable->SetString(25, names.c_str());
    CInterfaceWindow* pWindow = OpenProfilesWindow();
    ASSERT_EQ(pWindow->m_Elements.GetSize(), 8);
    const CInterfaceElement* pBar = pWindow->m_Elements[3];
    const CInterfaceElement* pList = pWindow->m_Elements[4];
    ASSERT_EQ(pBar->m_iType, UI_SCROLLBAR);
    EXPECT_EQ(pBar->m_iId, 0);
    EXPECT_EQ(pBar->m_iLinkedId, ID_PROFILELIST);
    ASSERT_EQ(pList->m_iType, UI_LISTBOX);
    // The bar reaches 10 pixels beyond the list at both ends, on its right edge.
    const int x = 220 + 60, y = 80 + 200 + 85;
    EXPECT_EQ(pBar->x, x + 260 - 12 + 5);
    EXPECT_EQ(pBar->y, y - 10);
    EXPECT_EQ(pBar->h, 165 + 20);
    EXPECT_EQ(pBar->m_iThumbH, 20);
    EXPECT_EQ(pBar->m_iRange, 185 - 12 - 12 - 20);
    EXPECT_EQ(pList->w, 260 - 12);
    EXPECT_EQ(pList->m_TextRect.right, x + 260 - 12);
    EXPECT_EQ(pList->m_iRange, 12 * kLineHeight + 10 - 165);
}

TEST_F(InterfaceOpening, ReadingStopsAtTheLengthAtMinusOneOrAtAnElementWhoseWordsDoNotFit)
{
    const std::vector<int> kLabel = {UI_LABEL, 1, 0, 0, 0, 0, -1, 1, 0};
    const std::vector<int> kCheck = {UI_CHECKBOX, 2, 0, 0, -1, -1, -1, 0};
    auto words = [](std::vector<std::vector<int>> parts)
    {
        std::vector<int> all = {5, 0, 0};
        for (const auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    const struct
    {
        const char* m_pszCase;
        std::vector<int> m_Words;
        int m_nLength, m_nElements;
    } cases[] = {
        {"a bare window", {5, 0, 0}, 3, 0},
        {"both", words({kLabel, kCheck}), 20, 2},
        {"the length ends the list", words({kLabel, kCheck}), 12, 1},
        {"a check box without its info row", words({kLabel, kCheck}), 19, 1},
        {"-1 ends the list", words({kLabel, {-1}, kCheck}), 21, 1},
        {"a type of no known size ends the list", words({kLabel, {40, 0, 0, 0, 0, 0, 0}, kCheck}), 27, 1},
    };
    for (const auto& c : cases)
    {
        CInterfaceWindow* pWindow =
            g_InterfaceManager.OpenWindow(c.m_Words.data(), c.m_nLength, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0);
        ASSERT_NE(pWindow, nullptr) << c.m_pszCase;
        EXPECT_EQ(pWindow->m_Elements.GetSize(), c.m_nElements) << c.m_pszCase;
    }
    EXPECT_EQ(g_InterfaceManager.OpenWindow(kLabel.data(), 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0), nullptr)
        << "too short to name a window";
}

TEST_F(InterfaceOpening, MeasuredElementsTakeTheirTextsHeightAndAWrappedLabelWithoutAStringNone)
{
    // Four words, two to a line: a word that ends right at the width would move on.
    g_pStringTable->SetString(101, L"aaaa bbbb cccc dddd");
    const int w = 2 * 4 * kAdvance + kSpaceWidth + 1;
    CInterfaceWindow* pWindow = Open({5,          0, 0,                         //
                                      UI_LABEL,   0, 10, 10, w,  0,  101, 1, 0, //
                                      UI_LABEL,   0, 10, 10, w,  -1, -1,  1, 0, //
                                      UI_LABEL,   0, 10, 10, -1, 40, 101, 1, 0, //
                                      UI_TEXTBOX, 0, 10, 10, w,  -1, 101, 1,    //
                                      UI_TEXTBOX, 0, 10, 10, w,  20, 101, 1,    //
                                      UI_FRAME,   0, 0,  0,  -1, -1, -1,        //
                                      UI_ARROW,   0, 5,  6,  -1, -1, -1,  2});
    ASSERT_EQ(pWindow->m_Elements.GetSize(), 8);
    auto element = [&](int i) { return pWindow->m_Elements[i]; };
    EXPECT_EQ(element(0)->h, 2 * kLineHeight);
    EXPECT_EQ(element(1)->h, 0);
    EXPECT_EQ(element(2)->w, 0) << "one line";
    EXPECT_EQ(element(2)->h, 0);
    EXPECT_EQ(element(3)->h, 2 * kLineHeight + 2);
    EXPECT_EQ(element(3)->m_iRange, 0);
    // A box lower than its text gets a bar before it, and scrolls the text wrapped at its new width.
    ASSERT_EQ(element(4)->m_iType, UI_SCROLLBAR);
    EXPECT_EQ(element(4)->m_iThumbH, 20) << "the thumb of frame 4";
    EXPECT_EQ(element(5)->w, w - 12 - 7);
    EXPECT_EQ(element(5)->m_iRange, 4 * kLineHeight - 20) << "one word a line at the new width";
    EXPECT_EQ(element(6)->w, 250);
    EXPECT_EQ(element(6)->h, 200);
    EXPECT_EQ(element(7)->w, 100);
    EXPECT_EQ(element(7)->h, 0);
    EXPECT_EQ(element(7)->m_iAlign, 2);
}

TEST_F(InterfaceOpening, PiecesTooLargeForTheirElementsLeaveRangesOfNothing)
{
    ASSERT_EQ(g_InterfaceManager.LoadSprites(m_iBigSetEntry), 0);
    g_ResourcePack.Close();
    std::wstring names;
    for (int i = 1; i <= 12; ++i)
        names += L"Name" + std::to_wstring(i) + L"\n";
    g_pStringTable->SetString(25, names.c_str());
    OpenMenuOptionsWindow();
    EXPECT_EQ(g_InterfaceManager.FindElement(ID_EFFECTSVOLUME)->m_iRange, 0);
    EXPECT_EQ(g_InterfaceManager.FindElement(ID_EFFECTSVOLUME)->m_iValue, 0);
    CInterfaceWindow* pWindow = OpenProfilesWindow();
    CInterfaceElement* pBar = pWindow->m_Elements[3];
    ASSERT_EQ(pBar->m_iType, UI_SCROLLBAR);
    EXPECT_EQ(pBar->m_iRange, 0);
    // Its arrows and its thumb move neither it nor its list.
    g_InterfaceManager.Update(1, 0);
    for (int y : {pBar->y + 1, pBar->y + pBar->h - 1})
    {
        Frame(true, pBar->x + 1, y);
        for (int i = 0; i < 10; ++i)
            Frame(true, pBar->x + 1, y + i);
        Frame(false, pBar->x + 1, y);
    }
    EXPECT_EQ(pBar->m_iValue, 0);
    EXPECT_EQ(g_InterfaceManager.FindElement(ID_PROFILELIST)->m_iValue, 0);
}

} // namespace
