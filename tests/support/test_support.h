// Helpers shared by the tests: private folders, files, and the game run as a child process.
#pragma once

#include <map>
#include <string>
#include <vector>

// A fresh folder, removed with everything in it when the object goes.
class CTempDir
{
public:
    CTempDir();
    ~CTempDir();
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;
    const std::string& Path() const { return m_Path; }
    std::string operator/(const std::string& name) const { return m_Path + "/" + name; }

private:
    std::string m_Path;
};

// The messages of an error log in order, without their times: each record's text up to the next
// record's time, less its own line end. A message may hold line ends of its own, or end with none,
// so that the next record follows on the same line.
std::vector<std::string> SplitLogMessages(const std::string& log);
// The messages of an error log that are not the device callbacks' step traces, which every start and
// every device reset writes: empty for a run with no failure on the way.
std::vector<std::string> UnknownLogMessages(const std::string& log);
// False for a privileged user, whom a folder's missing write permission does not stop: a test that
// needs an unwritable folder must then make it another way.
bool PermissionsStopWrites();

bool WriteTextFile(const std::string& path, const std::string& text);
bool ReadTextFile(const std::string& path, std::string& text);
bool FileExistsOnDisk(const std::string& path);
void RemoveTree(const std::string& path);

struct SProcessResult
{
    int m_nExitCode = -1; // -1 when the process did not end by itself in time
    std::string m_Stdout;
    std::string m_Stderr;
};

// A child's environment: the test's own, with these variables set (an empty value unsets).
typedef std::map<std::string, std::string> EnvOverrides;

// Starts a program and returns its process id, or -1.
int StartProcess(const std::vector<std::string>& args, const std::string& workingDir, const EnvOverrides& env,
                 const std::string& stdoutPath = "", const std::string& stderrPath = "");
// Waits for a started process; -1 when it had to be killed after the timeout.
int WaitProcess(int pid, double timeoutSeconds);
// Runs a program to its end and keeps what it printed.
SProcessResult RunProcess(const std::vector<std::string>& args, const std::string& workingDir, const EnvOverrides& env,
                          double timeoutSeconds = 60);

// A folder of stand-ins for the desktop's programs, to put first on the PATH: an "xdg-open" that does
// nothing, or that appends each call to a log, one line a call: the argument count, then each
// argument in angle brackets ("1 <https://example.org/>"). With a gate (a FIFO), each call first
// waits there until the test opens it, and only then writes its line.
void WriteOpenerStandIn(const std::string& folder, const std::string& logPath = "", const std::string& gatePath = "");
// Lets the openers waiting at a gate through, once the first has arrived; false when none came
// before the timeout.
bool OpenGate(const std::string& gatePath, double timeoutSeconds = 60);
// The lines of an opener log, read once every process this test started, and every one those left
// behind, has ended: the game never waits for its opener, so the calls may land after it ended.
std::vector<std::string> ReadOpenerLog(const std::string& logPath);

// A private home for one start of the game: HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR inside it, a
// working folder holding play.url, and a silent stand-in opener first on the PATH.
struct SGameHome
{
    CTempDir m_Root;
    std::string m_WorkDir;
    std::string m_DataHome;
    std::string m_RuntimeDir;
    std::string m_ToolsDir;
    SGameHome(bool bWithLinkFile = true);
    EnvOverrides Env() const;
    std::string UserDataFolder() const { return m_DataHome + "/Quillmere/"; }
    // From now on the stand-in opener records its calls in OpenerLog().
    void RecordOpens() const { WriteOpenerStandIn(m_ToolsDir, OpenerLog()); }
    std::string OpenerLog() const { return m_Root / "opener.log"; }
};
