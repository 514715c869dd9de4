# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 l'équipe Tavello
# End to end through the accessibility bus that screen readers read: the real program in Xvfb, on
# an AT-SPI bus of its own, seen with pyatspi as Orca sees it. What Orca says is orca_test.py's;
# this test checks what a listener of the bus finds that Orca does not say: the list "Plateau" of
# 7 columns with their 6 cells each, counted from the bottom and placed on the screen, the cells'
# names kept up to date in the bus client's cache, and for each piece of news the event Orca speaks:
# under Qt 6.4 a notification shown, in an object whose name is still that news when it is read;
# under Qt 6.8 and later an announcement, which carries its text.
# Run inside dbus-run-session, with the system's Python:
#
#   dbus-run-session -- /usr/bin/python3 atspi_test.py PATH-TO-tavello PATH-TO-at-spi-bus-launcher
import os
import re
import subprocess
import sys
import tempfile
import time

TITLE = "New Tavello / Jeu de Tavello"
CELL_NAME = re.compile(r"^Colonne ([1-7]), rangée ([1-6]) : (vide|rouge|jaune)$")
MACHINE_MOVE = re.compile(r"machine (?:joue |commence )?en colonne ([1-7])")
ROWS, COLUMNS = 6, 7


class Failure(Exception):
    pass


def wait_for(seconds, done, pump=None):
    """Calls done() every few milliseconds until it holds; False once `seconds` have passed."""
    end = time.monotonic() + seconds
    while True:
        if pump is not None:
            pump()
        if done():
            return True
        if time.monotonic() > end:
            return False
        time.sleep(0.02)


def start_x_server():
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            stdout=subprocess.PIPE)
    number = xvfb.stdout.readline().decode().strip()
    if not number:
        raise Failure("Xvfb did not start")
    display = ":" + number

    def accepts():
        if xvfb.poll() is not None:
            raise Failure("Xvfb on %s ended with status %d" % (display, xvfb.returncode))
        return subprocess.run(["xdotool", "getdisplaygeometry"], env=dict(os.environ, DISPLAY=display),
                              capture_output=True).returncode == 0

    if not wait_for(10, accepts):
        raise Failure("Xvfb on %s takes no connection" % display)
    return xvfb, display


def descendants(node, depth=0):
    """The accessible tree below `node`, the board's columns excepted."""
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        if child.getRoleName() != "list" and depth < 8:
            yield from descendants(child, depth + 1)


def fresh_name(node):
    node.clearCache()  # the names change with the stones; read them from the program
    return node.name


def main(program, bus_launcher):
    runtime = tempfile.TemporaryDirectory()
    os.chmod(runtime.name, 0o700)
    xvfb, display = start_x_server()
    os.environ["DISPLAY"] = display
    os.environ["XDG_RUNTIME_DIR"] = runtime.name
    processes = [xvfb]
    try:
        # The accessibility bus, as a desktop session starts it; pyatspi and the program find it
        # through the session bus.
        processes.append(subprocess.Popen([bus_launcher, "--launch-immediately"]))
        import pyatspi
        from gi.repository import Atspi, GLib

        def quit_events():
            Atspi.event_quit()
            return False

        def pump():
            # Events are handled inside Atspi's own loop, as a screen reader handles them: only there
            # are texts read from the client's cache.
            GLib.timeout_add(20, quit_events)
            Atspi.event_main()

        shown = []  # the notifications' names, as a screen reader reads them when shown
        stale = []  # those whose name, read again later, is no longer the news they were shown with

        def on_showing(event):
            if event.detail1 != 1 or event.source.getRoleName() != "notification":
                return
            shown.append((event.source, event.source.name))

        def on_announcement(event):
            # Qt 6.8 and later announce the news instead: the text comes with the event, no object
            # holds it to go stale.
            shown.append((None, str(event.any_data)))

        pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
        pyatspi.Registry.registerEventListener(on_announcement, "object:announcement")
        # As a screen reader does: the client then also has the changes of names, which keep its
        # cache up to date. Before the program starts, so that it knows from its start that they
        # are listened to.
        pyatspi.Registry.registerEventListener(lambda event: None, "object:property-change:accessible-name")

        environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        environment.pop("WAYLAND_DISPLAY", None)
        started = time.monotonic()
        game = subprocess.Popen([program], env=environment)
        processes.append(game)

        frame = None

        def find_frame():
            nonlocal frame
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                application = desktop.getChildAtIndex(i)
                for j in range(application.childCount if application is not None else 0):
                    window = application.getChildAtIndex(j)
                    if window is not None and window.name == TITLE:
                        frame = window
                        return True
            return False

        if not wait_for(30, find_frame, pump):
            raise Failure("the window was not found on the accessibility bus")
        print("atspi: the window %r listed on the bus %d ms after the start" %
              (frame.name, (time.monotonic() - started) * 1000))

        lists = [node for node in descendants(frame) if node.getRoleName() == "list" and node.name == "Plateau"]
        if len(lists) != 1:
            raise Failure("%d lists named Plateau in the window" % len(lists))
        board = lists[0]
        if board.childCount != COLUMNS:
            raise Failure("the list has %d children" % board.childCount)
        for c in range(COLUMNS):
            column = board.getChildAtIndex(c)
            if (column.getRoleName(), column.name, column.childCount) != ("list item", "Colonne %d : 6 cases libres" %
                                                                          (c + 1), ROWS):
                raise Failure("column %d is %r %r with %d children" %
                              (c + 1, column.getRoleName(), column.name, column.childCount))
            below = None
            for r in range(ROWS):
                cell = column.getChildAtIndex(r)
                if cell.name != "Colonne %d, rangée %d : vide" % (c + 1, r + 1):
                    raise Failure("child %d of column %d is named %r" % (r, c + 1, cell.name))
                # Each cell above the one before it, on the screen as on the board.
                x, y = cell.queryComponent().getPosition(pyatspi.DESKTOP_COORDS)
                if below is not None and not (y < below[1] and x == below[0]):
                    raise Failure("cell %r at %s is not above the one before, at %s" % (cell.name, (x, y), below))
                below = (x, y)
        print("atspi: the list Plateau, 7 columns of 6 cells from the bottom up, all empty")

        window_id = subprocess.run(["xdotool", "search", "--sync", "--name", "^" + re.escape(TITLE) + "$"],
                                   check=True, capture_output=True, text=True).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window_id], check=True)
        # The new game's news, once the board has the keyboard.
        if not wait_for(10, lambda: len(shown) >= 1, pump):
            raise Failure("no notification shown when the board took the focus")
        subprocess.run(["xdotool", "key", "4"], check=True)
        played = time.monotonic()

        def replies():
            return [name for _, name in shown if MACHINE_MOVE.search(name)]

        if not wait_for(60, lambda: len(replies()) >= 1, pump):
            raise Failure("no notification of the machine's reply within 60 s: %s" % [n for _, n in shown])
        reply_ms = (time.monotonic() - played) * 1000
        news = [name for _, name in shown]
        if not any("Vous jouez en colonne 4" in name for name in news):
            raise Failure("the person's move was not in the news: %s" % news)
        machine = int(MACHINE_MOVE.search(replies()[0]).group(1))
        # The cells as the cache has them, told of their new stones.
        middle = board.getChildAtIndex(3)
        heard = middle.getChildAtIndex(0).name
        if heard != fresh_name(middle.getChildAtIndex(0)) or heard != "Colonne 4, rangée 1 : rouge":
            raise Failure("the person's cell is heard as %r" % heard)
        row = 2 if machine == 4 else 1
        machine_cell = board.getChildAtIndex(machine - 1).getChildAtIndex(row - 1)
        heard = machine_cell.name
        if heard != fresh_name(machine_cell) or heard != "Colonne %d, rangée %d : jaune" % (machine, row):
            raise Failure("the machine's cell is heard as %r" % heard)
        print("atspi: key 4 played; %d ms later the machine's reply in column %d: %s" % (reply_ms, machine, news))

        # Left onto column 3 and Return: two more pieces of news, each object still naming its own.
        subprocess.run(["xdotool", "key", "Left"], check=True)
        subprocess.run(["xdotool", "key", "Return"], check=True)
        if not wait_for(60, lambda: len(replies()) >= 2, pump):
            raise Failure("no second reply of the machine within 60 s: %s" % [n for _, n in shown])
        for source, name in shown:
            if source is not None and fresh_name(source) != name:
                stale.append("shown as %r, now %r" % (name, source.name))
        if not any("Vous jouez en colonne 3" in name for _, name in shown):
            raise Failure("the stone played in column 3 was not in the news: %s" % [n for _, n in shown])
        if stale:
            raise Failure("%d notifications no longer say their news: %s" % (len(stale), stale))
        print("atspi: the news, each in its own object: %s" % [n for _, n in shown])

        # Ctrl+Q ends the program.
        subprocess.run(["xdotool", "key", "ctrl+q"], check=True)
        try:
            status = game.wait(10)
        except subprocess.TimeoutExpired:
            raise Failure("the program was still running 10 s after Ctrl+Q")
        if status != 0:
            raise Failure("the program ended with status %d" % status)
        print("atspi: Ctrl+Q, the program ended with status 0")
    finally:
        for process in reversed(processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
    print("atspi: PASS")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print("usage: dbus-run-session -- /usr/bin/python3 atspi_test.py PATH-TO-tavello PATH-TO-at-spi-bus-launcher",
              file=sys.stderr)
        sys.exit(2)
    try:
        sys.exit(main(sys.argv[1], sys.argv[2]))
    except (Failure, subprocess.CalledProcessError) as failure:
        print("atspi: FAIL: %s" % failure, file=sys.stderr)
        sys.exit(1)
