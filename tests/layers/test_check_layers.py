# SPDX-License-Identifier: GPL-3.0-or-later
"""The layer check against planted faults: each row changes a temporary copy of the tree (only
the files the check reads) and says what the check must answer: a refusal naming the fault, or
acceptance. The real tree, unchanged, must be accepted.

  test_check_layers.py --list          the rows' names (one CTest test each)
  test_check_layers.py <top> [row...]  runs the rows (all when none is named) against <top>
"""
import pathlib
import shutil
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import check_layers  # noqa: E402


def append(path, text):
    def plant(top):
        if not (top / path).is_file():
            raise AssertionError(f"the row no longer fits the tree: there is no {path}")
        with open(top / path, "a", encoding="utf-8") as f:
            f.write("\n" + text + "\n")
    return plant


def create(path, text):
    def plant(top):
        (top / path).parent.mkdir(parents=True, exist_ok=True)
        (top / path).write_text(text + "\n", encoding="utf-8")
    return plant


def replace(path, old, new):
    def plant(top):
        text = (top / path).read_text(encoding="utf-8")
        if old not in text:
            raise AssertionError(f"the row no longer fits the tree: {path} holds no {old!r}")
        (top / path).write_text(text.replace(old, new, 1), encoding="utf-8")
    return plant


def both(*plants):
    def plant(top):
        for p in plants:
            p(top)
    return plant


# (name, what is planted, what one fault of the check's answer must hold: a text, or a tuple of
# texts all in the same fault; None: it must accept).
ROWS = [
    ("accepts_the_tree", [], None),
    ("accepts_a_new_file_in_host", [create("host/Extra.h", '#pragma once\n#include "render/Canvas.h"'),
                                    append("host/FormHost.cpp", '#include "host/Extra.h"')], None),
    ("accepts_a_new_file_in_web_app_by_bare_name", [create("web/app/Clock.h", '#pragma once\n#include <components/Timers.h>'),
                                                    append("web/app/WebPlatform.cpp", '#include "Clock.h"')], None),
    ("accepts_an_include_in_a_comment", [append("render/Canvas.cpp", '// #include "host/FormHost.h" would run up')], None),

    # A lower layer including a higher one, both include forms.
    ("refuses_host_including_logic", [append("host/FormHost.cpp", '#include "logic/Unit1.h"')],
     "includes logic/Unit1.h: host/ stands on components/, render/, not on logic/"),
    ("refuses_render_including_host_in_quotes", [append("render/Canvas.cpp", '#include "host/FormHost.h"')],
     "includes host/FormHost.h: render/ stands on components/, not on host/"),
    ("refuses_render_including_host_in_angle_brackets", [append("render/Painters.cpp", "#include <host/FormHost.h>")],
     ("render/Painters.cpp:", "includes host/FormHost.h: render/ stands on components/, not on host/")),
    ("refuses_components_including_render", [append("components/Forms.cpp", '#include "render/Framebuffer.h"')],
     "components/ stands on nothing, not on render/"),
    # The component layer's own stack.
    ("refuses_a_control_including_forms_by_bare_name", [append("components/StdCtrls.h", '#include "Forms.h"')],
     "includes components/Forms.h: in the component layer's stack StdCtrls lies below Forms"),
    ("refuses_a_new_component_file_without_a_place", [create("components/Spinner.h", '#pragma once\n#include "Controls.h"')],
     "components/Spinner.h has no place in the component layer's stack: give it one in COMPONENT_STACK"),
    # The hosts are siblings.
    ("refuses_windows_host_including_a_web_header", [append("win32/app/MainWindow.cpp", '#include "web/app/WindowChrome.h"')],
     "includes web/app/WindowChrome.h: the hosts are siblings"),
    ("refuses_web_host_including_a_qt_header", [append("web/app/WebPlatform.cpp", "#include <qt/FormWindow.h>")],
     "includes qt/FormWindow.h: the hosts are siblings"),
    # Circles.
    ("refuses_a_circle_inside_render", [append("render/Canvas.h", '#include "Painters.h"')],
     "circle of includes: render/Canvas.h -> render/Painters.h -> render/Canvas.h"),
    ("refuses_a_circle_inside_tests", [append("tests/model/Steps.h", '#include "Model.h"')],
     "circle of includes: tests/model/Model.h -> tests/model/Steps.h -> tests/model/Model.h"),
    # Only tests include tests/.
    ("refuses_bench_including_tests", [append("bench/render_step_driver.cpp", '#include "tests/render/WindowStates.h"')],
     "includes tests/render/WindowStates.h: only tests use tests/"),
    ("refuses_fuzz_including_tests", [append("fuzz/fuzz_form.cpp", '#include "tests/support/RowName.h"')],
     "includes tests/support/RowName.h: only tests use tests/"),
    ("refuses_pixel_comparer_including_tests", [append("win32/tools/pixcheck.cpp", '#include "tests/render/WindowStates.h"')],
     ("win32/tools/pixcheck.cpp:", "includes tests/render/WindowStates.h: only tests use tests/")),
    ("refuses_test_support_including_tests_through_its_include_folder",
     [append("testsupport/HeadlessForm.h", '#include "support/RowName.h"')],
     ("testsupport/HeadlessForm.h:", "includes tests/support/RowName.h: only tests use tests/")),
    # The plain layers build for every edition: no toolkit's or platform's header.
    ("refuses_render_including_a_qt_header", [append("render/Canvas.cpp", "#include <QImage>")],
     "includes QImage: render/ is plain C++"),
    ("refuses_host_including_windows_h", [append("host/FormHost.cpp", "#include <windows.h>")],
     "includes windows.h: host/ is plain C++"),
    ("refuses_logic_including_emscripten", [append("logic/Unit1.cpp", '#include "emscripten.h"')],
     "includes emscripten.h: logic/ is plain C++"),
    ("refuses_components_including_a_posix_header", [append("components/Timers.h", "#include <sys/time.h>")],
     "includes sys/time.h: components/ is plain C++"),
    ("accepts_the_standard_library_and_libjpeg_in_components",
     [append("components/TextCase.cpp", "#include <string_view>\n#include <stdio.h>\n#include <jpeglib.h>")], None),
    ("accepts_a_qt_header_in_the_qt_host", [append("qt/FormWindow.cpp", "#include <QImage>")], None),
    # What the check cannot place.
    ("refuses_an_include_of_a_missing_project_file", [append("render/Canvas.cpp", '#include "render/Gone.h"')],
     "includes render/Gone.h, which names no file of the tree"),
    ("refuses_a_file_in_no_folder_of_the_table", [create("widgets/Spin.cpp", '#include "components/Forms.h"')],
     "widgets/Spin.cpp: lies in no folder of the layer table"),
    # CMake link lines.
    ("refuses_render_linking_host", [replace("render/CMakeLists.txt", "rgbrender PUBLIC rgbcomponents", "rgbrender PUBLIC rgbcomponents rgbhost")],
     "rgbrender links rgbhost, which brings host/: render/ stands on components/, not on host/"),
    ("refuses_host_linking_the_bundle_with_logic", [replace("host/CMakeLists.txt", "rgbhost PUBLIC rgbrender", "rgbhost PUBLIC rgbrender rgbcore")],
     "rgbhost links rgbcore, which brings logic/"),
    ("refuses_web_page_linking_windows_host", [replace("web/app/CMakeLists.txt", "target_link_libraries(rgb_web_page PUBLIC",
                                                              "target_link_libraries(rgb_web_page PUBLIC rgbwin")],
     "rgb_web_page links rgbwin, which brings win32/: the hosts are siblings"),
    ("refuses_render_linking_host_through_a_generator_expression",
     [replace("render/CMakeLists.txt", "rgbrender PUBLIC rgbcomponents", "rgbrender PUBLIC rgbcomponents $<$<BOOL:ON>:rgbhost>")],
     "rgbrender links rgbhost, which brings host/: render/ stands on components/, not on host/"),
    ("refuses_render_linking_host_through_a_variable",
     [replace("render/CMakeLists.txt", "target_link_libraries(rgbrender PUBLIC rgbcomponents",
              "set(_above rgbhost)\nlist(APPEND _below rgbcomponents ${_above})\ntarget_link_libraries(rgbrender PUBLIC ${_below}")],
     "rgbrender links rgbhost, which brings host/: render/ stands on components/, not on host/"),
    ("refuses_bench_linking_a_tests_target", [replace("bench/CMakeLists.txt", "rgb_bench PRIVATE rgbqt", "rgb_bench PRIVATE rgbqt rgb_qt_testmain")],
     "rgb_bench links rgb_qt_testmain, which brings tests/: only tests use tests/"),
    ("refuses_a_circle_of_links_inside_components",
     [replace("components/jpeg/CMakeLists.txt", "rgbjpeg PUBLIC JPEG::JPEG", "rgbjpeg PUBLIC JPEG::JPEG rgbcomponents")],
     "circle of links: rgbcomponents (components/) -> rgbjpeg (components/jpeg/) -> rgbcomponents (components/)"),
]


def run_row(top, name, plants, expected):
    with tempfile.TemporaryDirectory(prefix="layers-") as tmp:
        copy = pathlib.Path(tmp)
        for f in check_layers.files_read(top):
            (copy / f).parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(top / f, copy / f)
        for plant in plants:
            plant(copy)
        faults, checked = check_layers.check(copy)
    if expected is None:
        if faults or checked == 0:
            return [f"{name}: refused what it must accept ({checked} includes checked):"] + faults
        return []
    parts = expected if isinstance(expected, tuple) else (expected,)
    if not any(all(p in f for p in parts) for f in faults):
        return [f"{name}: no fault holds {expected!r}; the check answered:"] + (faults or ["(nothing)"])
    return []


def main(argv):
    names = [r[0] for r in ROWS]
    if argv[1:] == ["--list"]:
        print(";".join(names))
        return 0
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    top = pathlib.Path(argv[1]).resolve()
    chosen = argv[2:] or names
    unknown = [n for n in chosen if n not in names]
    if unknown:
        print("no such row: " + ", ".join(unknown), file=sys.stderr)
        return 2
    failed = 0
    for name, plants, expected in ROWS:
        if name not in chosen:
            continue
        problems = run_row(top, name, plants, expected)
        print(("FAIL " if problems else "ok   ") + name)
        for p in problems:
            print("     " + p)
        failed += bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
