#!/usr/bin/python3
"""The page in a real browser: headless Chromium, driven through chromedriver.

    web/tests/browser_test.py

Serves the built page (GOMOKU_WEB, default build-web/site) on a local port,
plays a whole game by clicking, and after every engine move checks that the
move and the exit code the page shows are what the native engine
(GOMOKU_ENGINE, default build/gomoku-move) writes for that position. Checks
the five's highlight and the result text, takes back a move pair, downloads
the game as .psq and replays it with gomoku-match --replay, then opens a
record gomoku-match saved and steps it to the end. On a phone's screen
(390 x 844, touch) and a desktop's (1280 x 800) the cells must be square,
equal and fixed however many stones they hold, and the status and the main
buttons in view; the whole page works from the keyboard, a record opened
included; bad records are refused with the reader's message; the options
outlive a reload. Screenshots go to build-web/ (GOMOKU_WEB_SHOTS).

Runs with Debian's python3, whose python3-selenium drives Debian's chromium
and chromium-driver (CHROMIUM and CHROMEDRIVER name others).
"""
import functools
import http.server
import os
import re
import shutil
import subprocess
import tempfile
import threading
import time
import unittest

import chromium
from selenium.webdriver.common.by import By
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SITE = os.environ.get("GOMOKU_WEB", os.path.join(ROOT, "build-web", "site"))
SHOTS = os.environ.get("GOMOKU_WEB_SHOTS", os.path.join(ROOT, "build-web"))
ENGINE = os.environ.get("GOMOKU_ENGINE", os.path.join(ROOT, "build", "gomoku-move"))
MATCH = os.environ.get("GOMOKU_MATCH", os.path.join(ROOT, "build", "gomoku-match"))
SIZE = 20
MOVE_LIMIT = 200  # moves of the person before the game counts as stuck
PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 2, "mobile": True}
SMALL_PHONE = {"width": 360, "height": 640, "deviceScaleFactor": 2, "mobile": True}
PHONE_SIDEWAYS = {"width": 844, "height": 390, "deviceScaleFactor": 2, "mobile": True}
TABLET = {"width": 768, "height": 1024, "deviceScaleFactor": 2, "mobile": True}
DESKTOP = {"width": 1280, "height": 800, "deviceScaleFactor": 1, "mobile": False}
# Each screen: where the panel goes (beside the board where both fit at
# 16 px cells and that gives the larger board, else below it), the smallest
# cell allowed, and how much of the screen's width or height the board
# must take: across an upright phone or tablet, the whole height sideways.
SCREENS = [
    ("phone", PHONE, "pod", 16, ("width", 0.95), "browser-phone.png"),
    ("small phone", SMALL_PHONE, "pod", 16, ("width", 0.95), "browser-small-phone.png"),
    ("phone sideways", PHONE_SIDEWAYS, "vedle", 16, ("height", 0.95), "browser-phone-sideways.png"),
    ("tablet", TABLET, "pod", 30, ("width", 0.95), "browser-tablet.png"),
    ("desktop", DESKTOP, "vedle", 30, ("height", 0.9), "browser-desktop.png"),
]
# Wherever a board is played: a control and its text a thumb can hit and
# read without the browser zooming, and coordinates that can be read.
CONTROL_HEIGHT = 44
CONTROL_TEXT = 16
LABEL_TEXT = 10


def native_move(cells, side):
    """What the native engine writes for this position: (tah.dat, exit code)."""
    with tempfile.TemporaryDirectory(prefix="gomoku-web-browser-") as scratch:
        rows = ("".join(cells[y * SIZE:(y + 1) * SIZE]) + "\r\n" for y in range(SIZE))
        with open(os.path.join(scratch, "PLOCHA.dat"), "w", newline="") as f:
            f.write("".join(rows))
        with open(os.path.join(scratch, "tah.dat"), "w", newline="") as f:
            f.write(side + "\r\n")
        run = subprocess.run([ENGINE], cwd=scratch, stdin=subprocess.DEVNULL,
                             capture_output=True, timeout=30)
        with open(os.path.join(scratch, "tah.dat")) as f:
            return f.read(), run.returncode


def line_of_five(cells, x, y):
    """Cells of the longest line of five or more through (x, y), as the test sees the rule."""
    side, best = cells[y * SIZE + x], set()
    for dx, dy in ((1, 0), (0, 1), (1, 1), (1, -1)):
        line = {(x, y)}
        for step in (1, -1):
            bx, by = x + step * dx, y + step * dy
            while 0 <= bx < SIZE and 0 <= by < SIZE and cells[by * SIZE + bx] == side:
                line.add((bx, by))
                bx, by = bx + step * dx, by + step * dy
        if len(line) >= 5 and len(line) > len(best):
            best = line
    return best


def record(moves, tail, header="Piskvorky 20x20, 11:11, 0"):
    """A .psq record of moves given as "column,row" counted from 1."""
    return "\n".join([header] + [f"{m},0" for m in moves] + tail) + "\n"


def moves_of(rows):
    """The moves that fill a drawn board, crosses and circles in turn."""
    sides = {"x": [], "o": []}
    for y, row in enumerate(rows):
        for x, mark in enumerate(row):
            if mark != "-":
                sides[mark].append(f"{x + 1},{y + 1}")
    return [m for pair in zip(sides["x"], sides["o"]) for m in pair]


# Crosses take row 10 from column 3 on, circles answer on row 12: move nine
# completes the crosses' five, columns 3 to 7.
CROSSES_FIVE = ["3,10", "3,12", "4,10", "4,12", "5,10", "5,12", "6,10", "6,12", "7,10"]
# A full board without a five: pairs of a side along the rows, each row the
# opposite of the one above.
FULL_BOARD = ["xxooxxooxxooxxooxxoo" if y % 2 == 0 else "ooxxooxxooxxooxxooxx"
              for y in range(SIZE)]
BAD_RECORDS = [
    ("size.psq", record(CROSSES_FIVE, ["A", "B", "1"], "Piskvorky 20x200, 11:11, 0"),
     'size.psq:1: not a 20x20 .psq record (it must begin with "Piskvorky 20x20")'),
    ("lie.psq", record(CROSSES_FIVE, ["A", "B", "2"]),
     "lie.psq:13: the result 2 contradicts the board: crosses have five in a row"),
    ("draw.psq", record(CROSSES_FIVE, ["A", "B", "0", "0"]),
     "draw.psq:13: the result 0 contradicts the board: crosses have five in a row"),
    ("full.psq", record(moves_of(FULL_BOARD), ["A", "B", "2"]),
     "full.psq:404: the result 2 contradicts the board: it is full and holds no five"),
    ("turn.psq", record(["10,10", "11,11", "12,12"], ["A", "B", "2"]),
     "turn.psq:7: the result 2 contradicts the board: no five, and circles were to move,"
     " so only they can have lost"),
    ("off.psq", record(["10,10", "21,1"], ["A", "B", "1"]), "off.psq:3: move 21,1,0 is off the board"),
    ("short.psq", record(["10,10"], ["A"]), "short.psq:3: the two names and the result are missing"),
]

def replay_board(text):
    """The last board gomoku-match --replay draws: stones by cell, capitals in the five."""
    rows = [line for line in text.splitlines() if re.match(r"^\s*\d+ [.xoXO\[]", line)]
    cells, five = [], set()
    for y, line in enumerate(rows[-SIZE:]):
        marks = re.findall(r"[.xoXO]", line.split(None, 1)[1])[:SIZE]
        for x, mark in enumerate(marks):
            cells.append("-" if mark == "." else mark.lower())
            if mark in "XO":
                five.add((x, y))
    return cells, five


class Server:
    """The built page on a local port, served from a thread of this process."""

    def __enter__(self):
        handler = functools.partial(QuietHandler, directory=SITE)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()
        return f"http://127.0.0.1:{self.httpd.server_address[1]}/index.html"

    def __exit__(self, *_):
        self.httpd.shutdown()
        self.httpd.server_close()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    requests = []  # (path, status) of every request served

    def log_request(self, code="-", size="-"):
        QuietHandler.requests.append((self.path, int(code)))

    def log_message(self, *_):
        pass


class BrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for path in (os.path.join(SITE, "index.html"), ENGINE, MATCH):
            if not os.path.exists(path):
                raise RuntimeError(f"{path} is missing: build it first (tools/web --test does)")
        cls.scratch = tempfile.mkdtemp(prefix="gomoku-web-browser-")
        cls.downloads = os.path.join(cls.scratch, "downloads")
        os.mkdir(cls.downloads)
        cls.server = Server()
        cls.url = cls.server.__enter__()
        cls.browser = chromium.start(os.path.join(cls.scratch, "profile"), prefs={
            "download.default_directory": cls.downloads,
            "download.prompt_for_download": False,
        })

    def setUp(self):
        self.screen(DESKTOP)

    def screen(self, metrics):
        """The viewport of a phone (touch, a mobile viewport) or of a desktop."""
        self.browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", metrics)
        self.browser.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                     {"enabled": metrics["mobile"], "maxTouchPoints": 5})

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.__exit__()
        shutil.rmtree(cls.scratch, ignore_errors=True)

    # ---- reading the page ----
    def cells(self):
        return self.browser.execute_script(
            "return [...document.querySelectorAll('#deska .bunka')].map(b =>"
            " b.classList.contains('x') ? 'x' : b.classList.contains('o') ? 'o' : '-')")

    def marked(self, name):
        return {(int(td.get_attribute("data-x")), int(td.get_attribute("data-y")))
                for td in self.browser.find_elements(By.CSS_SELECTOR, f"#deska .bunka.{name}")}

    def state(self):
        return self.browser.find_element(By.TAG_NAME, "body").get_attribute("data-stav")

    def status(self):
        return self.browser.find_element(By.ID, "stav").text

    def moves(self):
        return self.browser.find_elements(By.CSS_SELECTOR, "#tahy li")

    def click(self, element_id):
        self.browser.find_element(By.ID, element_id).click()

    def click_cell(self, x, y):
        self.cell(x, y).click()

    def cell(self, x, y):
        return self.browser.find_element(By.CSS_SELECTOR, f'#deska .bunka[data-x="{x}"][data-y="{y}"]')

    def wait_for(self, condition, what, seconds=10):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if condition():
                return
            time.sleep(0.05)
        self.fail(f"timed out waiting for {what}")

    def shot(self, name):
        os.makedirs(SHOTS, exist_ok=True)
        self.browser.save_screenshot(os.path.join(SHOTS, name))

    # ---- the game ----
    def check_engine_answer(self, before, side):
        """The page's last move is the engine's; it must be the native engine's move."""
        after = self.cells()
        last = self.moves()[-1]
        written, code = native_move(before, side)
        self.assertEqual(last.get_attribute("data-tah"), written)
        self.assertEqual(int(last.get_attribute("data-kod")), code)
        x, y = (int(v) for v in written.split(","))
        self.assertEqual(after[y * SIZE + x], side)
        self.assertEqual([c for i, c in enumerate(after) if i != y * SIZE + x],
                         [c for i, c in enumerate(before) if i != y * SIZE + x])
        self.assertEqual(self.marked("posledni"), {(x, y)})
        self.assertIn(f"exit {code}: {self.how_found(code, after, x, y)}", last.text)
        return x, y

    @staticmethod
    def how_found(code, cells, x, y):
        """What the page must say of an engine move, told from its exit code and the board."""
        if code in (3, 4, 5):
            gap = {3: "two", 4: "three", 5: "four"}[code]
            if line_of_five(cells, x, y):
                return f"completes a five, the gap {gap} cells"
            other = "x" if cells[y * SIZE + x] == "o" else "o"
            if line_of_five(cells[:y * SIZE + x] + [other] + cells[y * SIZE + x + 1:], x, y):
                return f"blocks the opponent's five, the gap {gap} cells"
        return {0: "best summed score", 2: "opening move",
                5: "fallback: nothing scored, first empty cell"}[code]

    def person_move(self, cells):
        # The person plays what the native engine would play for crosses, so
        # the game runs as long as a game of the engine against itself.
        written, _ = native_move(cells, "x")
        x, y = (int(v) for v in written.split(","))
        self.assertEqual(cells[y * SIZE + x], "-")
        return x, y

    def play_whole_game(self):
        self.ready()
        self.browser.find_element(By.ID, "kamenu").clear()
        self.browser.find_element(By.ID, "kamenu").send_keys("4")
        self.browser.find_element(By.ID, "seminko").send_keys("2026")
        self.click("zahajeni")
        self.assertIn("seed 2026", self.browser.find_element(By.ID, "info-zahajeni").text)
        opening = self.cells()
        self.assertEqual(sum(c != "-" for c in opening), 4)
        self.assertTrue(all(6 <= i % SIZE <= 13 and 6 <= i // SIZE <= 13
                            for i, c in enumerate(opening) if c != "-"))

        engine_moves = 0
        for turn in range(MOVE_LIMIT):
            if self.state() == "konec":
                break
            self.assertEqual(self.state(), "tah-cloveka")
            # A game under way is saved too, its record saying it is unfinished.
            self.assertTrue(self.browser.find_element(By.ID, "stahni").is_enabled())
            if turn == 1:
                self.download_unfinished()
            before = self.cells()
            x, y = self.person_move(before)
            self.click_cell(x, y)
            before[y * SIZE + x] = "x"
            if sum(c != "-" for c in self.cells()) > sum(c != "-" for c in before):
                answer = self.check_engine_answer(before, "o")
                engine_moves += 1
                if turn == 2:
                    self.take_back_and_replay(before, (x, y), answer)
        else:
            self.fail("the game did not end")

        # The last move completed the five the page highlights.
        final = self.cells()
        side = "x" if final.count("x") > final.count("o") else "o"
        last = self.marked("posledni")
        self.assertEqual(len(last), 1)
        lx, ly = last.pop()
        self.assertEqual(final[ly * SIZE + lx], side)
        five = line_of_five(final, lx, ly)
        self.assertGreaterEqual(len(five), 5)
        self.assertEqual(self.marked("petka"), five)
        # The result in the person's words, the side named, the colour of a
        # win or a loss.
        stav = self.browser.find_element(By.ID, "stav")
        if side == "o":
            self.assertIn("completes a five", self.moves()[-1].text)
            self.assertEqual(self.status(), "gomoku-move won (circles): five in a row.")
            self.assertEqual(stav.value_of_css_property("color"), "rgba(163, 38, 27, 1)")
        else:
            self.assertEqual(self.status(), "You won (crosses): five in a row.")
            self.assertEqual(stav.value_of_css_property("color"), "rgba(10, 106, 42, 1)")
        self.assertTrue(self.browser.find_element(By.ID, "stahni").is_enabled())
        self.winner = side
        self.assertGreater(engine_moves, 10)
        self.shot("browser-game.png")
        return final, five

    def take_back_and_replay(self, before, person, answer):
        """Take back the pair just played, then play the same cell: the same answer comes."""
        count = len(self.moves())
        self.click("zpet")
        self.assertEqual(len(self.moves()), count - 2)
        cells = self.cells()
        self.assertEqual(cells[person[1] * SIZE + person[0]], "-")
        self.assertEqual(cells[answer[1] * SIZE + answer[0]], "-")
        self.assertEqual(self.state(), "tah-cloveka")
        self.click_cell(*person)
        self.assertEqual(self.check_engine_answer(before, "o"), answer)

    def download_unfinished(self):
        """A game in progress downloads as unfinished: the names, then -1; the manager reads it so."""
        for name in os.listdir(self.downloads):
            os.remove(os.path.join(self.downloads, name))
        self.click("stahni")
        self.wait_for(lambda: any(n.endswith(".psq") for n in os.listdir(self.downloads)),
                      "the unfinished game's download")
        record = os.path.join(self.downloads, next(n for n in os.listdir(self.downloads)
                                                   if n.endswith(".psq")))
        with open(record) as f:
            lines = f.read().splitlines()
        self.assertEqual(lines[-3:], ["human", "gomoku-move", "-1"])
        self.assertEqual(len(lines), 4 + len(self.moves()))
        run = subprocess.run([MATCH, "--replay", record, "--no-color", "--delay-ms", "0"],
                             stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("result: none (", run.stdout)
        os.remove(record)

    def download_and_replay(self, final, five):
        for name in os.listdir(self.downloads):
            os.remove(os.path.join(self.downloads, name))
        self.click("stahni")
        self.wait_for(lambda: any(n.endswith(".psq") for n in os.listdir(self.downloads)),
                      "the .psq download")
        record = os.path.join(self.downloads, next(n for n in os.listdir(self.downloads)
                                                   if n.endswith(".psq")))
        with open(record) as f:
            lines = f.read().splitlines()
        self.assertEqual(lines[0], "Piskvorky 20x20, 11:11, 0")
        self.assertEqual(lines[-4:], ["human", "gomoku-move", "1" if self.winner == "x" else "2", "0"])
        run = subprocess.run([MATCH, "--replay", record, "--no-color"], stdin=subprocess.DEVNULL,
                             capture_output=True, text=True, timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr)
        winner = "crosses (human)" if self.winner == "x" else "circles (gomoku-move)"
        self.assertIn(f"result: {winner} won with five in a row", run.stdout)
        self.assertEqual(replay_board(run.stdout), (final, five))

    def step_through_a_saved_record(self):
        saved = os.path.join(self.scratch, "saved")
        subprocess.run([MATCH, "--games", "1", "--opening", "random:6", "--seed", "11", "--save",
                        saved, "--no-color"], stdin=subprocess.DEVNULL, capture_output=True,
                       check=True, timeout=120)
        record = os.path.join(saved, next(n for n in os.listdir(saved) if n.endswith(".psq")))
        replay = subprocess.run([MATCH, "--replay", record, "--no-color"], capture_output=True,
                                text=True, check=True, stdin=subprocess.DEVNULL, timeout=60)
        result = re.search(r"^result: (.*)$", replay.stdout, re.M).group(1)
        with open(record) as f:
            total = sum(bool(re.match(r"^\d+,\d+,\d+$", line)) for line in f)

        self.browser.find_element(By.ID, "otevri").send_keys(record)
        self.wait_for(lambda: self.state() == "prehravani", "the record to open")
        info = self.browser.find_element(By.ID, "info-zaznamu")
        self.assertIn(f"move 0 of {total}", info.text)
        self.assertEqual(self.cells(), ["-"] * (SIZE * SIZE))
        for step in range(1, total + 1):
            self.click("krok-vpred")
            self.assertIn(f"move {step} of {total}", info.text)
            self.assertEqual(sum(c != "-" for c in self.cells()), step)
        self.assertFalse(self.browser.find_element(By.ID, "krok-vpred").is_enabled())
        cells, five = replay_board(replay.stdout)
        self.assertEqual(self.cells(), cells)
        self.assertEqual(self.marked("petka"), five)
        self.assertEqual(self.status(), f"Result: {result}.")
        self.shot("browser-record.png")
        self.click("krok-zacatek")
        self.assertIn(f"move 0 of {total}", info.text)
        self.click("konec-prehravani")
        self.assertEqual(self.state(), "konec")

        # A record that does not parse is refused with the line at fault.
        bad = os.path.join(self.scratch, "bad.psq")
        with open(bad, "w") as f:
            f.write("Piskvorky 20x20, 11:11, 0\n10,10,0\n21,1,0\nA\nB\n0\n")
        self.browser.find_element(By.ID, "otevri").send_keys(bad)
        self.wait_for(lambda: "bad.psq:3: move 21,1,0 is off the board" in self.status(),
                      f"the record to be refused: {self.status()!r}")
        self.assertEqual(self.state(), "konec")

    def test_a_whole_game_its_record_and_a_saved_record(self):
        final, five = self.play_whole_game()
        self.download_and_replay(final, five)
        self.step_through_a_saved_record()

    def test_the_person_as_circles_gets_the_engines_opening(self):
        self.ready()
        self.browser.find_element(By.CSS_SELECTOR, 'input[name="strana"][value="o"]').click()
        self.assertEqual(len(self.moves()), 1)
        self.check_engine_answer(["-"] * (SIZE * SIZE), "x")
        self.assertIn("exit 2: opening move", self.moves()[0].text)
        self.assertIn("you play circles", self.status())

        # From the keyboard: the focus starts at the centre, an arrow moves it,
        # Enter plays there.
        focusable = self.browser.find_element(By.CSS_SELECTOR, '#deska .bunka[tabindex="0"]')
        self.assertEqual((focusable.get_attribute("data-x"), focusable.get_attribute("data-y")),
                         ("10", "10"))
        focusable.send_keys(Keys.ARROW_RIGHT)
        focused = self.browser.switch_to.active_element
        self.assertEqual((focused.get_attribute("data-x"), focused.get_attribute("data-y")),
                         ("11", "10"))
        before = self.cells()
        focused.send_keys(Keys.ENTER)
        before[10 * SIZE + 11] = "o"
        self.check_engine_answer(before, "x")

    # ---- the page on a phone and on a desktop ----
    def ready(self, fresh_options=True):
        self.browser.get(self.url)
        self.wait_for(lambda: self.state() == "tah-cloveka", "the engine to load")
        if fresh_options:
            self.browser.execute_script("localStorage.clear()")
            self.browser.refresh()
            self.wait_for(lambda: self.state() == "tah-cloveka", "the engine to load")

    def cell_boxes(self):
        return self.browser.execute_script(
            "return [...document.querySelectorAll('#deska .bunka')].map(b => {"
            " const r = b.getBoundingClientRect();"
            " return [b.dataset.x, b.dataset.y, r.left + scrollX, r.top + scrollY, r.width, r.height]; })")

    def check_cells(self, boxes, smallest):
        """400 square cells of one size in 20 even rows and columns, none under smallest px."""
        self.assertEqual(len(boxes), SIZE * SIZE)
        width = boxes[0][4]
        self.assertGreaterEqual(width, smallest)
        left, top = boxes[0][2], boxes[0][3]
        for x, y, bx, by, w, h in boxes:
            where = f"cell {x},{y}"
            # Tracks fall on 1/64 px; anything beyond that is a squeezed column.
            self.assertAlmostEqual(w, width, delta=0.05, msg=where)
            self.assertAlmostEqual(h, width, delta=0.05, msg=where)
            self.assertAlmostEqual(bx, left + int(x) * width, delta=0.2, msg=where)
            self.assertAlmostEqual(by, top + int(y) * width, delta=0.2, msg=where)

    def in_view(self, selector):
        return self.browser.execute_script(
            "const r = document.querySelector(arguments[0]).getBoundingClientRect();"
            "return scrollY === 0 && r.width > 0 && r.height > 0 && r.top >= 0 && r.left >= 0"
            " && r.bottom <= innerHeight && r.right <= innerWidth", selector)

    def tap(self, element):
        """A finger's tap at the middle of the element: touch events, not a mouse."""
        x, y = self.browser.execute_script(
            "const r = arguments[0].getBoundingClientRect();"
            "return [r.left + r.width / 2, r.top + r.height / 2]", element)
        self.browser.execute_cdp_cmd("Input.dispatchTouchEvent",
                                     {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        self.browser.execute_cdp_cmd("Input.dispatchTouchEvent",
                                     {"type": "touchEnd", "touchPoints": []})

    def check_controls(self):
        """Every control of the panel 44 px high (a radio button or a check box
        through its label) with text of 16 px; the board's coordinates of at
        least 10 px, none cut off."""
        controls = self.browser.execute_script(
            "return [...document.querySelectorAll('aside button, aside input, aside .tlacitko')]"
            ".filter(e => e.type !== 'file' && e.getClientRects().length).map(e => {"
            " const t = e.type === 'radio' || e.type === 'checkbox' ? e.closest('label') : e;"
            " return [e.id || e.name || e.textContent, t.getBoundingClientRect().height,"
            " parseFloat(getComputedStyle(e).fontSize), parseFloat(getComputedStyle(t).fontSize)]; })")
        self.assertGreaterEqual(len(controls), 13)
        for name, height, text, label in controls:
            self.assertGreaterEqual(height, CONTROL_HEIGHT - 0.01, f"{name} is {height} px high")
            self.assertGreaterEqual(min(text, label), CONTROL_TEXT, f"{name}'s text is {text}/{label} px")
        labels = self.browser.execute_script(
            "return [...document.querySelectorAll('#deska .popisek')].map(p =>"
            " [p.textContent, parseFloat(getComputedStyle(p).fontSize), p.scrollWidth, p.clientWidth])")
        self.assertEqual(len(labels), 2 * SIZE)
        for text, size, needed, width in labels:
            self.assertGreaterEqual(size, LABEL_TEXT, f"the label {text}")
            self.assertLessEqual(needed, width, f"the label {text} is cut off")

    def check_screen(self, metrics, layout, smallest, share, shot):
        self.screen(metrics)
        self.ready()
        self.assertEqual(self.browser.execute_script("return [innerWidth, innerHeight]"),
                         [metrics["width"], metrics["height"]])
        self.assertLessEqual(self.browser.execute_script(
            "return document.documentElement.scrollWidth"), metrics["width"], "sideways scrolling")
        self.assertEqual(self.browser.execute_script("return document.body.dataset.rozlozeni"), layout)
        for selector in ("#deska", "#stav", "#nova", "#zpet", ".soubor"):
            self.assertTrue(self.in_view(selector), f"{selector} is not in view")
        board = self.browser.execute_script(
            "const r = document.getElementById('deska').getBoundingClientRect(); return [r.width, r.height]")
        side, part = share
        self.assertGreaterEqual(board[0], part * metrics[side], f"the board of {board} px")
        # Beside the board, the panel; below it, the status.
        panel, status = self.browser.execute_script(
            "return ['aside', '#stav'].map(s => document.querySelector(s).getBoundingClientRect())"
            ".map(r => [r.left, r.top])")
        deska = self.browser.execute_script("return document.getElementById('deska').getBoundingClientRect()")
        if layout == "vedle":
            self.assertGreaterEqual(panel[0], deska["right"])
        else:
            self.assertGreaterEqual(status[1], deska["bottom"])
        self.check_controls()
        boxes = self.cell_boxes()
        self.check_cells(boxes, smallest)

        # Stones, numbers on them, other coordinates, 400 stones of a full
        # board: the cells stay where they were, to the pixel.
        self.browser.execute_script(
            "window.zarizeni = []; document.addEventListener('pointerdown',"
            " e => zarizeni.push(e.pointerType))")
        for turn in range(6):
            before = self.cells()
            x, y = self.person_move(before)
            if metrics["mobile"]:
                self.mark_and_play(before, x, y, mistaken=turn == 1)
            else:
                self.cell(x, y).click()
            before[y * SIZE + x] = "x"
            self.check_engine_answer(before, "o")
            self.assertEqual(self.cell_boxes(), boxes, f"the grid moved after {x},{y}")
        self.assertEqual(set(self.browser.execute_script("return zarizeni")),
                         {"touch" if metrics["mobile"] else "mouse"})
        self.click("cisla-tahu")
        self.assertEqual([self.cell(t["x"], t["y"]).text for t in self.browser.execute_script(
            "return hra.tahy")], [str(n) for n in range(1, 13)])
        self.assertEqual(self.cell_boxes(), boxes, "the grid moved with move numbers on")
        self.browser.execute_script("scrollTo(0, 0); document.querySelector('aside').scrollTop = 0")
        if metrics["mobile"]:
            # The shot shows a cell marked by a tap, waiting for the second.
            before = self.cells()
            x, y = self.person_move(before)
            self.tap(self.cell(x, y))
            self.check_mark(before, x, y)
        self.shot(shot)
        self.browser.find_element(By.CSS_SELECTOR, 'input[name="zapis"][value="pismena"]').click()
        self.assertEqual(self.cell_boxes(), boxes, "the grid moved with a1-t20")
        full = os.path.join(self.scratch, "full.psq")
        with open(full, "w") as f:
            f.write(record(moves_of(FULL_BOARD), ["A", "B", "0"]))
        self.browser.find_element(By.ID, "otevri").send_keys(full)
        self.wait_for(lambda: self.state() == "prehravani", "the full board to open")
        self.browser.execute_script("scrollTo(0, 0)")
        self.assertTrue(self.in_view("#krok-vpred"), "the record's steps are not in view")
        self.click("krok-konec")
        self.assertEqual(self.cells(), [c for row in FULL_BOARD for c in row])
        self.assertEqual(self.cell(17, 19).text, "400")  # the last circle of row 19
        self.assertEqual(self.cell_boxes(), boxes, "the grid moved on a full board")
        self.assertEqual(self.status(), "Result: a draw.")

    def mark_and_play(self, before, x, y, mistaken=False):
        """The first tap marks the cell, with its coordinate; the second plays it.
        mistaken: a tap on a neighbouring empty cell first, which only marks it."""
        if mistaken:
            wx, wy = next((x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1), (1, 1))
                          if 0 <= x + dx < SIZE and 0 <= y + dy < SIZE
                          and before[(y + dy) * SIZE + x + dx] == "-")
            self.tap(self.cell(wx, wy))
            self.check_mark(before, wx, wy)
        self.tap(self.cell(x, y))
        self.check_mark(before, x, y)
        self.tap(self.cell(x, y))

    def check_mark(self, before, x, y):
        """(x, y) alone is marked, its column and row named, and nothing is played."""
        self.assertEqual(self.cells(), before, "a first tap played")
        self.assertEqual(self.marked("znacka"), {(x, y)})
        labels = self.browser.execute_script(
            "return [...document.querySelectorAll('#deska .popisek.znacka')].map(p => p.textContent)")
        self.assertEqual(sorted(labels), sorted([str(x), str(y)]))
        self.assertTrue(self.status().startswith(f"{x},{y} marked"), self.status())
        self.assertIn("marked", self.cell(x, y).get_attribute("aria-label"))

    def test_every_screen(self):
        for name, metrics, layout, smallest, share, shot in SCREENS:
            with self.subTest(name):
                self.check_screen(metrics, layout, smallest, share, shot)

    def test_the_first_tap_plays_when_asked_to(self):
        self.screen(PHONE)
        self.ready()
        self.tap(self.browser.find_element(By.ID, "hned"))
        self.assertTrue(self.browser.find_element(By.ID, "hned").is_selected())
        before = self.cells()
        self.tap(self.cell(10, 10))
        before[10 * SIZE + 10] = "x"
        self.check_engine_answer(before, "o")
        self.assertEqual(self.marked("znacka"), set())
        # Kept for the next visit, as the other options are.
        self.browser.refresh()
        self.wait_for(lambda: self.state() == "tah-cloveka", "the engine to load")
        self.assertTrue(self.browser.find_element(By.ID, "hned").is_selected())
        self.tap(self.browser.find_element(By.ID, "hned"))
        before = self.cells()
        self.tap(self.cell(3, 3))
        self.check_mark(before, 3, 3)

    def test_the_keyboard_alone_plays_and_opens_a_record(self):
        self.ready()
        press = lambda *keys: ActionChains(self.browser).send_keys(*keys).perform()

        def focused():
            return self.browser.execute_script(
                "const e = document.activeElement;"
                "return e.classList.contains('bunka') ? `${e.dataset.x},${e.dataset.y}`"
                " : e.id || e.name || e.tagName")

        press(Keys.TAB)
        self.assertEqual(focused(), "10,10")
        press(Keys.ARROW_LEFT, Keys.ARROW_UP)
        self.assertEqual(focused(), "9,9")
        # The mark follows the keys, named in the status; Escape takes it away.
        self.assertEqual(self.marked("znacka"), {(9, 9)})
        self.assertTrue(self.status().startswith("9,9 marked"), self.status())
        press(Keys.ESCAPE)
        self.assertEqual(self.marked("znacka"), set())
        self.assertEqual(focused(), "9,9")
        before = self.cells()
        press(Keys.ENTER)
        before[9 * SIZE + 9] = "x"
        self.check_engine_answer(before, "o")
        press(Keys.ARROW_DOWN, Keys.ARROW_DOWN, Keys.ARROW_RIGHT)
        self.assertEqual(focused(), "10,11")
        before = self.cells()
        press(Keys.SPACE)
        before[11 * SIZE + 10] = "x"
        self.check_engine_answer(before, "o")
        press(Keys.END)
        self.assertEqual(focused(), "19,11")
        press(Keys.HOME)
        self.assertEqual(focused(), "0,11")

        # Tab reaches every control (a group of radio buttons is one stop).
        reached = set()
        for _ in range(30):
            press(Keys.TAB)
            reached.add(focused())
        self.assertLessEqual({"0,11", "nova", "zpet", "otevri", "strana", "kamenu", "seminko",
                              "zahajeni", "cisla-tahu", "zapis"}, reached)

        # Enter on the file input opens the chooser (caught here, as headless
        # Chromium shows none); the file is then given as the chooser would.
        path = os.path.join(self.scratch, "keys.psq")
        with open(path, "w") as f:
            f.write(record(CROSSES_FIVE, ["Ann", "Bob", "1"]))
        for _ in range(30):
            if focused() == "otevri":
                break
            press(Keys.TAB)
        self.assertEqual(focused(), "otevri")
        self.browser.execute_script(
            "window.vyber = 0; document.getElementById('otevri').addEventListener('click',"
            " e => { vyber++; e.preventDefault(); })")
        press(Keys.ENTER)
        self.assertEqual(self.browser.execute_script("return vyber"), 1)
        self.browser.switch_to.active_element.send_keys(path)
        self.wait_for(lambda: self.state() == "prehravani", "the record to open")
        press(Keys.TAB)
        self.assertEqual(focused(), "krok-vpred")
        info = self.browser.find_element(By.ID, "info-zaznamu")
        for step in range(1, len(CROSSES_FIVE) + 1):
            press(Keys.ENTER)
            self.assertIn(f"move {step} of {len(CROSSES_FIVE)}", info.text)
        self.assertEqual(self.status(), "Result: crosses (Ann) won with five in a row.")
        self.assertEqual(self.marked("petka"), {(x, 9) for x in range(2, 7)})
        for _ in range(10):
            if focused() == "konec-prehravani":
                break
            press(Keys.TAB)
        press(Keys.ENTER)
        self.assertEqual(self.state(), "tah-cloveka")
        self.assertEqual(sum(c != "-" for c in self.cells()), 4)

    def test_bad_records_are_refused_with_the_readers_message(self):
        self.ready()
        self.click_cell(10, 10)
        game = self.cells()
        for name, text, message in BAD_RECORDS:
            path = os.path.join(self.scratch, name)
            with open(path, "w") as f:
                f.write(text)
            self.browser.find_element(By.ID, "otevri").send_keys(path)
            self.wait_for(lambda: self.status() == message,
                          f"{name} to be refused: {self.status()!r}")
            self.assertEqual(self.state(), "tah-cloveka", name)
            self.assertEqual(self.cells(), game, name)

        # Too large: refused from the size alone, at once, even at 300 MB
        # (a sparse file: nothing of it is written or read).
        for name, size in (("big.psq", 1048577), ("huge.psq", 300 * 1024 * 1024)):
            path = os.path.join(self.scratch, name)
            with open(path, "w") as f:
                f.write(record(CROSSES_FIVE, ["A", "B", "1"]))
            os.truncate(path, size)
            start = time.monotonic()
            self.browser.find_element(By.ID, "otevri").send_keys(path)
            self.wait_for(lambda: self.status() ==
                          f"{name}: larger than 1048576 bytes, too large for a .psq record",
                          f"{name} to be refused: {self.status()!r}")
            self.assertLess(time.monotonic() - start, 2, name)
            self.assertEqual(self.cells(), game, name)

        # A record of exactly the largest size is read.
        path = os.path.join(self.scratch, "edge.psq")
        text = record(CROSSES_FIVE, ["A", "B", "1"])
        with open(path, "w") as f:
            f.write(text + "\n" * (1048576 - len(text)))
        self.assertEqual(os.path.getsize(path), 1048576)
        self.browser.find_element(By.ID, "otevri").send_keys(path)
        self.wait_for(lambda: self.state() == "prehravani", "the largest record to open")

    def test_the_options_outlive_a_reload(self):
        self.ready()
        labels = lambda kind: [p.text for p in self.browser.find_elements(
            By.CSS_SELECTOR, f"#deska .{kind}")]
        self.click_cell(10, 10)
        self.assertEqual(labels("sloupec"), [str(i) for i in range(SIZE)])
        self.assertEqual(labels("radek-cislo"), [str(i) for i in range(SIZE)])
        self.assertEqual(self.cell(10, 10).get_attribute("aria-label"), "10,10 cross, move 1")
        self.assertEqual(self.moves()[0].find_element(By.TAG_NAME, "b").text, "10,10")
        self.assertEqual(self.cell(10, 10).text, "")
        ex, ey = (int(v) for v in self.moves()[1].get_attribute("data-tah").split(","))

        self.click("cisla-tahu")
        self.browser.find_element(By.CSS_SELECTOR, 'input[name="zapis"][value="pismena"]').click()
        for _ in range(2):
            # Letters from a for column 0, numbers from 1 for row 0.
            self.assertEqual(labels("sloupec"), list("abcdefghijklmnopqrst"))
            self.assertEqual(labels("radek-cislo"), [str(i) for i in range(1, SIZE + 1)])
            self.assertEqual(self.cell(10, 10).get_attribute("aria-label"), "k11 cross, move 1")
            self.assertEqual(self.cell(0, 0).get_attribute("aria-label"), "a1 empty")
            self.assertEqual(self.cell(19, 0).get_attribute("aria-label"), "t1 empty")
            self.assertEqual(self.cell(0, 19).get_attribute("aria-label"), "a20 empty")
            self.assertEqual(self.moves()[0].find_element(By.TAG_NAME, "b").text, "k11")
            self.assertEqual(self.moves()[1].find_element(By.TAG_NAME, "b").text,
                             "abcdefghijklmnopqrst"[ex] + str(ey + 1))
            self.assertEqual(self.cell(10, 10).text, "1")
            self.assertEqual(self.cell(ex, ey).text, "2")
            # The same after a reload: the options were kept, the game is new.
            self.browser.refresh()
            self.wait_for(lambda: self.state() == "tah-cloveka", "the engine to load")
            self.assertTrue(self.browser.find_element(By.ID, "cisla-tahu").is_selected())
            self.click_cell(10, 10)
            ex, ey = (int(v) for v in self.moves()[1].get_attribute("data-tah").split(","))
        self.click("cisla-tahu")
        self.browser.find_element(By.CSS_SELECTOR, 'input[name="zapis"][value="cisla"]').click()
        self.browser.refresh()
        self.wait_for(lambda: self.state() == "tah-cloveka", "the engine to load")
        self.assertFalse(self.browser.find_element(By.ID, "cisla-tahu").is_selected())
        self.assertEqual(labels("sloupec"), [str(i) for i in range(SIZE)])

    def test_the_page_has_an_icon_and_nothing_it_asks_for_is_missing(self):
        self.browser.execute_cdp_cmd("Network.clearBrowserCache", {})
        QuietHandler.requests.clear()
        self.ready(fresh_options=False)
        href = self.browser.execute_script("return document.querySelector('link[rel=icon]').href")
        self.assertEqual(href, self.url.replace("index.html", "icon.svg"))
        status, kind, text = self.browser.execute_async_script(
            "const done = arguments[arguments.length - 1]; fetch(arguments[0]).then(async r =>"
            " done([r.status, r.headers.get('content-type'), await r.text()]))", href)
        self.assertEqual((status, kind), (200, "image/svg+xml"))
        self.assertTrue(text.startswith("<svg"))
        self.assertEqual([r for r in QuietHandler.requests if r[1] >= 400], [])
        self.assertIn(("/icon.svg", 200), QuietHandler.requests)


if __name__ == "__main__":
    unittest.main(verbosity=2)
