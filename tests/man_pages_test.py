#!/usr/bin/env python3
"""The manual pages of docs/man against the programs.

    man_pages_test.py options GOMOKU_MATCH PAGE
        every long option that GOMOKU_MATCH --help prints is an item of PAGE's
        OPTIONS, and every item there is an option the program has
    man_pages_test.py render GROFF PAGE...
        each PAGE renders without a warning and holds the sections of a
        section-1 page
"""
import re
import subprocess
import sys

SECTIONS = ["NAME", "SYNOPSIS", "OPTIONS", "EXIT STATUS", "FILES", "ENVIRONMENT", "SIGNALS"]


def read(page):
    with open(page, encoding="ascii") as f:
        return f.read()


def help_options(program):
    text = subprocess.run([program, "--help"], capture_output=True, text=True, check=True).stdout
    # An option's line begins with its names: "  -h,--help", "  --games INT".
    return {m.group(1) for m in re.finditer(r"^ +(?:-\w,)?(--[a-z][a-z0-9-]*)", text, re.M)}


def page_options(page):
    """The long options named by the items (.TP tags) of the OPTIONS section."""
    text = read(page)
    options = re.search(r"^\.SH OPTIONS\n(.*?)^\.SH ", text, re.S | re.M)
    if not options:
        return set()
    lines = options.group(1).split("\n")
    tags = [lines[i + 1] for i, line in enumerate(lines[:-1]) if line == ".TP"]
    return {"--" + name.replace("\\-", "-")
            for tag in tags for name in re.findall(r"\\-\\-((?:[a-z0-9]|\\-)+)", tag)}


def check_options(program, page):
    printed, documented = help_options(program), page_options(page)
    if not printed:
        return [f"{program} --help prints no long option"]
    return ([f"{page}: no item for {o}, which --help prints" for o in sorted(printed - documented)] +
            [f"{page}: an item for {o}, which --help does not print" for o in sorted(documented - printed)])


def check_render(groff, pages):
    faults = []
    for page in pages:
        run = subprocess.run([groff, "-man", "-Tutf8", "-ww", "-z", page], capture_output=True, text=True)
        if run.returncode != 0 or run.stderr:
            faults.append(f"{page}: groff -man -ww: exit {run.returncode}: {run.stderr.strip()}")
        headings = re.findall(r'^\.SH "?([^"\n]*)"?$', read(page), re.M)
        faults += [f"{page}: no section {s}" for s in SECTIONS if s not in headings]
        if not re.search(r"^\.TH \S+ 1 ", read(page), re.M):
            faults.append(f"{page}: no .TH line of section 1")
    return faults


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "options":
        faults = check_options(sys.argv[2], sys.argv[3])
    elif len(sys.argv) >= 4 and sys.argv[1] == "render":
        faults = check_render(sys.argv[2], sys.argv[3:])
    else:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
