# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 l'équipe Tavello
# A desktop of its own for listening to a program through the Orca screen reader: Xvfb, openbox, the
# accessibility bus, speech-dispatcher speaking through espeak-ng into an ALSA null device, Orca
# with a preferences folder and a French locale of its own. What Orca says is read back from its
# debug file. Run inside dbus-run-session, with the system's Python.
import os
import re
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import tty

# "TIME - SPEECH OUTPUT: 'text'", the voice's settings sometimes after it, as a list in flat review.
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)'(?:\s*\[?\{.*\}\]?)?\s*$")
# Orca's own word that it hears focus changes; Orca 48 greets before it registers its listeners.
LISTENING = re.compile(r"EVENT MANAGER: registering listener for: object:state-changed:focused", re.IGNORECASE)
LOCALE = "fr_FR.UTF-8"


class Failure(Exception):
    pass


def wait_for(seconds, done, step=0.05):
    """Calls done() until it holds; False once `seconds` have passed."""
    end = time.monotonic() + seconds
    while True:
        if done():
            return True
        if time.monotonic() > end:
            return False
        time.sleep(step)


SPEECHD_CONF = """AudioOutputMethod "alsa"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "fr"
"""


class Desktop:
    """Everything but Orca and the program; `close` ends all it started."""

    def __init__(self, bus_launcher):
        self.root = tempfile.mkdtemp(prefix="tavello-orca-")
        self.processes = []
        self.env = dict(os.environ)
        home = self.path("home")
        runtime = self.path("runtime")
        config = os.path.join(home, ".config")
        for folder in (home, runtime, config, self.path("prefs"), self.path("locale")):
            os.makedirs(folder, exist_ok=True)
        os.chmod(runtime, 0o700)
        os.makedirs(os.path.join(config, "speech-dispatcher"))
        with open(os.path.join(config, "speech-dispatcher", "speechd.conf"), "w") as conf:
            conf.write(SPEECHD_CONF)
        # Without a sound card espeak-ng's module dies, and Orca with it, after the first utterance.
        with open(os.path.join(home, ".asoundrc"), "w") as asound:
            asound.write("pcm.!default { type null }\nctl.!default { type hw card 0 }\n")
        self.env.update(HOME=home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=config,
                        XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                        XDG_CACHE_HOME=os.path.join(home, ".cache"), LANG=LOCALE, LANGUAGE="fr",
                        LC_ALL=LOCALE, LOCPATH=self.path("locale"), NO_AT_BRIDGE="0")
        for variable in ("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_ACCESSIBILITY", "QT_QPA_PLATFORM",
                         "SPEECHD_ADDRESS", "WAYLAND_DISPLAY"):
            self.env.pop(variable, None)
        self.build_locale()
        try:
            self.start_x_server()
            self.start([bus_launcher, "--launch-immediately"])
            window_manager = self.start(["openbox", "--sm-disable"])
            time.sleep(1)  # openbox takes the screen, or fails, at once
            if window_manager.poll() is not None:
                raise Failure("openbox ended with status %d" % window_manager.returncode)
        except BaseException:
            self.close()
            raise

    def path(self, *parts):
        return os.path.join(self.root, *parts)

    def build_locale(self):
        # localedef exits 1 for mere warnings; the folder it leaves is what counts.
        subprocess.run(["localedef", "-i", "fr_FR", "-f", "UTF-8", self.path("locale", LOCALE)],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not os.path.exists(self.path("locale", LOCALE, "LC_CTYPE")):
            raise Failure("localedef could not build %s" % LOCALE)

    def start(self, command, **options):
        process = subprocess.Popen(command, env=self.env, stdin=subprocess.DEVNULL,
                                   stdout=options.pop("stdout", subprocess.DEVNULL),
                                   stderr=options.pop("stderr", subprocess.DEVNULL), start_new_session=True,
                                   **options)
        self.processes.append(process)
        return process

    def start_x_server(self):
        xvfb = self.start(["Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                          stdout=subprocess.PIPE)
        number = xvfb.stdout.readline().decode().strip()
        if not number:
            raise Failure("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number
        if not wait_for(10, lambda: self.xdotool("getdisplaygeometry", check=False).returncode == 0):
            raise Failure("Xvfb on :%s takes no connection" % number)

    def xdotool(self, *arguments, check=True):
        done = subprocess.run(["xdotool", *arguments], env=self.env, capture_output=True, text=True, timeout=30)
        if check and done.returncode != 0:
            raise Failure("xdotool %s: %s" % (" ".join(arguments), done.stderr.strip()))
        return done

    def stop(self, process):
        if process.poll() is None:
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait(5)

    def close(self, keep=False):
        """Ends every process; with `keep`, leaves the files (Orca's log among them) for a look."""
        for process in reversed(self.processes):
            self.stop(process)
        self.processes.clear()
        if keep:
            print("orca: the run's files are kept in %s" % self.root)
        else:
            shutil.rmtree(self.root, ignore_errors=True)


class Orca:
    """The screen reader on `desktop`, with speech-dispatcher, which it starts and which detaches."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.log = desktop.path("orca.log")
        self.lines = []  # every SPEECH OUTPUT line so far
        self.listening = False
        self.read_upto = 0
        # Orca writes its debug file through a buffer, flushed every few kilobytes; to a terminal,
        # Python flushes at each line. So the file is a pseudo-terminal, drained into the log.
        master, slave = os.openpty()
        tty.setraw(slave)
        self.terminal = (master, slave)
        self.drain = threading.Thread(target=self.read_terminal, daemon=True)
        self.drain.start()
        self.process = desktop.start(["orca", "-u", desktop.path("prefs"), "--debug-file", os.ttyname(slave)],
                                     stderr=open(desktop.path("orca.stderr"), "w"))
        # Orca greets once its speech works, and serves a program once it listens to the bus.
        if not self.wait_speech(lambda lines: len(lines) > 0, 60):
            raise Failure("Orca said nothing at its start; see %s" % desktop.path("orca.stderr"))
        if not wait_for(60, lambda: self.listening or self.check_alive()):
            raise Failure("Orca never told that it listens to focus changes; see %s" % self.log)

    def read_terminal(self):
        pending = b""
        with open(self.log, "wb") as log:
            while True:
                try:
                    chunk = os.read(self.terminal[0], 65536)
                except OSError:
                    return
                if not chunk:
                    return
                log.write(chunk)
                pending += chunk
                *whole, pending = pending.split(b"\n")
                for line in whole:
                    text = line.decode("utf-8", "replace").rstrip("\r")
                    match = SPEECH.search(text)
                    if match:
                        self.lines.append(match.group(1))
                    elif LISTENING.search(text):
                        self.listening = True

    def take(self):
        """The SPEECH OUTPUT lines said since the last call."""
        lines = self.lines[self.read_upto:]
        self.read_upto += len(lines)
        return lines

    def wait_speech(self, done, seconds):
        """Waits until done(lines said since the last take) holds; takes them either way."""
        found = wait_for(seconds, lambda: done(self.lines[self.read_upto:]) or self.check_alive(), step=0.05)
        self.last = self.take()
        return found

    def check_alive(self):
        if self.process.poll() is not None:
            raise Failure("Orca ended with status %d" % self.process.returncode)
        return False

    def close(self):
        self.desktop.stop(self.process)
        pid_file = self.desktop.path("runtime", "speech-dispatcher", "pid")
        try:
            with open(pid_file) as pid:
                os.kill(int(pid.read().strip()), signal.SIGTERM)
        except (OSError, ValueError):
            pass
        for end in self.terminal:
            os.close(end)
