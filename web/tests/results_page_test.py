#!/usr/bin/python3
"""gomoku-match's results page (--html) in a real browser: headless Chromium.

    web/tests/results_page_test.py

Plays a series with --sprt of two real engines (GOMOKU_MATCH, default
build/gomoku-match, with the gomoku-move and pbrain-gomoku-move built beside
it), then opens the page it wrote straight from its file, with the network
off: the page must be whole in itself. It checks the series' settings at the
top, steps a game to move N and back and counts N stones on the board, each
where the game's record has it, and checks that the image of the test's
ratio has its two bounds at the values the page states, a point a game, and
that each engine has its interval. Screenshots go to GOMOKU_WEB_SHOTS
(default build/): results-page.png (a game on the board) and
results-page-plots.png (the ratings and the test's ratio).

Runs with Debian's python3, whose python3-selenium drives Debian's chromium
and chromium-driver (chromium.py; CHROMIUM and CHROMEDRIVER name others).
"""
import os
import re
import shutil
import subprocess
import tempfile
import unittest

import chromium
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MATCH = os.environ.get("GOMOKU_MATCH", os.path.join(ROOT, "build", "gomoku-match"))
SHOTS = os.environ.get("GOMOKU_WEB_SHOTS", os.path.dirname(MATCH))
SIZE = 20
GAMES = 16


def record_moves(path):
    """The moves of a .psq record, as (column, row) from 0."""
    with open(path) as f:
        return [(int(m[1]) - 1, int(m[2]) - 1) for m in
                (re.match(r"^(\d+),(\d+),\d+$", line.strip()) for line in f) if m]


class ResultsPageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="gomoku-results-page-")
        folder = os.path.dirname(MATCH)
        engines = [os.path.join(folder, "gomoku-move"), os.path.join(folder, "pbrain-gomoku-move")]
        cls.page = os.path.join(cls.scratch, "series.html")
        cls.saved = os.path.join(cls.scratch, "records")
        run = subprocess.run(
            [MATCH, *engines, "--games", str(GAMES), "--opening", "random:6", "--seed", "7",
             "--sprt", "0,100", "--turn-ms", "3000", "--draw-at", "390", "--jobs", "4",
             "--save", cls.saved, "--html", cls.page, "--no-color"],
            stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=300, cwd=cls.scratch)
        if run.returncode != 0:
            raise RuntimeError(f"gomoku-match failed: {run.stderr}")
        cls.summary = run.stdout
        cls.browser = chromium.start(os.path.join(cls.scratch, "profile"), console=True)
        # No network at all: whatever the page would fetch fails.
        cls.browser.execute_cdp_cmd("Network.enable", {})
        cls.browser.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        cls.browser.get("file://" + cls.page)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def js(self, script, *args):
        return self.browser.execute_script(script, *args)

    def text(self, element_id):
        return self.browser.find_element(By.ID, element_id).text

    def stones(self):
        return {(int(b.get_attribute("data-x")), int(b.get_attribute("data-y"))): side
                for side in "xo"
                for b in self.browser.find_elements(By.CSS_SELECTOR, f"#deska .bunka.{side}")}

    def test_the_page_is_whole_in_itself_and_its_script_ran(self):
        with open(self.page, encoding="utf-8") as f:
            html = f.read()
        self.assertNotRegex(html, r"<script[^>]+src=|<link\b|@import|url\(")
        # Every resource is the page itself; the script wrote no error.
        self.assertEqual(self.js("return performance.getEntriesByType('resource').length"), 0)
        errors = [e for e in self.browser.get_log("browser") if e["level"] == "SEVERE"]
        self.assertEqual(errors, [])
        self.assertFalse(self.browser.find_element(By.ID, "prohlizec").get_attribute("hidden"))

    def test_the_settings_of_the_series_open_the_page(self):
        section = self.browser.find_element(By.ID, "nastaveni")
        first = self.js("return document.querySelector('h2').textContent")
        self.assertEqual(first, "Settings")
        text = section.text
        for words in ("A gomoku-move proto=file tc=0/3000+0ms", "B pbrain-gomoku-move proto=pipe tc=0/3000+0ms",
                      "round-robin", f"{GAMES} games scheduled", "five or more", "a draw at 390 stones",
                      "SPRT of elo0 0 against elo1 100, alpha 0.05, beta 0.05"):
            self.assertIn(words, text)
        self.assertRegex(text, r"openings\s+8\b")

    def test_stepping_to_move_n_shows_n_stones_where_the_record_has_them(self):
        rows = self.browser.find_elements(By.CSS_SELECTOR, "#hry tr[data-tahy]")
        self.assertGreaterEqual(len(rows), 2)
        row = rows[1]
        number = int(row.get_attribute("data-hra"))
        record = os.path.join(self.saved, f"game-{number:03d}.psq")
        moves = record_moves(record)
        row.find_elements(By.TAG_NAME, "td")[1].click()
        info = self.text("info-hry")
        self.assertIn(f"Game {number}: ", info)
        # The number box follows the game picked from its row.
        self.assertEqual(self.browser.find_element(By.ID, "cislo-hry").get_attribute("value"), str(number))
        # A game opens at its end, its last move's five shown.
        self.assertIn(f"move {len(moves)} of {len(moves)}", info)
        self.assertEqual(len(self.stones()), len(moves))
        self.assertGreaterEqual(len(self.browser.find_elements(By.CSS_SELECTOR, "#deska .bunka.petka")), 5)
        self.assertTrue(self.text("vysledek-hry").startswith("Result: "))
        self.browser.find_element(By.ID, "krok-zacatek").click()
        self.assertEqual(self.stones(), {})
        for n in range(1, 9):
            self.browser.find_element(By.ID, "krok-vpred").click()
            self.assertIn(f"move {n} of {len(moves)}", self.text("info-hry"))
            self.assertEqual(self.stones(), {moves[i]: "xo"[i % 2] for i in range(n)})
        self.assertEqual(len(self.browser.find_elements(By.CSS_SELECTOR, "#deska .bunka.posledni")), 1)
        self.assertEqual(self.browser.find_element(By.CSS_SELECTOR, "#deska .bunka.posledni")
                         .get_attribute("data-x"), str(moves[7][0]))
        # The arrow keys step too, and the slider jumps to any move.
        self.browser.find_element(By.ID, "krok-vpred").send_keys(Keys.ARROW_LEFT)
        self.assertEqual(len(self.stones()), 7)
        # Back to move 0 from the step back, which then cannot step: the focus
        # stays on a control (the step on), and the keys still step.
        back = self.browser.find_element(By.ID, "krok-zpet")
        back.click()
        for _ in range(6):
            self.browser.switch_to.active_element.send_keys(Keys.ARROW_LEFT)
        self.assertEqual(self.stones(), {})
        self.assertEqual(self.browser.switch_to.active_element.get_attribute("id"), "krok-vpred")
        self.browser.switch_to.active_element.send_keys(Keys.ARROW_RIGHT)
        self.assertEqual(len(self.stones()), 1)
        self.js("const k = document.getElementById('krok'); k.value = 12;"
                " k.dispatchEvent(new Event('input'))")
        self.assertEqual(self.stones(), {moves[i]: "xo"[i % 2] for i in range(12)})
        # Another game by its number.
        field = self.browser.find_element(By.ID, "cislo-hry")
        field.clear()
        field.send_keys("1", Keys.ENTER)
        self.assertIn("Game 1: ", self.text("info-hry"))
        self.assertEqual(len(self.stones()), len(record_moves(os.path.join(self.saved, "game-001.psq"))))
        os.makedirs(SHOTS, exist_ok=True)
        self.js("document.getElementById('prohlizec').scrollIntoView()")
        self.browser.save_screenshot(os.path.join(SHOTS, "results-page.png"))

    def test_the_ratio_is_drawn_against_its_bounds_and_each_engine_has_its_interval(self):
        verdict = re.search(r"llr (-?[\d.]+) \(bounds (-?[\d.]+), (-?[\d.]+)\)", self.summary)
        self.assertIsNotNone(verdict, self.summary)
        llr, lower, upper = (float(v) for v in verdict.groups())
        bounds = self.js("return [...document.querySelectorAll('#graf-llr line.mez')]"
                         ".map(l => [l.classList[1], Number(l.dataset.llr)])")
        self.assertEqual([b[0] for b in bounds], ["horni", "dolni"])
        self.assertAlmostEqual(bounds[0][1], upper, places=3)
        self.assertAlmostEqual(bounds[1][1], lower, places=3)
        games = len(self.browser.find_elements(By.CSS_SELECTOR, "#hry tr[data-tahy]"))
        points = self.js("return document.querySelector('#graf-llr polyline.llr').points.length")
        self.assertEqual(points, games + 1)
        # The last point is the verdict's ratio: its height between the lines
        # is where the ratio lies between the bounds.
        heights = self.js(
            "const y = (e) => e.getBBox().y;"
            " const [h, d] = document.querySelectorAll('#graf-llr line.mez');"
            " const p = document.querySelector('#graf-llr polyline.llr').points;"
            " return [y(h), y(d), p.getItem(p.length - 1).y]")
        share = (heights[1] - heights[2]) / (heights[1] - heights[0])
        self.assertAlmostEqual(share, (llr - lower) / (upper - lower), delta=0.01)
        labels = self.js("return [...document.querySelectorAll('#graf-elo g.engine text.jmeno')]"
                         ".map(t => t.textContent)")
        self.assertEqual(labels, ["A: gomoku-move", "B: pbrain-gomoku-move"])
        self.assertEqual(len(self.browser.find_elements(By.CSS_SELECTOR, "#graf-elo line.interval")), 2)
        os.makedirs(SHOTS, exist_ok=True)
        self.js("document.getElementById('enginy').scrollIntoView()")
        self.browser.save_screenshot(os.path.join(SHOTS, "results-page-plots.png"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
