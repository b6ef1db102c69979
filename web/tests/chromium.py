"""Headless Chromium for the tests of the pages: Debian's chromium, driven
through Debian's chromium-driver by Debian's python3-selenium (CHROMIUM and
CHROMEDRIVER name others)."""
import os
import shutil

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


def find_program(variable, *names):
    for name in (os.environ.get(variable),) + names:
        if name and shutil.which(name):
            return shutil.which(name)
    raise RuntimeError(f"no {names[0]} found: tools/setup installs it, or set {variable}")


def start(profile, prefs=None, console=False):
    """A headless Chromium of a 1280 x 800 window whose profile is the folder
    profile; prefs: its preferences; console: keep what the pages log."""
    options = webdriver.ChromeOptions()
    options.binary_location = find_program("CHROMIUM", "chromium", "chromium-browser", "google-chrome")
    for flag in ("--headless=new", "--disable-gpu", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--window-size=1280,800", f"--user-data-dir={profile}"):
        options.add_argument(flag)
    # Chromium's sandbox does not start for root; a user keeps it.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    if prefs:
        options.add_experimental_option("prefs", prefs)
    if console:
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = find_program("CHROMEDRIVER", "chromedriver")
    return webdriver.Chrome(service=Service(executable_path=driver), options=options)
