// Walks the program through what a user does, for the leak check
// (scripts/valgrind-check.sh), with the same driver as the shell and desktop
// tests: every window opened from the menu (the menu table) and Alt+I, some
// reticles toggled with clicks on their toggle labels (the design tables) and
// one back, one closed with the window manager's close and opened again,
// then "X". Each step waits until the X server shows its outcome.
//
//   leak_walk [LAUNCHER...]     e.g. leak_walk valgrind --tool=memcheck ...
//
// The program (ZENTARO_EXECUTABLE, else the one built with the tests) is
// started behind LAUNCHER. The waits' bound is scaled by
// ZENTARO_TEST_TIMEOUT_SCALE, as for every driver step. Exits with the
// program's own exit status once "X" has ended it; 2 with a message when a
// step fails.

#include "pointer.h"
#include "wait.h"
#include "window_query.h"
#include "x_connection.h"
#include "zentaro_session.h"

#include "design_geometry.h"
#include "designs/designs.h"
#include "shell/menu_table.h"

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace zentaro;
using namespace zentaro::x11test;

/// The sessions' screen resolution (scripts/x11-session.sh starts Xvfb at 96 dpi).
constexpr double kScreenDpi = 96.0;

/// The reticles toggled by a click on their toggle label, in this order, and
/// whether each should then be without its frame.
struct Toggle
{
    std::string_view caption;
    bool frameless;
};
constexpr Toggle kToggles[] = {
    {"StandardBianco", true}, {"CroceRossa", true},  {"Centratore", true},
    {"StandardRosso", true},  {"CroceRossa", false},
};

/// The reticle closed with the window manager's close and opened again.
constexpr std::string_view kReopened = "Punto";
/// The reticle whose "X" ends the program.
constexpr std::string_view kEndedFrom = "Centratore";

class StepFailed : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

void check(const ::testing::AssertionResult& result)
{
    if (!result) {
        throw StepFailed(result.message());
    }
}

void check(bool ok, const std::string& what)
{
    if (!ok) {
        throw StepFailed(what);
    }
}

const ReticleDesign& designCaptioned(std::string_view caption)
{
    for (const ReticleDesign* design : designs::all()) {
        if (design->caption == caption) {
            return *design;
        }
    }
    throw StepFailed("no design captioned " + std::string(caption));
}

class Walk
{
public:
    explicit Walk(const std::vector<std::string>& launcher) : session_(x_, launcher) {}

    int run()
    {
        std::puts("leak_walk: waiting for the main window");
        check(session_.waitForMainWindow());

        std::puts("leak_walk: opening every window from the menu");
        for (const shell::MenuEntry& item : shell::kReticleMenu) {
            open(*designs::findByWindowName(item.windowName));
        }
        XId info = 0;
        check(session_.openWith({"alt+i"}, kInfoWindowTitle, info));

        std::puts("leak_walk: toggling");
        for (const Toggle& toggle : kToggles) {
            clickElement(toggle.caption, "Label1");
            check(waitUntil([&] { return isFrameless(toggle.caption) == toggle.frameless; }),
                  std::string(toggle.caption) + " does not turn " +
                      (toggle.frameless ? "frameless" : "framed"));
        }

        std::puts("leak_walk: closing one window with its close box and opening it again");
        check(session_.close(windowCaptioned(kReopened)));
        open(designCaptioned(kReopened));
        clickElement(kReopened, "Label1");
        check(waitUntil([&] { return isFrameless(kReopened); }),
              std::string(kReopened) + " does not turn frameless");

        std::puts("leak_walk: \"X\"");
        clickElement(kEndedFrom, "Label2");
        const auto status = session_.process().waitForExit(kDefaultWait * waitScale());
        check(status.has_value(), "the program still runs after \"X\"");
        check(status->exited, "the program ended by signal " + std::to_string(status->signal));
        std::printf("leak_walk: the program ended with status %d\n", status->code);
        return status->code;
    }

private:
    void open(const ReticleDesign& design)
    {
        XId window = 0;
        check(session_.openWith(menuKeys(shell::reticleMenuIndex(design.windowName)),
                                design.caption, window));
        opened_[std::string(design.caption)] = window;
    }

    /// The window opened for `caption` (a frameless one counts as shown too).
    XId windowCaptioned(std::string_view caption)
    {
        const auto found = opened_.find(std::string(caption));
        check(found != opened_.end(), std::string(caption) + " was not opened");
        return found->second;
    }

    bool isFrameless(std::string_view caption)
    {
        const auto margins = frameMargins(x_, windowCaptioned(caption));
        return margins && margins->isNull();
    }

    /// Clicks the middle of `element` of the reticle captioned `caption`,
    /// once that window is on top where the click lands.
    void clickElement(std::string_view caption, const char* element)
    {
        const ReticleDesign& design = designCaptioned(caption);
        const DesignElement* found = design.find(element);
        check(found != nullptr, std::string(caption) + " has no " + element);
        const XId window = windowCaptioned(caption);
        const auto origin = rootPosition(x_, window);
        check(origin.has_value(), std::string(caption) + " has no position");
        const QPoint at = *origin + DesignGeometry(design, kScreenDpi).centreOf(*found);
        check(waitUntil([&] {
                  const auto stacking = clientStacking(x_);
                  if (!stacking.empty() && stacking.back() == window &&
                      showsWindowAt(x_, window, at)) {
                      return true;
                  }
                  runXdotool({"windowactivate", std::to_string(window)});
                  return false;
              }),
              std::string(element) + " of " + std::string(caption) + " is covered");
        check(Pointer(x_).click(at), std::string("cannot click ") + element);
    }

    XConnection x_;
    ZentaroSession session_;
    std::map<std::string, XId> opened_;
};

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> launcher(argv + 1, argv + argc);
    try {
        Walk walk(launcher);
        return walk.run();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "leak_walk: %s\n", failure.what());
        return 2;
    }
}
