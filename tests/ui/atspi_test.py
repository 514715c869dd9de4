# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 l'équipe Tavello
# End to end through the accessibility bus that screen readers read: the real program in Xvfb, on
# an AT-SPI bus of its own, seen with pyatspi as Orca sees it. Finds the board's table and its 42
# cells, plays the key 4, and after the machine's reply reads one red and one yellow cell and the
# focus event on the machine's cell. Run inside dbus-run-session, with the system's Python:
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
    """The accessible tree below `node`, the table's cells excepted."""
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        if child.getRoleName() != "table" and depth < 8:
            yield from descendants(child, depth + 1)


def cell_names(table):
    names = []
    for i in range(table.childCount):
        cell = table.getChildAtIndex(i)
        cell.clearCache()  # the names change with the stones; read them from the program
        names.append(cell.name)
    return names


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

        focused = []  # (name, description) of each cell that took the focus, as the program says them
        unheard = []  # focus events whose name or description, as a screen reader reads them, are not those

        def on_focus(event):
            if event.detail1 != 1 or event.source.getRoleName() != "table cell":
                return
            # The bus client's cache, from which a screen reader reads an object's texts.
            heard = (event.source.name, event.source.description)
            event.source.clearCache()
            said = (event.source.name, event.source.description)
            focused.append(said)
            if heard != said:
                unheard.append("heard %r, the program says %r" % (heard, said))

        pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
        # As a screen reader does: the client then also has the changes of names and descriptions,
        # which keep its cache up to date. Before the program starts, so that it knows from its start
        # that they are listened to.
        pyatspi.Registry.registerEventListener(lambda event: None, "object:property-change:accessible-name",
                                               "object:property-change:accessible-description")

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

        if not wait_for(30, find_frame):
            raise Failure("the window was not found on the accessibility bus")
        print("atspi: the window %r listed on the bus %d ms after the start" %
              (frame.name, (time.monotonic() - started) * 1000))

        tables = [node for node in descendants(frame) if node.getRoleName() == "table" and node.name == "Plateau"]
        if len(tables) != 1:
            raise Failure("%d tables named Plateau in the window" % len(tables))
        table = tables[0]
        cells = table.queryTable()
        if (cells.nRows, cells.nColumns, table.childCount) != (ROWS, COLUMNS, ROWS * COLUMNS):
            raise Failure("the table has %d rows, %d columns, %d children" %
                          (cells.nRows, cells.nColumns, table.childCount))
        names = cell_names(table)
        for i, name in enumerate(names):
            # Child i is the cell at (i / 7, i % 7), the top row first; rows are counted from the bottom.
            expected = "Colonne %d, rangée %d : vide" % (i % COLUMNS + 1, ROWS - i // COLUMNS)
            if name != expected:
                raise Failure("cell %d is named %r, not %r" % (i, name, expected))
        print("atspi: the table Plateau, %d x %d, its 42 cells empty" % (cells.nRows, cells.nColumns))

        window_id = subprocess.run(["xdotool", "search", "--sync", "--name", "^" + re.escape(TITLE) + "$"],
                                   check=True, capture_output=True, text=True).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window_id], check=True)
        # The board's cell that then takes the focus is read before the key changes it: a cell's texts
        # are read when its event is handled.
        wait_for(5, lambda: len(focused) > 0, pump)
        subprocess.run(["xdotool", "key", "4"], check=True)
        played = time.monotonic()

        def contents():
            return [CELL_NAME.match(name).group(3) if CELL_NAME.match(name) else name for name in cell_names(table)]

        def replies():
            """The focus events on yellow cells so far. Waiting on these rather than on the cells' names
            leaves the client's cache as a screen reader alone would."""
            return [(name, text) for name, text in focused if name.endswith(": jaune")]

        if not wait_for(60, lambda: len(replies()) >= 1, pump):
            raise Failure("no focus event on a yellow cell within 60 s: focus events %s" % focused)
        reply_ms = (time.monotonic() - played) * 1000
        now = contents()
        if now.count("rouge") != 1 or now.count("jaune") != 1 or now.count("vide") != 40:
            raise Failure("after the reply the cells hold %s" % now)
        red = table.getChildAtIndex(now.index("rouge")).name
        if red != "Colonne 4, rangée 1 : rouge":
            raise Failure("the person's stone is in %r" % red)
        yellow = table.getChildAtIndex(now.index("jaune")).name
        if replies()[0][0] != yellow:
            raise Failure("the focus went to %r, the machine's stone is in %r" % (replies()[0][0], yellow))
        column = CELL_NAME.match(yellow).group(1)
        description = replies()[0][1]
        if column not in description:
            raise Failure("the focus event on %r says %r, not its column" % (yellow, description))
        print("atspi: key 4 played; %d ms later the machine's reply: %r, focus event %r" %
              (reply_ms, yellow, description))

        # Left onto column 3, whose lowest free cell is then heard empty, and a stone there: that cell
        # is heard again with its new content. Column 3 is index 2 of each row, the top row first.
        row = 1 + sum(1 for i in range(2, ROWS * COLUMNS, COLUMNS) if now[i] != "vide")
        empty = "Colonne 3, rangée %d : vide" % row
        subprocess.run(["xdotool", "key", "Left"], check=True)
        if not wait_for(10, lambda: any(name == empty for name, _ in focused), pump):
            raise Failure("Left did not move the focus to %r: %s" % (empty, focused))
        subprocess.run(["xdotool", "key", "Return"], check=True)
        if not wait_for(60, lambda: len(replies()) >= 2, pump):
            raise Failure("no second reply of the machine heard within 60 s: focus events %s" % focused)
        for name, text in focused:
            print("atspi: focus event: %s | %s" % (name, text))
        for line in unheard:
            print("atspi: focus event %s" % line)
        if not any(name == "Colonne 3, rangée %d : rouge" % row and "3" in text for name, text in focused):
            raise Failure("the stone played in column 3 was not heard")
        if unheard:
            raise Failure("%d focus events not heard as the program says them" % len(unheard))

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
