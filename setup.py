"""The extension module gomoku_move, built by setuptools with pybind11's
helpers from the same sources as CMake's build (python/CMakeLists.txt): the
engine's module (src/analyza_*.cpp) with its in-process entry, the shared
code (spolecne/) and the binding. The version is the one of project() in
CMakeLists.txt, written into verze.h from cmake/verze.h.in as CMake does."""
import re
from pathlib import Path

from pybind11.setup_helpers import Pybind11Extension, build_ext
from setuptools import setup

ROOT = Path(__file__).resolve().parent
VERSION = re.search(r"project\(gomoku_move VERSION ([0-9.]+) ",
                    (ROOT / "CMakeLists.txt").read_text()).group(1)


class BuildWithVersion(build_ext):
    """build_ext that first writes verze.h into its own temporary folder."""

    def build_extensions(self):
        folder = Path(self.build_temp) / "verze"
        folder.mkdir(parents=True, exist_ok=True)
        template = (ROOT / "cmake" / "verze.h.in").read_text()
        (folder / "verze.h").write_text(template.replace("@PROJECT_VERSION@", VERSION))
        for extension in self.extensions:
            extension.include_dirs.append(str(folder))
        super().build_extensions()


# The engine's module and its in-process entry: what the CMake targets
# analyza and analyza_v_pameti compile (the entry's files layer and its end
# of a run by exception), and spolecne.
sources = (["python/gomoku_move.cpp"]
           + sorted(str(p.relative_to(ROOT)) for p in (ROOT / "src").glob("analyza_*.cpp"))
           + ["src/soubory_v_pameti.cpp", "src/konec_vyjimkou.cpp"]
           + sorted(str(p.relative_to(ROOT)) for p in (ROOT / "spolecne").glob("*.cpp")))

setup(
    version=VERSION,
    ext_modules=[Pybind11Extension("gomoku_move", sources, include_dirs=["src", "spolecne"],
                                   cxx_std=17)],
    cmdclass={"build_ext": BuildWithVersion},
    # The types: a stub-only package beside the compiled module.
    packages=["gomoku_move-stubs"],
    package_dir={"gomoku_move-stubs": "python/gomoku_move-stubs"},
    package_data={"gomoku_move-stubs": ["__init__.pyi"]},
    zip_safe=False,
)
