#include "support/test_support.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <ftw.h>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace
{

double MonotonicSeconds()
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// Reaps children until none is left, those adopted from ended children included (the test's main
// makes this process their reaper); false when some still ran at the timeout.
bool WaitForChildren(double timeoutSeconds)
{
    const double fEnd = MonotonicSeconds() + timeoutSeconds;
    for (;;)
    {
        int status = 0;
        pid_t pid = waitpid(-1, &status, WNOHANG);
        if (pid > 0 || (pid < 0 && errno == EINTR))
            continue;
        if (pid < 0)
            return errno == ECHILD;
        if (MonotonicSeconds() > fEnd)
            return false;
        usleep(2000);
    }
}

} // namespace

CTempDir::CTempDir()
{
    const char* pszTemp = std::getenv("TMPDIR");
    std::string pattern = std::string(pszTemp && *pszTemp ? pszTemp : "/tmp") + "/qmtest-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs a writable, null-terminated copy.
    // On failure m_Path stays empty, which tells the destructor to remove nothing.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back(0);
    if (mkdtemp(buf.data()))
        m_Path = buf.data();
}

CTempDir::~CTempDir()
{
    if (!m_Path.empty())
        RemoveTree(m_Path);
}

void RemoveTree(const std::string& path)
{
    // FTW_DEPTH hands over a folder after its contents, when remove() can delete it; FTW_PHYS
    // keeps links from being followed, so their targets outside the tree survive. A failed
    // remove() ends the walk.
    nftw(
        path.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

namespace
{

// A record's time of day and its tab, "HH:MM:SS\t", at the position.
bool IsRecordTime(const std::string& log, size_t at)
{
    if (log.size() - at < 9)
        return false;
    for (size_t i = 0; i < 8; ++i)
    {
        const char c = log[at + i];
        if (i == 2 || i == 5 ? c != ':' : (c < '0' || c > '9'))
            return false;
    }
    return log[at + 8] == '\t';
}

} // namespace

std::vector<std::string> SplitLogMessages(const std::string& log)
{
    std::vector<std::string> messages;
    std::string message;
    bool bInRecord = false;
    auto finish = [&]()
    {
        if (!message.empty() && message.back() == '\n')
            message.pop_back();
        if (bInRecord || !message.empty())
            messages.push_back(message);
        message.clear();
    };
    for (size_t at = 0; at < log.size();)
    {
        if (IsRecordTime(log, at))
        {
            finish();
            bInRecord = true;
            at += 9;
        }
        else
            message += log[at++];
    }
    finish();
    return messages;
}

std::vector<std::string> UnknownLogMessages(const std::string& log)
{
    static const char* const kTraces[] = {
        "--- GLOBAL ON CREATE DEVICE ---",
        "Step OCD1",
        "Step OCD2",
        "Step OCD3",
        "Step OCD4",
        "Step OCD5",
        "Step OCD6",
        "Step OCD7",
        "Returning from OnCreateDevice",
        "--- GLOBAL ON RESET DEVICE ---",
        "Step ORD1",
        "Step ORD2",
        "Step ORD3",
        "Step ORD4",
        "Step ORD5",
        "Returning from OnResetDevice",
    };
    std::vector<std::string> unknown;
    for (const std::string& message : SplitLogMessages(log))
        if (std::find(std::begin(kTraces), std::end(kTraces), message) == std::end(kTraces))
            unknown.push_back(message);
    return unknown;
}

bool PermissionsStopWrites()
{
    CTempDir dir;
    chmod(dir.Path().c_str(), 0500);
    int fd = open((dir / "probe").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
    {
        close(fd);
        unlink((dir / "probe").c_str());
    }
    chmod(dir.Path().c_str(), 0700);
    return fd < 0;
}

bool WriteTextFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

bool ReadTextFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    // An empty file sets the fail bit on ss here, yet still yields an empty text and true.
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

bool FileExistsOnDisk(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

int StartProcess(const std::vector<std::string>& args, const std::string& workingDir, const EnvOverrides& env,
                 const std::string& stdoutPath, const std::string& stderrPath)
{
    if (args.empty())
        return -1;
    pid_t pid = fork();
    // The parent leaves here with the child's id, or -1 when fork failed. The rest runs in the
    // child, which gives up through _exit so that exit handlers and buffered output copied from
    // the parent do not run twice.
    if (pid != 0)
        return pid;
    // The folder changes first, so relative output paths and a relative args[0] are looked up from
    // workingDir.
    if (!workingDir.empty() && chdir(workingDir.c_str()) != 0)
        _exit(127);
    for (const auto& kv : env)
    {
        if (kv.second.empty())
            unsetenv(kv.first.c_str());
        else
            setenv(kv.first.c_str(), kv.second.c_str(), 1);
    }
    auto redirect = [](const std::string& path, int fd)
    {
        if (path.empty())
            return;
        int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (file >= 0)
        {
            dup2(file, fd);
            close(file);
        }
    };
    redirect(stdoutPath, 1);
    redirect(stderrPath, 2);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

int WaitProcess(int pid, double timeoutSeconds)
{
    struct timespec start, now;
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;)
    {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        // A death by signal gives 128 plus its number, as in a shell: SIGSEGV, 11, becomes 139.
        if (r == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (r < 0)
            return -1;
        clock_gettime(CLOCK_MONOTONIC, &now);
        // The nanosecond difference may be negative and still adds up: from 1.9 s to 3.1 s gives 2
        // - 0.8 = 1.2.
        if ((now.tv_sec - start.tv_sec) + (now.tv_nsec - start.tv_nsec) / 1e9 > timeoutSeconds)
        {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        usleep(2000);
    }
}

SProcessResult RunProcess(const std::vector<std::string>& args, const std::string& workingDir, const EnvOverrides& env,
                          double timeoutSeconds)
{
    CTempDir out;
    SProcessResult result;
    // Files instead of pipes: a child that prints a lot cannot block on a full pipe that nobody
    // reads.
    int pid = StartProcess(args, workingDir, env, out / "stdout", out / "stderr");
    result.m_nExitCode = pid < 0 ? -1 : WaitProcess(pid, timeoutSeconds);
    ReadTextFile(out / "stdout", result.m_Stdout);
    ReadTextFile(out / "stderr", result.m_Stderr);
    return result;
}

void WriteOpenerStandIn(const std::string& folder, const std::string& logPath, const std::string& gatePath)
{
    mkdir(folder.c_str(), 0700);
    std::string script = "#!/bin/sh\n";
    // Opening a FIFO for reading waits for a writer: the test's OpenGate.
    if (!gatePath.empty())
        script += "read go < '" + gatePath + "'\n";
    if (!logPath.empty())
        script += "line=\"$#\"\nfor a in \"$@\"; do line=\"$line <$a>\"; done\nprintf '%s\\n' \"$line\" >> '" +
                  logPath + "'\n";
    const std::string path = folder + "/xdg-open";
    const std::string temp = path + ".new";
    // The script takes the old one's place whole, so that no start ever runs half of it.
    if (WriteTextFile(temp, script) && chmod(temp.c_str(), 0700) == 0)
        rename(temp.c_str(), path.c_str());
}

bool OpenGate(const std::string& gatePath, double timeoutSeconds)
{
    const double fEnd = MonotonicSeconds() + timeoutSeconds;
    for (;;)
    {
        // Without waiting, a FIFO opens for writing only once a reader has come to it.
        int fd = open(gatePath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
        {
            const bool bWritten = write(fd, "\n", 1) == 1;
            close(fd);
            return bWritten;
        }
        if (errno != ENXIO || MonotonicSeconds() > fEnd)
            return false;
        usleep(2000);
    }
}

std::vector<std::string> ReadOpenerLog(const std::string& logPath)
{
    EXPECT_TRUE(WaitForChildren(60)) << "an opener still ran after a minute";
    std::vector<std::string> lines;
    std::string text;
    if (ReadTextFile(logPath, text))
    {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line))
            lines.push_back(line);
    }
    return lines;
}

SGameHome::SGameHome(bool bWithLinkFile)
{
    m_WorkDir = m_Root / "work";
    m_DataHome = m_Root / "data";
    m_RuntimeDir = m_Root / "run";
    m_ToolsDir = m_Root / "tools";
    mkdir(m_WorkDir.c_str(), 0700);
    mkdir(m_RuntimeDir.c_str(), 0700);
    WriteOpenerStandIn(m_ToolsDir);
    if (bWithLinkFile)
        WriteTextFile(m_WorkDir + "/play.url", "[InternetShortcut]\r\nURL=https://example.org/\r\n");
}

EnvOverrides SGameHome::Env() const
{
    const char* pszPath = std::getenv("PATH");
    std::string path = m_ToolsDir + ":" + (pszPath && *pszPath ? pszPath : "/usr/bin:/bin");
    return {{"HOME", m_Root.Path()},           {"XDG_DATA_HOME", m_DataHome},
            {"XDG_RUNTIME_DIR", m_RuntimeDir}, {"SDL_VIDEODRIVER", "offscreen"},
            {"ALSOFT_DRIVERS", "null"},        {"DISPLAY", ""},
            {"WAYLAND_DISPLAY", ""},           {"PATH", path}};
}
