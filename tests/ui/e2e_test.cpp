// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// End to end: the real program in a real X server (Xvfb on a free display), driven by xdotool,
// seen through screenshots of the X screen, closed as a window manager's close box does.
//
//   e2e_test PATH-TO-tavello OUTPUT-DIRECTORY [closes | alt-f4]
//
// Prints the measured figures: time to the window on screen, resident memory at rest, time from
// the close to the end of the program, time for a menu to open in the middle of a long think.
// With `closes`, the window destroyed by another client, or SIGTERM, instead; with `alt-f4`, Alt+F4
// over an open menu during a think, tried again and again.
#include <algorithm>
#include <cstdio>
#include <functional>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

// After Qt: Xlib's macros (Bool, Status...) would break Qt's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

const char *const TITLE = "New Tavello / Jeu de Tavello";
const QRgb RED_STONE = qRgb(255, 0, 0);
const QRgb YELLOW_STONE = qRgb(255, 255, 0);
const QRgb BOARD = qRgb(132, 116, 243);
constexpr int CLIENT_HEIGHT = 403;
constexpr int STONE_PIXELS = 1000;  // a stone shows about 1400 pixels of its colour
// Seconds into a think at "1 min (fou)" at which the menu is opened: the last falls deep inside a
// long iteration in both builds (iteration 19 runs from about 32 s to 4 min in Release).
const int MENU_PROBES_S[] = {15, 25, 40};
// How soon the menu must be on the screen, and the program gone after a close, in the middle of an iteration.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 MENU_LIMIT_MS = 1000;  // the search is many times slower under the sanitizers
#else
constexpr qint64 MENU_LIMIT_MS = 500;
#endif
constexpr int CLOSE_LIMIT_MS = 2000;
// A window destroyed by another client must end the program within this.
constexpr int GONE_LIMIT_MS = 1000;
// Alt+F4 over a menu was seen to close only the menu once in ten: so many tries catch that.
constexpr int ALT_F4_TRIES = 30;

// Thrown on a failure, so that the processes of the test are ended by their QProcess on the way out.
struct Failure {
    QString why;
};

[[noreturn]] void Fail(const QString &why) { throw Failure{why}; }

// Waits until `done` holds, trying again every few milliseconds.
bool WaitFor(int timeoutMs, const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) {
            return false;
        }
        QThread::msleep(5);
    }
    return true;
}

struct XServer {
    ~XServer()
    {
        if (x != nullptr) {
            XCloseDisplay(x);
        }
    }
    QString display;
    Display *x = nullptr;
    QString runtimeDir;  // what a desktop session gives the program; Qt asks for one
};

QProcessEnvironment Environment(const XServer &screen)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), screen.display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), screen.runtimeDir);
    return env;
}

void Run(const XServer &screen, const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(Environment(screen));
    process.start(program, arguments);
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        Fail(QStringLiteral("%1 %2 failed: %3")
                 .arg(program, arguments.join(' '), QString::fromLocal8Bit(process.readAllStandardError())));
    }
}

// The whole X screen, as the X server has it.
QImage Screenshot(const XServer &screen)
{
    QProcess import;
    import.setProcessEnvironment(Environment(screen));
    import.start(QStringLiteral("import"),
                 {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    if (!import.waitForFinished(20000) || import.exitCode() != 0) {
        Fail(QStringLiteral("import failed: ") + QString::fromLocal8Bit(import.readAllStandardError()));
    }
    QImage image = QImage::fromData(import.readAllStandardOutput(), "PNG");
    if (image.isNull()) {
        Fail(QStringLiteral("import wrote no image"));
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

Window FindWindow(Display *x)
{
    Window root = DefaultRootWindow(x), parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(x, root, &root, &parent, &children, &count) == 0) {
        return 0;
    }
    for (unsigned i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes;
        char *name = nullptr;
        if (XGetWindowAttributes(x, children[i], &attributes) != 0 && attributes.map_state == IsViewable &&
            XFetchName(x, children[i], &name) != 0 && name != nullptr) {
            if (QByteArray(name) == TITLE) {
                found = children[i];
            }
            XFree(name);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

// The windows mapped on the screen, the game's main window excepted: its popups, once open.
QList<Window> OtherMappedWindows(Display *x, Window game)
{
    Window root = DefaultRootWindow(x), parent, *children = nullptr;
    unsigned count = 0;
    QList<Window> mapped;
    if (XQueryTree(x, root, &root, &parent, &children, &count) == 0) {
        return mapped;
    }
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (children[i] != game && XGetWindowAttributes(x, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable) {
            mapped << children[i];
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return mapped;
}

// What a window manager sends when the person clicks the close box.
void SendDeleteWindow(Display *x, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, window, False, NoEventMask, &event);
    XFlush(x);
}

long ResidentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toLong();
        }
    }
    return -1;
}

// The game's window on the screen: its client area's top-left corner in screen pixels.
struct Game {
    QProcess process;
    Window window = 0;
    QPoint client;
    qint64 mappedMs = 0;
};

void Launch(const XServer &screen, const QString &program, Game &game)
{
    game.process.setProcessEnvironment(Environment(screen));
    game.process.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer clock;
    clock.start();
    game.process.start(program, {});
    if (!WaitFor(20000, [&] { return (game.window = FindWindow(screen.x)) != 0; })) {
        Fail(QStringLiteral("the game's window did not appear"));
    }
    game.mappedMs = clock.elapsed();
    XWindowAttributes attributes;
    XGetWindowAttributes(screen.x, game.window, &attributes);
    int left = 0, top = 0;
    Window child;
    XTranslateCoordinates(screen.x, game.window, DefaultRootWindow(screen.x), 0, 0, &left, &top, &child);
    // The menu bar is above the client area; its height is the toolkit's.
    game.client = QPoint(left, top + attributes.height - CLIENT_HEIGHT);
    if (attributes.width != 489 || attributes.height <= CLIENT_HEIGHT) {
        Fail(QStringLiteral("the window is %1 x %2").arg(attributes.width).arg(attributes.height));
    }
}

struct Count {
    int red = 0, yellow = 0, board = 0;
};

// Colours over the board's columns (x 20 to 369 of the client area), from the top of the window down.
Count CountBoard(const QImage &shot, const Game &game)
{
    Count count;
    for (int y = game.client.y() - 30; y < game.client.y() + CLIENT_HEIGHT; ++y) {
        for (int x = game.client.x() + 20; x < game.client.x() + 370; ++x) {
            const QRgb pixel = shot.pixel(x, y) | 0xff000000;
            count.red += pixel == RED_STONE;
            count.yellow += pixel == YELLOW_STONE;
            count.board += pixel == BOARD;
        }
    }
    return count;
}

// Pixels of stones on the board itself (x 20 to 369, y 40 to 339 of the client area), read straight
// from the X server, which is many times quicker than a screenshot.
int StonePixels(const XServer &screen, const Game &game)
{
    const QPoint at = game.client + QPoint(20, 40);
    XImage *image = XGetImage(screen.x, DefaultRootWindow(screen.x), at.x(), at.y(), 350, 300, AllPlanes, ZPixmap);
    if (image == nullptr) {
        Fail(QStringLiteral("cannot read the board from the X server"));
    }
    int stones = 0;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const QRgb pixel = QRgb(XGetPixel(image, x, y)) | 0xff000000;
            stones += pixel == RED_STONE || pixel == YELLOW_STONE;
        }
    }
    XDestroyImage(image);
    return stones;
}

void Click(const XServer &screen, const Game &game, QPoint at)
{
    const QPoint global = game.client + at;
    // xdotool's mousemove --sync waits for a motion forever when the pointer is already there.
    Window root, child;
    int x = 0, y = 0, windowX = 0, windowY = 0;
    unsigned buttons = 0;
    XQueryPointer(screen.x, DefaultRootWindow(screen.x), &root, &child, &x, &y, &windowX, &windowY, &buttons);
    QStringList move;
    if (QPoint(x, y) != global) {
        move = {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
                QString::number(global.y())};
    }
    Run(screen, QStringLiteral("xdotool"), move + QStringList{QStringLiteral("click"), QStringLiteral("1")});
}

// Gives the game's window the keyboard, as a person's click on its title would.
void FocusTheGame(const XServer &screen, const Game &game)
{
    Run(screen, QStringLiteral("xdotool"),
        {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(game.window)});
}

// Chooses a level from the keyboard: the menu "&Fichier", then the menu left of it, "Niveau",
// whose first item is highlighted; `moves` are the arrow keys from there.
void ChooseLevel(const XServer &screen, const Game &game, const QStringList &moves)
{
    FocusTheGame(screen, game);
    QStringList keys{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("150"), QStringLiteral("alt+f"),
                     QStringLiteral("Left")};
    Run(screen, QStringLiteral("xdotool"), keys + moves + QStringList{QStringLiteral("Return")});
}

// "Machine / Joueur" from the keyboard: the menu "&Fichier", its submenu "Nouvelle partie", the
// submenu's second item. `command` starts as the last key is sent.
void ChooseMachineJoueur(const XServer &screen, const Game &game, QElapsedTimer &command)
{
    FocusTheGame(screen, game);
    Run(screen, QStringLiteral("xdotool"),
        {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("150"), QStringLiteral("alt+f"),
         QStringLiteral("Right"), QStringLiteral("Down")});
    QThread::msleep(150);
    command.start();
    Run(screen, QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
}

// Waits until the window's board is painted; returns the screen as it then is.
QImage SeeTheBoard(const XServer &screen, const Game &game)
{
    QImage shot;
    if (!WaitFor(20000, [&] { return CountBoard(shot = Screenshot(screen), game).board > 50000; })) {
        Fail(QStringLiteral("the board was not painted"));
    }
    return shot;
}

// Clicks `at` and waits until the person's new red stone is on the screen. It is painted before the
// machine's turn is taken: once it is there, the think runs.
void PlayAndSeeTheStone(const XServer &screen, const Game &game, const QImage &before, QPoint at)
{
    const int red = CountBoard(before, game).red;
    Click(screen, game, at);
    if (!WaitFor(20000, [&] { return CountBoard(Screenshot(screen), game).red >= red + STONE_PIXELS; })) {
        Fail(QStringLiteral("the person's stone did not appear"));
    }
}

// Waits for the program to end with status 0 within `limitMs` of `clock`'s start, after a close.
qint64 WaitForTheEnd(Game &game, const QElapsedTimer &clock, int limitMs)
{
    if (!game.process.waitForFinished(int(std::max<qint64>(0, limitMs - clock.elapsed())))) {
        Fail(QStringLiteral("the program was still running %1 ms after the close").arg(limitMs));
    }
    const qint64 ms = clock.elapsed();
    if (game.process.exitStatus() != QProcess::NormalExit || game.process.exitCode() != 0) {
        Fail(QStringLiteral("the program ended with status %1 (%2)")
                 .arg(game.process.exitCode())
                 .arg(game.process.exitStatus() == QProcess::NormalExit ? "normal exit" : "crash"));
    }
    return ms;
}

// Closes the window as the close box does; the program must end with status 0 within `limitMs`.
// Returns how long it took.
qint64 CloseAndWaitForTheEnd(const XServer &screen, Game &game, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    SendDeleteWindow(screen.x, game.window);
    return WaitForTheEnd(game, clock, limitMs);
}

// Closes the window during a think of the machine; the program must end with status 0 within 10 s.
qint64 CloseDuringThink(const XServer &screen, Game &game, const QImage &before)
{
    PlayAndSeeTheStone(screen, game, before, QPoint(45, 190));  // column 1
    return CloseAndWaitForTheEnd(screen, game, 10000);
}

// Alt+F, then the time until the menu's popup is mapped; the menu is left open. Returns the popups
// mapped before.
qint64 OpenMenuMs(const XServer &screen, const Game &game, QList<Window> &before)
{
    FocusTheGame(screen, game);
    before = OtherMappedWindows(screen.x, game.window);
    QElapsedTimer clock;
    clock.start();
    Run(screen, QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+f")});
    if (!WaitFor(20000, [&] { return OtherMappedWindows(screen.x, game.window).size() > before.size(); })) {
        Fail(QStringLiteral("Alt+F opened no menu within 20 s"));
    }
    return clock.elapsed();
}

// Alt+F, then the time until the menu's popup is mapped; Escape closes it again.
qint64 OpenMenuMs(const XServer &screen, const Game &game)
{
    QList<Window> before;
    const qint64 ms = OpenMenuMs(screen, game, before);
    Run(screen, QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    if (!WaitFor(20000, [&] { return OtherMappedWindows(screen.x, game.window).size() == before.size(); })) {
        Fail(QStringLiteral("Escape did not close the menu"));
    }
    return ms;
}

// At "1 min (fou)", the think after the person's first stone lasts minutes, most of it in one
// iteration: the menu opens at once whenever it is asked for, and the close ends the program.
void AliveDuringLongThink(const XServer &screen, Game &game, const QImage &before)
{
    PlayAndSeeTheStone(screen, game, before, QPoint(195, 190));  // column 4
    QElapsedTimer think;
    think.start();
    for (const int probe : MENU_PROBES_S) {
        QThread::msleep(static_cast<unsigned long>(std::max<qint64>(0, probe * 1000 - think.elapsed())));
        const qint64 ms = OpenMenuMs(screen, game);
        std::printf("e2e: level 1 min, %lld s into the think: the menu was on the screen %lld ms after Alt+F\n",
                    think.elapsed() / 1000, ms);
        if (ms > MENU_LIMIT_MS) {
            Fail(QStringLiteral("the menu took %1 ms to open (at most %2)").arg(ms).arg(MENU_LIMIT_MS));
        }
    }
    const qint64 ms = CloseAndWaitForTheEnd(screen, game, CLOSE_LIMIT_MS);
    std::printf("e2e: level 1 min, %lld s into the think: closed, program ended with status 0 after %lld ms\n",
                think.elapsed() / 1000, ms);
}

// Alt+F4 over the open menu "Fichier" during a think ends the program, tried again and again.
void AltF4Rows(const XServer &screen, const QString &program)
{
    qint64 slowestMs = 0;
    for (int attempt = 1; attempt <= ALT_F4_TRIES; ++attempt) {
        Game game;
        Launch(screen, program, game);
        const QImage shot = SeeTheBoard(screen, game);
        ChooseLevel(screen, game, {QStringLiteral("Up")});         // "1 min (fou)": the think outlasts the try
        PlayAndSeeTheStone(screen, game, shot, QPoint(195, 190));  // column 4
        QList<Window> before;
        OpenMenuMs(screen, game, before);
        QElapsedTimer clock;
        clock.start();
        Run(screen, QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+F4")});
        try {
            slowestMs = std::max(slowestMs, WaitForTheEnd(game, clock, CLOSE_LIMIT_MS));
        } catch (const Failure &failure) {
            Fail(QStringLiteral("Alt+F4 over the open menu, try %1 of %2: %3")
                     .arg(attempt)
                     .arg(ALT_F4_TRIES)
                     .arg(failure.why));
        }
    }
    std::printf(
        "e2e: Alt+F4 over the open menu during a think: %d of %d tries ended with status 0, the "
        "slowest after %lld ms\n",
        ALT_F4_TRIES, ALT_F4_TRIES, slowestMs);
}

// The ways another program closes the game, each of which must end it with status 0.
struct OutsideClose {
    const char *what;
    std::function<void(const XServer &, Game &)> close;
};

// Each way ends the program, at rest and during a think.
void ClosedFromOutsideRows(const XServer &screen, const QString &program)
{
    const OutsideClose closes[] = {
        {"window destroyed by another client",
         [](const XServer &on, Game &game) {
             Run(on, QStringLiteral("xdotool"), {QStringLiteral("windowclose"), QString::number(game.window)});
         }},
        // As `kill` asks, or a session that ends.
        {"SIGTERM", [](const XServer &, Game &game) { game.process.terminate(); }},
    };
    for (const OutsideClose &way : closes) {
        for (const bool duringThink : {false, true}) {
            Game game;
            Launch(screen, program, game);
            const QImage shot = SeeTheBoard(screen, game);
            if (duringThink) {
                ChooseLevel(screen, game, {QStringLiteral("Up")});
                PlayAndSeeTheStone(screen, game, shot, QPoint(195, 190));
            }
            QElapsedTimer clock;
            clock.start();
            way.close(screen, game);
            const qint64 ms = WaitForTheEnd(game, clock, GONE_LIMIT_MS);
            std::printf("e2e: %s %s: program ended with status 0 after %lld ms\n", way.what,
                        duringThink ? "during a think" : "at rest", ms);
        }
    }
}

int Finish(QProcess &xvfb, XServer &screen)
{
    XCloseDisplay(screen.x);
    screen.x = nullptr;
    xvfb.terminate();
    xvfb.waitForFinished(5000);
    std::printf("e2e: PASS\n");
    return 0;
}

}  // namespace

int Test(const QString &program, const QString &output, bool closes, bool altF4)
{
    // Xvfb picks a free display itself and writes its number.
    QProcess xvfb;
    xvfb.setProcessChannelMode(QProcess::SeparateChannels);
    xvfb.start(QStringLiteral("Xvfb"),
               {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QByteArray number;
    if (!WaitFor(20000,
                 [&] {
                     xvfb.waitForReadyRead(5);
                     number += xvfb.readAllStandardOutput();
                     return number.contains('\n') || xvfb.state() == QProcess::NotRunning;
                 }) ||
        !number.contains('\n')) {
        Fail(QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(xvfb.readAllStandardError()));
    }
    XServer screen;
    QTemporaryDir runtimeDir;
    if (!runtimeDir.isValid() ||
        !QFile::setPermissions(runtimeDir.path(),
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        Fail(QStringLiteral("cannot make a runtime directory"));
    }
    screen.runtimeDir = runtimeDir.path();
    screen.display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    screen.x = XOpenDisplay(qPrintable(screen.display));
    if (screen.x == nullptr) {
        Fail(QStringLiteral("cannot open display ") + screen.display);
    }
    std::printf("e2e: Xvfb on display %s\n", qPrintable(screen.display));
    if (closes || altF4) {
        altF4 ? AltF4Rows(screen, program) : ClosedFromOutsideRows(screen, program);
        return Finish(xvfb, screen);
    }

    // A move and the machine's reply, at the level of the start, 2 seconds.
    {
        Game game;
        Launch(screen, program, game);
        QElapsedTimer painted;
        painted.start();
        QImage shot = SeeTheBoard(screen, game);
        std::printf("e2e: window on the screen %lld ms after the start (board seen painted %lld ms later)\n",
                    game.mappedMs, painted.elapsed());
        std::printf("e2e: resident memory at rest after the start: %ld KiB\n", ResidentKiB(game.process.processId()));

        Click(screen, game, QPoint(195, 190));  // column 4
        Count count;
        if (!WaitFor(30000, [&] {
                count = CountBoard(shot = Screenshot(screen), game);
                return count.red >= STONE_PIXELS && count.yellow >= STONE_PIXELS;
            })) {
            Fail(QStringLiteral("no red and yellow stone after the machine's reply (red %1, yellow %2 pixels)")
                     .arg(count.red)
                     .arg(count.yellow));
        }
        shot.save(output + QStringLiteral("/e2e-reply.png"));
        std::printf("e2e: a red and a yellow stone on the screen (%d and %d pixels), %s\n", count.red, count.yellow,
                    qPrintable(output + QStringLiteral("/e2e-reply.png")));
        std::printf("e2e: resident memory at rest after the machine's reply: %ld KiB\n",
                    ResidentKiB(game.process.processId()));

        // At the 1-second level, a think closed by the close box.
        ChooseLevel(screen, game, {});
        const qint64 ms = CloseDuringThink(screen, game, shot);
        std::printf("e2e: level 1 s: closed during a think, program ended with status 0 after %lld ms\n", ms);
    }

    // "Machine / Joueur" at "10 sec (pas mal)" after a game with stones: the emptied board is on the
    // screen during the machine's whole opening think, not the last game's stones.
    {
        Game game;
        Launch(screen, program, game);
        const QImage shot = SeeTheBoard(screen, game);
        PlayAndSeeTheStone(screen, game, shot, QPoint(195, 190));  // column 4
        if (!WaitFor(30000, [&] { return CountBoard(Screenshot(screen), game).yellow >= STONE_PIXELS; })) {
            Fail(QStringLiteral("the machine did not answer"));
        }
        ChooseLevel(screen, game, {QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down")});
        QElapsedTimer think;
        ChooseMachineJoueur(screen, game, think);
        if (!WaitFor(5000, [&] { return StonePixels(screen, game) == 0; })) {
            Fail(QStringLiteral("the last game's stones were still on the screen 5 s into the opening think"));
        }
        const qint64 emptiedMs = think.elapsed();
        QThread::msleep(static_cast<unsigned long>(std::max<qint64>(0, 1000 - think.elapsed())));
        const QImage opening = Screenshot(screen);
        const qint64 shotMs = think.elapsed();
        opening.save(output + QStringLiteral("/e2e-opening.png"));
        const Count count = CountBoard(opening, game);
        if (count.red > 0 || count.yellow > 0 || count.board < 50000) {
            Fail(QStringLiteral("%1 ms into the opening think the board is not empty (red %2, yellow %3 pixels)")
                     .arg(shotMs)
                     .arg(count.red)
                     .arg(count.yellow));
        }
        std::printf(
            "e2e: level 10 s, Machine / Joueur after a game: the board was empty on the screen %lld ms "
            "after the command, and still at %lld ms, %s\n",
            emptiedMs, shotMs, qPrintable(output + QStringLiteral("/e2e-opening.png")));
        const qint64 ms = CloseAndWaitForTheEnd(screen, game, 10000);
        std::printf("e2e: level 10 s: closed during the opening think, program ended with status 0 after %lld ms\n",
                    ms);
    }

    // At "1 min (fou)" the think would last a minute: only the close can end it within 10 s.
    {
        Game game;
        Launch(screen, program, game);
        const QImage shot = SeeTheBoard(screen, game);
        ChooseLevel(screen, game, {QStringLiteral("Up")});  // up from the first item is the last one
        const qint64 ms = CloseDuringThink(screen, game, shot);
        std::printf("e2e: level 1 min: closed during a think, program ended with status 0 after %lld ms\n", ms);
    }

    // The window stays alive through a long think.
    {
        Game game;
        Launch(screen, program, game);
        const QImage shot = SeeTheBoard(screen, game);
        ChooseLevel(screen, game, {QStringLiteral("Up")});
        AliveDuringLongThink(screen, game, shot);
    }

    return Finish(xvfb, screen);
}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const bool closes = argc == 4 && QByteArray(argv[3]) == "closes";
    const bool altF4 = argc == 4 && QByteArray(argv[3]) == "alt-f4";
    if (argc != 3 && !closes && !altF4) {
        std::fprintf(stderr, "usage: e2e_test PATH-TO-tavello OUTPUT-DIRECTORY [closes | alt-f4]\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    try {
        return Test(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), closes, altF4);
    } catch (const Failure &failure) {
        std::fprintf(stderr, "e2e: FAIL: %s\n", qPrintable(failure.why));
        return 1;
    }
}
