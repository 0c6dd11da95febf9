/*
 * Lets a second process notice the first and ask it to bring its window up. The newcomer calls
 * CreateMutexW, reads the outcome through GetLastError, and uses FindWindowW to get a handle whose
 * show and focus calls each send one byte. The first instance opens the receiving socket with
 * ListenForWindowRequests and must call PollWindowRequests regularly for those bytes to take
 * effect. Both sides derive the socket path from the class name, so they must pass the same one.
 * The listening state in g_Requests has no lock, so listening, polling and stopping belong on one
 * thread.
 */
#include "platform/instance.h"

#include "platform/system.h"
#include "platform/window_handle.h"

#include <SDL.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace
{

DWORD g_dwLastError = ERROR_SUCCESS;

// A connection whose requests are still arriving, and when it is given up.
struct SPendingRequest
{
    int m_iSocket;
    Uint32 m_uDeadline;
};

// A listening socket of -1 means that nothing is open, and polling and stopping then return at
// once.
struct SWindowRequests
{
    int m_iListen = -1;
    std::string m_Path;
    SDL_Window* m_pWindow = nullptr;
    int m_nFrontRequests = 0;
    std::vector<SPendingRequest> m_Pending;
};
SWindowRequests g_Requests;

// The requests one instance sends another, one byte each.
constexpr char REQUEST_SHOW = 'S';
constexpr char REQUEST_FRONT = 'F';

bool MakeSocketAddress(const std::string& path, sockaddr_un& addr)
{
    std::memset(&addr, 0, sizeof(addr));
    addr.sun_family = AF_UNIX;
    // The path must leave room for the terminating zero that the memset provides; with a 108-byte
    // sun_path, 107 bytes fit and 108 are refused.
    if (path.size() >= sizeof(addr.sun_path))
        return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size());
    return true;
}

// Serves two kinds of handle: one with an SDL window of this process is acted on directly, one
// from FindWindowW goes through its socket. Success over the socket means that the byte was handed
// over, not that the window has reacted.
bool SendRequest(HWND hWnd, char request)
{
    if (!hWnd)
        return false;
    if (hWnd->m_pWindow)
    {
        if (request == REQUEST_SHOW)
            SDL_RestoreWindow(hWnd->m_pWindow);
        else
            SDL_RaiseWindow(hWnd->m_pWindow);
        return true;
    }
    // MSG_NOSIGNAL makes a vanished peer a failed send; otherwise SIGPIPE could end this process.
    return hWnd->m_iSocket >= 0 && send(hWnd->m_iSocket, &request, 1, MSG_NOSIGNAL) == 1;
}

} // namespace

// Slashes are replaced so that the name stays a single file name. For "a/b", ".lock" and user 1000
// the result is "/run/user/1000/a_b.lock" if that runtime folder is set, or "/tmp/a_b-1000.lock"
// with neither variable set.
std::string GetRuntimeObjectPath(const wchar_t* pszName, const char* pszSuffix)
{
    std::string name = WideToUtf8(pszName ? pszName : L"");
    for (char& ch : name)
        if (ch == '/')
            ch = '_';
    const char* pszRuntime = std::getenv("XDG_RUNTIME_DIR");
    if (pszRuntime && pszRuntime[0] == '/')
        return std::string(pszRuntime) + "/" + name + pszSuffix;
    const char* pszTemp = std::getenv("TMPDIR");
    std::string temp = pszTemp && pszTemp[0] == '/' ? pszTemp : "/tmp";
    return temp + "/" + name + "-" + std::to_string(getuid()) + pszSuffix;
}

// A later instance also gets a non-null handle, so callers must look at GetLastError to tell the
// cases apart. The handle is the descriptor plus one, which keeps descriptor 0 from looking like
// null.
HANDLE CreateMutexW(void*, BOOL, const wchar_t* pszName)
{
    g_dwLastError = ERROR_SUCCESS;
    std::string path = GetRuntimeObjectPath(pszName, ".lock");
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        // Without a lock file no other instance can be told apart; run as the only one.
        return nullptr;
    }
    // What counts is the lock, not the file: the system drops the lock when the process ends, even
    // by a crash, and a leftover file does no harm.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        g_dwLastError = ERROR_ALREADY_EXISTS;
    // The descriptor, and with it the lock, is kept until the process ends.
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd) + 1);
}

DWORD GetLastError() { return g_dwLastError; }

HWND FindWindowW(const wchar_t* pszClassName, const wchar_t*)
{
    sockaddr_un addr;
    if (!MakeSocketAddress(GetRuntimeObjectPath(pszClassName, ".socket"), addr))
        return nullptr;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    // A socket file whose owner has ended refuses the connection, so success means that something
    // is listening.
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0)
    {
        close(fd);
        return nullptr;
    }
    // The handle lives as long as the process, like a found window's handle.
    static HWND__ s_Found;
    s_Found.m_pWindow = nullptr;
    s_Found.m_iSocket = fd;
    return &s_Found;
}

BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
    // Hiding is not passed on; any other command is sent as a request to restore the window.
    if (nCmdShow == SW_HIDE)
        return hWnd != nullptr;
    return SendRequest(hWnd, REQUEST_SHOW) ? TRUE : FALSE;
}

HWND SetFocus(HWND hWnd)
{
    SendRequest(hWnd, REQUEST_FRONT);
    return hWnd;
}

// SetFocus and SetActiveWindow send this same request, so using all three on a found window adds
// three to the other instance's count.
BOOL SetForegroundWindow(HWND hWnd) { return SendRequest(hWnd, REQUEST_FRONT) ? TRUE : FALSE; }

HWND SetActiveWindow(HWND hWnd)
{
    SendRequest(hWnd, REQUEST_FRONT);
    return hWnd;
}

bool ListenForWindowRequests(const wchar_t* pszClassName, SDL_Window* pWindow)
{
    StopWindowRequests();
    std::string path = GetRuntimeObjectPath(pszClassName, ".socket");
    sockaddr_un addr;
    if (!MakeSocketAddress(path, addr))
        return false;
    // The listener must be non-blocking, or the accept loop in PollWindowRequests would wait for
    // the next connection instead of ending.
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A socket left behind by an instance that ended is ours to replace.
    unlink(path.c_str());
    // bind fails on an existing path, hence the unlink first. That unlink does not ask whether the
    // socket is in use, so this belongs to the instance that holds the lock.
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || listen(fd, 4) != 0)
    {
        close(fd);
        return false;
    }
    g_Requests.m_iListen = fd;
    g_Requests.m_Path = path;
    g_Requests.m_pWindow = pWindow;
    return true;
}

void PollWindowRequests()
{
    if (g_Requests.m_iListen < 0)
        return;
    // Connections are read as their bytes arrive, never waited for: a peer that sends slowly or
    // not at all cannot hold up a frame, and is dropped after a while.
    for (;;)
    {
        int fd = accept4(g_Requests.m_iListen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            break;
        // At most eight connections are kept; further ones are accepted and closed at once, which
        // empties the queue.
        if (g_Requests.m_Pending.size() >= 8)
        {
            close(fd);
            continue;
        }
        g_Requests.m_Pending.push_back({fd, SDL_GetTicks() + 2000});
    }
    // The index moves on only past a kept connection, since erasing one brings the next into the
    // same place.
    for (size_t k = 0; k < g_Requests.m_Pending.size();)
    {
        SPendingRequest& pending = g_Requests.m_Pending[k];
        char buf[16];
        ssize_t n;
        while ((n = recv(pending.m_iSocket, buf, sizeof(buf), 0)) > 0)
            for (ssize_t i = 0; i < n; ++i)
            {
                if (buf[i] == REQUEST_SHOW && g_Requests.m_pWindow)
                    SDL_RestoreWindow(g_Requests.m_pWindow);
                else if (buf[i] == REQUEST_FRONT)
                {
                    if (g_Requests.m_pWindow)
                        SDL_RaiseWindow(g_Requests.m_pWindow);
                    ++g_Requests.m_nFrontRequests;
                }
            }
        // The signed difference survives the wrap of the 32-bit tick counter: at 0xFFFFFF00 with a
        // deadline of 0x100 it is -512, still waiting, where a plain comparison would see the
        // deadline as past. A closed peer (n of 0) or another error ends the wait at once.
        const bool bWaiting = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
                              static_cast<int32_t>(SDL_GetTicks() - pending.m_uDeadline) < 0;
        if (bWaiting)
        {
            ++k;
            continue;
        }
        close(pending.m_iSocket);
        g_Requests.m_Pending.erase(g_Requests.m_Pending.begin() + static_cast<long>(k));
    }
}

void StopWindowRequests()
{
    if (g_Requests.m_iListen < 0)
        return;
    close(g_Requests.m_iListen);
    for (const SPendingRequest& pending : g_Requests.m_Pending)
        close(pending.m_iSocket);
    g_Requests.m_Pending.clear();
    unlink(g_Requests.m_Path.c_str());
    g_Requests.m_iListen = -1;
    g_Requests.m_Path.clear();
    g_Requests.m_pWindow = nullptr;
}

// The count is never reset, not even by StopWindowRequests, so a caller detects new requests by
// comparing with an earlier value.
int GetFrontRequestCount() { return g_Requests.m_nFrontRequests; }
