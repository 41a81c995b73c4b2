// kav-fensterwache WM_PID COMMAND [ARGS...]
// Runs COMMAND (a round's ctest) in a process group of its own on the X display in DISPLAY and
// watches every top-level window mapped meanwhile. A window belongs to the round when the
// window manager's own process made it (its frames, panels, menus) or when COMMAND or one of
// its descendants did. Any other (say, a message window a helper program of the window manager
// opens) would lie over the tests and fail rows far from the cause, so it ends the run at once:
// the window's name and class go to stderr, COMMAND's process group is stopped, exit code 3.
// Otherwise the exit code is COMMAND's. Whose a window is comes from the X server
// (X-Resource: the client's pid), as a window need not say so itself (_NET_WM_PID).

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kFremdesFenster = 3;

Display* g_dpy = nullptr;
Window g_root = None;
pid_t g_wm = 0;
pid_t g_kind = 0;
int g_signalPipe[2] = {-1, -1};
std::set<Window> g_geprueft;

int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;  // a window may vanish between its event and our question about it
}

void onSignal(int sig)
{
    const unsigned char s = static_cast<unsigned char>(sig);
    [[maybe_unused]] const auto n = ::write(g_signalPipe[1], &s, 1);
}

// Field `index` (1-based, after the command's name) of /proc/PID/stat: 4 the parent, 6 the session.
pid_t statField(pid_t pid, int index)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream rest(text.substr(close + 2));
    std::string feld;
    for (int i = 3; i < index && rest >> feld; ++i) {
    }
    pid_t wert = 0;
    rest >> wert;
    return wert;
}

pid_t parentOf(pid_t pid)
{
    return statField(pid, 4);
}

std::string commandLine(pid_t pid)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/cmdline");
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    for (char& c : text)
        if (c == '\0')
            c = ' ';
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text.empty() ? std::string("?") : text;
}

pid_t ownerOf(Window w)
{
    XResClientIdSpec anfrage{w, XRES_CLIENT_ID_PID_MASK};
    long anzahl = 0;
    XResClientIdValue* ids = nullptr;
    if (XResQueryClientIds(g_dpy, 1, &anfrage, &anzahl, &ids) != Success)
        return -1;
    pid_t pid = -1;
    for (long i = 0; i < anzahl; ++i)
        if (XResGetClientIdType(&ids[i]) == XRES_CLIENT_ID_PID)
            pid = XResGetClientPid(&ids[i]);
    XResClientIdsDestroy(anzahl, ids);
    return pid;
}

std::string windowName(Window w)
{
    const Atom netName = XInternAtom(g_dpy, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(g_dpy, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long n = 0, rest = 0;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(g_dpy, w, netName, 0, 1024, False, utf8, &type, &format, &n, &rest, &data) == Success
        && data && n > 0)
        name.assign(reinterpret_cast<char*>(data), n);
    if (data)
        XFree(data);
    if (name.empty()) {
        char* alt = nullptr;
        if (XFetchName(g_dpy, w, &alt) && alt) {
            name = alt;
            XFree(alt);
        }
    }
    return name;
}

std::string windowClass(Window w)
{
    XClassHint hint{nullptr, nullptr};
    if (!XGetClassHint(g_dpy, w, &hint))
        return {};
    std::string text = std::string(hint.res_name ? hint.res_name : "") + ", " + (hint.res_class ? hint.res_class : "");
    if (hint.res_name)
        XFree(hint.res_name);
    if (hint.res_class)
        XFree(hint.res_class);
    return text;
}

void stopCommand()
{
    ::kill(-g_kind, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (::waitpid(g_kind, nullptr, WNOHANG) == g_kind)
            break;
        ::usleep(100000);
    }
    ::kill(-g_kind, SIGKILL);
    ::waitpid(g_kind, nullptr, WNOHANG);
}

[[noreturn]] void unexpected(Window w, pid_t pid, const char* why)
{
    std::fprintf(stderr,
                 "kav-fensterwache: a window nobody asked for was mapped: \"%s\" (WM_CLASS %s), window 0x%lx, "
                 "pid %d (%s): %s\n",
                 windowName(w).c_str(), windowClass(w).c_str(), w, pid,
                 pid > 0 ? commandLine(pid).c_str() : "unknown", why);
    stopCommand();
    std::_Exit(kFremdesFenster);
}

void check(Window w, int tiefe = 0);

// The window manager's own windows are allowed; a client window it reparented into a frame
// is judged on its own.
void checkChildren(Window w, int tiefe)
{
    Window root = None, parent = None, *kinder = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(g_dpy, w, &root, &parent, &kinder, &n))
        return;
    for (unsigned int i = 0; i < n; ++i)
        check(kinder[i], tiefe + 1);
    if (kinder)
        XFree(kinder);
}

void check(Window w, int tiefe)
{
    if (tiefe > 4 || w == g_root)
        return;
    XWindowAttributes attr;
    if (!XGetWindowAttributes(g_dpy, w, &attr) || attr.map_state == IsUnmapped)
        return;
    const pid_t pid = ownerOf(w);
    if (pid == g_wm) {
        checkChildren(w, tiefe);
        return;
    }
    if (!g_geprueft.insert(w).second)
        return;
    if (pid <= 0)
        unexpected(w, pid, "the X server names no process for it");
    for (pid_t p = pid; p > 1; p = parentOf(p)) {
        if (p == g_kind)
            return;
        if (p == g_wm)
            unexpected(w, pid, "started by the window manager");
    }
    // A helper that detached from the window manager still keeps its session.
    if (statField(pid, 6) == g_wm)
        unexpected(w, pid, "started by the window manager (in its session)");
    unexpected(w, pid, "neither the tests nor the window manager opened it");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: kav-fensterwache WM_PID COMMAND [ARGS...]\n");
        return 2;
    }
    g_wm = static_cast<pid_t>(std::atol(argv[1]));
    g_dpy = XOpenDisplay(nullptr);
    if (!g_dpy) {
        std::fprintf(stderr, "kav-fensterwache: cannot open the display %s\n", std::getenv("DISPLAY"));
        return 2;
    }
    int eventBase = 0, errorBase = 0;
    if (!XResQueryExtension(g_dpy, &eventBase, &errorBase)) {
        std::fprintf(stderr, "kav-fensterwache: the X server has no X-Resource extension\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    const Window root = g_root = DefaultRootWindow(g_dpy);
    XSelectInput(g_dpy, root, SubstructureNotifyMask);
    XSync(g_dpy, False);

    if (::pipe2(g_signalPipe, O_CLOEXEC) != 0)
        return 2;
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        sigaction(sig, &sa, nullptr);

    g_kind = ::fork();
    if (g_kind < 0)
        return 2;
    if (g_kind == 0) {
        ::setpgid(0, 0);
        for (int sig : {SIGINT, SIGTERM, SIGHUP})
            std::signal(sig, SIG_DFL);
        ::close(ConnectionNumber(g_dpy));
        ::execvp(argv[2], argv + 2);
        std::perror(argv[2]);
        std::_Exit(127);
    }
    ::setpgid(g_kind, g_kind);  // both sides, so a signal to the group cannot come too early
    const int kindFd = static_cast<int>(::syscall(SYS_pidfd_open, g_kind, 0));
    if (kindFd < 0) {
        std::perror("pidfd_open");
        stopCommand();
        return 2;
    }

    // What is already there (a window the window manager's start brought up).
    checkChildren(root, -1);
    for (;;) {
        while (XPending(g_dpy)) {
            XEvent ev;
            XNextEvent(g_dpy, &ev);
            if (ev.type == MapNotify && ev.xmap.event == root)
                check(ev.xmap.window);
            else if (ev.type == ReparentNotify && ev.xreparent.event == root)
                check(ev.xreparent.parent);  // a client the window manager took into a frame
            else if (ev.type == DestroyNotify)
                g_geprueft.erase(ev.xdestroywindow.window);
        }
        pollfd fds[3] = {{ConnectionNumber(g_dpy), POLLIN, 0}, {kindFd, POLLIN, 0}, {g_signalPipe[0], POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0 && errno != EINTR)
            return 2;
        if (fds[2].revents & POLLIN) {
            unsigned char sig = 0;
            if (::read(g_signalPipe[0], &sig, 1) == 1)
                ::kill(-g_kind, sig);
        }
        if (fds[1].revents & POLLIN) {
            // Windows mapped just before the end still count.
            XSync(g_dpy, False);
            while (XPending(g_dpy)) {
                XEvent ev;
                XNextEvent(g_dpy, &ev);
                if (ev.type == MapNotify && ev.xmap.event == root)
                    check(ev.xmap.window);
            }
            int status = 0;
            ::waitpid(g_kind, &status, 0);
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (fds[0].revents & (POLLERR | POLLHUP)) {
            std::fprintf(stderr, "kav-fensterwache: the X server went away\n");
            stopCommand();
            return 2;
        }
    }
}
