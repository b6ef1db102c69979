#!/usr/bin/python3
"""The page in a real browser: headless Chromium, driven through chromedriver.

    web/tests/browser_test.py

Serves the built page (GOMOKU_WEB, default build-web/site) on a local port,
plays a whole game by clicking, and after every engine move checks that the
move and the exit code the page shows are what the native engine
(GOMOKU_ENGINE, default build/gomoku-move) writes for that position. Checks
the five's highlight and the result text, takes back a move pair, downloads
the game as .psq and replays it with gomoku-match --replay, then opens a
record gomoku-match saved and steps it to the end. Screenshots of the final
boards go to build-web/ (GOMOKU_WEB_SHOTS).

Runs with Debian's python3, whose python3-selenium drives Debian's chromium
and chromium-driver (CHROMIUM and CHROMEDRIVER name others).
"""
import functools
import http.server
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SITE = os.environ.get("GOMOKU_WEB", os.path.join(ROOT, "build-web", "site"))
SHOTS = os.environ.get("GOMOKU_WEB_SHOTS", os.path.join(ROOT, "build-web"))
ENGINE = os.environ.get("GOMOKU_ENGINE", os.path.join(ROOT, "build", "gomoku-move"))
MATCH = os.environ.get("GOMOKU_MATCH", os.path.join(ROOT, "build", "gomoku-match"))
SIZE = 20
MOVE_LIMIT = 200  # moves of the person before the game counts as stuck


def find_program(variable, *names):
    for name in (os.environ.get(variable),) + names:
        if name and shutil.which(name):
            return shutil.which(name)
    raise RuntimeError(f"no {names[0]} found: tools/setup installs it, or set {variable}")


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
    def log_message(self, *_):
        pass


class BrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for path in (os.path.join(SITE, "index.html"), ENGINE, MATCH):
            if not os.path.exists(path):
                raise RuntimeError(f"{path} is missing: build it first (tools/web --test does)")
        chromium = find_program("CHROMIUM", "chromium", "chromium-browser", "google-chrome")
        driver = find_program("CHROMEDRIVER", "chromedriver")
        cls.scratch = tempfile.mkdtemp(prefix="gomoku-web-browser-")
        cls.downloads = os.path.join(cls.scratch, "downloads")
        os.mkdir(cls.downloads)
        options = webdriver.ChromeOptions()
        options.binary_location = chromium
        for flag in ("--headless=new", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--window-size=1240,900",
                     f"--user-data-dir={os.path.join(cls.scratch, 'profile')}"):
            options.add_argument(flag)
        # Chromium's sandbox does not start for root; a user keeps it.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.add_experimental_option("prefs", {
            "download.default_directory": cls.downloads,
            "download.prompt_for_download": False,
        })
        cls.server = Server()
        cls.url = cls.server.__enter__()
        cls.browser = webdriver.Chrome(service=Service(executable_path=driver), options=options)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.__exit__()
        shutil.rmtree(cls.scratch, ignore_errors=True)

    # ---- reading the page ----
    def cells(self):
        return self.browser.execute_script(
            "return [...document.querySelectorAll('#deska td')].map(td =>"
            " td.classList.contains('x') ? 'x' : td.classList.contains('o') ? 'o' : '-')")

    def marked(self, name):
        return {(int(td.get_attribute("data-x")), int(td.get_attribute("data-y")))
                for td in self.browser.find_elements(By.CSS_SELECTOR, f"#deska td.{name}")}

    def state(self):
        return self.browser.find_element(By.TAG_NAME, "body").get_attribute("data-stav")

    def status(self):
        return self.browser.find_element(By.ID, "stav").text

    def moves(self):
        return self.browser.find_elements(By.CSS_SELECTOR, "#tahy li")

    def click(self, element_id):
        self.browser.find_element(By.ID, element_id).click()

    def click_cell(self, x, y):
        self.browser.find_element(By.CSS_SELECTOR, f'#deska td[data-x="{x}"][data-y="{y}"]').click()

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
        self.browser.get(self.url)
        self.wait_for(lambda: self.state() == "tah-cloveka", "the engine to load")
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
        if side == "o":
            self.assertIn("completes a five", self.moves()[-1].text)
            self.assertEqual(self.status(), "Circles (gomoku-move) won with five in a row.")
        else:
            self.assertEqual(self.status(), "Crosses (you) won with five in a row.")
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
        self.assertEqual(lines[-3:], ["human", "gomoku-move", "1" if self.winner == "x" else "2"])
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
        record = os.path.join(saved, os.listdir(saved)[0])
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
        self.browser.get(self.url)
        self.wait_for(lambda: self.state() == "tah-cloveka", "the engine to load")
        self.browser.find_element(By.CSS_SELECTOR, 'input[name="strana"][value="o"]').click()
        self.assertEqual(len(self.moves()), 1)
        self.check_engine_answer(["-"] * (SIZE * SIZE), "x")
        self.assertIn("exit 2: opening move", self.moves()[0].text)
        self.assertIn("you play circles", self.status())

        # From the keyboard: the focus starts at the centre, an arrow moves it,
        # Enter plays there.
        focusable = self.browser.find_element(By.CSS_SELECTOR, '#deska td[tabindex="0"]')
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


if __name__ == "__main__":
    unittest.main(verbosity=2)
