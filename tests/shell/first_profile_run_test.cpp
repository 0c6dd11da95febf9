// The first start, with no profile list, through the game's own frame move and render in the running
// framework over the built data set: the main menu opens on the name window, which cannot be cancelled
// and shows at once; the name field takes characters only once the zoom to the menu has ended, from
// the framework's text events and from the message callback; Enter and a click on the button each
// create once.
#include "media/bitmap_font.h"
#include "media/paths.h"
#include "media/string_table.h"
#include "platform/recording_device.h"
#include "platform/test_support.h"
#include "screens/back.h"
#include "screens/interface_manager.h"
#include "screens/test_support.h"
#include "shell/device_callbacks.h"
#include "shell/frame.h"
#include "shell/game_modes.h"
#include "shell/input.h"
#include "shell/player_files.h"
#include "shell/startup.h"
#include "shell/transitions.h"
#include "support/framework_run.h"
#include "support/game_strings.h"
#include "support/test_support.h"

namespace
{

using namespace framework_test;

constexpr float kDt = 1.0f / 32;

struct SCommand
{
    int kind, element, window;
    bool operator==(const SCommand& o) const { return kind == o.kind && element == o.element && window == o.window; }
};

std::wstring Typed()
{
    const CInterfaceElement* p = g_InterfaceManager.FindElement(ID_PROFILENAME);
    return p && p->m_pszText ? std::wstring(p->m_pszText.get(), p->m_iLength) : L"<no field>";
}

TEST(FirstProfileRun, TheNameWindowShowsAtOnceAndTakesItsNameOnceTheZoomHasEnded)
{
    CTempDir data;
    StringCchPrintfW(g_szExeFolder, MAX_PATH, L"%s/", Utf8ToWide(QM_GAME_FOLDER).c_str());
    StringCchPrintfW(g_szUserDataFolder, MAX_PATH, L"%s/", Utf8ToWide(data.Path()).c_str());
    StringCchPrintfW(g_szTempFile, MAX_PATH, L"%sdata.tmp", g_szUserDataFolder);
    CStringTable strings;
    ASSERT_TRUE(LoadGameStrings(strings));
    g_pStringTable = &strings;
    LoadUsers();
    ASSERT_EQ(GetCurrentProfile(), nullptr) << "no users.dat";

    CRecordingDevice recorder;
    IDirect3DDevice9* pDevice = recorder.GetDevice();
    DXUTSetTestDevice(pDevice);
    SetDeviceAndMessageCallbacks();
    std::vector<SCommand> commands;
    SetInterfaceCommandSinkForTests(
        [&commands](InterfaceCommand c)
        {
            commands.push_back({c.kind, c.element, c.window});
            return 0;
        });

    double fTime = 0;
    auto frame = [&]
    {
        fTime += kDt;
        recorder.ClearDraws();
        OnFrameMove(pDevice, fTime, kDt);
        OnFrameRender(pDevice, fTime, kDt);
    };
    bool bTransitionAtFirstMenuFrame = false;
    D3DCOLOR background = 0;
    RunFrames({
        [&]
        {
            SetGameMode(GameModeLoading, 0, 0);
            for (int i = 0; i < 2000 && g_GameMode != GameModeMainMenu; ++i)
                frame();
            ASSERT_EQ(g_GameMode, GameModeMainMenu);
            bTransitionAtFirstMenuFrame = g_bTransitionActive != 0;
            const CInterfaceWindow* pWindow = g_InterfaceManager.FindWindow(WND_NEWPROFILE);
            ASSERT_NE(pWindow, nullptr);
            EXPECT_EQ(pWindow->m_fAlpha, 1.0f);
            EXPECT_EQ(pWindow->m_fFading, 0.0f);
            EXPECT_EQ(g_InterfaceManager.FindElement(ID_CLOSE), nullptr) << "no way to cancel";
            // The background picture as this frame drew it.
            const CSpriteSet& set = g_InterfaceManager.m_Sprites;
            const SpriteFrame* pFrame = CSprite(10, 0, 0).GetFrame(set);
            ASSERT_NE(pFrame, nullptr);
            const SpritePiece* pPiece = set.GetPiece(pFrame->m_Pieces[0]);
            const SpriteRect* pRect = set.GetRect(pPiece->m_iRect);
            for (const SDrawRecord& d : recorder.GetDraws())
                if (d.m_eKind == DRAW_SPRITE && d.m_pTexture == set.GetTextures().GetTexture(pRect->m_byTexture) &&
                    d.m_SourceRect.left == pRect->m_Source.left && d.m_SourceRect.top == pRect->m_Source.top &&
                    d.m_vPosition.x == 220.0f + pPiece->m_iDx && d.m_vPosition.y == 80.0f + pPiece->m_iDy)
                    background = d.m_Colour;
            PushText("q");
            MsgProc(DXUTGetHWND(), WM_CHAR, L'w', 0, nullptr);
        },
        [&]
        {
            EXPECT_EQ(Typed(), L"") << "nothing is typed while the zoom runs";
            for (int i = 0; i < 200 && g_bTransitionActive; ++i)
                frame();
            ASSERT_EQ(g_bTransitionActive, 0);
            PushText("Z\xc3\xa9");
        },
        [&]
        {
            EXPECT_EQ(Typed(), L"Z\u00e9");
            MsgProc(DXUTGetHWND(), WM_CHAR, L'x', 0, nullptr);
            frame();
            // The glyphs stand in the field, from its left cap on.
            const CInterfaceElement* pField = g_InterfaceManager.FindElement(ID_PROFILENAME);
            ASSERT_NE(pField, nullptr);
            const RECT z = g_Fonts[1].GetGlyphRect(g_pStringTable->CharToGlyph(L'Z'));
            bool bShown = false;
            for (const SDrawRecord& d : recorder.GetDraws())
                bShown |= d.m_eKind == DRAW_SPRITE && d.m_pTexture == g_Fonts[1].GetTexture() &&
                          d.m_SourceRect.left == z.left && d.m_SourceRect.top == z.top &&
                          d.m_vPosition.x == static_cast<float>(pField->x + pField->m_iStartCapW);
            EXPECT_TRUE(bShown);
            EXPECT_TRUE(commands.empty());
            PushKey(SDLK_RETURN);
        },
        [&]
        {
            EXPECT_EQ(Typed(), L"Z\u00e9x") << "Enter's character is no letter";
            EXPECT_EQ(commands, (std::vector<SCommand>{{CMD_CLICK, ID_CREATEPROFILE, WND_NEWPROFILE}}));
            commands.clear();
            const CInterfaceElement* pButton = g_InterfaceManager.FindElement(ID_CREATEPROFILE);
            ASSERT_NE(pButton, nullptr);
            const int x = pButton->x + pButton->w / 2, y = pButton->y + pButton->h / 2;
            for (bool bDown : {false, false, true, true, false, false})
            {
                MouseProc(bDown, false, false, false, false, 0, x, y);
                frame();
            }
            EXPECT_EQ(commands, (std::vector<SCommand>{{CMD_CLICK, ID_CREATEPROFILE, WND_NEWPROFILE}}));
        },
    });
    EXPECT_TRUE(bTransitionAtFirstMenuFrame) << "the menu's first frame is still in the zoom";
    EXPECT_EQ(background, 0xFFFFFFFFu) << "opaque from its first frame";

    SetInterfaceCommandSinkForTests(nullptr);
    g_InterfaceManager.CloseAll(true);
    g_InterfaceManager.Update(0, 0);
    MouseProc(false, false, false, false, false, 0, 0, 0);
    DXUTSetTestDevice(nullptr);
    g_pStringTable = nullptr;
    g_GameMode = GameModeLogos;
    g_bTransitionActive = 0;
    g_szExeFolder[0] = g_szUserDataFolder[0] = g_szTempFile[0] = 0;
}

} // namespace
