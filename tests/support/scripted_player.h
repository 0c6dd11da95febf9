// A scripted player for the tests and the playtest tool: the game started in this process as its entry
// starts it, run by the framework's own loop on a fixed frame time, and played as a person plays it,
// only with mouse and key events at screen positions. Where to click is read from the game's own state:
// the windows' elements, the menu's hot spots and the level screen's buttons in their loaded sets, the
// board's cells and hint marks, and the interlude's objects. No game operation is called.
//
// The script runs on a thread of its own, strictly in turn with the game's: the game stands still in
// its frame move while the script reads it and pushes events, and the script stands still while frames
// run. Events pushed after one frame's move are handled before the next frame's move.
#pragma once

#include "media/sprite_set.h"
#include "platform/types.h"
#include "shell/player_files.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CRecordingDevice;
class CPiece;

// The mouse for one frame: the left button's state and the position.
struct SMouseStep
{
    bool m_bDown;
    int m_iX, m_iY;
};
typedef std::deque<SMouseStep> MouseSteps;

// ---------------------------------------------------------------------------------------------
// Reading the screen

// The centre of a step's frame box in a sprite set.
void GetStepCentre(const CSpriteSet& set, int iAnim, int iStep, int* pX, int* pY);
// The main menu's hot spot k (0 play, 1 options, 2 high scores, 3 quit) and the level screen's button b.
void GetHotSpotCentre(int k, int* pX, int* pY);
void GetLevelButtonCentre(int b, int* pX, int* pY);
// The centre of an element of the open windows, topmost first; false when none has that id.
bool GetElementCentre(int iElement, int* pX, int* pY);
// The profile list's line, in the open profiles window; false without one.
bool GetProfileLineCentre(int iLine, int* pX, int* pY);
// Nothing moves between the screens and the windows: no transition, and the top window neither slides,
// fades nor closes.
bool IsScreenAtRest();
// The level screen waits for a click: no window, its panel in, no chapter change running.
bool IsLevelScreenAtRest();
// The open tip window's id (50 to 68), or -1.
int FindOpenTip();

// The board: a cell's centre on the screen, the resting pieces, and the player's next move as mouse
// steps, one a frame. The player makes only the moves the hint offers (a group, a chain through it, a
// trade or a put that makes a line of three, a special piece set off), looked for in the hint's order
// from the bottom row up, as a person reads the board: of those the one over the most cells with layers
// left (once the goal is down, the cells under it), else the first. A full power-up bar is used first;
// when the player sees nothing the hint marks lead. Empty when there is no move yet.
void GetCellCentre(int col, int row, int* pX, int* pY);
const CPiece* GetRestingPiece(int col, int row);
const CPiece* GetRestingColourPiece(int col, int row);
MouseSteps ChooseBoardMove();
// The board waits for a move: in play, settled, its input open.
bool IsBoardAwaitingMove();
// Something holds the board's input now: a flyer that keeps it, a running power-up or a full combo meter.
bool IsBoardInputHeld();
// Whether a move's mouse steps use a power-up bar.
bool IsPowerUpMove(const MouseSteps& steps);

// The interlude: an object that can be clicked, a point of its box that no object above takes, a slot's
// centre on the top bar, and the next click that solves the scene (a part found, an item's slot taken
// or its target); empty when nothing is left to do.
int FindPickableObject(bool bPart, int iSlot);
bool FindObjectPoint(int iObject, int* pX, int* pY);
void GetSlotCentre(int iSlot, int* pX, int* pY);
MouseSteps ChooseInterludeClick();
// A click that changes nothing in the scene: an empty place of the picture, away from every object,
// slot and button; false when the scene has none.
bool FindEmptyPoint(int* pX, int* pY);

// A progress file of the record's slots, written with the content kit's writers.
bool WriteProgressFile(const std::string& path, const ProgressRecord& record);

// ---------------------------------------------------------------------------------------------
// Playing

struct SPlayerOptions
{
    // The game folder, holding Resources/ and fsdata/, and the folder of the player's files.
    std::string m_GameFolder;
    std::string m_UserDataFolder;
    // The generator's seed, where the game's entry takes the clock's.
    unsigned int m_uSeed = 1;
    float m_fFrameTime = 0.04f;
    // Draws on OpenGL; otherwise on a recording device whose draws are dropped after every frame.
    bool m_bRealDevice = false;
    // Under X with a real window: the mouse and the keys go through the desktop (xdotool), as a
    // person's do, instead of into the window's event queue.
    bool m_bDesktopMouse = false;
    // Called on the script's side as each frame is handed to the game (true) and when it has run
    // (false), for a tool that measures the frames; the player itself never reads a clock.
    std::function<void(bool bGiven)> m_FrameWatch;
};

// A level as the player played it.
struct SLevelPlay
{
    int m_iLevel = -1;
    int m_iGameType = -1;
    int m_bHexagonal = -1;
    bool m_bWon = false;
    int m_nMoves = 0;
    // The seconds the board was in play, and the level clock's limit.
    float m_fPlaySeconds = 0;
    float m_fTimeLimit = 0;
    // The level's score as the results counted it.
    float m_fScore = 0;
    // The layers the level had, and those left when play ended.
    int m_iLayersTotal = 0;
    int m_iLayersLeft = 0;
    // The seconds of play when the last layer went and the goal came; negative when it never came.
    float m_fGoalSeconds = -1;
};

class CScriptedPlayer
{
public:
    typedef std::function<void(CScriptedPlayer&)> Script;

    explicit CScriptedPlayer(const SPlayerOptions& options);
    ~CScriptedPlayer();
    CScriptedPlayer(const CScriptedPlayer&) = delete;
    CScriptedPlayer& operator=(const CScriptedPlayer&) = delete;

    // Starts the game, runs the script beside the framework's loop until the game ends, and shuts the
    // game down as its entry does; the framework's exit code. A script that ends first closes the
    // window.
    int Run(const Script& script);

    // The script's side. Every wait returns false once the game has ended.
    bool Frames(int nFrames);
    bool RunUntil(const std::function<bool()>& done, int nMaxFrames);
    bool IsRunning() const { return !m_bEnded; }
    int GetFrameCount() const { return m_nFrames; }
    float GetFrameTime() const { return m_Options.m_fFrameTime; }

    // The mouse and the keys, as the desktop sends them; each takes effect at the next frame.
    void MoveMouse(int x, int y);
    void PressLeft();
    void ReleaseLeft();
    void PushMouseStep(const SMouseStep& step);
    void PressKey(int iKey, int iMod = 0);
    void TypeText(const char* pszUtf8);
    // Moves there, rests a moment, presses and releases a frame or two apart.
    bool Click(int x, int y);
    // The element's centre, once the screen is at rest; false when there is no such element.
    bool ClickElement(int iElement);

    // Waits for the screen to come to rest; false when it does not in the frames given.
    bool WaitForRest(int nMaxFrames = 2000);
    // Closes what stands in the way as a person would: a tip by its close button, a conversation a line
    // a click, a pause window that focus loss opened by its resume button. True when it acted.
    bool DismissInterruption();
    // Frames until the condition holds, dismissing interruptions on the way.
    bool RunUntilDismissing(const std::function<bool()>& done, int nMaxFrames);
    // Frames until the game mode is the one given and the screen is at rest.
    bool WaitForMode(int iMode, int nMaxFrames);

    // The screens.
    // From the publisher logos to the main menu at rest, clicking the logos and the intro short.
    bool PlayOpening();
    bool ClickHotSpot(int k);
    // Types a name into the open name window and confirms it with Enter.
    bool EnterName(const char* pszName);
    // The comics to their end, a click on every slide once it has shown for the seconds given (none for
    // a negative time).
    bool WatchComics(float fClickAfter);
    // The interlude to its end, with that many clicks first that change nothing.
    bool PlayInterlude(int nWrongClicks);
    // On the level screen at rest: chooses the game type and the board shape (-1 keeps the one chosen)
    // and starts, to the mode the start leads to.
    bool StartFromLevelScreen(int iGameType, int iShape);
    // The level in play to the level screen; without moves the clock runs out.
    bool PlayLevel(SLevelPlay* pPlay, bool bMakeMoves = true);
    // The credits for that many seconds, then a click back to the menu.
    bool WatchCredits(float fSeconds);
    // The profiles window from the menu's profile strip, at rest.
    bool OpenProfiles();
    // In the profiles window: a line chosen and played as, to the menu at rest.
    bool SelectProfile(int iLine);
    // A new profile from the profiles window, to the menu at rest.
    bool CreateProfile(const char* pszName);
    // A line chosen and deleted, confirmed; the profiles window stays open.
    bool DeleteProfile(int iLine);
    // The level screen's back button, to the menu at rest.
    bool LeaveLevelScreen();
    // The progress of the profile on that line of the profiles window rewritten with the kit's writers,
    // and loaded by choosing the profile there; from the level screen or the menu, to the menu at rest.
    bool LoadProgressAs(const ProgressRecord& record, const char* pszName, int iLine);
    // After the last interlude: the ending comics, the credits, and the hall of fame the menu opens
    // after them closed, to the menu at rest.
    bool WatchEnding();

    // Where the last step that gave up stood: the step, the game mode and the windows.
    const std::string& GetStuck() const { return m_Stuck; }
    bool Stuck(const char* pszWhere);

    // The tips (50 to 68) and conversations (71 to 78) the player has closed, in order.
    const std::vector<int>& GetSeenMessages() const { return m_SeenMessages; }

private:
    static void CALLBACK OnPlayerFrameMove(IDirect3DDevice9* pDevice, double fTime, float fElapsedTime);
    static void CALLBACK OnPlayerFrameRender(IDirect3DDevice9* pDevice, double fTime, float fElapsedTime);
    void RunScript(const Script& script);
    // Runs the desktop's tool for the mouse and keys when the options ask for it; false otherwise.
    bool Desktop(const char* pszCommand);
    // The game's turn is over: the script runs until it waits for a frame.
    void GiveTurnToScript();

    SPlayerOptions m_Options;
    std::unique_ptr<CRecordingDevice> m_pRecorder;
    std::mutex m_Mutex;
    std::condition_variable m_Turn;
    bool m_bScriptTurn = false;
    bool m_bScriptDone = false;
    bool m_bEnded = false;
    bool m_bClosed = false;
    int m_nFrames = 0;
    // Held buttons, for the motion events.
    unsigned m_uButtons = 0;
    int m_iMouseX = 0, m_iMouseY = 0;
    std::vector<int> m_SeenMessages;
    std::string m_Stuck;
};
