#!/usr/bin/env python3
"""A person's path through `gunarena play`, by mouse alone, on a virtual X server.

Run 1, from a fresh save: click the start panel's play button, walk through the main scene's exit,
fight level 1 with the joystick until it is won (the hero shoots by himself whenever the stick is let
go), click the win panel's continue button and walk into the level's exit. Beyond it comes the
mid-level reward panel, which has no button yet, so the run ends there.
Run 2, from a save at a hard level: start, walk into the level, stand until the hero dies, click the
defeat panel's replay button and see the hero back in the level, alive.

Every step waits on the game's --trace file (what the screen shows), never on sleeps alone, and every
wait has a time-out, so a broken HUD or layout fails the test instead of hanging it. Button positions
come from the canvas layout in content/scenes/Init.json and the window size, as the game lays them out.

usage: play_by_mouse_test.py GUNARENA INIT_JSON
Exits 77 (skipped) without xvfb-run or xdotool.
"""
import json
import math
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

WIDTH, HEIGHT = 1280, 720
HARD_LEVEL = 59

# Objects of the first scene's Canvas, as the trace names them.
START_PANEL = "Canvas/StartPanel"
MAIN_SCREEN = "Canvas/StartPanel/MainScreenScreensSlider/contentRectTransform/MainStartPanel"
PLAY_BUTTON = MAIN_SCREEN + "/PlayButton"
BONUS_PANEL = MAIN_SCREEN + "/DailyBonusPanel"
CLAIM_BUTTON = BONUS_PANEL + "/ClaimBonusButton"
RUNTIME_PANEL = "Canvas/RuntimePanel"
LOADING_PANEL = "Canvas/LoadingPanel"
WIN_PANEL = "Canvas/WinPanel"
CONTINUE_BUTTON = "Canvas/WinPanel/ContinueButton"
DEFEAT_PANEL = "Canvas/DefeatPanel"
REPLAY_BUTTON = "Canvas/DefeatPanel/ReplayButton"
REWARD_PANEL = "Canvas/MidLevelRewardPanel"
HERO_HEALTH_TEXT = "Canvas/HealthBar/TextPlate/healthText"
LEVEL_LABEL = "Canvas/RuntimePanel/progressSlider/currLvlTxt"
JOYSTICK_BASE = "Canvas/FloatingJoystick/Base"

# The game's seed (which arenas come up); the game's default when not set.
SEED = os.environ.get("GUNARENA_TEST_SEED", "")
# A slow build (the sanitizers, a software GL driver) runs the game at a fraction of real time.
SLOW = float(os.environ.get("GUNARENA_TEST_SLOWDOWN", "1"))


class Failure(Exception):
    pass


def say(text):
    print(f"[{time.monotonic() - START:6.1f}s] {text}", flush=True)


START = time.monotonic()


# ---- the canvas layout --------------------------------------------------------------------------

class Layout:
    """Screen points of the Canvas's widgets, laid out as the game's UI system does it."""

    def __init__(self, init_json, width, height):
        with open(init_json, encoding="utf-8") as f:
            scene = json.load(f)
        self.canvas = next(o for o in scene["objects"] if o.get("name") == "Canvas")
        fields = self.component(self.canvas, "Canvas").get("fields", {})
        ref = fields.get("referenceResolution", [1080, 1920])
        match = min(max(fields.get("matchWidthOrHeight", 0.5), 0.0), 1.0)
        w, h = math.log2(width / ref[0]), math.log2(height / ref[1])
        self.scale = 2 ** (w + (h - w) * match)
        self.screen = (width, height)

    @staticmethod
    def component(obj, kind):
        return next((c for c in obj.get("components", []) if c.get("type") == kind), {})

    def centre(self, path):
        """(x, y) of the widget's centre in X window pixels (origin top-left)."""
        return self.place(path)[0]

    def width(self, path):
        """The widget's width in window pixels."""
        return self.place(path)[1]

    def place(self, path):
        names = path.split("/")
        if names[0] != self.canvas["name"]:
            raise Failure(f"{path}: not under the Canvas")
        size = (self.screen[0] / self.scale, self.screen[1] / self.scale)
        # The parent's rectangle in its own space (origin at its pivot), and where that origin sits on
        # the canvas, with the scale of the objects on the way.
        rect_min, rect_size = (-size[0] / 2, -size[1] / 2), size
        origin, scale = (0.0, 0.0), 1.0
        obj = self.canvas
        for name in names[1:]:
            obj = next((c for c in obj.get("children", []) if c.get("name") == name), None)
            if obj is None:
                raise Failure(f"{path}: no object '{name}' in the Canvas's content")
            if "template" in obj:
                raise Failure(f"{path}: '{name}' is a template copy; the layout cannot be read from here")
            rt = self.component(obj, "RectTransform").get("fields")
            if rt is None:
                # A plain object: its children lay out against an empty rectangle at its position.
                p = obj.get("position", [0, 0, 0])
                origin = (origin[0] + scale * p[0], origin[1] + scale * p[1])
                rect_min, rect_size = (0.0, 0.0), (0.0, 0.0)
            else:
                amin = rt.get("anchorMin", [0.5, 0.5])
                amax = rt.get("anchorMax", [0.5, 0.5])
                pivot = rt.get("pivot", [0.5, 0.5])
                delta = rt.get("sizeDelta", [100, 100])
                anchored = rt.get("anchoredPosition", [0, 0])
                own = [rect_size[i] * (amax[i] - amin[i]) + delta[i] for i in range(2)]
                at = [rect_min[i] + rect_size[i] * (amin[i] + (amax[i] - amin[i]) * pivot[i]) + anchored[i]
                      for i in range(2)]
                origin = (origin[0] + scale * at[0], origin[1] + scale * at[1])
                rect_min, rect_size = (-pivot[0] * own[0], -pivot[1] * own[1]), tuple(own)
            s = obj.get("scale", [1, 1, 1])
            scale *= s[0] if isinstance(s, list) else s
        centre = (origin[0] + scale * (rect_min[0] + rect_size[0] / 2),
                  origin[1] + scale * (rect_min[1] + rect_size[1] / 2))
        x = self.screen[0] / 2 + self.scale * centre[0]
        y = self.screen[1] / 2 - self.scale * centre[1]  # the UI's y is up, X's is down
        return (round(x), round(y)), self.scale * scale * rect_size[0]


# ---- what the screen shows: the trace -----------------------------------------------------------

class Trace:
    def __init__(self, path, process):
        self.path, self.process = path, process
        self.offset = 0
        self.partial = ""
        self.state = {}    # PATH -> the properties last traced
        self.clicks = []   # PATHs clicked, in order
        self.history = []  # (frame, PATH, properties) of every UI line
        self.frame = 0

    def poll(self):
        if os.path.exists(self.path):
            with open(self.path, encoding="utf-8") as f:
                f.seek(self.offset)
                chunk = f.read()
                self.offset = f.tell()
            lines = (self.partial + chunk).split("\n")
            self.partial = lines.pop()
            for line in lines:
                if line.strip():
                    self.take(json.loads(line))
        code = self.process.poll()
        if code is not None:
            raise Failure(f"the game ended (exit {code}) while the test waited")

    def take(self, line):
        self.frame = line.get("frame", self.frame)
        path = line.get("ui")
        if path is None:
            return
        if line.get("click"):
            self.clicks.append(path)
            return
        props = {k: v for k, v in line.items() if k not in ("frame", "t", "ui")}
        if props.get("destroyed"):
            self.state.pop(path, None)
        else:
            self.state.setdefault(path, {}).update(props)
        self.history.append((self.frame, path, props))

    def times(self, path, prop, value):
        """How often `path` has been traced with `prop` at `value`."""
        return sum(1 for _, p, props in self.history if p == path and props.get(prop) == value)

    def texts_since(self, index, path):
        """The texts `path` has shown since the `index`th UI line."""
        return [props["text"] for _, p, props in self.history[index:] if p == path and "text" in props]

    def get(self, path, prop, default=None):
        return self.state.get(path, {}).get(prop, default)

    def active(self, path):
        return self.get(path, "active") is True

    def wait(self, what, condition, seconds):
        deadline = time.monotonic() + seconds * SLOW
        while True:
            self.poll()
            if condition():
                return
            if time.monotonic() > deadline:
                raise Failure(f"waited {seconds * SLOW:.0f} s for {what}; {self.describe()}")
            time.sleep(0.05)

    def describe(self):
        shown = [p for p, s in self.state.items() if s.get("active") and p.count("/") == 1]
        return f"frame {self.frame}, panels up: {', '.join(sorted(shown)) or 'none'}"


# ---- the mouse ----------------------------------------------------------------------------------

class Mouse:
    def __init__(self, window):
        self.window = window
        self.held = False

    def run(self, *args):
        subprocess.run(["xdotool", *args], check=True, timeout=10)

    def move(self, x, y):
        self.run("mousemove", "--window", self.window, str(x), str(y))

    def click(self, x, y):
        self.move(x, y)
        self.run("click", "1")

    def hold(self, x, y):
        self.move(x, y)
        self.run("mousedown", "1")
        self.held = True

    def release(self):
        if self.held:
            self.run("mouseup", "1")
            self.held = False


class Game:
    """One `gunarena play` run with its trace and the window's mouse."""

    def __init__(self, gunarena, scratch, name, layout):
        self.layout = layout
        self.save = os.path.join(scratch, "save.db")
        trace = os.path.join(scratch, f"{name}.trace.jsonl")
        self.log = open(os.path.join(scratch, f"{name}.log"), "w", encoding="utf-8")
        self.mouse = None
        say(f"{name}: starting the game")
        seed = ["--seed", SEED] if SEED else []
        self.process = subprocess.Popen(
            [gunarena, "--save", self.save, *seed, "play", "--mute", "--width", str(WIDTH), "--height",
             str(HEIGHT), "--trace", trace], stdout=self.log, stderr=subprocess.STDOUT)
        self.trace = Trace(trace, self.process)
        # The stick's touch area: where a left thumb rests, clear of the HUD's buttons.
        self.thumb = (round(0.22 * WIDTH), round(0.78 * HEIGHT))
        self.stick_radius = 0.5 * layout.width(JOYSTICK_BASE)

    def __enter__(self):
        try:
            self.find_window()
        except BaseException:
            self.__exit__()
            raise
        return self

    def find_window(self):
        self.trace.wait("the first frame's trace", lambda: self.trace.state, 60)
        found = subprocess.run(["xdotool", "search", "--sync", "--pid", str(self.process.pid)],
                               capture_output=True, text=True, timeout=30)
        windows = found.stdout.split()
        if not windows:
            raise Failure("no window of the game was found")
        self.mouse = Mouse(windows[-1])

    def __exit__(self, *failure):
        if self.mouse is not None:
            self.mouse.release()
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)  # SDL turns it into a quit
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()

    def tap(self, path, what):
        self.trace.wait(f"{what} to show", lambda: self.trace.active(path) and
                        self.trace.get(path, "interactable", True), 30)
        x, y = self.layout.centre(path)
        before = len(self.trace.clicks)
        say(f"clicking {what} at ({x}, {y})")
        self.mouse.click(x, y)
        self.trace.wait(f"the click on {what} ({path}) in the trace",
                        lambda: path in self.trace.clicks[before:], 10)

    def walk(self, dx, dy, seconds, until=None):
        """Holds the stick deflected towards (dx, dy) (screen directions, y up) for up to `seconds`."""
        x0, y0 = self.thumb
        shown = self.trace.times(JOYSTICK_BASE, "active", True)
        self.mouse.hold(x0, y0)
        self.trace.wait(f"the stick to come up under the thumb at ({x0}, {y0})",
                        lambda: self.trace.times(JOYSTICK_BASE, "active", True) > shown, 5)
        length = math.hypot(dx, dy)
        reach = 1.2 * self.stick_radius
        self.mouse.move(round(x0 + reach * dx / length), round(y0 - reach * dy / length))
        deadline = time.monotonic() + seconds * SLOW
        try:
            while time.monotonic() < deadline:
                self.trace.poll()
                if until is not None and until():
                    return True
                time.sleep(0.05)
            return False
        finally:
            self.mouse.release()

    def through_exit(self, what, arrived, route):
        """Walks the legs of `route` ((dx, dy, seconds) each) until `arrived` holds."""
        for dx, dy, seconds in route:
            if self.walk(dx, dy, seconds, arrived):
                return
        raise Failure(f"the hero did not get through {what}; {self.trace.describe()}")


# The hero starts every scene on the middle line, where every exit is, and facing it: straight up
# the screen. The main scene has nothing on the way.
MAIN_EXIT_ROUTE = [(0, 1, 4), (0, 1, 4)]
# A level's exit is 28 m up the middle line from the hero's start. One arena has a pillar on that
# line: there the hero stops at it, steps right round it and goes on up; at the doorway he may come
# up against its right post, and then slides left into it. The last legs look for the doorway along
# the north wall from either side.
LEVEL_EXIT_ROUTE = [(0, 1, 6), (1, 0, 0.3), (0, 1, 2.5), (-1, 1, 1.5), (0, -1, 0.3), (-1, 0, 0.3),
                    (0, 1, 1.5), (1, 1, 1.5)]

# ---- the two runs -------------------------------------------------------------------------------

def level_loaded(trace):
    return lambda: trace.active(RUNTIME_PANEL) and not trace.active(LOADING_PANEL)


def first_run(gunarena, scratch, layout):
    with Game(gunarena, scratch, "win", layout) as game:
        trace = game.trace
        # A fresh save's first start offers the daily bonus over the main screen: claimed first.
        trace.wait("the main menu", lambda: trace.active(PLAY_BUTTON), 30)
        time.sleep(0.5 * SLOW)
        if trace.active(BONUS_PANEL):
            time.sleep(1.5 * SLOW)  # its coins count up first
            game.tap(CLAIM_BUTTON, "the daily bonus's claim button")
            trace.wait("the daily bonus to close", lambda: not trace.active(BONUS_PANEL), 10)
        game.tap(PLAY_BUTTON, "the start panel's play button")
        trace.wait("the HUD after the start", lambda: trace.active(RUNTIME_PANEL) and
                   not trace.active(START_PANEL), 10)
        say("walking through the main scene's exit")
        game.through_exit("the main scene's exit", lambda: trace.active(LOADING_PANEL), MAIN_EXIT_ROUTE)
        trace.wait("level 1 to load", level_loaded(trace), 30)
        say(f"level 1: {trace.get(LEVEL_LABEL, 'text', '?')}")

        # The hero shoots by himself while the stick is let go, and the enemies come to him: a person
        # stands on the start spot (which keeps the hero on the exit's line). Only when that takes
        # long does he walk about to find the enemies.
        trace.wait("level 1 to be won", lambda: trace.active(WIN_PANEL) or trace.active(DEFEAT_PANEL), 60)
        moves = [(0, 1), (1, 1), (-1, 1), (1, 0), (-1, 0), (0, -1)]
        deadline = time.monotonic() + 90 * SLOW
        turn = 0
        while not trace.active(WIN_PANEL):
            if time.monotonic() > deadline:
                raise Failure(f"level 1 was not won in {150 * SLOW:.0f} s of play; {trace.describe()}")
            if trace.active(DEFEAT_PANEL):
                say("the hero fell; replaying the level")
                loads = trace.times(LOADING_PANEL, "active", True)
                game.tap(REPLAY_BUTTON, "the defeat panel's replay button")
                trace.wait("level 1 to load again", lambda: trace.times(LOADING_PANEL, "active", True) > loads
                           and level_loaded(trace)(), 30)
                continue
            game.walk(*moves[turn % len(moves)], 0.7, lambda: trace.active(WIN_PANEL))
            turn += 1
            standing = time.monotonic() + 3 * SLOW
            while time.monotonic() < standing and not trace.active(WIN_PANEL):
                trace.poll()
                time.sleep(0.05)
        say("level 1 won")
        game.tap(CONTINUE_BUTTON, "the win panel's continue button")
        trace.wait("the HUD back after the win panel", lambda: trace.active(RUNTIME_PANEL) and
                   not trace.active(WIN_PANEL), 10)
        say("walking into the level's exit")
        game.through_exit("level 1's exit", lambda: trace.active(LOADING_PANEL) or
                          trace.active(REWARD_PANEL), LEVEL_EXIT_ROUTE)
        say("level 1's exit taken")


def second_run(gunarena, scratch, layout):
    subprocess.run([gunarena, "--save", os.path.join(scratch, "save.db"), "save", "set", "levelNo", "int",
                    str(HARD_LEVEL)], check=True, stdout=subprocess.DEVNULL, timeout=60)
    with Game(gunarena, scratch, "defeat", layout) as game:
        trace = game.trace
        # A fresh save's first start offers the daily bonus over the main screen: claimed first.
        trace.wait("the main menu", lambda: trace.active(PLAY_BUTTON), 30)
        time.sleep(0.5 * SLOW)
        if trace.active(BONUS_PANEL):
            time.sleep(1.5 * SLOW)  # its coins count up first
            game.tap(CLAIM_BUTTON, "the daily bonus's claim button")
            trace.wait("the daily bonus to close", lambda: not trace.active(BONUS_PANEL), 10)
        game.tap(PLAY_BUTTON, "the start panel's play button")
        trace.wait("the HUD after the start", lambda: trace.active(RUNTIME_PANEL), 10)
        game.through_exit("the main scene's exit", lambda: trace.active(LOADING_PANEL), MAIN_EXIT_ROUTE)
        trace.wait(f"level {HARD_LEVEL} to load", level_loaded(trace), 30)
        say(f"level {HARD_LEVEL}: standing until the hero falls (health {trace.get(HERO_HEALTH_TEXT, 'text')})")
        trace.wait("the defeat panel", lambda: trace.active(DEFEAT_PANEL), 120)
        replayed = len(trace.history)
        loads = trace.times(LOADING_PANEL, "active", True)
        game.tap(REPLAY_BUTTON, "the defeat panel's replay button")
        trace.wait(f"level {HARD_LEVEL} to load again", lambda: trace.times(LOADING_PANEL, "active", True) > loads
                   and level_loaded(trace)(), 30)
        label = trace.get(LEVEL_LABEL, "text")
        if label != f"Lvl {HARD_LEVEL}":
            raise Failure(f"after the replay the HUD's level label reads {label!r}")
        # Alive: his bar shows health again (a replay brings him back with three quarters of it), and
        # the game plays on for a moment without a defeat.
        trace.wait("the hero's health back on his bar",
                   lambda: any(int(text) > 0 for text in trace.texts_since(replayed, HERO_HEALTH_TEXT)), 10)
        settle = time.monotonic() + 1.5 * SLOW
        while time.monotonic() < settle:
            trace.poll()
            if trace.active(DEFEAT_PANEL):
                raise Failure("the hero was not alive after the replay")
            time.sleep(0.05)
        say(f"the hero is back in level {HARD_LEVEL} with health {trace.get(HERO_HEALTH_TEXT, 'text')}")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    gunarena, init_json = sys.argv[1], sys.argv[2]
    for tool, package in (("xvfb-run", "xvfb"), ("xdotool", "xdotool")):
        if shutil.which(tool) is None:
            print(f"{tool} is not installed (Debian package {package}): skipping the window test")
            return 77
    if os.environ.get("GUNARENA_MOUSE_TEST_DISPLAY") != "1":
        # Once more, on a virtual X server of its own.
        env = dict(os.environ, GUNARENA_MOUSE_TEST_DISPLAY="1")
        return subprocess.run(["xvfb-run", "-a", "-s", f"-screen 0 {WIDTH}x{HEIGHT}x24", sys.executable,
                               *sys.argv], env=env).returncode
    layout = Layout(init_json, WIDTH, HEIGHT)
    scratch = tempfile.mkdtemp(prefix="gunarena-mouse-")
    try:
        first_run(gunarena, scratch, layout)
        second_run(gunarena, scratch, layout)
    except Failure as failure:
        say(f"FAILED: {failure}")
        for name in ("win.log", "defeat.log"):
            path = os.path.join(scratch, name)
            if os.path.exists(path):
                with open(path, encoding="utf-8", errors="replace") as f:
                    tail = f.readlines()[-25:]
                print(f"--- last lines of {name} ---\n{''.join(tail)}", flush=True)
        return 1
    finally:
        if os.environ.get("GUNARENA_KEEP_SCRATCH") != "1":
            shutil.rmtree(scratch, ignore_errors=True)
        else:
            say(f"scratch kept in {scratch}")
    say("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
