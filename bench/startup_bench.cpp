// Start-up time and peak memory of two programs, side by side, in the X
// server named by DISPLAY: Kerbolin against its floor, a bare window of the
// same size.
//
//   startup_bench [--runs N] [--sets K] [--trace] program floor
//
// Start-up is taken from just before the program is started to the end of
// its first complete paint: the last drawing into its top-level window
// before the window stays unchanged for 0.2 s. The time of the
// first drawing is reported too. Drawing is seen with the X Damage
// extension, set up on each new top-level window before it is mapped, so
// the measurement needs nothing from the program. Peak memory is the
// largest resident set of the process up to that point (the process is
// then ended). The runs of the two programs alternate, so that a drift of
// the machine touches both alike, and each ratio is taken within one pair
// of runs. K sets of N pairs each are run; every set's median ratio is
// printed, and their median, and one table row per figure (tab-separated: figure, value,
// unit, floor, floor value, median ratio over all pairs, min-max of the
// ratios, goal).

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// No drawing this long: the first paint is complete. Shorter than the half
// second after which a text cursor blinks for the first time.
constexpr double quietSeconds = 0.2;
constexpr double giveUpSeconds = 20;

double now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Run {
    double firstPaint = 0;  // seconds from start
    double painted = 0;     // seconds from start to the last drawing before quiet
    long peakKilobytes = 0;
};

class Observer {
public:
    Observer() : display_(XOpenDisplay(nullptr)) {
        if (!display_) fail("cannot open the X display; run under Xvfb (xvfb-run)");
        // Damage on an input-only window, or on one already gone again, is
        // refused; such windows are never painted, so the refusal is harmless.
        XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
        int error;
        if (!XDamageQueryExtension(display_, &damageEvent_, &error)) fail("the X server has no Damage extension");
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, True);
    }
    ~Observer() { XCloseDisplay(display_); }

    bool trace = false;  // each drawing on standard error

    Run measure(const char* program) {
        XSync(display_, True);  // forget what earlier runs left
        const double start = now();
        const pid_t child = fork();
        if (child < 0) fail("fork failed");
        if (child == 0) {
            execl(program, program, static_cast<char*>(nullptr));
            std::perror(program);
            _exit(127);
        }

        Run run;
        std::vector<Damage> damages;
        Window mapped = 0;
        double lastPaint = 0;
        while (true) {
            const double t = now();
            if (t - start > giveUpSeconds) fail("the program did not paint its window in time");
            if (lastPaint > 0 && t - lastPaint >= quietSeconds) break;
            if (!XPending(display_)) {
                waitForEvents(0.005);
                continue;
            }
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == CreateNotify && !event.xcreatewindow.override_redirect) {
                // Before the program can map and draw it.
                damages.push_back(XDamageCreate(display_, event.xcreatewindow.window, XDamageReportRawRectangles));
            } else if (event.type == MapNotify && event.xmap.event == DefaultRootWindow(display_) &&
                       !event.xmap.override_redirect && !mapped) {
                mapped = event.xmap.window;
            } else if (event.type == damageEvent_ + XDamageNotify) {
                const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
                if (trace)
                    std::fprintf(stderr, "%8.1f ms damage %s %dx%d+%d+%d\n", (now() - start) * 1000,
                                 damage.drawable == mapped ? "window" : "other", damage.area.width, damage.area.height,
                                 damage.area.x, damage.area.y);
                if (mapped && damage.drawable == mapped) {
                    lastPaint = now();
                    if (run.firstPaint == 0) run.firstPaint = lastPaint - start;
                }
            }
        }
        run.painted = lastPaint - start;

        for (Damage d : damages) XDamageDestroy(display_, d);
        XSync(display_, False);
        kill(child, SIGKILL);
        int status;
        rusage usage;
        wait4(child, &status, 0, &usage);
        run.peakKilobytes = usage.ru_maxrss;
        return run;
    }

private:
    ::Display* display_;
    int damageEvent_ = 0;

    void waitForEvents(double seconds) {
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(display_), &fds);
        timeval timeout{0, static_cast<suseconds_t>(seconds * 1e6)};
        select(ConnectionNumber(display_) + 1, &fds, nullptr, nullptr, &timeout);
    }

    [[noreturn]] static void fail(const char* why) {
        std::fprintf(stderr, "startup_bench: %s\n", why);
        std::exit(1);
    }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Figure {
    const char* name;
    const char* unit;
    double (*of)(const Run&);
    const char* goal;
};

// The goals are ratios to the floor.
const Figure figures[] = {
    {"start-up, first paint", "ms", [](const Run& r) { return r.firstPaint * 1000; }, "-"},
    {"start-up, paint complete", "ms", [](const Run& r) { return r.painted * 1000; }, "<=1.02"},
    {"peak memory at paint complete", "MB", [](const Run& r) { return static_cast<double>(r.peakKilobytes) / 1024; },
     "<=1.03"},
};

const char* baseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 15, sets = 1;
    bool trace = false;
    std::vector<const char*> programs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--trace") == 0)
            trace = true;
        else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--sets") == 0 && i + 1 < argc)
            sets = std::max(1, std::atoi(argv[++i]));
        else
            programs.push_back(argv[i]);
    }
    if (programs.size() != 2) {
        std::fprintf(stderr, "usage: startup_bench [--runs N] [--sets K] [--trace] program floor\n");
        return 2;
    }

    Observer observer;
    observer.trace = trace;
    for (const char* p : programs) observer.measure(p);  // warm the caches; not counted
    std::vector<std::pair<Run, Run>> pairs;
    std::vector<std::vector<double>> setRatios(std::size(figures));
    std::printf("Median ratios %s / %s of %d sets of %d alternating runs:\n", baseName(programs[0]),
                baseName(programs[1]), sets, runs);
    for (int set = 0; set < sets; ++set) {
        const std::size_t first = pairs.size();
        for (int r = 0; r < runs; ++r) {
            Run a = observer.measure(programs[0]);
            Run b = observer.measure(programs[1]);
            pairs.emplace_back(a, b);
        }
        std::printf("  set %d:", set + 1);
        for (std::size_t k = 0; k < std::size(figures); ++k) {
            std::vector<double> ratios;
            for (std::size_t i = first; i < pairs.size(); ++i)
                ratios.push_back(figures[k].of(pairs[i].first) / figures[k].of(pairs[i].second));
            setRatios[k].push_back(median(ratios));
            std::printf("  %s %.3f", figures[k].name, setRatios[k].back());
        }
        std::printf("\n");
    }
    std::printf("  median of the sets:");
    for (std::size_t k = 0; k < std::size(figures); ++k)
        std::printf("  %s %.3f", figures[k].name, median(setRatios[k]));
    std::printf("\n");
    for (const Figure& f : figures) {
        std::vector<double> a, b, ratios;
        for (const auto& [ra, rb] : pairs) {
            a.push_back(f.of(ra));
            b.push_back(f.of(rb));
            ratios.push_back(f.of(ra) / f.of(rb));
        }
        const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
        std::printf("row\t%s\t%.1f\t%s\t%s\t%.1f\t%.3f\t%.2f-%.2f\t%s\n", f.name, median(a), f.unit,
                    baseName(programs[1]), median(b), median(ratios), *low, *high, f.goal);
    }
    return 0;
}
