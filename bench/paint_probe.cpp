// Starts a window program on an X display and watches the screen from outside, the way a player
// sees it: how long from exec until the screen shows the expected picture, then the memory of the
// program's process tree once it has settled, optionally again after some clicks and key presses.
//
//   paint_probe [--reference FILE | --capture FILE] [--settle-ms N] [--input X:Y,KEY,...]
//               [--input-gap-ms N] [--timeout-ms N] -- COMMAND [ARGS...]
//
// The screen is sampled on a few full-width rows. With --reference, the times at which half and
// nearly all of the reference's non-black pixels are on screen are reported. --capture instead
// waits --settle-ms after the screen stops changing and writes the rows as the reference, and the
// whole screen beside it (FILE.ppm; FILE-input.ppm after the input).
// Everything is printed as one JSON object. The program and every process it started are ended
// before the probe exits. Built by the benchmark only.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRows = 12;
constexpr int kPollMs = 4;
constexpr int kTolerance = 10;

struct Options {
    std::string reference;
    std::string capture;
    int settle_ms = 1500;
    int input_gap_ms = 600;
    int timeout_ms = 30000;
    std::vector<std::string> input;
    std::vector<char*> command;
};

struct Rows {
    int width = 0;
    std::vector<int> ys;
    std::vector<std::uint32_t> pixels;  // kRows × width, 0xRRGGBB
};

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

Rows grab(Display* display, const std::vector<int>& ys) {
    Rows rows;
    const Window root = DefaultRootWindow(display);
    rows.width = DisplayWidth(display, DefaultScreen(display));
    rows.ys = ys;
    rows.pixels.reserve(ys.size() * static_cast<std::size_t>(rows.width));
    for (const int y : ys) {
        XImage* image = XGetImage(display, root, 0, y, static_cast<unsigned>(rows.width), 1, AllPlanes, ZPixmap);
        for (int x = 0; x < rows.width; ++x) {
            rows.pixels.push_back(image != nullptr ? static_cast<std::uint32_t>(XGetPixel(image, x, 0)) & 0xFFFFFF : 0);
        }
        if (image != nullptr) XDestroyImage(image);
    }
    return rows;
}

bool close_to(std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF);
        const int cb = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > kTolerance) return false;
    }
    return true;
}

// The share of the reference's non-black pixels that the screen shows now.
double match(const Rows& screen, const Rows& reference) {
    std::size_t content = 0;
    std::size_t matched = 0;
    for (std::size_t i = 0; i < reference.pixels.size() && i < screen.pixels.size(); ++i) {
        if (close_to(reference.pixels[i], 0)) continue;
        ++content;
        if (close_to(reference.pixels[i], screen.pixels[i])) ++matched;
    }
    return content == 0 ? 0.0 : static_cast<double>(matched) / static_cast<double>(content);
}

// The whole screen as a binary PPM, to look at what was measured.
bool save_screen(Display* display, const std::string& path) {
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << ' ' << height << "\n255\n";
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const char rgb[3] = {static_cast<char>((pixel >> 16) & 0xFF), static_cast<char>((pixel >> 8) & 0xFF),
                                 static_cast<char>(pixel & 0xFF)};
            out.write(rgb, 3);
        }
    }
    XDestroyImage(image);
    return static_cast<bool>(out);
}

bool save_rows(const std::string& path, const Rows& rows) {
    std::ofstream out(path, std::ios::binary);
    out << rows.width << ' ' << rows.ys.size();
    for (const int y : rows.ys) out << ' ' << y;
    out << '\n';
    out.write(reinterpret_cast<const char*>(rows.pixels.data()),
              static_cast<std::streamsize>(rows.pixels.size() * sizeof(std::uint32_t)));
    return static_cast<bool>(out);
}

std::optional<Rows> load_rows(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    Rows rows;
    std::size_t count = 0;
    if (!(in >> rows.width >> count)) return std::nullopt;
    rows.ys.resize(count);
    for (int& y : rows.ys) in >> y;
    in.get();
    rows.pixels.resize(count * static_cast<std::size_t>(rows.width));
    in.read(reinterpret_cast<char*>(rows.pixels.data()),
            static_cast<std::streamsize>(rows.pixels.size() * sizeof(std::uint32_t)));
    if (!in) return std::nullopt;
    return rows;
}

// ---------- The process tree ----------

std::string read_text(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ProcStat {
    int ppid = 0;
    std::string name;
    double cpu_ms = 0;
};

std::optional<ProcStat> proc_stat(int pid) {
    const std::string text = read_text("/proc/" + std::to_string(pid) + "/stat");
    const auto open = text.find('(');
    const auto close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos) return std::nullopt;
    ProcStat stat;
    stat.name = text.substr(open + 1, close - open - 1);
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    std::vector<std::string> fields;
    while (rest >> field) fields.push_back(field);
    if (fields.size() < 13) return std::nullopt;
    stat.ppid = std::atoi(fields[1].c_str());
    const double tick_ms = 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    stat.cpu_ms = (std::atof(fields[11].c_str()) + std::atof(fields[12].c_str())) * tick_ms;
    return stat;
}

// The process and all its descendants, the process first.
std::vector<int> tree_of(int root) {
    std::map<int, std::vector<int>> children;
    if (DIR* proc = opendir("/proc")) {
        while (const dirent* entry = readdir(proc)) {
            const int pid = std::atoi(entry->d_name);
            if (pid <= 0) continue;
            if (const auto stat = proc_stat(pid)) children[stat->ppid].push_back(pid);
        }
        closedir(proc);
    }
    std::vector<int> tree{root};
    for (std::size_t i = 0; i < tree.size(); ++i) {
        for (const int child : children[tree[i]]) tree.push_back(child);
    }
    return tree;
}

// A "Key:   123 kB" line of a /proc file, in KiB.
long kib_field(const std::string& text, const std::string& key) {
    const std::string needle = key + ":";
    std::size_t at = text.rfind(needle, 0) == 0 ? 0 : text.find("\n" + needle);
    if (at == std::string::npos) return -1;
    if (at != 0) ++at;
    return std::atol(text.c_str() + at + needle.size());
}

std::string memory_json(int root) {
    std::ostringstream json;
    const std::string status = read_text("/proc/" + std::to_string(root) + "/status");
    // PSS shares each page among the processes that map it, so it also falls when unrelated
    // processes (another WebKit program on the machine) map the same libraries; the private
    // pages (USS) are the process's own whatever else runs.
    long pss_total = 0, rss_total = 0, uss_total = 0;
    json << "{\"main_hwm_kib\":" << kib_field(status, "VmHWM") << ",\"main_rss_kib\":" << kib_field(status, "VmRSS")
         << ",\"processes\":[";
    bool first = true;
    for (const int pid : tree_of(root)) {
        const auto stat = proc_stat(pid);
        const std::string rollup = read_text("/proc/" + std::to_string(pid) + "/smaps_rollup");
        const long pss = kib_field(rollup, "Pss");
        const long rss = kib_field(rollup, "Rss");
        const long uss = kib_field(rollup, "Private_Clean") + kib_field(rollup, "Private_Dirty");
        if (!stat || pss < 0) continue;
        pss_total += pss;
        rss_total += rss;
        uss_total += uss;
        json << (first ? "" : ",") << "{\"name\":\"" << stat->name << "\",\"pss_kib\":" << pss
             << ",\"rss_kib\":" << rss << ",\"uss_kib\":" << uss << ",\"cpu_ms\":" << stat->cpu_ms << "}";
        first = false;
    }
    json << "],\"tree_pss_kib\":" << pss_total << ",\"tree_rss_kib\":" << rss_total
         << ",\"tree_uss_kib\":" << uss_total << "}";
    return json.str();
}

void end_tree(int root) {
    const std::vector<int> tree = tree_of(root);
    for (const int pid : tree) kill(pid, SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (const int pid : tree) kill(pid, SIGKILL);
    waitpid(root, nullptr, 0);
}

// Clicks ("X:Y") and keys (X key names) in the given order, a pause before each. Clicks need no
// window manager to reach the window, where keys would need it to give the window the focus.
void send_input(Display* display, const Options& options) {
    for (const std::string& step : options.input) {
        std::this_thread::sleep_for(std::chrono::milliseconds(options.input_gap_ms));
        if (const auto colon = step.find(':'); colon != std::string::npos) {
            XTestFakeMotionEvent(display, DefaultScreen(display), std::atoi(step.c_str()),
                                 std::atoi(step.c_str() + colon + 1), 0);
            XTestFakeButtonEvent(display, 1, True, 0);
            XTestFakeButtonEvent(display, 1, False, 0);
        } else {
            const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(step.c_str()));
            XTestFakeKeyEvent(display, code, True, 0);
            XTestFakeKeyEvent(display, code, False, 0);
        }
        XFlush(display);
    }
}

bool parse(int argc, char** argv, Options& options) {
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--") {
            ++i;
            break;
        } else if (arg == "--reference" && has_value) {
            options.reference = argv[++i];
        } else if (arg == "--capture" && has_value) {
            options.capture = argv[++i];
        } else if (arg == "--settle-ms" && has_value) {
            options.settle_ms = std::atoi(argv[++i]);
        } else if (arg == "--input-gap-ms" && has_value) {
            options.input_gap_ms = std::atoi(argv[++i]);
        } else if (arg == "--timeout-ms" && has_value) {
            options.timeout_ms = std::atoi(argv[++i]);
        } else if (arg == "--input" && has_value) {
            std::istringstream list(argv[++i]);
            for (std::string step; std::getline(list, step, ',');) options.input.push_back(step);
        } else {
            return false;
        }
    }
    for (; i < argc; ++i) options.command.push_back(argv[i]);
    options.command.push_back(nullptr);
    return options.command.size() > 1 && (options.reference.empty() != options.capture.empty());
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: paint_probe (--reference FILE | --capture FILE) [--settle-ms N] "
                             "[--input X:Y,KEY,...] [--input-gap-ms N] [--timeout-ms N] -- COMMAND [ARGS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "paint_probe: cannot open the display\n");
        return 1;
    }
    std::optional<Rows> reference;
    if (!options.reference.empty() && !(reference = load_rows(options.reference))) {
        std::fprintf(stderr, "paint_probe: cannot read %s\n", options.reference.c_str());
        return 1;
    }
    std::vector<int> ys;
    const int height = DisplayHeight(display, DefaultScreen(display));
    for (int r = 0; r < kRows; ++r) ys.push_back(height * (2 * r + 1) / (2 * kRows));
    const Rows before = grab(display, ys);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(options.command[0], options.command.data());
        _exit(127);
    }
    std::optional<double> changed_ms, half_ms, full_ms;
    Rows last = before;
    double last_change_ms = 0;
    bool exited = false;
    while (ms_since(start) < options.timeout_ms) {
        if (waitpid(child, nullptr, WNOHANG) == child) {
            exited = true;
            break;
        }
        const Rows screen = grab(display, ys);
        const double now = ms_since(start);
        if (screen.pixels != last.pixels) {
            last_change_ms = now;
            last = screen;
            if (!changed_ms) changed_ms = now;
        }
        if (reference) {
            const double share = match(screen, *reference);
            if (!half_ms && share >= 0.5) half_ms = now;
            if (!full_ms && share >= 0.97) {
                full_ms = now;
                break;
            }
        } else if (changed_ms && now - last_change_ms >= options.settle_ms) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    std::ostringstream json;
    const auto number = [](const std::optional<double>& value) {
        return value ? std::to_string(*value) : std::string("null");
    };
    const auto spawned_us = std::chrono::duration_cast<std::chrono::microseconds>(start.time_since_epoch()).count();
    json << "{\"exited\":" << (exited ? "true" : "false") << ",\"spawned_us\":" << spawned_us
         << ",\"changed_ms\":" << number(changed_ms)
         << ",\"half_ms\":" << number(half_ms) << ",\"full_ms\":" << number(full_ms);
    if (!exited) {
        if (!options.capture.empty()) {
            if (!save_rows(options.capture, grab(display, ys)) ||
                !save_screen(display, options.capture + ".ppm")) {
                std::fprintf(stderr, "paint_probe: cannot write %s\n", options.capture.c_str());
            }
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(options.settle_ms));
        }
        json << ",\"settled\":" << memory_json(child);
        if (!options.input.empty()) {
            send_input(display, options);
            std::this_thread::sleep_for(std::chrono::milliseconds(options.settle_ms));
            json << ",\"after_input\":" << memory_json(child);
            if (!options.capture.empty()) save_screen(display, options.capture + "-input.ppm");
        }
        end_tree(child);
    }
    json << "}";
    std::printf("%s\n", json.str().c_str());
    XCloseDisplay(display);
    return exited ? 1 : 0;
}
