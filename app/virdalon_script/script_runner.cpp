/*
 * Plays a script against an application without a screen and prints what happens. The constructor
 * opens the logs and hooks the dialogs, run() passes each line to a table of actions, and the
 * "start" action builds the application and its observers. Input actions go through input(), which
 * reports a refusal, while boxes reach the output through the dialog sink. All of them share one
 * State, whose current line number ties log rows to the script. Errors leave as ScriptError with
 * that number, and the destructor appends the record of kept spellings.
 */
#include "script_runner.h"

#include "drive_path_boxes.h"

#include "platform/files.h"
#include "platform/headless_services.h"
#include "platform/numbers.h"
#include "platform/process_recording.h"
#include "platform/scripted_dialogs.h"
#include "platform/text.h"
#include "shell/application.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; run_last_start hands it to the child, which thus
// gets this process's environment.
extern char** environ;

namespace vd::script {

namespace {

// Line ends and tabs inside a value would break the one-event-a-line output.
std::string escape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else out.push_back(c);
    }
    return out;
}

const char* flag(bool on) { return on ? "true" : "false"; }

std::string answer_text(const std::optional<std::string>& answer) {
    return answer ? escape(*answer) : std::string("[cancel]");
}

// Digits only, so a sign or a blank gives nothing. Nine digits at most keep the sum within a
// 32-bit int: 999999999 passes, and a tenth digit is turned down before any arithmetic.
std::optional<int> parse_index(std::string_view word) {
    if (word.empty() || word.size() > 9) return std::nullopt;
    int n = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// This and has_caption choose the word under which print_control shows the same `text` field. A
// kind in neither list prints no text line.
bool has_text(ControlKind kind) {
    return kind == ControlKind::text_box || kind == ControlKind::combo_box || kind == ControlKind::rich_text;
}

bool has_caption(ControlKind kind) {
    return kind == ControlKind::frame || kind == ControlKind::label || kind == ControlKind::command_button ||
           kind == ControlKind::option_button || kind == ControlKind::check_box;
}

std::string font_text(const Font& f) {
    std::string s = f.name + " " + format_double(f.size);
    if (f.bold) s += " bold";
    if (f.italic) s += " italic";
    if (f.underline) s += " underline";
    return s;
}

std::string format_text(const RunFormat& f) {
    std::string s = "color=" + format_whole(f.color);
    if (f.bold) s += " bold";
    if (f.italic) s += " italic";
    if (f.underline) s += " underline";
    return s;
}

// 64-bit FNV-1a: a checksum the sweeps' runner computes alike, to tell the states of a file apart.
std::uint64_t fnv1a(std::string_view bytes) {
    // The bytes are taken as unsigned char, so those from 0x80 do not sign-extend into the high
    // bits. The multiplication is meant to wrap modulo 2^64, which unsigned arithmetic guarantees.
    std::uint64_t h = 14695981039346656037ULL;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

std::string hex(std::uint64_t v) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string s(16, '0');
    // Filled from the last digit backwards, so leading zeros stay and the width is fixed: 255
    // gives fourteen zeros, then "ff".
    for (int i = 15; i >= 0; --i, v >>= 4) s[static_cast<std::size_t>(i)] = digits[v & 15];
    return s;
}

// Ends the process at once, as a power cut or the system's out-of-memory killer would: no destructor
// runs, no stream is flushed, no temporary file is removed. Only the error output says where.
[[noreturn]] void kill_now(std::uint64_t n) {
    const std::string said = "KILLED at write " + std::to_string(n) + "\n";
    // Written straight to the descriptor, since a buffered stream could lose the text when the
    // signal strikes. The result is taken but not used: the process ends either way.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, said.data(), said.size());
    ::kill(::getpid(), SIGKILL);
    ::_exit(137);  // not reached: SIGKILL cannot be caught
}

}  // namespace

struct ScriptRunner::State {
    State(std::ostream& out_in, std::filesystem::path folder_in, RunOptions options_in)
        : out(out_in), folder(std::move(folder_in)), options(std::move(options_in)) {}

    std::ostream& out;
    std::filesystem::path folder;
    // Declared before the two references into it and before `app`. Members are destroyed in
    // reverse order, so the application goes before the services it was built from.
    HeadlessServices headless;
    DriveTable& drives = headless.drives;
    ScriptedDialogs& dialogs = headless.dialogs;
    std::unique_ptr<Application> app;
    // Set by the end listener. input() then stays silent about refusals, and run() stops before
    // the next line.
    bool ended = false;
    // Messages and prompts have a position each in the one list of records, so an "expect prompt"
    // does not use up a message shown before it.
    std::size_t checked_messages = 0;  // records before these positions have been looked at
    std::size_t checked_prompts = 0;
    RunOptions options;
    // Written by the script's thread, read by the write observer on any thread that writes.
    std::atomic<int> current_line = 0;
    std::ofstream write_log;
    std::ofstream states;
    std::ofstream box_log;
    // The first box or prompt of the line in hand that named a drive path: the line fails once it has run.
    std::optional<std::string> drive_path_box;
    std::set<std::size_t> kept_spellings_met;  // positions in kept_spellings()
    // Both are empty until the first snapshot, which therefore lists the whole content of the
    // folder as new.
    std::map<std::string, std::string> known_files;  // relative path -> checksum, at the last snapshot
    std::set<std::string> known_folders;

    // Writes to `states` what changed under the script's folder since the last snapshot.
    void snapshot(int line_number);

    // Takes Windows-1252 only. Text that is UTF-8 already, such as the message built in expect(),
    // must go to `out` directly or it would be converted twice.
    void emit(std::string_view cp1252) { out << to_utf8(cp1252) << '\n'; }

    void run_line(const ScriptLine& line);
    // The message must be UTF-8, since it is printed as it stands; script words are converted by
    // the callers first.
    [[noreturn]] void fail(const ScriptLine& line, const std::string& message) const {
        throw ScriptError(line.number, message);
    }
    void need(const ScriptLine& line, bool ok, const char* usage) const {
        if (!ok) fail(line, std::string("usage: ") + usage);
    }
    Application& application(const ScriptLine& line) {
        if (!app) fail(line, "the application is not started (no \"start\" line before)");
        return *app;
    }
    Window& window(const ScriptLine& line, const std::string& name) {
        Window* w = application(line).window(name);
        if (!w) fail(line, "unknown window " + to_utf8(name));
        return *w;
    }
    // An index of -1 tells find() that the line gave none. The message shows the index as the
    // script's reader knows it, as in "name(2)".
    ControlId control(const ScriptLine& line, Window& w, const std::string& name, std::optional<int> index) {
        const auto id = w.find(name, index.value_or(-1));
        if (!id) {
            std::string label = name;
            if (index) label += "(" + std::to_string(*index) + ")";
            fail(line, "no control " + to_utf8(label) + " in " + w.name());
        }
        return *id;
    }
    // The control named by words[2], with the index words[3] when the line carries one.
    ControlId control(const ScriptLine& line, Window& w, const std::vector<std::string>& words, bool indexed) {
        // words[3] is read only when `indexed` is true, so the caller must have checked from the
        // word count that an index is there.
        std::optional<int> index;
        if (indexed) {
            index = parse_index(words[3]);
            if (!index) fail(line, "not an index: " + to_utf8(words[3]));
        }
        return control(line, w, words[2], index);
    }
    // Uses `app` without a test: callers must have gone through window(), which fails the line
    // when nothing is started. A refusal is an event in the output and does not fail the script.
    // It is not reported once the application has ended, as the action may itself have caused the
    // end.
    void input(const std::function<bool()>& action) {
        bool accepted = true;
        app->run([&] { accepted = action(); });
        if (!accepted && !ended) emit("REFUSED");
    }

    struct Action;
    static const Action actions[];
    void drive(const ScriptLine& line);
    void start(const ScriptLine& line);
    void file(const ScriptLine& line);
    void answer(const ScriptLine& line);
    void menu(const ScriptLine& line);
    void key(const ScriptLine& line);
    void click(const ScriptLine& line);
    void mouse(const ScriptLine& line);
    void type(const ScriptLine& line);
    void select(const ScriptLine& line);
    void scroll(const ScriptLine& line);
    void tick(const ScriptLine& line);
    void close(const ScriptLine& line);
    void print(const ScriptLine& line);
    void menus(const ScriptLine& line);
    void handlers(const ScriptLine& line);
    void expect_line(const ScriptLine& line);
    void setting(const ScriptLine& line);
    void run_last_start(const ScriptLine& line);
    void print_control(Window& w, ControlId id);
    void print_menus(Window& w, const std::vector<MenuId>& entries, int depth);
    void expect(const ScriptLine& line, DialogRecord::Kind kind, std::size_t& checked, const std::string& text);
};

// Rebuilds the full picture of the folder, then writes the differences in four groups: new or
// changed files with their checksum, files gone with "-", new folders, folders gone. Each file is
// read whole at each call, so the cost follows the size of the folder and not that of the change.
void ScriptRunner::State::snapshot(int line_number) {
    namespace fs = std::filesystem;
    // Sorted containers make the listing independent of the order in which the file system returns
    // its entries.
    std::map<std::string, std::string> files;
    std::set<std::string> folders;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        const std::string relative = it->path().lexically_relative(folder).generic_string();
        // Tested before the other two kinds, because is_directory and is_regular_file follow a
        // link and would report its target.
        if (it->is_symlink(error)) continue;
        if (it->is_directory(error)) {
            folders.insert(relative);
        } else if (it->is_regular_file(error)) {
            std::ifstream in(it->path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            files.emplace(relative, hex(fnv1a(bytes)));
        }
    }
    // Written even when nothing changed, so each snapshot has its heading.
    states << "line " << line_number << '\n';
    for (const auto& [path, sum] : files) {
        const auto was = known_files.find(path);
        if (was == known_files.end() || was->second != sum) states << path << '\t' << sum << '\n';
    }
    for (const auto& [path, sum] : known_files)
        if (!files.contains(path)) states << path << "\t-\n";
    for (const std::string& path : folders)
        if (!known_folders.contains(path)) states << path << "/\tfolder\n";
    for (const std::string& path : known_folders)
        if (!folders.contains(path)) states << path << "/\t-\n";
    // Flushed at each line: a kill during a later line flushes nothing, and the rows written so
    // far must survive it.
    states.flush();
    known_files = std::move(files);
    known_folders = std::move(folders);
}

// Sets things up in an order that matters: the file hook before the services are made, the window
// observers and the end listener before app->start(). Anything shown or ended during the start
// itself is then reported.
void ScriptRunner::State::start(const ScriptLine& line) {
    if (app) fail(line, "the application is started already");
    headless.prepare_files = [this](FileSystem& files) {
        if (options.full_disk_at != 0) files.fill_disk_at(options.full_disk_at);
        // Without a log or a kill to serve, no observer is set and writes carry no extra call.
        if (write_log.is_open() || options.kill_at != 0)
            files.set_write_observer([this](std::uint64_t n, std::string_view what, std::string_view path) {
                // The row goes out and is flushed before the kill is considered, so with both
                // options the log's last row is the write at which the process died. A row holds
                // the write's number, its kind, its path and the script line.
                if (write_log.is_open()) {
                    write_log << n << '\t' << what << '\t' << to_utf8(path) << '\t' << current_line << '\n';
                    write_log.flush();
                }
                if (n == options.kill_at) kill_now(n);
            });
    };
    app = std::make_unique<Application>(headless.make());
    for (Window* w : app->windows()) {
        // Other changes pass through here as well; only a change in the visibility of the window
        // itself is printed. The window's state is read at the time of the call.
        w->add_observer([this, w](const Change& change) {
            if (change.target == Change::Target::window && change.property == Property::visible)
                emit((w->visible() ? "SHOW " : "HIDE ") + w->name());
        });
    }
    app->dispatcher().set_end_listener([this] {
        ended = true;
        emit("Application terminée"_w);
    });
    app->start();
}

// Runs the program of the last start the windows asked for, with its arguments, and waits for its end:
// a script goes on with what that program wrote.
void ScriptRunner::State::run_last_start(const ScriptLine& line) {
    // Needs no running application: it works on the list of recorded starts and can be used again
    // for the same one.
    const auto& starts = headless.processes.starts();
    if (starts.empty()) fail(line, "no program was started");
    const auto& last = starts.back();
    std::vector<std::string> words{last.program};
    words.insert(words.end(), last.arguments.begin(), last.arguments.end());
    // argv points into the strings of `words`, so that vector must not grow or change from here
    // until the spawn. The program's own path is argv[0], and a null pointer ends the list.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn takes the path as given, without a search in PATH, and returns an error number
    // rather than -1, hence the comparison with 0.
    if (posix_spawn(&pid, last.program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        fail(line, "cannot run " + last.program);
    int status = 0;
    // Blocks until the child ends, with no time limit.
    if (waitpid(pid, &status, 0) != pid) fail(line, "lost the run of " + last.program);
    // A child ended by a signal has no exit status and shows as -1. A non-zero status is printed
    // and does not fail the line.
    emit("RUN exit=" + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1));
}

// Prints the properties common to all kinds first, then those of the control's own kind, one a
// line as key=value. Scripts' outputs are compared as text, so the order and the keys are part of
// the format.
void ScriptRunner::State::print_control(Window& w, ControlId id) {
    const Control& c = w.get(id);
    ControlRef ref = w.ref(id);
    emit("name=" + w.control_label(id));
    emit(std::string("kind=") + kind_name(c.kind));
    if (has_caption(c.kind)) emit("caption=" + escape(c.text));
    if (has_text(c.kind)) emit("text=" + escape(c.text));
    emit("left=" + format_double(c.left));
    emit("top=" + format_double(c.top));
    emit("width=" + format_double(c.width));
    emit("height=" + format_double(c.height));
    emit(std::string("visible=") + flag(c.visible));
    emit(std::string("enabled=") + flag(c.enabled));
    emit("parent=" + (c.parent == no_control ? std::string("(window)") : w.control_label(c.parent)));
    emit("fore_color=" + format_whole(c.fore_color));
    emit("back_color=" + format_whole(c.back_color));
    emit("font=" + font_text(c.font));
    emit("border_style=" + format_whole(c.border_style));
    // A kind without lines of its own takes the default branch. A combo box has its text printed
    // above and its items here.
    switch (c.kind) {
        case ControlKind::check_box:
        case ControlKind::option_button:
            emit("value=" + format_whole(c.value));
            break;
        case ControlKind::h_scroll_bar:
        case ControlKind::v_scroll_bar:
            emit("value=" + format_whole(c.value));
            emit("min=" + format_whole(c.min));
            emit("max=" + format_whole(c.max));
            break;
        case ControlKind::timer:
            emit("interval=" + format_whole(c.interval));
            break;
        case ControlKind::line:
            emit("x1=" + format_double(c.x1) + " y1=" + format_double(c.y1) + " x2=" + format_double(c.x2) +
                 " y2=" + format_double(c.y2));
            break;
        case ControlKind::list_box:
        case ControlKind::combo_box: {
            const int count = ref.item_count();
            emit("items=" + format_whole(count));
            for (int i = 0; i < count; ++i) emit("item." + format_whole(i) + "=" + escape(ref.item(i)));
            emit("list_index=" + format_whole(ref.list_index()));
            break;
        }
        case ControlKind::picture_box: {
            emit("current=" + format_double(ref.current_x()) + " " + format_double(ref.current_y()));
            const auto& items = ref.display_list();
            emit("drawing=" + format_whole(static_cast<long long>(items.size())));
            for (std::size_t i = 0; i < items.size(); ++i) {
                const DrawItem& d = items[i];
                // Each item opens with its position, kind and first point. A text adds colour,
                // font and quoted string; a point only its colour; the others their second point,
                // then the colour. With x1=10 and y1=20, a point reads "draw.0=", its kind, then
                // "10 20 color=...".
                std::string s = "draw." + format_whole(static_cast<long long>(i)) + "=" + draw_kind_name(d.kind) +
                                " " + format_double(d.x1) + " " + format_double(d.y1);
                if (d.kind == DrawItem::Kind::text) {
                    s += " color=" + format_whole(d.color) + " font=" + font_text(d.font) + " \"" + escape(d.text) + "\"";
                } else if (d.kind != DrawItem::Kind::point) {
                    s += " " + format_double(d.x2) + " " + format_double(d.y2) + " color=" + format_whole(d.color);
                } else {
                    s += " color=" + format_whole(d.color);
                }
                emit(s);
            }
            break;
        }
        default:
            break;
    }
    // A label's background shows only when it is opaque; most labels are, so only the others say it.
    if (c.kind == ControlKind::label && c.transparent) emit("transparent=true");
    // A combo box shows text too but is left out here: its selection is not printed.
    if (c.kind == ControlKind::text_box || c.kind == ControlKind::rich_text) {
        emit("sel_start=" + format_whole(static_cast<long long>(c.sel_start)));
        emit("sel_length=" + format_whole(static_cast<long long>(c.sel_length)));
    }
    if (c.kind == ControlKind::rich_text) {
        for (const FormatRun& run : ref.runs())
            emit("run=" + format_whole(static_cast<long long>(run.start)) + " " +
                 format_whole(static_cast<long long>(run.length)) + " " + format_text(run.format));
        emit("scroll=" + format_whole(static_cast<long long>(ref.scroll_target())));
    }
}

// Goes depth first, each entry before its children, with two blanks of indent a level: an entry at
// depth 2 starts after four. Hidden and disabled entries are listed as well, with their flags.
void ScriptRunner::State::print_menus(Window& w, const std::vector<MenuId>& entries, int depth) {
    for (MenuId id : entries) {
        const MenuEntry& e = w.menu_entry(id);
        std::string s(static_cast<std::size_t>(depth) * 2, ' ');
        s += e.caption + " [" + e.name + "]";
        if (!e.shortcut.empty()) s += " shortcut=" + shortcut_text(e.shortcut);
        s += std::string(" enabled=") + flag(e.enabled) + " visible=" + flag(e.visible);
        emit(s);
        print_menus(w, e.children, depth + 1);
    }
}

// Compares with the next unchecked record of the kind, not with any later one. After boxes "A"
// then "B", expecting "B" first fails on "A". `checked` belongs to the caller and moves on, which
// is how successive expects walk through the boxes in order.
void ScriptRunner::State::expect(const ScriptLine& line, DialogRecord::Kind kind, std::size_t& checked,
                                 const std::string& text) {
    const auto& records = dialogs.records();
    while (checked < records.size() && records[checked].kind != kind) ++checked;
    const char* what = kind == DialogRecord::Kind::message ? "message" : "prompt";
    std::string missed;
    if (checked >= records.size()) {
        missed = std::string("expected a ") + what + " holding \"" + to_utf8(text) + "\", none shown";
    } else {
        const std::string& shown = records[checked].text;
        // Moved on before the text is compared, so in a lenient run a miss uses up the box and the
        // next expect looks at the following one. When none was shown, the position stays at the
        // end of the records and a later box can still be met.
        ++checked;
        // Part of the text is enough, and an empty expected text matches any box of the kind.
        if (shown.find(text) == std::string::npos)
            missed = std::string("expected a ") + what + " holding \"" + to_utf8(text) + "\", shown: \"" +
                     to_utf8(escape(shown)) + "\"";
    }
    if (missed.empty()) return;
    if (!options.lenient) fail(line, missed);
    out << "EXPECT MISSED: " << missed << '\n';
}

// One row an action: its word, the words a line of it may have (the action's own included), its usage
// (said when the count is off) and what it does.
struct ScriptRunner::State::Action {
    std::string_view name;
    std::size_t min_words;
    std::size_t max_words;
    const char* usage;
    void (State::*run)(const ScriptLine&);
};

// The counts include the action's word. Where [INDEX] is optional, the maximum is one above the
// minimum, and the handlers tell from the count alone whether it was given: "type" has 4 words
// without it and 5 with it. A new action with an index must keep that rule.
const ScriptRunner::State::Action ScriptRunner::State::actions[] = {
    {"drive", 3, 3, "drive LETTER FOLDER", &State::drive},
    {"start", 1, 1, "start", &State::start},
    {"file", 2, 2, "file PATH | file cancel", &State::file},
    {"answer", 2, 2, "answer TEXT | answer cancel", &State::answer},
    {"menu", 3, SIZE_MAX, "menu WINDOW CAPTION...", &State::menu},
    {"key", 3, 3, "key WINDOW KEY", &State::key},
    {"click", 3, 4, "click|dblclick WINDOW CONTROL [INDEX]", &State::click},
    {"dblclick", 3, 4, "click|dblclick WINDOW CONTROL [INDEX]", &State::click},
    {"mouse", 7, 8, "mouse WINDOW CONTROL [INDEX] down|up|move BUTTON X Y", &State::mouse},
    {"type", 4, 5, "type WINDOW CONTROL [INDEX] TEXT", &State::type},
    {"select", 5, 6, "select WINDOW CONTROL [INDEX] START LENGTH", &State::select},
    {"scroll", 4, 5, "scroll WINDOW CONTROL [INDEX] VALUE", &State::scroll},
    {"tick", 3, 4, "tick WINDOW TIMER [INDEX]", &State::tick},
    {"close", 2, 2, "close WINDOW", &State::close},
    {"print", 3, 4, "print WINDOW CONTROL [INDEX]", &State::print},
    {"menus", 2, 2, "menus WINDOW", &State::menus},
    {"handlers", 2, 2, "handlers WINDOW", &State::handlers},
    {"run-started", 1, 1, "run-started", &State::run_last_start},
    {"expect", 3, 3, "expect message|prompt TEXT", &State::expect_line},
    {"setting", 3, 3, "setting KEY VALUE", &State::setting},
};

// words[0] exists because parse_script drops lines without words. The count is checked before the
// handler runs, so handlers read words up to their minimum without testing again.
void ScriptRunner::State::run_line(const ScriptLine& line) {
    const std::string& word = line.words[0];
    for (const Action& action : actions) {
        if (action.name != word) continue;
        const std::size_t n = line.words.size();
        need(line, n >= action.min_words && n <= action.max_words, action.usage);
        (this->*action.run)(line);
        return;
    }
    fail(line, "unknown action " + to_utf8(word));
}

void ScriptRunner::State::drive(const ScriptLine& line) {
    const std::vector<std::string>& w = line.words;
    // The table checks only the number of words; the length of the letter is checked here, with
    // the same usage text.
    need(line, w[1].size() == 1, "drive LETTER FOLDER");
    if (app) fail(line, "drives are mapped before \"start\"");
    const char letter = w[1][0];
    if (!((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z')))
        fail(line, "not a drive letter: " + w[1]);
    std::filesystem::path target = std::filesystem::path(to_utf8(w[2]));
    // A relative folder is taken from the script's own folder, not the working directory: with the
    // script in /s, "drive d ../data" maps d to /data once normalized.
    if (target.is_relative()) target = folder / target;
    drives.map(letter, target.lexically_normal());
}

// The quotes are gone after parsing, so "cancel" in quotes cancels just like the bare word.
void ScriptRunner::State::file(const ScriptLine& line) {
    if (line.words[1] == "cancel") dialogs.choose_file_cancel();
    else dialogs.choose_file(line.words[1]);
}

// An empty answer, written "", differs from a cancel: the output shows nothing after the arrow for
// the first and "[cancel]" for the second.
void ScriptRunner::State::answer(const ScriptLine& line) {
    if (line.words[1] == "cancel") dialogs.answer_cancel();
    else dialogs.answer(line.words[1]);
}

void ScriptRunner::State::menu(const ScriptLine& line) {
    const std::vector<std::string>& w = line.words;
    Window& win = window(line, w[1]);
    const std::vector<std::string> captions(w.begin() + 2, w.end());
    auto id = win.find_menu_path(captions);
    // The captions are first tried as a path of menus. A single caption that is no such path gets
    // a second chance as an entry's own caption; with two or more, the path must match.
    if (!id && captions.size() == 1) id = win.find_menu(captions[0]);
    if (!id) fail(line, "no menu entry " + to_utf8(captions.back()) + " in " + win.name());
    input([&] { return win.user_choose(*id); });
}

void ScriptRunner::State::key(const ScriptLine& line) {
    Window& win = window(line, line.words[1]);
    const auto key = parse_shortcut(line.words[2]);
    if (!key) fail(line, "unknown key " + to_utf8(line.words[2]));
    // Only an outright refusal counts; any other outcome of the key passes as accepted.
    input([&] { return win.user_key(*key) != Window::KeyOutcome::refused; });
}

void ScriptRunner::State::click(const ScriptLine& line) {
    const std::vector<std::string>& w = line.words;
    Window& win = window(line, w[1]);
    const ControlId id = control(line, win, w, w.size() == 4);
    // The row for "dblclick" uses this handler too, so the action's own word decides which input
    // is sent.
    if (w[0] == "click") input([&] { return win.user_click(id); });
    else input([&] { return win.user_double_click(id); });
}

void ScriptRunner::State::mouse(const ScriptLine& line) {
    const std::vector<std::string>& w = line.words;
    const std::size_t n = w.size();
    Window& win = window(line, w[1]);
    // Position of down, up or move; the button and the two coordinates follow it. In "mouse W C 2
    // down left 10 20" there are 8 words, the index is words[3] and `at` is 4; without the index
    // it is 3.
    const std::size_t at = n == 8 ? 4 : 3;
    const ControlId id = control(line, win, w, n == 8);
    EventKind kind;
    if (w[at] == "down") kind = EventKind::mouse_down;
    else if (w[at] == "up") kind = EventKind::mouse_up;
    else if (w[at] == "move") kind = EventKind::mouse_move;
    else fail(line, "expected down, up or move: " + to_utf8(w[at]));
    // A name or a plain number is taken, the number being passed on as it is.
    int button = 0;
    if (w[at + 1] == "left") button = mouse_buttons::left;
    else if (w[at + 1] == "right") button = mouse_buttons::right;
    else if (w[at + 1] == "middle") button = mouse_buttons::middle;
    else if (auto b = parse_index(w[at + 1])) button = *b;
    else fail(line, "not a mouse button: " + to_utf8(w[at + 1]));
    const auto x = parse_number(w[at + 2]);
    const auto y = parse_number(w[at + 3]);
    if (!x || !y) fail(line, "not a position: " + to_utf8(w[at + 2] + " " + w[at + 3]));
    input([&] { return win.user_mouse(id, kind, button, 0, *x, *y); });
}

void ScriptRunner::State::type(const ScriptLine& line) {
    const std::vector<std::string>& w = line.words;
    Window& win = window(line, w[1]);
    const ControlId id = control(line, win, w, w.size() == 5);
    // The text is the last word whether or not an index stands before it. With five words,
    // words[3] must be a number; with four, words[3] is the text even if it looks like one.
    const std::string& text = w.back();
    input([&] { return win.user_type(id, text); });
}

void ScriptRunner::State::select(const ScriptLine& line) {
    const std::vector<std::string>& w = line.words;
    const std::size_t n = w.size();
    Window& win = window(line, w[1]);
    const ControlId id = control(line, win, w, n == 6);
    const auto start = parse_index(w[n - 2]);
    const auto length = parse_index(w[n - 1]);
    // parse_index gives no negative number, so the casts to std::size_t below keep the values as
    // typed.
    if (!start || !length) fail(line, "not a selection: " + to_utf8(w[n - 2] + " " + w[n - 1]));
    // The selection is set through ControlRef and the action returns true, so this line does not
    // print REFUSED.
    input([&] {
        ControlRef(win, id).select(static_cast<std::size_t>(*start), static_cast<std::size_t>(*length));
        return true;
    });
}

void ScriptRunner::State::scroll(const ScriptLine& line) {
    const std::vector<std::string>& w = line.words;
    Window& win = window(line, w[1]);
    const ControlId id = control(line, win, w, w.size() == 5);
    const auto value = parse_index(w.back());
    if (!value) fail(line, "not a scroll value: " + to_utf8(w.back()));
    input([&] {
        // The value is set through ControlRef, not one of the window's user_ calls, so whether the
        // control accepts input is asked here first. Without this test the line would set the
        // value without reporting a refusal.
        if (!win.accepts_input(id)) return false;
        ControlRef(win, id).set_value(static_cast<int>(*value));
        return true;
    });
}

void ScriptRunner::State::tick(const ScriptLine& line) {
    Window& win = window(line, line.words[1]);
    const ControlId id = control(line, win, line.words, line.words.size() == 4);
    input([&] { return win.user_tick(id); });
}

void ScriptRunner::State::close(const ScriptLine& line) {
    Window& win = window(line, line.words[1]);
    // Returns true whatever the window does with the request, so a window that stays open gives no
    // REFUSED; the HIDE event tells whether it went.
    input([&] {
        win.user_close();
        return true;
    });
}

void ScriptRunner::State::print(const ScriptLine& line) {
    Window& win = window(line, line.words[1]);
    // Reads the control directly, outside input(): printing is not an action of the user.
    print_control(win, control(line, win, line.words, line.words.size() == 4));
}

void ScriptRunner::State::menus(const ScriptLine& line) {
    Window& win = window(line, line.words[1]);
    print_menus(win, win.menu_bar(), 0);
}

// Every control name bound to a handler of the user's input, once for a whole array, with its kind and
// the events it answers: what a script can reach besides the menus.
void ScriptRunner::State::handlers(const ScriptLine& line) {
    // The order here is the order of the words after "events=", so moving an entry changes the
    // output of scripts.
    static constexpr std::pair<EventKind, const char*> events[] = {
        {EventKind::click, "click"},         {EventKind::double_click, "dblclick"},
        {EventKind::mouse_down, "mouse_down"}, {EventKind::mouse_up, "mouse_up"},
        {EventKind::mouse_move, "mouse_move"}, {EventKind::key_press, "key"},
        {EventKind::change, "change"},       {EventKind::timer, "timer"}};
    Window& win = window(line, line.words[1]);
    std::map<std::string, std::string> bound;  // by name, so that the listing does not follow load order
    for (std::size_t slot = 0; slot < win.control_slots(); ++slot) {
        const auto id = static_cast<ControlId>(slot);
        if (!win.is_loaded(id)) continue;
        const std::string& name = win.control_name(id);
        // One element of an array stands for its name. An element that answers nothing is not
        // recorded, so a later one of the same name can still be; the events printed are those of
        // the first element that has some.
        if (bound.contains(name)) continue;
        std::string answered;
        for (const auto& [kind, word] : events)
            if (win.handles(id, kind)) answered += (answered.empty() ? "" : ",") + std::string(word);
        if (answered.empty()) continue;
        bound.emplace(name, std::string(kind_name(win.get(id).kind)) + (win.is_array(name) ? " array" : "") +
                                " events=" + answered);
    }
    for (const auto& [name, what] : bound) emit(name + " " + what);
}

void ScriptRunner::State::expect_line(const ScriptLine& line) {
    const std::vector<std::string>& w = line.words;
    // The table can check only the count, so the second word is checked here; past this line,
    // anything but "message" means "prompt".
    need(line, w[1] == "message" || w[1] == "prompt", "expect message|prompt TEXT");
    if (w[1] == "message") expect(line, DialogRecord::Kind::message, checked_messages, w[2]);
    else expect(line, DialogRecord::Kind::input, checked_prompts, w[2]);
}

// A run reads no settings file: what a script needs of the settings it sets.
void ScriptRunner::State::setting(const ScriptLine& line) { headless.settings.set(line.words[1], line.words[2]); }

// Prepares all that must be there before a "start" line. The application itself is not built here,
// so that "drive" and "setting" lines can come first.
ScriptRunner::ScriptRunner(std::ostream& out, std::filesystem::path script_folder, std::string own_program,
                           RunOptions options)
    : state_(std::make_unique<State>(out, std::move(script_folder), std::move(options))) {
    state_->headless.own_program = std::move(own_program);
    // In a lenient run, a question without a scripted answer is cancelled; otherwise it ends the
    // line as an UnansweredDialog, which run() turns into a ScriptError.
    state_->dialogs.cancel_unscripted(state_->options.lenient);
    // Opened before the script runs, because start() looks at whether this log is open to decide
    // on the write observer. These three files begin empty, unlike the kept log, which is appended
    // to.
    if (!state_->options.write_log.empty()) state_->write_log.open(state_->options.write_log, std::ios::binary);
    if (!state_->options.states.empty()) state_->states.open(state_->options.states, std::ios::binary);
    if (!state_->options.box_log.empty()) state_->box_log.open(state_->options.box_log, std::ios::binary);
    // The messages that name a result show it under the script's folder, as "~/d/...", whatever machine
    // or folder the script runs in.
    std::error_code error;
    const std::filesystem::path home = std::filesystem::absolute(state_->folder, error);
    state_->drives.set_home((error ? state_->folder : home).lexically_normal());
    // Called for each box, prompt and file dialog. It holds `this`, so the runner must stay where
    // it is while dialogs can be shown.
    state_->dialogs.set_sink([this](const DialogRecord& r) {
        State& s = *state_;
        // Only the first offending box of a line is held; once there is one, later boxes are not
        // looked at. The text is checked before the title, and file dialogs are left out. The
        // error is not thrown here, inside the application's call, but by run() after the line.
        if (r.kind != DialogRecord::Kind::open_file && !s.drive_path_box) {
            if (auto named = drive_path_named(r.text, &s.kept_spellings_met)) s.drive_path_box = std::move(named);
            else if (auto titled = drive_path_named(r.title, &s.kept_spellings_met)) s.drive_path_box = std::move(titled);
        }
        if (s.box_log.is_open()) {
            const char* kind = r.kind == DialogRecord::Kind::message ? "message"
                               : r.kind == DialogRecord::Kind::input ? "prompt"
                                                                     : "file";
            // Flushed row by row, so that the boxes shown before a kill stay in the file.
            s.box_log << s.current_line << '\t' << kind << '\t' << to_utf8(escape(r.text)) << '\n';
            s.box_log.flush();
        }
        switch (r.kind) {
            case DialogRecord::Kind::message:
                state_->emit("MESSAGE: " + escape(r.text));
                break;
            case DialogRecord::Kind::input:
                state_->emit("PROMPT: " + escape(r.text) + " | " + escape(r.title) + " | " +
                             escape(r.default_answer) + " -> " + answer_text(r.answer) +
                             (r.unscripted ? " UNSCRIPTED" : ""));
                break;
            case DialogRecord::Kind::open_file:
                state_->emit("FILE: " + escape(r.text) + " -> " + answer_text(r.answer) + (r.unscripted ? " UNSCRIPTED" : ""));
                break;
        }
    });
}

// Writing here covers a script that failed as well, since the runner is destroyed while the
// ScriptError travels to its handler in main. A run ended by a kill leaves no rows.
ScriptRunner::~ScriptRunner() {
    const State& s = *state_;
    if (s.options.kept_log.empty()) return;
    std::ofstream log(s.options.kept_log, std::ios::binary | std::ios::app);
    const auto kept = kept_spellings();
    // One row for each spelling in the table's order, met or not; with the file opened for
    // appending, the rows of several runs add up in it.
    for (std::size_t k = 0; k < kept.size(); ++k)
        log << (s.kept_spellings_met.contains(k) ? "met" : "unmet") << '\t' << to_utf8(escape(kept[k].marker)) << '\n';
}

// Ends in one of three ways: the lines run out, the application or the full disk stops it early
// with a normal return, or a ScriptError is thrown.
void ScriptRunner::run(const std::vector<ScriptLine>& lines) {
    State& s = *state_;
    for (const ScriptLine& line : lines) {
        if (s.ended) break;
        // Set before the line runs, because the write observer and the box log take the number
        // from here for whatever the line causes.
        s.current_line = line.number;
        if (s.options.line_marks) s.out << "LINE " << line.number << '\n';
        try {
            s.run_line(line);
        } catch (const UnansweredDialog& e) {
            // The dialog's exception knows no line, so it is rethrown as a ScriptError that does.
            throw ScriptError(line.number, e.what());
        }
        // Taken before the check on drive paths, so a line that fails for its box still has its
        // changes recorded. A line that throws while running has none.
        if (s.states.is_open() && s.app) s.snapshot(line.number);
        if (s.drive_path_box)
            throw ScriptError(line.number, "a box names a path as the program spells it, not as \"~/...\" "
                                           "(shown_path): \"" + to_utf8(escape(*s.drive_path_box)) + "\"");
        // Looked at only after the line has run whole, so the application's own handling of the
        // failed write, boxes included, is already in the output. The first line during which the
        // disk fills is the last one run.
        if (s.options.full_disk_at != 0 && s.app && s.headless.services_files() && s.headless.services_files()->disk_filled()) {
            s.out << "FULL DISK at write " << s.options.full_disk_at << '\n';
            break;
        }
    }
}

}  // namespace vd::script
