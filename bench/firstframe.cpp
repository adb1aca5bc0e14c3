// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program and watches its window from outside, as an X client of its own: the time from
// the spawn to the window's mapping and to its first complete frame, its peak resident memory,
// how often its threads wake up while it idles and while a timer ticks, and the CPU time the
// whole process spends per key press sent through the X server. Nothing in the program measured
// is asked to co-operate.
//
//   rgb_firstframe --name TEXT --pixel X,Y,RRGGBB [--pixel ...] [--idle S] [--keys N]
//                  [--click X,Y --ticks S] [--timeout S] [--trace] -- PROGRAM [ARGS...]
//
// The first frame is found from the X server's damage events: every top-level window created
// after the spawn gets a damage object at once, so no drawing into it can go unseen. The report
// the server makes when a damage object is created (of what the window already holds, not of
// anything the program drew) is skipped. After each later report on the program's mapped window
// the --pixel points are read back; the frame counts as complete when every one holds its
// colour, and its time is the arrival of the report that completed it. Pick pixels of different
// colours spread over the window (the last rows too), so that nothing but the program's own
// paint can match them all. The results go to stdout as key=value lines; --trace prints each
// event to stderr.
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Pixel {
    int x = 0, y = 0;
    std::uint32_t rgb = 0;
};

struct Options {
    std::string name;
    std::vector<Pixel> pixels;
    double timeout = 20;
    double idle = 0;
    int keys = 0;
    bool click = false;
    int clickX = 0, clickY = 0;
    double ticks = 0;
    bool trace = false;
    std::vector<char*> command;
};

[[noreturn]] void Die(const std::string& what)
{
    std::fprintf(stderr, "rgb_firstframe: %s\n", what.c_str());
    std::exit(2);
}

Options Parse(int argc, char** argv)
{
    Options o;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                Die(a + " needs a value");
            return argv[++i];
        };
        if (a == "--") {
            ++i;
            break;
        } else if (a == "--name") {
            o.name = value();
        } else if (a == "--pixel") {
            Pixel p;
            unsigned rgb = 0;
            if (std::sscanf(value().c_str(), "%d,%d,%x", &p.x, &p.y, &rgb) != 3)
                Die("--pixel takes X,Y,RRGGBB");
            p.rgb = rgb;
            o.pixels.push_back(p);
        } else if (a == "--timeout") {
            o.timeout = std::stod(value());
        } else if (a == "--idle") {
            o.idle = std::stod(value());
        } else if (a == "--keys") {
            o.keys = std::stoi(value());
        } else if (a == "--click") {
            if (std::sscanf(value().c_str(), "%d,%d", &o.clickX, &o.clickY) != 2)
                Die("--click takes X,Y");
            o.click = true;
        } else if (a == "--ticks") {
            o.ticks = std::stod(value());
        } else if (a == "--trace") {
            o.trace = true;
        } else {
            Die("unknown option " + a);
        }
    }
    for (; i < argc; ++i)
        o.command.push_back(argv[i]);
    o.command.push_back(nullptr);
    if (o.command.size() < 2 || o.name.empty() || o.pixels.empty())
        Die("usage: rgb_firstframe --name TEXT --pixel X,Y,RRGGBB ... -- PROGRAM [ARGS]");
    return o;
}

double MsSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

std::string Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t prop)
{
    auto* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, prop, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
    std::string s;
    if (r && r->format == 8)
        s.assign(static_cast<const char*>(xcb_get_property_value(r)), static_cast<std::size_t>(xcb_get_property_value_length(r)));
    std::free(r);
    return s;
}

// The visual's channel masks, to read a pixel whatever the depth of the window.
struct Masks {
    std::uint32_t r = 0xFF0000, g = 0x00FF00, b = 0x0000FF;
};

Masks MasksOf(const xcb_screen_t* screen, xcb_visualid_t visual)
{
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d))
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == visual)
                return {v.data->red_mask, v.data->green_mask, v.data->blue_mask};
    return {};
}

std::uint32_t Channel(std::uint32_t value, std::uint32_t mask)
{
    if (!mask)
        return 0;
    while (!(mask & 1)) {
        mask >>= 1;
        value >>= 1;
    }
    return value & mask & 0xFF;
}

// All pixels asked for at once (the requests go out together, then the replies are read).
bool FrameComplete(xcb_connection_t* c, xcb_window_t w, const Masks& m, const std::vector<Pixel>& pixels)
{
    std::vector<xcb_get_image_cookie_t> cookies;
    for (const Pixel& p : pixels)
        cookies.push_back(xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, static_cast<std::int16_t>(p.x),
                                        static_cast<std::int16_t>(p.y), 1, 1, ~0u));
    bool all = true;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        xcb_get_image_reply_t* r = xcb_get_image_reply(c, cookies[i], nullptr);
        if (!r || xcb_get_image_data_length(r) < 3) {
            all = false;
        } else {
            const std::uint8_t* d = xcb_get_image_data(r);
            std::uint32_t v = 0;
            const int n = std::min(4, xcb_get_image_data_length(r));
            for (int k = n - 1; k >= 0; --k) // the server's byte order is the client's here
                v = (v << 8) | d[k];
            const std::uint32_t rgb = Channel(v, m.r) << 16 | Channel(v, m.g) << 8 | Channel(v, m.b);
            all = all && rgb == pixels[i].rgb;
        }
        std::free(r);
    }
    return all;
}

// Voluntary context switches of every thread: each one is a thread going to sleep, so between
// two readings it counts the wake-ups that followed. Involuntary ones (preemption) are not.
struct Switches {
    long long voluntary = 0, involuntary = 0;
    int threads = 0;
    std::map<std::string, long long> byThread; // voluntary, by thread name ("name/tid")
};

// "name:count,..." of the wake-ups between two readings, for the threads that woke.
std::string ByThread(const Switches& before, const Switches& after)
{
    std::string s;
    for (const auto& [name, count] : after.byThread) {
        const auto b = before.byThread.find(name);
        const long long n = count - (b == before.byThread.end() ? 0 : b->second);
        if (n > 0)
            s += (s.empty() ? "" : ",") + name + ":" + std::to_string(n);
    }
    return s.empty() ? "-" : s;
}

Switches ReadSwitches(pid_t pid)
{
    Switches s;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = opendir(dir.c_str());
    if (!d)
        return s;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        std::ifstream in(dir + "/" + e->d_name + "/status");
        std::string key, name;
        long long value;
        while (in >> key) {
            if (key == "Name:")
                in >> name;
            if (key == "voluntary_ctxt_switches:" && in >> value) {
                s.voluntary += value;
                s.byThread[name + "/" + e->d_name] = value;
            }
            else if (key == "nonvoluntary_ctxt_switches:" && in >> value)
                s.involuntary += value;
        }
        ++s.threads;
    }
    closedir(d);
    return s;
}

long long ReadKib(pid_t pid, const char* field)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (in >> key) {
        if (key == field) {
            long long v = 0;
            in >> v;
            return v;
        }
        std::getline(in, key);
    }
    return -1;
}

// CPU time of the whole process (every thread, user and system), in microseconds.
double ProcessCpuUs(pid_t pid)
{
    clockid_t clock;
    timespec ts{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &ts) != 0)
        return -1;
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

bool Alive(pid_t pid, int* status)
{
    return waitpid(pid, status, WNOHANG) == 0;
}

xcb_keycode_t KeycodeOf(xcb_connection_t* c, xcb_keysym_t sym)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto* r = xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<std::uint8_t>(count)),
                                             nullptr);
    xcb_keycode_t code = 0;
    if (r) {
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r);
        for (int k = 0; k < count && !code; ++k)
            for (int j = 0; j < r->keysyms_per_keycode; ++j)
                if (syms[k * r->keysyms_per_keycode + j] == sym) {
                    code = static_cast<xcb_keycode_t>(setup->min_keycode + k);
                    break;
                }
    }
    std::free(r);
    return code;
}

// A damage object on one top-level window, and the report its creation made.
struct Watched {
    xcb_damage_damage_t damage = 0;
    std::uint16_t createSequence = 0;
    bool creationReportSeen = false;
};

} // namespace

int main(int argc, char** argv)
{
    const Options o = Parse(argc, argv);

    int screenNo = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNo);
    if (xcb_connection_has_error(c))
        Die("cannot connect to the X display");
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNo; ++i)
        xcb_screen_next(&it);
    const xcb_screen_t* screen = it.data;
    const xcb_atom_t netName = Atom(c, "_NET_WM_NAME");

    const xcb_query_extension_reply_t* damageExt = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damageExt || !damageExt->present)
        Die("the X server has no DAMAGE extension");
    std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    const std::uint8_t damageNotify = damageExt->first_event + XCB_DAMAGE_NOTIFY;

    // Watching the root before the program exists: no window of its can be created or mapped
    // unseen.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_request_check(c, xcb_change_window_attributes_checked(c, screen->root, XCB_CW_EVENT_MASK, &mask));

    const Clock::time_point t0 = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, o.command[0], nullptr, nullptr, o.command.data(), environ) != 0)
        Die(std::string("cannot start ") + o.command[0] + ": " + std::strerror(errno));

    int status = 0;
    std::map<xcb_window_t, Watched> watched;
    xcb_window_t window = XCB_WINDOW_NONE;
    Masks masks;
    double mapMs = -1, firstDamageMs = -1, frameMs = -1;
    int reports = 0, checks = 0;
    bool frameFromCreation = false;
    const auto trace = [&](const char* what, xcb_window_t w, double at, const std::string& more = {}) {
        if (o.trace)
            std::fprintf(stderr, "%8.3f ms  %-16s 0x%x %s\n", at, what, w, more.c_str());
    };
    const pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (frameMs < 0) {
        if (MsSince(t0) > o.timeout * 1000) {
            kill(pid, SIGKILL);
            Die(window == XCB_WINDOW_NONE ? "no window named like \"" + o.name + "\" appeared"
                                          : "the window appeared but its pixels never all showed the expected colours");
        }
        if (!Alive(pid, &status))
            Die("the program ended before its first frame");
        if (xcb_connection_has_error(c))
            Die("lost the X connection");
        pollfd p = pfd;
        poll(&p, 1, 5);
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            const double at = MsSince(t0);
            const std::uint8_t type = e->response_type & 0x7F;
            if (type == XCB_CREATE_NOTIFY) {
                const auto* cn = reinterpret_cast<xcb_create_notify_event_t*>(e);
                if (cn->parent == screen->root && !watched.count(cn->window)) {
                    Watched w;
                    w.damage = xcb_generate_id(c);
                    w.createSequence = static_cast<std::uint16_t>(
                        xcb_damage_create(c, w.damage, cn->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY).sequence);
                    // Anything after this request has a later sequence number: only the
                    // creation report carries the creation's own.
                    xcb_discard_reply(c, xcb_get_input_focus(c).sequence);
                    xcb_flush(c);
                    watched[cn->window] = w;
                    trace("create", cn->window, at);
                }
            } else if (type == XCB_MAP_NOTIFY && window == XCB_WINDOW_NONE) {
                const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
                const std::string title = Property(c, m->window, netName) + "\n" + Property(c, m->window, XCB_ATOM_WM_NAME);
                trace("map", m->window, at, title.substr(0, title.find('\n')));
                if (title.find(o.name) != std::string::npos && watched.count(m->window)) {
                    window = m->window;
                    mapMs = at;
                    auto* attrs = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
                    masks = attrs ? MasksOf(screen, attrs->visual) : Masks{};
                    std::free(attrs);
                }
            } else if (type == damageNotify) {
                const auto* d = reinterpret_cast<xcb_damage_notify_event_t*>(e);
                auto w = watched.find(d->drawable);
                if (w != watched.end()) {
                    xcb_damage_subtract(c, d->damage, XCB_NONE, XCB_NONE); // the next drawing reports again
                    xcb_flush(c);
                    const bool creation = !w->second.creationReportSeen && d->sequence == w->second.createSequence;
                    w->second.creationReportSeen = w->second.creationReportSeen || creation;
                    trace(creation ? "damage (create)" : "damage", d->drawable, at,
                          std::to_string(d->area.width) + "x" + std::to_string(d->area.height) + "+" + std::to_string(d->area.x) + "+"
                              + std::to_string(d->area.y));
                    // A creation report on the mapped window means the program was quicker
                    // than our request: what it shows may already be the frame, drawn at some
                    // moment before this report, so this time is an upper bound.
                    if (creation && d->drawable == window && FrameComplete(c, window, masks, o.pixels)) {
                        frameMs = at;
                        frameFromCreation = true;
                    }
                    if (!creation && d->drawable == window) {
                        ++reports;
                        if (firstDamageMs < 0)
                            firstDamageMs = at;
                        ++checks;
                        if (FrameComplete(c, window, masks, o.pixels)) {
                            frameMs = at;
                            trace("frame complete", window, MsSince(t0));
                        }
                    }
                }
            }
            std::free(e);
            if (frameMs >= 0)
                break;
        }
    }
    std::printf("pid=%d\nwindow=0x%x\nmap_ms=%.2f\nfirst_damage_ms=%.2f\nfirst_frame_ms=%.2f\nafter_map_ms=%.2f\n", pid, window, mapMs,
                firstDamageMs, frameMs, frameMs - mapMs);
    // The spawn on the monotonic clock, to line up with times a program prints of itself.
    std::printf("spawned_at_ms=%.3f\n", std::chrono::duration<double, std::milli>(t0.time_since_epoch()).count());
    std::printf("damage_reports=%d\npixel_checks=%d\nframe_from_creation_report=%d\n", reports, checks, frameFromCreation ? 1 : 0);
    std::printf("rss_at_first_frame_kib=%lld\n", ReadKib(pid, "VmRSS:"));
    std::printf("cpu_to_first_frame_us=%.0f\n", ProcessCpuUs(pid));
    std::fflush(stdout);
    for (const auto& [w, d] : watched)
        xcb_damage_destroy(c, d.damage);
    xcb_flush(c);
    const auto drain = [&] {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c))
            std::free(e);
    };

    if (o.idle > 0) {
        Sleep(1.0); // what start-up queued (activation, focus) is done with
        drain();
        const Switches before = ReadSwitches(pid);
        Sleep(o.idle);
        const Switches after = ReadSwitches(pid);
        std::printf("idle_seconds=%g\nidle_wakeups=%lld\nidle_involuntary=%lld\nthreads=%d\nidle_wakeups_by_thread=%s\n", o.idle,
                    after.voluntary - before.voluntary, after.involuntary - before.involuntary, after.threads,
                    ByThread(before, after).c_str());
        std::fflush(stdout);
    }

    if (o.keys > 0) {
        // Real key events, made by the server's XTEST extension and delivered to the focused
        // window as a keyboard would: Right and Left by turns, so that a slider under them moves
        // at every press whichever way it starts. Spaced out, so that each is handled on its own.
        const xcb_keycode_t right = KeycodeOf(c, 0xff53), left = KeycodeOf(c, 0xff51);
        if (!right || !left)
            Die("no key code for Right or Left");
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        xcb_flush(c);
        Sleep(0.3);
        drain();
        const double before = ProcessCpuUs(pid);
        const Switches switchesBefore = ReadSwitches(pid);
        for (int k = 0; k < o.keys; ++k) {
            const xcb_keycode_t code = k % 2 ? left : right;
            xcb_test_fake_input(c, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            xcb_test_fake_input(c, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            xcb_flush(c);
            Sleep(0.008);
        }
        Sleep(0.3);
        const double after = ProcessCpuUs(pid);
        const Switches switchesAfter = ReadSwitches(pid);
        std::printf("keys=%d\ncpu_per_key_us=%.1f\nwakeups_per_key=%.2f\nkey_wakeups_by_thread=%s\n", o.keys, (after - before) / o.keys,
                    double(switchesAfter.voluntary - switchesBefore.voluntary) / o.keys, ByThread(switchesBefore, switchesAfter).c_str());
        std::fflush(stdout);
    }

    if (o.click && o.ticks > 0) {
        char wid[32], x[16], y[16];
        std::snprintf(wid, sizeof wid, "%u", window);
        std::snprintf(x, sizeof x, "%d", o.clickX);
        std::snprintf(y, sizeof y, "%d", o.clickY);
        char* clickArgs[] = {const_cast<char*>("xdotool"), const_cast<char*>("mousemove"), const_cast<char*>("--window"), wid, x, y,
                             const_cast<char*>("click"), const_cast<char*>("1"), nullptr};
        pid_t tool = 0;
        if (posix_spawnp(&tool, "xdotool", nullptr, nullptr, clickArgs, environ) != 0)
            Die("cannot run xdotool");
        int toolStatus = 0;
        waitpid(tool, &toolStatus, 0);
        // Half an interval later: the click's own repaint is over, and a window of whole
        // seconds then holds exactly one tick per second.
        Sleep(0.5);
        const Switches before = ReadSwitches(pid);
        Sleep(o.ticks);
        const Switches after = ReadSwitches(pid);
        std::printf("tick_seconds=%g\ntick_wakeups=%lld\ntick_involuntary=%lld\ntick_wakeups_by_thread=%s\n", o.ticks,
                    after.voluntary - before.voluntary, after.involuntary - before.involuntary, ByThread(before, after).c_str());
    }

    std::printf("vmhwm_kib=%lld\n", ReadKib(pid, "VmHWM:"));
    std::fflush(stdout);
    kill(pid, SIGTERM);
    for (int i = 0; i < 400 && Alive(pid, &status); ++i)
        Sleep(0.005);
    if (Alive(pid, &status)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    std::printf("exit=%d\n", WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    xcb_disconnect(c);
    return 0;
}
