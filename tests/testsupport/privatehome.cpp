// Linked into every test executable: the process starts in a home of its own. Before main
// runs, each XDG folder and TMPDIR point into a fresh temporary folder, removed again at
// exit, so a bare ctest or a test run by hand never reads or writes the user's own folders,
// nor the program's folder below the shared /tmp, nor the machine's print server, nor starts
// a session bus, whatever a test forgets. TestHome gives one test function a fresh home on
// top of this one.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <sys/stat.h>

namespace {

class ProcessHome {
public:
    ProcessHome()
    {
        const char* tmp = std::getenv("TMPDIR");
        // Short: local socket paths below it have little room.
        std::string root = std::string(tmp && *tmp ? tmp : "/tmp") + "/kavtest-XXXXXX";
        if (!::mkdtemp(root.data()))
            fail("cannot make a temporary home");
        m_root = root;
        const char* const vars[][2] = {{"XDG_CONFIG_HOME", "config"}, {"XDG_CONFIG_DIRS", "xdg"},
                                       {"XDG_DATA_HOME", "data"},     {"XDG_RUNTIME_DIR", "run"},
                                       {"XDG_CACHE_HOME", "cache"},   {"XDG_STATE_HOME", "state"},
                                       {"TMPDIR", "tmp"}};
        for (const auto& [var, sub] : vars) {
            const std::string folder = m_root + "/" + sub;
            if (::mkdir(folder.c_str(), 0700) != 0 || ::setenv(var, folder.c_str(), 1) != 0)
                fail(folder.c_str());
        }
        // No print server, least of all the machine's own: a test that prints through one
        // names the private server it started.
        if (::setenv("CUPS_SERVER", (m_root + "/run/keine-cups.sock").c_str(), 1) != 0)
            fail("CUPS_SERVER");
        // Without a session bus in the environment, the first D-Bus client of an X program
        // (Qt's accessibility bridge, say) autolaunches one: dbus-launch and a bus outlive the
        // test, and its address lands in ~/.dbus. An address nobody listens on starts none. A
        // bus that is given (a desktop round's own) stays.
        if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")
            && ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + m_root + "/run/kein-bus").c_str(), 1) != 0)
            fail("DBUS_SESSION_BUS_ADDRESS");
    }
    ~ProcessHome()
    {
        std::error_code ignored;  // what is left behind lies in the temp folder, not the home
        std::filesystem::remove_all(m_root, ignored);
    }
    ProcessHome(const ProcessHome&) = delete;
    ProcessHome& operator=(const ProcessHome&) = delete;

private:
    // Before main no test can report a failure; a test run in the user's home is worse.
    [[noreturn]] static void fail(const char* what)
    {
        std::perror(what);
        std::_Exit(1);
    }

    std::string m_root;
};

const ProcessHome processHome;

} // namespace
