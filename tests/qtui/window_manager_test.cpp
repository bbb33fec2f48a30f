// The program's windows under a window manager (ctest runs these on a virtual X server of their own with
// openbox at two screen sizes, tests/qtui/under_window_manager.sh; without one they are skipped): a message
// box, a file or colour dialog and a box such a dialog raises open above every window of the program, its
// stay-on-top windows included, as the window manager stacks them, and stay there whatever window of the
// program the user clicks (real clicks through the X server, on title bars and bodies).
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/other_forms.h"
#include "program_windows.h"
#include "x_input.h"

namespace orvane {
namespace {

using testing::KeptAbove;
using testing::ProgramWindows;
using testing::StackingOrder;
using testing::UnderDisplay;
using testing::WaitUntil;
using testing::WindowManagerRuns;
using testing::XInput;

// Waits (at most 3 s) until a modal window of type W is shown and framed by the window manager, so that it
// has been stacked; null when none came.
template <class W>
W* FramedModal() {
    W* window = nullptr;
    WaitUntil(
        [&] {
            window = qobject_cast<W*>(QApplication::activeModalWidget());
            return window && window->isVisible() && window->windowHandle() &&
                   !window->windowHandle()->frameMargins().isNull();
        },
        3000);
    if (window) ProgramWindows::Settle(50);
    return window;
}

// The X window of `window` as the window manager knows it: its window's, which Qt makes anew when it shows
// again a window whose stay-on-top hint changed since it was last shown (QWidget::winId() still names the
// first one).
unsigned long XWindow(const QWidget* window) {
    return window->windowHandle() ? window->windowHandle()->winId() : window->winId();
}

// Saves the screen as it shows as <shot>.png in ORVANE_FRONT_END_SHOTS, when that is set.
void Shot(const std::string& shot) {
    if (const char* folder = std::getenv("ORVANE_FRONT_END_SHOTS"))
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QString(folder) + "/" + QString::fromStdString(shot).replace(' ', '_') + ".png");
}

// Whether `windows` (bottom to top) are the topmost windows the window manager stacks, with a line saying
// where each was found otherwise.
::testing::AssertionResult Topmost(const std::vector<std::pair<const QWidget*, std::string>>& windows,
                                   const std::string& shot) {
    Shot(shot);
    const std::vector<unsigned long> order = StackingOrder();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    bool failed = false;
    for (size_t i = 0; i < windows.size(); ++i) {
        const auto& [window, what] = windows[i];
        if (!window) return ::testing::AssertionFailure() << "no " << what << " was shown";
        const size_t place = order.size() - windows.size() + i;  // where it belongs, from the bottom
        const auto at = std::find(order.begin(), order.end(), XWindow(window));
        if (order.size() >= windows.size() && at == order.begin() + long(place)) continue;
        failed = true;
        if (at == order.end()) {
            failure << "the " << what << " is not among the windows stacked; ";
        } else {
            failure << "the " << what << " is window " << (at - order.begin() + 1) << " of " << order.size()
                    << " from the bottom; ";
        }
    }
    return failed ? failure : ::testing::AssertionSuccess();
}

// Whether `window` is the topmost window the window manager stacks, with a line saying where it was found.
::testing::AssertionResult Topmost(const QWidget* window, const std::string& what, const std::string& shot) {
    return Topmost({{window, what}}, shot);
}

// A window of the program that the user clicks, and what the test calls it.
struct Clicked {
    const QWidget* window;
    std::string name;
};

// A point of `window`'s title bar (on the window manager's frame) or of its body that the user sees: no
// window stacked above it covers it; none when all of that part is covered.
std::optional<QPoint> VisiblePoint(const QWidget* window, bool title_bar) {
    const QWindow* handle = window->windowHandle();
    if (!handle || !window->isVisible()) return std::nullopt;
    std::vector<QRect> above;
    const std::vector<unsigned long> order = StackingOrder();
    const auto at = std::find(order.begin(), order.end(), XWindow(window));
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other == window || !other->isVisible() || !other->windowHandle()) continue;
        if (std::find(at, order.end(), XWindow(other)) != order.end())
            above.push_back(other->windowHandle()->frameGeometry());
    }
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    auto shows = [&](QPoint p) {
        return screen.contains(p) &&
               std::none_of(above.begin(), above.end(), [&](const QRect& r) { return r.contains(p); });
    };
    const QRect frame = handle->frameGeometry();
    const QMargins margins = handle->frameMargins();
    if (title_bar) {
        // Clear of the window manager's buttons at either end.
        const int y = frame.top() + margins.top() / 2;
        for (int x = frame.left() + margins.left() + 24; x < frame.right() - margins.right() - 72; x += 6)
            if (shows({x, y})) return QPoint(x, y);
        return std::nullopt;
    }
    const QRect body = handle->geometry();
    for (int y = body.top() + 4; y < body.bottom() - 4; y += 8)
        for (int x = body.left() + 4; x < body.right() - 4; x += 8)
            if (shows({x, y})) return QPoint(x, y);
    return std::nullopt;
}

// Whether the user sees some of `window`'s title bar and of its body.
bool PartlyShown(const QWidget* window) { return VisiblePoint(window, true) && VisiblePoint(window, false); }

// Moves `modals` together, as the user drags a dialog aside, to the first corner of the screen where some of
// `window`'s title bar and body show; false when none gives that.
bool MoveAsideFrom(const QWidget* window, const std::vector<std::pair<const QWidget*, std::string>>& modals) {
    if (PartlyShown(window)) return true;
    auto* dialog = const_cast<QWidget*>(modals.front().first);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = dialog->windowHandle()->frameGeometry();
    for (const QPoint corner : {screen.bottomRight() - frame.bottomRight() + frame.topLeft(),
                                QPoint(screen.left(), screen.bottom() - frame.height() + 1),
                                QPoint(screen.right() - frame.width() + 1, screen.top()), screen.topLeft()}) {
        const QPoint by = corner - dialog->windowHandle()->frameGeometry().topLeft();
        for (const auto& [modal, name] : modals) {
            auto* moved = const_cast<QWidget*>(modal);
            moved->move(moved->pos() + by);
        }
        WaitUntil([&] { return dialog->windowHandle()->frameGeometry().topLeft() == corner; }, 1000);
        ProgramWindows::Settle(100);
        if (PartlyShown(window)) return true;
    }
    return false;
}

// Clicks the title bar and then the body of each window in `clicked` as a user does (through the X server)
// and after each click asks whether `modals` (bottom to top) are still the topmost windows.  Where the dialog
// covers a window wholly, it is moved aside first.
::testing::AssertionResult TopmostWhateverIsClicked(
    const std::vector<std::pair<const QWidget*, std::string>>& modals, const std::vector<Clicked>& clicked,
    const std::string& shot) {
    static const XInput input;
    if (!input) return ::testing::AssertionFailure() << "no XTest extension to click with";
    for (const Clicked& c : clicked) {
        if (!MoveAsideFrom(c.window, modals))
            return ::testing::AssertionFailure() << "no place of the dialog shows the " << c.name;
        for (const bool title_bar : {true, false}) {
            const char* part = title_bar ? "title bar" : "body";
            const std::optional<QPoint> point = VisiblePoint(c.window, title_bar);
            if (!point)
                return ::testing::AssertionFailure()
                       << "no part of the " << c.name << "'s " << part << " shows";
            // Two clicks on one part within the window manager's double-click time would be a double click
            // (on a title bar: maximise).
            static QElapsedTimer since_last;
            static std::pair<const QWidget*, bool> last{nullptr, false};
            if (last == std::pair(c.window, title_bar) && since_last.isValid() && since_last.elapsed() < 600)
                ProgramWindows::Settle(600 - int(since_last.elapsed()));
            input.Click(*point);
            since_last.start();
            last = {c.window, title_bar};
            ProgramWindows::Settle(150);  // the window manager restacks at the press
            ::testing::AssertionResult topmost =
                Topmost(modals, shot + "_after_clicking_" + c.name + "_" + part);
            if (!topmost)
                return ::testing::AssertionFailure()
                       << "after a click on the " << c.name << "'s " << part << " at (" << point->x() << ", "
                       << point->y() << "): " << topmost.message();
        }
    }
    return ::testing::AssertionSuccess();
}

// Raises a message box through the desktop services and, while it waits for its answer, reads the window
// manager's stacking order, runs `while_open`, clicks each window it gives and reads the order again after
// each click; then answers the box.
::testing::AssertionResult MessageBoxIsTopmost(QtServices& services, const std::string& text,
                                               const std::function<std::vector<Clicked>()>& while_open = {}) {
    ::testing::AssertionResult topmost = ::testing::AssertionFailure() << "no message box was shown";
    QTimer::singleShot(0, [&] {
        if (QMessageBox* box = FramedModal<QMessageBox>()) {
            topmost = Topmost(box, "box", "message_box");
            if (topmost && while_open)
                topmost = TopmostWhateverIsClicked({{box, "box"}}, while_open(), "message_box");
            box->done(QMessageBox::Ok);
        }
    });
    services.MessageBox(text, "Export video", MessageButtons::Ok, MessageIcon::None);
    if (topmost) return topmost;
    return ::testing::AssertionFailure() << "\"" << text << "\": " << topmost.message();
}

TEST(FrontEndWindowManager, AMessageBoxOpensAboveEveryWindowOfTheProgram) {
    if (!UnderDisplay() || !WindowManagerRuns()) GTEST_SKIP() << "needs a window manager";
    ProgramWindows p(ProgramWindows::kSampleModel);
    p.MaximiseMain();
    p.services.SetUnattended(false);  // the boxes are shown; the check above answers them

    // Without GL the start-up reports the missing context while the splash is still shown.
    TSplashForm splash;
    p.front_end->Callbacks().form_created(splash);
    splash.ShowForm();
    p.SettleFrames();
    ProgramWindows::Settle(100);
    EXPECT_TRUE(MessageBoxIsTopmost(p.services, ":-)~ hrc == NULL")) << "over the splash";
    splash.Hide();
    p.front_end->Callbacks().form_released(splash);

    // Side by side once shown, so that some of each shows: the library at the left edge, the animation
    // controller at the right one, the script server between them.
    const QRect area = ProgramWindows::Area();
    p.app.Dispatch([&] {
        p.forms->form4->SetLeft(area.left());
        p.forms->form4->SetTop(area.top() + area.height() / 6);
        p.forms->form3->SetLeft(area.right() - p.forms->form3->Width() - 16);
        p.forms->form3->SetTop(area.top() + area.height() / 6);
    });

    // The end of an export, with the animation controller shown; a box while the script server is shown.
    struct Case {
        Form& window;
        const char* text;
    };
    for (const Case& c :
         {Case{*p.forms->form3, "Created AVI."}, Case{*p.forms->script_server, "Created SWF."}}) {
        p.app.Dispatch([&] { c.window.ShowForm(); });
        p.SettleFrames();
        EXPECT_TRUE(MessageBoxIsTopmost(p.services, c.text)) << "over " << c.window.Name();
    }
    // All three at once, with the one the user works in active (the box's owner): the animation controller,
    // then the main window.  Clicks on each of them and on the main window, title bar and body, leave the box
    // on top.
    p.app.Dispatch([&] { p.forms->form4->ShowForm(); });
    p.SettleFrames();
    QWidget* const animation = p.WindowOf(*p.forms->form3);
    QWidget* const library = p.WindowOf(*p.forms->form4);
    const std::vector<Clicked> clicked = {{animation, "animation controller"},
                                          {p.WindowOf(*p.forms->script_server), "script server"},
                                          {library, "library"},
                                          {p.Main(), "main window"}};
    for (QWidget* active : {animation, p.Main()}) {
        active->activateWindow();
        WaitUntil([&] { return QApplication::activeWindow() == active; });
        ProgramWindows::Settle(100);
        EXPECT_TRUE(MessageBoxIsTopmost(p.services, "Created AVI.", [&] { return clicked; }))
            << "over every tool window, " << active->windowTitle().toStdString() << " active";
        // Once the box is answered the tool windows are kept above the others again.
        for (const Clicked& c : clicked) {
            if (c.window == p.Main()) continue;
            EXPECT_TRUE(WaitUntil([&] { return KeptAbove(XWindow(c.window)); })) << c.name;
        }
    }
    // While a box is open the program's timers still run (the guided demo's steps): a tool window shown then
    // stays below the box too, and one hidden then is kept above the others again when it next shows.
    QWidget* demo = nullptr;
    EXPECT_TRUE(MessageBoxIsTopmost(p.services, "Created SWF.", [&]() -> std::vector<Clicked> {
        p.app.Dispatch([&] {
            p.forms->demo_controller->ShowForm();
            p.forms->form4->Hide();
        });
        p.SettleFrames();
        demo = p.WindowOf(*p.forms->demo_controller);
        return {{demo, "demo controller"}};
    })) << "with the demo controller shown while the box is open";
    ASSERT_TRUE(demo);
    EXPECT_TRUE(WaitUntil([&] { return KeptAbove(XWindow(demo)); })) << "the demo controller";
    p.app.Dispatch([&] { p.forms->form4->ShowForm(); });
    p.SettleFrames();
    EXPECT_TRUE(WaitUntil([&] { return KeptAbove(XWindow(p.WindowOf(*p.forms->form4))); })) << "the library";
}

// Every dialog the program opens (file and colour dialogs) opens above each of its stay-on-top tool windows,
// and so does the box a dialog raises itself: the save dialog's question before it replaces a file.  A click
// on the tool window or on the main window, on its title bar or its body, leaves the dialog and its box on
// top (the window manager raises a window clicked; once it had raised a tool window over the dialog, nothing
// brought the dialog back), and the tool window is kept above the others again once the dialog has closed.
TEST(FrontEndWindowManager, DialogsAndTheBoxesTheyRaiseStayAboveTheToolWindowsWhateverIsClicked) {
    if (!UnderDisplay() || !WindowManagerRuns()) GTEST_SKIP() << "needs a window manager";
    ProgramWindows p(ProgramWindows::kSampleModel);
    p.MaximiseMain();
    QtServices& services = p.services;
    FileDialogOptions options;
    options.title = "Save model";
    options.filter = "All files (*.*)|*.*|Orvane model files (*.ovm)|*.ovm";
    options.filter_index = 2;
    options.initial_dir = p.Path();
    options.file_name = "Sample.ovm";  // exists: saving asks before replacing it
    struct Dialog {
        const char* name;
        std::function<void()> open;
    };
    const Dialog dialogs[] = {
        {"save dialog", [&] { services.ChooseSaveFile(options); }},
        {"open dialog", [&] { services.ChooseOpenFile(options); }},
        {"plain save dialog", [&] { services.SaveFileDialog(options); }},
        {"plain open dialog", [&] { services.OpenFileDialog(options); }},
        {"colour dialog",
         [&] {
             unsigned color = 0x00FF8040;
             services.ChooseColor(color);
         }},
    };
    std::vector<std::string> tool_windows;
    for (Form* tool : p.app.Forms()) {
        if (!tool->StayOnTop() || !tool->ToolWindow()) continue;
        tool_windows.push_back(tool->Name());
        p.app.Dispatch([&] { tool->ShowForm(); });
        p.SettleFrames();
        QWidget* const tool_window = p.WindowOf(*tool);
        tool_window->activateWindow();  // the window the user works in
        ProgramWindows::Settle(100);
        const std::vector<Clicked> clicked = {{tool_window, tool->Name()}, {p.Main(), "main window"}};
        for (const Dialog& d : dialogs) {
            ::testing::AssertionResult topmost = ::testing::AssertionFailure() << "not checked";
            QTimer::singleShot(0, [&] {
                QDialog* dialog = FramedModal<QDialog>();
                const std::string shot = tool->Name() + "_" + d.name;
                topmost = Topmost(dialog, d.name, shot);
                if (topmost) topmost = TopmostWhateverIsClicked({{dialog, d.name}}, clicked, shot);
                if (dialog) dialog->reject();
            });
            d.open();
            EXPECT_TRUE(topmost) << "the " << d.name << " over " << tool->Name();
        }
        // "Save" on the name of a file that exists: the dialog asks before replacing it, and the box it
        // raises is the topmost window; "Yes" gives the name.
        ::testing::AssertionResult dialog_topmost = ::testing::AssertionFailure() << "not checked";
        ::testing::AssertionResult box_topmost = ::testing::AssertionFailure() << "no box was shown";
        QString box_text;
        QTimer::singleShot(0, [&] {
            QFileDialog* dialog = FramedModal<QFileDialog>();
            dialog_topmost = Topmost(dialog, "save dialog", tool->Name() + "_save_dialog_before_replacing");
            if (!dialog) return;
            QTimer::singleShot(0, [&, dialog = QPointer<QFileDialog>(dialog)] {
                QMessageBox* box = FramedModal<QMessageBox>();
                if (!box || !dialog) return;
                box_text = box->text();
                const std::string shot = tool->Name() + "_replace_box";
                box_topmost = Topmost({{dialog, "save dialog"}, {box, "replace box"}}, shot);
                if (box_topmost)
                    box_topmost = TopmostWhateverIsClicked({{dialog, "save dialog"}, {box, "replace box"}},
                                                           clicked, shot);
                if (QAbstractButton* yes = box->button(QMessageBox::Yes)) yes->click();
                if (box->isVisible()) box->done(QMessageBox::No);
            });
            static_cast<QDialog*>(dialog)->accept();  // "Save" (the file dialog's own): the box comes first
            if (dialog->isVisible()) dialog->reject();
        });
        const FileDialogResult chosen = services.ChooseSaveFile(options);
        EXPECT_TRUE(dialog_topmost) << "over " << tool->Name();
        EXPECT_TRUE(box_topmost) << "over " << tool->Name();
        EXPECT_TRUE(box_text.contains("already exists")) << box_text.toStdString();
        EXPECT_EQ(chosen.path, p.Path() + "/Sample.ovm");
        EXPECT_TRUE(WaitUntil([&] { return KeptAbove(XWindow(tool_window)); }))
            << tool->Name() << " is no longer kept above the other windows once the dialogs have closed";
        p.app.Dispatch([&] { tool->Hide(); });
        ProgramWindows::Settle(100);
    }
    // The animation controller, the script server, the library and the demo controller.
    std::sort(tool_windows.begin(), tool_windows.end());
    EXPECT_EQ(tool_windows,
              (std::vector<std::string>{"DemoControllerForm", "Form3", "Form4", "OrvaneScriptServerForm"}));
}

// Ends the test program with a message when the window's thread has run no event for half a minute (a hang
// cannot be seen from the thread that hangs); disarmed when it goes.
class HangWatch {
  public:
    explicit HangWatch(const char* what) : what_(what) {
        ticker_.setInterval(10);
        QObject::connect(&ticker_, &QTimer::timeout, [this] { ++ticks_; });
        ticker_.start();
        watcher_ = std::thread([this] {
            int last = -1;
            for (int still_ms = 0; !done_; std::this_thread::sleep_for(std::chrono::milliseconds(50))) {
                const int now = ticks_.load();
                still_ms = now == last ? still_ms + 50 : 0;
                last = now;
                if (still_ms >= 30000) {
                    std::fprintf(stderr, "window_manager_test: the window stopped answering during %s\n",
                                 what_);
                    std::_Exit(1);
                }
            }
        });
    }
    ~HangWatch() {
        done_ = true;
        watcher_.join();
    }
    int Ticks() const { return ticks_.load(); }

  private:
    const char* what_;
    QTimer ticker_;
    std::atomic<int> ticks_{0};
    std::atomic<bool> done_{false};
    std::thread watcher_;
};

// The entries of the folder `watch_fd` watches that were opened or read (not the folder itself), as inotify
// reports them.
std::vector<std::string> OpenedEntries(int watch_fd) {
    std::vector<std::string> opened;
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        const ssize_t n = read(watch_fd, buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && !(event->mask & IN_ISDIR)) opened.push_back(event->name);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return opened;
}

// The Save dialog shown /proc (where reading /proc/kmsg waits for the kernel's next message) and a folder
// holding a named pipe, both named by typing their paths into its name field through the X server: the window
// answers throughout, every entry gets its type (so the listing went past /proc/kmsg and the pipe), and no
// listed file is ever opened (inotify sees every open in the folder).
TEST(FrontEndWindowManager, TheSaveDialogListsProcAndAFolderWithAPipeWithoutOpeningAListedFile) {
    if (!UnderDisplay() || !WindowManagerRuns()) GTEST_SKIP() << "needs a window manager";
    static const XInput input;
    ASSERT_TRUE(input.Usable()) << "no XTest extension to type with";
    namespace fs = std::filesystem;
    const std::string folder = (fs::current_path() / "dialog_listing").string();
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder + "/model.ovm") << "{\n";
    std::ofstream(folder + "/picture.png") << "\x89PNG\r\n\x1a\n";
    ASSERT_EQ(mkfifo((folder + "/pipe.ovm").c_str(), 0600), 0);
    const int watch_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch_fd, 0);
    ASSERT_GE(inotify_add_watch(watch_fd, folder.c_str(), IN_OPEN | IN_ACCESS), 0);

    ProgramWindows p(ProgramWindows::kSampleModel);
    FileDialogOptions options;
    options.title = "Save model";
    options.filter = "Orvane model files (*.ovm)|*.ovm|All files (*.*)|*.*";
    options.filter_index = 2;
    options.initial_dir = p.Path();
    options.file_name = "Sample.ovm";
    HangWatch hang_watch("the Save dialog's listing");
    // For each folder, the entries of it that the dialog's model listed with their type.
    std::map<std::string, std::vector<std::string>> typed;
    std::vector<std::string> missing;
    QTimer::singleShot(0, [&] {
        QFileDialog* dialog = FramedModal<QFileDialog>();
        if (!dialog) return;
        auto* name_field = dialog->findChild<QLineEdit*>("fileNameEdit");
        auto* model = dialog->findChild<QFileSystemModel*>();
        if (!name_field || !model) return;
        for (const std::string& path : {std::string("/proc"), folder}) {
            name_field->setFocus();
            name_field->selectAll();
            input.Type(path + "/x.ovm");  // the user's typing lists the folder for its completion
            const std::vector<std::string> wanted =
                path == "/proc" ? std::vector<std::string>{"kmsg", "self", "version"}
                                : std::vector<std::string>{"model.ovm", "picture.png", "pipe.ovm"};
            WaitUntil(
                [&] {
                    std::vector<std::string> have;
                    for (const std::string& name : wanted) {
                        const QModelIndex entry = model->index(QString::fromStdString(path + "/" + name));
                        if (entry.isValid() && !model->type(entry).isEmpty()) have.push_back(name);
                    }
                    typed[path] = have;
                    return have.size() == wanted.size();
                },
                20000);
            for (const std::string& name : wanted)
                if (std::find(typed[path].begin(), typed[path].end(), name) == typed[path].end())
                    missing.push_back(path + "/" + name);
        }
        input.Key("Escape");
        WaitUntil([&] { return !dialog->isVisible(); }, 3000);
        if (dialog->isVisible()) dialog->reject();
    });
    const int ticks_before = hang_watch.Ticks();
    p.services.ChooseSaveFile(options);
    EXPECT_GT(hang_watch.Ticks(), ticks_before) << "the window's events ran while the dialog listed";
    EXPECT_EQ(typed.size(), 2u) << "no Save dialog with a name field was shown";
    EXPECT_TRUE(missing.empty()) << "entries without a type (the listing stopped there): "
                                 << ::testing::PrintToString(missing);
    EXPECT_EQ(OpenedEntries(watch_fd), std::vector<std::string>{}) << "listed files the dialog opened";
    close(watch_fd);
}

// The animation controller's count typed fast through the X server (each key reaches the program while the
// change of the key before still draws the view): "Duration" shows the count the field holds.
TEST(FrontEndWindowManager, TheDurationShowsTheCountTypedFast) {
    if (!UnderDisplay() || !WindowManagerRuns()) GTEST_SKIP() << "needs a window manager";
    static const XInput input;
    ASSERT_TRUE(input.Usable()) << "no XTest extension to type with";
    ProgramWindows p(ProgramWindows::kSampleModel);
    TForm3& a = *p.forms->form3;
    p.app.Dispatch([&] {
        a.ShowForm();
        a.FpsEdit.SetText("8");
    });
    p.SettleFrames();
    QWidget* const field_box = p.Find<QWidget>(a, "NumberOfFramesEdit");  // its label and its field
    auto* field = field_box ? field_box->findChild<QLineEdit*>() : nullptr;
    auto* label = p.Find<QLabel>(a, "DurationLabel");
    ASSERT_NE(field, nullptr);
    ASSERT_NE(label, nullptr);
    p.WindowOf(a)->activateWindow();
    ProgramWindows::Settle(100);
    for (const char* count : {"12", "40", "150", "1000", "7"}) {
        SCOPED_TRACE(count);
        field->setFocus();
        field->selectAll();
        input.Type(count);
        input.Key("Tab");
        WaitUntil([&] { return field->text() == count && !field->hasFocus(); }, 5000);
        ProgramWindows::Settle(200);
        char expected[64];
        std::snprintf(expected, sizeof expected, "Duration: %.3f seconds", std::atoi(count) / 8.0);
        EXPECT_EQ(field->text().toStdString(), count);
        EXPECT_EQ(label->text().toStdString(), expected);
        EXPECT_EQ(a.AnimationTimelineTrackBar.Max(), std::atoi(count));
    }
}

}  // namespace
}  // namespace orvane
