#include "BenchmarkEnvironment.h"
#include "Gui/GuiWindow.h"
#include "Support/ChildProcess.h"
#include "Support/MockService.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

// Start-up as a person at the printer sees it: from the exec of the program
// to its first frame on the panel, and to the main menu with every global
// screen built. The program runs against the shared test doubles of the
// services (an idle printer without a fault); the framebuffer is a file
// that this benchmark watches through its own mapping.

namespace {

using Clock = std::chrono::steady_clock;
using Frame = std::array<unsigned char, GuiWindow::FRAME_SIZE>;

// What the file holds before the program writes anything; no frame of the
// program looks like it.
constexpr unsigned char PLANTED = 0xA5;
// How often the mapping is looked at.
constexpr auto SAMPLE_PERIOD = std::chrono::microseconds(200);
// A frame that stays this long is where the program came to rest.
constexpr auto REST = std::chrono::milliseconds(600);
constexpr auto GIVE_UP = std::chrono::seconds(20);

void answerStartUp()
{
    MockService& services = BenchmarkEnvironment::services();
    services.addMethodReturning("/nl/orvane/system", "getLanguage", "", "s", "'en'");
    services.addMethodReturning("/nl/orvane/system", "isDeveloperModeActive", "", "b", "False");
    services.addMethodReturning("/nl/orvane/system", "wasUpdateCompleted", "", "b", "False");
    services.addProperties("/nl/orvane/printer", "{'state': 'idle', 'job_state': 'none'}");
    services.addMethodReturning("/nl/orvane/printer", "getError", "", "iisa{sv}", "(255, 0, '', {})");
    services.addMethodReturning("/nl/orvane/printer", "getActiveProcedures", "", "a(ss)", "[]");
}

// The program of this build, or another one named by DISPLAY_BENCH_PROGRAM
// (to compare two builds).
std::string programPath()
{
    char const* other = std::getenv("DISPLAY_BENCH_PROGRAM");
    return other != nullptr && *other != '\0' ? other : DISPLAY_EXECUTABLE;
}

class WatchedFrameBuffer
{
public:
    WatchedFrameBuffer()
    {
        char path[] = "/tmp/display-bench-startup-fb-XXXXXX";
        int const descriptor = mkstemp(path);
        if (descriptor < 0 || ftruncate(descriptor, GuiWindow::MAPPING_SIZE) != 0) {
            std::perror("frame buffer file");
            std::exit(1);
        }
        m_path = path;
        void* mapping =
            mmap(nullptr, GuiWindow::MAPPING_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
        close(descriptor);
        if (mapping == MAP_FAILED) {
            std::perror("frame buffer mapping");
            std::exit(1);
        }
        m_mapping = static_cast<unsigned char*>(mapping);
    }
    ~WatchedFrameBuffer()
    {
        munmap(m_mapping, GuiWindow::MAPPING_SIZE);
        unlink(m_path.c_str());
    }
    WatchedFrameBuffer(WatchedFrameBuffer const&) = delete;
    WatchedFrameBuffer& operator=(WatchedFrameBuffer const&) = delete;

    std::string const& path() const { return m_path; }
    void plant() { std::memset(m_mapping, PLANTED, GuiWindow::FRAME_SIZE); }
    Frame read() const
    {
        Frame frame;
        std::memcpy(frame.data(), m_mapping, frame.size());
        return frame;
    }

private:
    std::string m_path;
    unsigned char* m_mapping = nullptr;
};

struct StartUp
{
    double firstFrameMs = -1;
    double mainMenuMs = -1;
};

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Starts the program and follows its frames until one stays: the first
// change of the planted content is the first frame, and the first
// appearance of the frame that stays is the main menu.
StartUp startOnce(WatchedFrameBuffer& frameBuffer)
{
    frameBuffer.plant();
    Frame last = frameBuffer.read();
    Frame const planted = last;
    Clock::time_point const exec = Clock::now();
    ChildProcess program({programPath()}, {{GuiWindow::FRAME_BUFFER_VARIABLE, frameBuffer.path()}});
    StartUp result;
    Clock::time_point changed = exec;
    while (Clock::now() - exec < GIVE_UP) {
        std::this_thread::sleep_for(SAMPLE_PERIOD);
        Clock::time_point const now = Clock::now();
        Frame const frame = frameBuffer.read();
        if (frame != last) {
            last = frame;
            changed = now;
            if (result.firstFrameMs < 0) {
                result.firstFrameMs = millisecondsBetween(exec, now);
            }
        } else if (frame != planted && now - changed >= REST) {
            result.mainMenuMs = millisecondsBetween(exec, changed);
            break;
        }
    }
    return result;
}

// The middle value: on a busy machine a few starts take much longer.
double median(std::vector<double> values)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_StartUp(benchmark::State& state)
{
    BenchmarkEnvironment::registerFonts();
    BenchmarkEnvironment::installPictures();
    answerStartUp();
    WatchedFrameBuffer frameBuffer;
    std::vector<double> firstFrames;
    std::vector<double> mainMenus;
    for (auto _ : state) {
        StartUp const measured = startOnce(frameBuffer);
        if (measured.mainMenuMs < 0) {
            state.SkipWithError("the program did not come to rest on a frame");
            break;
        }
        firstFrames.push_back(measured.firstFrameMs);
        mainMenus.push_back(measured.mainMenuMs);
        state.SetIterationTime(measured.mainMenuMs / 1000.0);
    }
    state.counters["first_frame_ms"] = median(firstFrames);
    state.counters["main_menu_ms"] = median(mainMenus);
    state.SetLabel("time to the main menu (counters: medians)");
}
BENCHMARK(BM_StartUp)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
