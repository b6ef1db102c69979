#!/usr/bin/env python3
"""The README, CONTRIBUTING and docs/ held to what a test can see of them.

    docs_test.py facts ROOT GOMOKU_MATCH
        every option of gomoku-match a page names is one its --help prints;
        every preset, tool and path of the tree a page names exists; every
        spolecne:: function a page names is declared there; the engine's
        file layer building.md describes is the one CMake links on POSIX;
        the warning flags CONTRIBUTING gives are the build's
    docs_test.py snippets ROOT BUILD
        every ```python block of a page runs as written from the top folder
        (the folder the README states), printing what its comments say;
        every command of a ```sh block names a tool, a preset, an option
        and a package file that exist; the cheap ones run (tools/show-move)
    docs_test.py js ROOT FOLDER
        writes each JavaScript block of the pages into FOLDER as the kind of
        file it needs (.mjs for import, .cjs for require), with the output
        its comments say beside it (NAME.expected); the page must name that
        kind of file
"""
import glob
import json
import os
import re
import subprocess
import sys

PAGES = []  # README.md, CONTRIBUTING.md and docs/*.md of the tree, set by main
# The pages about gomoku-match alone: every option in their code is its own,
# but for these of other programs, each named beside its program.
MATCH_PAGES = ["docs/gomoku-match.md", "docs/results.md", "docs/records.md", "docs/rules.md"]
OTHERS_OPTIONS = {"--array": ("sbatch", "Slurm"), "--dependency": ("sbatch", "Slurm"),
                  "--sshlogin": ("parallel",)}
# The top folders of the tree; a path in a page's code that starts with one
# must exist, but for what fuzzing makes when it runs.
TOPS = ("src bench baseline bridge cmake contrib docs examples fuzz manager openings python "
        "runner spolecne tests tools web").split()
MADE_BY_RUNS = {"fuzz/corpus-work", "fuzz/findings"}
# A file a page names as it once was, saying so.
FORMER = {("docs/performance.md", "bridge/mozek.cpp"): "since split by topic"}

# A function a page says more parts call, and the folders whose sources must.
CALLED_BY = {("docs/python.md", "spolecne::petka"): ["manager/hra", "bridge", "python"]}

failures = []


def fail(text):
    failures.append(text)


def read(root, page):
    with open(os.path.join(root, page), encoding="utf-8") as f:
        return f.read()


def code_spans(text):
    """The inline code of a page and the lines of its code blocks."""
    blocks = re.findall(r"^```[a-z]*\n(.*?)^```", text, re.S | re.M)
    inline = re.findall(r"`([^`\n]+)`", re.sub(r"^```[a-z]*\n.*?^```", "", text, flags=re.S | re.M))
    return inline + [line for block in blocks for line in block.split("\n")]


def help_options(program):
    text = subprocess.run([program, "--help"], capture_output=True, text=True, check=True).stdout
    return set(re.findall(r"(?<![\w-])(--[a-z][a-z0-9-]*)", text))


def check_options(root, program):
    known = help_options(program)
    for page in PAGES:
        for span in code_spans(read(root, page)):
            named = []
            # A command of gomoku-match, on any page: the options after its name.
            for m in re.finditer(r"gomoku-match\b([^|;&]*)", span):
                named += re.findall(r"(?<![\w-])(--[a-z][a-z0-9-]*)", m.group(1))
            if page in MATCH_PAGES and not re.search(r"\b(cmake|ctest|tools/|npm|git)\b", span):
                named += [option for option in re.findall(r"(?<![\w-])(--[a-z][a-z0-9-]*)", span)
                          if option not in OTHERS_OPTIONS]
            for option in named:
                if option not in known:
                    fail(f"{page}: gomoku-match has no {option} ({span.strip()})")


def check_others_options(root):
    """An option of another program on a page of gomoku-match's has its
    program named in the words just before it."""
    for page in MATCH_PAGES:
        text = read(root, page)
        for option, programs in OTHERS_OPTIONS.items():
            for m in re.finditer(re.escape(option) + r"\b", text):
                before = text[max(0, m.start() - 300):m.start()]
                if not any(program in before for program in programs):
                    fail(f"{page}: {option} is {programs[0]}'s, and it is not named before it")


def check_presets_tools_paths(root):
    with open(os.path.join(root, "CMakePresets.json"), encoding="utf-8") as f:
        presets = json.load(f)
    names = {p["name"] for kind in ("configurePresets", "buildPresets", "testPresets",
                                    "workflowPresets") for p in presets.get(kind, [])}
    for page in PAGES:
        text = read(root, page)
        for preset in re.findall(r"--preset[ =]([\w-]+)", text):
            if preset not in names:
                fail(f"{page}: no preset {preset} in CMakePresets.json")
        for tool in set(re.findall(r"(?<![\w/.-])tools/([\w-]+)", text)):
            if not os.access(os.path.join(root, "tools", tool), os.X_OK):
                fail(f"{page}: tools/{tool} is not a tool of the tree")
        for span in code_spans(text):
            for path in re.findall(r"(?<![\w./-])((?:%s)/[\w./*-]*)" % "|".join(TOPS), span):
                path = path.rstrip(".,;:)/")
                if path in MADE_BY_RUNS or re.search(r"VERSION|NNN|NAME|\.\.\.", path):
                    continue
                if (page, path) in FORMER:
                    if FORMER[(page, path)] not in text:
                        fail(f"{page}: {path} is gone, and the page does not say so")
                    continue
                if not glob.glob(path, root_dir=root):
                    fail(f"{page}: {path} is not in the tree")
        for name in set(re.findall(r"spolecne::(\w+)", text)):
            declared = "".join(read(root, h) for h in glob.glob("spolecne/*.h", root_dir=root))
            if not re.search(r"\b%s\b" % name, declared):
                fail(f"{page}: spolecne::{name} is declared nowhere in spolecne/")


def check_callers(root):
    for (page, function), folders in CALLED_BY.items():
        if function not in read(root, page):
            fail(f"{page}: no longer names {function}: take it out of CALLED_BY")
        for folder in folders:
            sources = "".join(read(root, f) for f in glob.glob(f"{folder}/*.cpp", root_dir=root))
            if function + "(" not in sources:
                fail(f"{page}: says {folder} calls {function}, and none of its sources does")


def check_test_layout(root):
    """CONTRIBUTING's layout names every shared file, datum and folder of
    tests/ (each test file is named by its pattern)."""
    layout = read(root, "CONTRIBUTING.md")
    for name in sorted(os.listdir(os.path.join(root, "tests"))):
        if name.endswith("_test.cpp") or name in ("CMakeLists.txt", "__pycache__"):
            continue
        shown = name.rsplit(".", 1)[0] if name.endswith(".cpp") else name
        if f"`{name}`" not in layout and f"`{shown}.h`, `.cpp`" not in layout and \
                f"`{name}/`" not in layout:
            fail(f"CONTRIBUTING.md: its layout does not name tests/{name}")


def check_file_layer(root):
    """building.md: gomoku-move links soubory_na_disku.cpp on POSIX systems,
    through the system's calls, and soubory_proudy.cpp (<cstdio>) elsewhere."""
    building = read(root, "docs/building.md")
    cmake = read(root, "CMakeLists.txt")
    posix = re.search(r"^else\(\)\n\s*set\(GOMOKU_SOUBORY ([^)]*)\)", cmake, re.M)
    linked = posix.group(1).split() if posix else []
    if "src/soubory_na_disku.cpp" not in linked:
        fail(f"CMakeLists.txt: the POSIX engine links {linked}, not src/soubory_na_disku.cpp")
    if "`soubory_na_disku.cpp` on POSIX systems (the system's calls" not in building:
        fail("docs/building.md: does not say that soubory_na_disku.cpp is the POSIX layer")
    if "#include <cstdio>" in read(root, "src/soubory_na_disku.cpp"):
        fail("src/soubory_na_disku.cpp includes <cstdio>, which building.md says it does without")
    if "#include <cstdio>" not in read(root, "src/soubory_proudy.cpp"):
        fail("src/soubory_proudy.cpp does not use <cstdio>, as building.md says it does")
    if re.search(r"uses only the (C\+\+ )?standard library|`<cstdio>` only", building +
                 read(root, "CONTRIBUTING.md")):
        fail("a page says the engine uses the standard library only: it makes system calls")


def check_warnings(root):
    flags = re.search(r"add_compile_options\(([^)]*-Werror[^)]*)\)", read(root, "CMakeLists.txt"))
    flags = flags.group(1) if flags else ""
    for page in ("CONTRIBUTING.md", "docs/building.md"):
        for said in re.findall(r"`(-Wall[^`]*)`", read(root, page)):
            if said.split() != flags.split():
                fail(f"{page}: the warnings are `{flags}`, not `{said}`")


# ---- snippets ----

def blocks(text, kind, whole_page=False):
    """The code blocks of a kind, each with the text before it: of its
    section, or of the whole page."""
    found = []
    for m in re.finditer(r"^```%s\n(.*?)^```" % kind, text, re.S | re.M):
        start = 0 if whole_page else max(text.rfind("\n#", 0, m.start()), 0)
        found.append((m.group(1), text[start:m.start()]))
    return found


def expected_outputs(code, comment):
    """What each printing line's comment says it prints: the words before a colon."""
    wanted = []
    for line in code.split("\n"):
        m = re.search(r"(?:print|console\.log)\(.*%s\s*(.+)$" % re.escape(comment), line)
        if m:
            wanted.append(m.group(1).split(":")[0].strip())
    return wanted


def check_python(root, build):
    module = os.path.join(build, "python")
    if not glob.glob(os.path.join(module, "gomoku_move*.so")):
        print("docs_test: no Python module in the build: its snippets not run")
        return
    for page in PAGES:
        code = "\n".join(block for block, _ in blocks(read(root, page), "python"))
        if not code:
            continue
        # The page's blocks run on in one interpreter, as a reader types
        # them, from the top folder, with the module of the build.
        run = subprocess.run(["/usr/bin/python3", "-c", code], cwd=root, capture_output=True,
                             text=True, env=dict(os.environ, PYTHONPATH=module), timeout=120)
        if run.returncode != 0:
            fail(f"{page}: its Python does not run from the top folder: {run.stderr.strip()}")
            continue
        printed = run.stdout.split("\n")
        for wanted in expected_outputs(code, "#"):
            if wanted not in printed:
                fail(f"{page}: its Python prints {printed}, not {wanted!r}")
    readme = read(root, "README.md")
    if "top folder" not in blocks(readme, "python")[0][1]:
        fail("README.md: the Python snippet does not say where to run it")


def commands(text):
    """The commands of the ```sh blocks, comments and prompts left out."""
    for block, _ in blocks(text, "sh"):
        for line in block.split("\n"):
            line = re.sub(r"\s+#.*$", "", line).strip()
            if line and not line.startswith("#"):
                yield from (part.strip() for part in re.split(r"&&|;", line) if part.strip())


def check_command(root, build, page, command, version, presets):
    words = command.split()
    while words and re.match(r"^[A-Z_]+=", words[0]):
        words = words[1:]
    if words and words[0] == "cd":
        return
    if not words:
        return
    program = words[0]
    if program.startswith("tools/"):
        path = os.path.join(root, program)
        if not os.access(path, os.X_OK):
            fail(f"{page}: {program} is not a tool: {command}")
            return
        with open(path, encoding="utf-8") as f:
            script = f.read()
        for option in (w for w in words[1:] if w.startswith("--")):
            if option not in script:
                fail(f"{page}: {program} takes no {option}: {command}")
    elif program in ("cmake", "ctest"):
        for preset in re.findall(r"--preset[ =]([\w-]+)", command):
            if preset not in presets:
                fail(f"{page}: no preset {preset}: {command}")
    elif program in ("apt", "apt-get"):
        for deb in (w for w in words if w.endswith(".deb")):
            if deb != f"./build/packages/gomoku-move_{version}_amd64.deb":
                fail(f"{page}: cpack makes ./build/packages/gomoku-move_{version}_amd64.deb, "
                     f"not {deb}: {command}")
    elif program.startswith("build/"):
        # The pages name the default build's folder; another build (sanitize,
        # posix) leaves parts out and lives elsewhere.
        default = os.path.realpath(build) == os.path.realpath(os.path.join(root, "build"))
        if default and not os.path.exists(os.path.join(root, program)):
            fail(f"{page}: no {program} is built: {command}")


def check_shell(root, build):
    version = re.search(r"project\(gomoku_move VERSION ([0-9.]+)", read(root, "CMakeLists.txt"))
    with open(os.path.join(root, "CMakePresets.json"), encoding="utf-8") as f:
        presets = {p["name"] for kind, items in json.load(f).items() if kind.endswith("Presets")
                   for p in items}
    for page in PAGES:
        for command in commands(read(root, page)):
            check_command(root, build, page, command, version.group(1), presets)
    # The README's move on a shipped position, run as written.
    for command in set(re.findall(r"`(tools/show-move [^`]*)`", read(root, "README.md"))):
        run = subprocess.run(command.split(), cwd=root, capture_output=True, text=True,
                             timeout=300)
        if run.returncode != 0 or "exit code 5: blocks the opponent's five" not in run.stdout:
            fail(f"README.md: `{command}` gives {run.returncode}: {run.stdout[-300:]}")


def write_js(root, folder):
    count = 0
    for page in PAGES:
        for code, before in blocks(read(root, page), "js", whole_page=True):
            kind = ".mjs" if re.search(r"^import ", code, re.M) else ".cjs"
            if kind not in before:
                fail(f"{page}: its JavaScript needs a {kind} file, and the page does not say so")
            count += 1
            name = os.path.join(folder, f"snippet-{count}")
            with open(name + kind, "w", encoding="utf-8") as f:
                f.write(code)
            with open(name + ".expected", "w", encoding="utf-8") as f:
                f.write("\n".join(expected_outputs(code, "//")))
    print(f"docs_test: {count} JavaScript snippets")


def main():
    what, root = sys.argv[1], sys.argv[2]
    PAGES[:] = ["README.md", "CONTRIBUTING.md"] + sorted(
        os.path.relpath(p, root) for p in glob.glob(os.path.join(root, "docs", "*.md")))
    if what == "facts":
        check_options(root, sys.argv[3])
        check_others_options(root)
        check_presets_tools_paths(root)
        check_file_layer(root)
        check_callers(root)
        check_test_layout(root)
        check_warnings(root)
    elif what == "snippets":
        check_python(root, sys.argv[3])
        check_shell(root, sys.argv[3])
    elif what == "js":
        write_js(root, sys.argv[3])
    for text in failures:
        print("FAILED:", text)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
