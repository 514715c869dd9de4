# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 l'équipe Tavello
# The game as a blind player hears it: the real program and the Orca screen reader with its default
# settings, speaking French, on a desktop of their own (orca_session.py), played with xdotool as a
# keyboard. After each key the test reads what Orca said and judges facts: which columns were
# named, whose move, how many board readings; not the wording. Run inside dbus-run-session, with
# the system's Python:
#
#   dbus-run-session -- /usr/bin/python3 orca_test.py PATH-TO-tavello PATH-TO-at-spi-bus-launcher
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no compiled copy of the harness left in the source tree
from orca_session import Desktop, Failure, Orca  # noqa: E402

TITLE = "New Tavello / Jeu de Tavello"
# The waits are generous: under the sanitizers and on a busy machine the game and Orca are slow.
START_SECONDS = 60
REPLY_SECONDS = 60
SETTLE_SECONDS = 1.5
# Orca may take a few seconds to say what a key did when the machine is busy.
KEY_SECONDS = 20
# About 25 words for a key's news and place; Orca's echo of the key and role names come on top.
MOST_WORDS_PER_KEY = 30
# A move's words from the game, and how soon after the person's stone the machine's column comes.
MOST_WORDS_PER_MOVE = 25
MOST_WORDS_TO_MACHINE_COLUMN = 12
# What comes after the reply is part of the move: a reading of the column then, as Orca 48 once
# gave 2 s later, counts in its words.
MOVE_SETTLE_SECONDS = 3.5
# Moves tried for keys during a think that the machine may end early.
THINK_KEY_ATTEMPTS = 3

PERSON_MOVE = re.compile(r"\b[Vv]ous (?:jouez )?en colonne ([1-7])")
# The person's stone when played, not as told again with the reply.
PERSON_PLAYS = re.compile(r"\b[Vv]ous jouez en colonne ([1-7])")
MACHINE_MOVE = re.compile(r"\bmachine (?:joue |commence )?en colonne ([1-7])")
COLUMN_READING = re.compile(r"^Colonne ([1-7]) :")
CELL_READING = re.compile(r"^Colonne ([1-7]), rangée ([1-6]) :")


def person_moves(lines):
    return [int(m.group(1)) for line in lines for m in [PERSON_MOVE.search(line)] if m]


def machine_moves(lines):
    return [int(m.group(1)) for line in lines for m in [MACHINE_MOVE.search(line)] if m]


def readings(lines):
    return [line for line in lines if COLUMN_READING.match(line) or CELL_READING.match(line)]


def words(lines):
    # A lone colon or dash is no word.
    return sum(1 for line in lines for token in line.split() if any(c.isalnum() for c in token))


ROLE_WORDS = re.compile(r"^(?:notification|alerte) ")


def game_sentences(lines):
    """What the game said: its sentences end with a full stop; Orca's echo of a key has none."""
    return [ROLE_WORDS.sub("", line) for line in lines if line.rstrip().endswith(".")]


def words_to_machine_column(lines):
    """The words said from the end of the person's move to the machine's column, that included."""
    text = " ".join(game_sentences(lines))
    person = PERSON_PLAYS.search(text)
    machine = MACHINE_MOVE.search(text, person.end() if person else 0)
    if person is None or machine is None:
        return None
    return words([text[person.end():machine.end()]])


class Game:
    """The program on the desktop, and what Orca says of each key."""

    def __init__(self, desktop, orca, program):
        self.desktop = desktop
        self.orca = orca
        self.process = desktop.start([program], stderr=open(desktop.path("game.stderr"), "a"))
        self.transcript = []

    def wait_window(self):
        found = self.desktop.xdotool("search", "--sync", "--name", "^" + re.escape(TITLE) + "$")
        return found.stdout.split()[0]

    def key(self, key, until=None, seconds=KEY_SECONDS, check=True, settle=SETTLE_SECONDS):
        """Presses `key` and returns what was said: until until(lines) holds, then `settle` more."""
        self.desktop.xdotool("key", key)
        return self.listen(key, until, seconds, check, settle)

    def listen(self, label, until=None, seconds=KEY_SECONDS, check=True, settle=SETTLE_SECONDS):
        lines = []
        if until is not None:
            found = self.orca.wait_speech(until, seconds)
            lines += self.orca.last
            if not found and check:
                raise Failure("after %s Orca said %r" % (label, lines))
        # Whatever follows at once belongs to the same key.
        self.orca.wait_speech(lambda said: False, settle)
        lines += self.orca.last
        self.transcript.append((label, lines))
        return lines

    def move(self, key):
        """A key that plays: returns (what was said, the person's column, the machine's column).
        The reply comes first and the move is short: the machine's column within a few words of the
        person's, the person's column said once."""
        self.desktop.xdotool("key", key)
        lines = self.listen(key, until=lambda said: machine_moves(said) or ended(said), seconds=REPLY_SECONDS,
                            settle=MOVE_SETTLE_SECONDS)
        people = person_moves(lines)
        if not people:
            raise Failure("after %s the person's move was not heard: %r" % (key, lines))
        machines = machine_moves(lines)
        said = game_sentences(lines)
        if machines and words(said) > MOST_WORDS_PER_MOVE:
            raise Failure("the move %s was %d words: %r" % (key, words(said), said))
        to_machine = words_to_machine_column(lines)
        if machines and (to_machine is None or to_machine > MOST_WORDS_TO_MACHINE_COLUMN):
            raise Failure("the move %s: the machine's column came %s words after the person's: %r"
                          % (key, to_machine, said))
        if len(person_moves(said)) != 1:
            raise Failure("the move %s: the person's column said %d times: %r" % (key, len(person_moves(said)), said))
        return lines, people[0], machines[-1] if machines else None

    def close(self):
        self.desktop.xdotool("key", "ctrl+q", check=False)
        try:
            self.process.wait(15)
        except subprocess.TimeoutExpired:
            self.desktop.stop(self.process)


def ended(lines):
    return any("gagne" in line or "nulle" in line for line in lines)


def said_in_order(lines, parts):
    """Each of `parts` said, the first of them before the others."""
    said = [line for line in lines if any(part in line for part in parts)]
    return bool(said) and parts[0] in said[0] and all(any(part in line for line in said) for part in parts)


def check_short(label, lines):
    if words(lines) > MOST_WORDS_PER_KEY:
        raise Failure("after %s Orca said %d words: %r" % (label, words(lines), lines))
    if len(readings(lines)) > 1:
        raise Failure("after %s Orca read %d places of the board: %r" % (label, len(readings(lines)), lines))


def started(desktop, orca, program):
    game = Game(desktop, orca, program)
    game.wait_window()
    # The board has the keyboard: Orca reads its column when the window comes up.
    game.listen("start", until=lambda said: any(COLUMN_READING.match(line) for line in said), seconds=START_SECONDS)
    return game


def row_orca_started_after_the_game(desktop, program):
    game = Game(desktop, None, program)
    game.wait_window()
    time.sleep(2)  # the game is up before the screen reader
    orca = Orca(desktop)
    game.orca = orca
    lines = game.key("Left", until=lambda said: any(COLUMN_READING.match(line) for line in said),
                     seconds=START_SECONDS)
    columns = [int(COLUMN_READING.match(line).group(1)) for line in readings(lines)]
    if columns != [3]:
        raise Failure("Orca started after the game, Left from column 4: heard %r" % lines)
    print("orca: started after the game, Left is heard: %r" % lines)
    game.close()
    return orca


def row_alt_f_first(game):
    # Alt+F as the very first key opens "Fichier" (a screen reader slow with its first key once
    # made the Alt close it again), and Escape brings the keyboard back to the board.
    lines = game.key("alt+f", until=lambda said: any("Nouvelle partie" in line for line in said))
    if not said_in_order(lines, ["Fichier", "Nouvelle partie"]):
        raise Failure("Alt+F did not name the menu before its item: %r" % lines)
    game.key("Escape", until=lambda said: readings(said))
    print("orca: Alt+F as the first key opened the menu")


def row_digit_of_another_column(game):
    # Left, then the digit of the column left: the focus goes back with the stone. The machine
    # usually answers in that column too, and the move is still short; where-am-I then reads both
    # stones, as a reader that keeps the names it has read is told of each change.
    lines = game.key("Left", until=lambda said: readings(said))
    check_short("Left", lines)
    if [int(COLUMN_READING.match(line).group(1)) for line in readings(lines)] != [3]:
        raise Failure("Left from column 4 said %r" % lines)
    lines, person, machine = game.move("4")
    if person != 4 or machine is None:
        raise Failure("Left then 4: heard %r" % lines)
    where = game.key("KP_Enter", until=lambda said: readings(said))
    stones = "rouge, jaune" if machine == 4 else "rouge"
    if not any(re.match(r"Colonne 4 : %s, \d cases? libres?" % stones, line) for line in where):
        raise Failure("where-am-I after 4, answered in column %d, said %r" % (machine, where))
    print("orca: Left then 4, the machine in %d, where-am-I: %r" % (machine, lines + where))


def row_digit_of_current_column(game):
    lines, person, machine = game.move("4")
    check_short("4", lines)
    if person != 4 or machine is None:
        raise Failure("the digit 4 on column 4: heard %r" % lines)
    print("orca: the digit of the current column heard: %r" % lines)


def row_where_am_i_then_return(game):
    lines = game.key("KP_Enter", until=lambda said: readings(said))
    named = [int(m.group(1)) for line in readings(lines) for m in [COLUMN_READING.match(line) or
                                                                     CELL_READING.match(line)]]
    if len(set(named)) != 1:
        raise Failure("where-am-I named %r" % lines)
    if any(re.search(r"ligne \d sur", line) for line in lines):
        raise Failure("where-am-I counts rows from the top: %r" % lines)
    lines, person, machine = game.move("Return")
    if person != named[0]:
        raise Failure("where-am-I named column %d, Return played %d: %r" % (named[0], person, lines))
    print("orca: where-am-I named column %d, Return played it" % person)


def row_flat_review(game):
    # Orca's review of the screen, line by line up from the column: the board's rows to the top one
    # and the machine's statistics, with no old news among them.
    lines = []
    for key in ["KP_Up"] + ["KP_Home"] * 11:  # past the top, where the menu bar is
        lines += game.key(key)
    if not any("rangée 6" in line for line in lines) or not any("Vitesse" in line for line in lines):
        raise Failure("the review missed the top row or the statistics: %r" % lines)
    if any("notification" in line or PERSON_MOVE.search(line) or MACHINE_MOVE.search(line) for line in lines):
        raise Failure("the review read news: %r" % lines)
    print("orca: the review read the board and the statistics: %r" % lines)


def row_edges_and_cells(game):
    for _ in range(6):
        lines = game.key("Left")
    if not any("gauche" in line for line in lines):
        raise Failure("Left at column 1 said %r" % lines)
    lines = game.key("Up", until=lambda said: readings(said))
    check_short("Up", lines)
    if not any(CELL_READING.match(line) and CELL_READING.match(line).groups() == ("1", "1") for line in lines):
        raise Failure("Up in column 1 said %r" % lines)
    lines = game.key("Up", until=lambda said: readings(said))
    if not any(CELL_READING.match(line) and CELL_READING.match(line).groups() == ("1", "2") for line in lines):
        raise Failure("the second Up in column 1 said %r" % lines)
    for _ in range(7):
        lines = game.key("Right")
    if not any("droit" in line for line in lines):
        raise Failure("Right at column 7 said %r" % lines)
    print("orca: the edges and Up: %r" % lines)


def row_menus_by_ear(game):
    # Every step through the menus is heard, into the submenu and back; Escape out of the last
    # menu brings the keyboard back to the board, where a digit then plays as it is heard.
    # From one menu to the other, the menu's name comes before its item.
    for key, heard in (("F10", ["Fichier"]), ("Right", ["Niveau", "1 sec"]), ("Left", ["Fichier", "Nouvelle partie"]),
                       ("Right", ["Joueur / Machine"]), ("Left", ["Nouvelle partie"]), ("Right", ["Joueur / Machine"]),
                       ("Escape", ["Nouvelle partie"])):
        lines = game.key(key, until=lambda said: any(heard[-1] in line for line in said))
        if not said_in_order(lines, heard):
            raise Failure("the menus: %s said %r, not %r in that order" % (key, lines, heard))
    lines = game.key("Escape", until=lambda said: readings(said))
    lines, person, machine = game.move("6")
    if person != 6 or machine is None:
        raise Failure("the digit 6 after F10 and Escape: heard %r" % lines)
    print("orca: the menus walked by ear, then a move after Escape: %r" % lines)


def row_thinking_at_will(game):
    lines = game.key("r", until=lambda said: any("Réflexion" in line for line in said))
    if not any("positions examinées" in line for line in lines):
        raise Failure("the thinking key said %r" % lines)
    print("orca: the machine's thinking: %r" % lines)


def row_keys_told(game):
    # F1 opens the keys' box, read as it opens; Return closes it, back on the board.
    lines = game.key("F1", until=lambda said: any("Ctrl+Q" in line for line in said))
    if not any("Entrée ou Espace" in line for line in lines):
        raise Failure("F1 said %r" % lines)
    game.key("Return", until=lambda said: readings(said))
    print("orca: F1 read the keys: %r" % lines)


def row_keys_during_a_think(game):
    # At "10 sec": Left reads the board, Ctrl+N is refused aloud, and the reply still comes,
    # spoken. The keys follow the move at once; where the machine still answers first (a think
    # can end early), the game goes on and the next move is tried. A new game first.
    game.key("ctrl+n", until=lambda said: any("Nouvelle partie" in line for line in said))
    lines = choose_menu(game, ["Right", "Down", "Down", "Down"], "10 sec", until=lambda said: readings(said))
    if not any("Niveau : 10 sec" in line for line in lines):
        raise Failure("choosing 10 sec said %r" % lines)
    for _ in range(THINK_KEY_ATTEMPTS):
        game.key("Return", until=lambda said: person_moves(said) or ended(said), settle=0)
        left = game.key("Left", until=lambda said: readings(said) or machine_moves(said), settle=0)
        if machine_moves(left):
            game.listen("the reply")  # the rest of the move, before the next one
            continue
        if len(readings(left)) != 1:
            raise Failure("Left during the think said %r" % left)
        lines = game.key("ctrl+n", until=lambda said: any("réfléchit" in line or "Nouvelle partie" in line
                                                           for line in said), settle=0)
        if any("Nouvelle partie" in line for line in lines):
            continue  # the reply came between the two keys: Ctrl+N rightly began a game
        if not machine_moves(lines):
            lines += game.listen("the reply", until=lambda said: machine_moves(said), seconds=REPLY_SECONDS)
        if any("Nouvelle partie" in line for line in lines):
            raise Failure("Ctrl+N during the think began a game: %r" % lines)
        print("orca: Left and Ctrl+N during a think answered, the reply heard: %r" % (left + lines))
        return
    raise Failure("the machine answered before Left or Ctrl+N in %d moves" % THINK_KEY_ATTEMPTS)


def choose_menu(game, keys, item, until=None):
    """Opens the menu bar with F10 and walks `keys` to `item`, which Return then chooses."""
    lines = []
    for key in ["F10"] + keys:
        lines = game.key(key)
    if not any(item in line for line in lines):
        raise Failure("the menu's item %r was not reached: heard %r" % (item, lines))
    return game.key("Return", until=until, seconds=REPLY_SECONDS)


def row_machine_starts(game):
    lines = choose_menu(game, ["Return", "Right", "Down"], "Machine / Joueur", until=lambda said: machine_moves(said))
    if not any("jaune" in line for line in lines) or not machine_moves(lines):
        raise Failure("Machine / Joueur: heard %r" % lines)
    print("orca: Machine / Joueur, the machine's first move in column %d: %r" % (machine_moves(lines)[0], lines))


def row_key_while_thinking_and_after_the_end(game):
    # At "1 sec" the machine soon wins against a person who fills column 1, then column 2...
    choose_menu(game, ["Return", "Down", "Right", "Down", "Up"], "1 sec")
    game.key("ctrl+n", until=lambda said: any("Nouvelle partie" in line for line in said))
    column = 1
    heard_thinking = False
    for _ in range(30):
        game.desktop.xdotool("key", str(column))
        time.sleep(0.2)
        lines = game.key(str(column), until=lambda said: machine_moves(said) or ended(said) or "pleine" in
                         " ".join(said), seconds=REPLY_SECONDS)
        heard_thinking = heard_thinking or any("réfléchit" in line for line in lines[1:])
        if ended(lines):
            break
        if any("pleine" in line or "impossible" in line for line in lines):
            game.key("Return")  # closes "Coup impossible"
            column += 1
    else:
        raise Failure("no end of the game heard in 30 moves")
    if not heard_thinking:
        raise Failure("a key during the think was not answered")
    # The winner's box, closed with Return; then a key says the game is over.
    game.listen("the end", until=lambda said: any("boîte de dialogue" in line or "OK" in line for line in said),
                seconds=10, check=False)
    game.key("Return", until=lambda said: any("Ctrl" in line for line in said), seconds=10, check=False)
    lines = game.key("4", until=lambda said: any("Ctrl" in line for line in said))
    if not any("terminée" in line for line in lines):
        raise Failure("a key after the end said %r" % lines)
    print("orca: a key during the think and after the end answered: %r" % lines)


def row_held_return(game):
    # Still "Machine / Joueur": the key is held once the machine's opening move is heard, not during
    # the think before it, when a key rightly plays nothing.
    game.key("ctrl+n", until=lambda said: any("Nouvelle partie" in line for line in said) and machine_moves(said),
             seconds=REPLY_SECONDS)
    game.desktop.xdotool("keydown", "Return")
    time.sleep(4)
    game.desktop.xdotool("keyup", "Return")
    lines = game.listen("Return held 4 s", until=lambda said: machine_moves(said), seconds=REPLY_SECONDS)
    moves = [int(m.group(1)) for line in lines for m in [PERSON_PLAYS.search(line)] if m]
    if len(moves) != 1:
        raise Failure("Return held for 4 s at 1 sec: the person's moves %r in %r" % (moves, lines))
    print("orca: Return held for 4 s played once")


def main(program, bus_launcher):
    desktop = Desktop(bus_launcher)
    orca = None
    game = None
    passed = False
    try:
        orca = row_orca_started_after_the_game(desktop, program)
        game = started(desktop, orca, program)
        row_alt_f_first(game)
        row_digit_of_another_column(game)
        row_digit_of_current_column(game)
        row_where_am_i_then_return(game)
        row_flat_review(game)
        row_edges_and_cells(game)
        row_menus_by_ear(game)
        row_thinking_at_will(game)
        row_keys_told(game)
        row_keys_during_a_think(game)
        row_machine_starts(game)
        row_key_while_thinking_and_after_the_end(game)
        row_held_return(game)
        passed = True
    finally:
        if game is not None:
            for label, lines in game.transcript:
                print("orca: %s -> %r (%d words)" % (label, lines, words(lines)))
            game.close()
        if orca is not None:
            orca.close()
        desktop.close(keep=not passed)
    print("orca: PASS")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print("usage: dbus-run-session -- /usr/bin/python3 orca_test.py PATH-TO-tavello PATH-TO-at-spi-bus-launcher",
              file=sys.stderr)
        sys.exit(2)
    try:
        sys.exit(main(sys.argv[1], sys.argv[2]))
    except (Failure, subprocess.CalledProcessError, subprocess.TimeoutExpired) as failure:
        print("orca: FAIL: %s" % failure, file=sys.stderr)
        sys.exit(1)
