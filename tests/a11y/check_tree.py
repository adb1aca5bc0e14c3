# SPDX-License-Identifier: GPL-3.0-or-later
"""The running program's accessibility tree as a screen reader reads it through AT-SPI: the
window, the colour screen and the eight controls with their roles and names, nothing decorative,
the sliders' values with their spoken form (decimal = hexadecimal, as the window shows them),
the colour screen's mix, the check marks, the focus, and the events that tell a reader of each
change. Run by a11y.sh, which starts the
buses, the display and the program."""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

TITLE = "Цветовая модель RGB"
CONTROLS = [  # in the window's order: role, name
    (pyatspi.ROLE_IMAGE, "Смешанный цвет"),
    (pyatspi.ROLE_SLIDER, "Красный"),
    (pyatspi.ROLE_SLIDER, "Зелёный"),
    (pyatspi.ROLE_SLIDER, "Синий"),
    (pyatspi.ROLE_CHECK_BOX, "Автоувеличение красного"),
    (pyatspi.ROLE_CHECK_BOX, "Автоувеличение зелёного"),
    (pyatspi.ROLE_CHECK_BOX, "Автоувеличение синего"),
    (pyatspi.ROLE_CHECK_BOX, "Оттенки серого цвета"),
    (pyatspi.ROLE_PUSH_BUTTON, "Автовозвращение"),
]

failures = []
passed = 0
events = []


def check(ok, what):
    global passed
    if ok:
        passed += 1
    else:
        failures.append(what)
        print("FAIL:", what)
    return ok


def pump():
    ctx = GLib.MainContext.default()
    while ctx.pending():
        ctx.iteration(False)


def wait_for(predicate, seconds=5.0):
    """Polls the predicate, dispatching AT-SPI events meanwhile, until it holds or time is up."""
    deadline = time.monotonic() + seconds
    while True:
        pump()
        value = predicate()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(0.02)


def on_event(event):
    events.append((event.type, event.source.name if event.source else None, event.detail1))


def saw(kind, name, detail=None):
    return any(t.startswith(kind) and n == name and (detail is None or d == detail) for t, n, d in events)


def value_of(obj):
    return obj.queryValue().currentValue


def states(obj):
    return obj.getState()


def action_index(obj, wanted):
    action = obj.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() == wanted:
            return i
    return -1


def do_action(obj, wanted):
    i = action_index(obj, wanted)
    if check(i >= 0, f"{obj.name!r} offers the action {wanted!r}"):
        obj.queryAction().doAction(i)


def find_app():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "rgbmodel":
            return app
    return None


def main():
    pyatspi.Registry.registerEventListener(
        on_event, "object:property-change:accessible-value", "object:property-change:accessible-description",
        "object:state-changed:checked", "object:state-changed:focused")

    app = wait_for(find_app, 10)
    if not check(app is not None, "the program is on the AT-SPI desktop as 'rgbmodel'"):
        return
    frames = [c for c in app if c is not None]
    check(len(frames) == 1, f"one top-level window, found {len(frames)}")
    window = frames[0]
    check(window.getRole() == pyatspi.ROLE_FRAME, f"the window is a frame, not a {window.getRoleName()}")
    check(window.name == TITLE, f"the window is named by its title, got {window.name!r}")

    # Names and roles: every control, in order, and nothing nameless beside them.
    got = [(c.getRole(), c.name) for c in window]
    check(got == CONTROLS, "the controls' roles and names:\n  got      "
          + repr([(pyatspi.Atspi.Role(r).value_nick, n) for r, n in got]))
    byname = {c.name: c for c in window}
    if any(name not in byname for _, name in CONTROLS):
        return
    for _, name in CONTROLS[1:]:
        s = states(byname[name])
        check(s.contains(pyatspi.STATE_ENABLED) and s.contains(pyatspi.STATE_FOCUSABLE)
              and s.contains(pyatspi.STATE_SHOWING), f"{name!r} is enabled, focusable and showing")

    red, green, blue = byname["Красный"], byname["Зелёный"], byname["Синий"]
    for slider in (red, green, blue):
        v = slider.queryValue()
        check((v.minimumValue, v.maximumValue, v.currentValue) == (0, 255, 0),
              f"{slider.name!r} ranges 0..255 and starts at 0, got "
              f"{v.minimumValue}..{v.maximumValue} at {v.currentValue}")
        check(slider.description == "0 = 0", f"{slider.name!r} speaks its value as '0 = 0', got {slider.description!r}")

    # The colour screen: a picture a reader can land on, which says the mix.
    screen = byname["Смешанный цвет"]
    check(screen.description == "красный 0, зелёный 0, синий 0",
          f"the colour screen tells the mix, got {screen.description!r}")
    check(not states(screen).contains(pyatspi.STATE_FOCUSABLE), "the colour screen takes no focus")

    # The form gives the red slider the focus at start, and the reader is told where it is.
    check(wait_for(lambda: states(red).contains(pyatspi.STATE_FOCUSED)), "the red slider has the focus at start")

    # A key on the focused slider: the value and its change event.
    subprocess.run(["xdotool", "key", "End"], check=True)
    check(wait_for(lambda: value_of(red) == 255), f"End takes the red slider to 255, it reads {value_of(red)}")
    check(wait_for(lambda: saw("object:property-change:accessible-value", "Красный")),
          "the red slider's change is announced")
    check(wait_for(lambda: red.description == "255 = FF"), f"the red slider says '255 = FF', got {red.description!r}")
    check(wait_for(lambda: saw("object:property-change:accessible-description", "Красный")),
          "the red slider's spoken value change is announced")
    check(wait_for(lambda: screen.description == "красный 255, зелёный 0, синий 0"),
          f"the colour screen tells the new mix, got {screen.description!r}")
    check(wait_for(lambda: saw("object:property-change:accessible-description", "Смешанный цвет")),
          "the colour screen's change is announced")

    # A value written by the reader goes through the slider as a drag would, clamped.
    green.queryValue().currentValue = 128
    check(wait_for(lambda: value_of(green) == 128), f"the green slider takes 128, it reads {value_of(green)}")
    check(wait_for(lambda: green.description == "128 = 80"), f"the green slider says '128 = 80', got {green.description!r}")
    green.queryValue().currentValue = 1000
    check(wait_for(lambda: value_of(green) == 255), f"1000 is clamped to 255, it reads {value_of(green)}")

    # The blue switch through its action: checked, announced, and its timer moves the slider.
    switch = byname["Автоувеличение синего"]
    do_action(switch, "toggle")
    check(wait_for(lambda: states(switch).contains(pyatspi.STATE_CHECKED)), "toggle checks the blue switch")
    check(wait_for(lambda: saw("object:state-changed:checked", switch.name, 1)), "the check mark is announced")
    check(wait_for(lambda: value_of(blue) >= 10, 5), f"the blue timer moves its slider, it reads {value_of(blue)}")
    do_action(switch, "toggle")
    check(wait_for(lambda: not states(switch).contains(pyatspi.STATE_CHECKED)), "toggle again clears it")

    # The reset button's press action: every slider back to 0.
    do_action(byname["Автовозвращение"], "press")
    check(wait_for(lambda: [value_of(s) for s in (red, green, blue)] == [0, 0, 0]),
          f"press resets the sliders, they read {[value_of(s) for s in (red, green, blue)]}")

    # Focus asked for by the reader moves the form's focus, so the keys follow it.
    grey = byname["Оттенки серого цвета"]
    check(grey.queryComponent().grabFocus(), "the grey switch accepts the focus")
    check(wait_for(lambda: states(grey).contains(pyatspi.STATE_FOCUSED)
                   and not states(red).contains(pyatspi.STATE_FOCUSED)), "the focus moved to the grey switch")
    check(wait_for(lambda: saw("object:state-changed:focused", grey.name, 1)), "the focus move is announced")
    subprocess.run(["xdotool", "key", "space"], check=True)
    check(wait_for(lambda: states(grey).contains(pyatspi.STATE_CHECKED)), "Space reaches the grey switch")
    subprocess.run(["xdotool", "key", "space"], check=True)
    check(wait_for(lambda: not states(grey).contains(pyatspi.STATE_CHECKED)), "a second Space clears it")

    # A copy is told as the window's description (Qt 6.4's bridge has no announcement).
    subprocess.run(["xdotool", "key", "ctrl+c"], check=True)
    check(wait_for(lambda: window.description == "Скопировано: #000000"),
          f"the window tells what was copied, got {window.description!r}")
    check(wait_for(lambda: saw("object:property-change:accessible-description", TITLE)),
          "the copy is announced")


if __name__ == "__main__":
    try:
        main()
    except Exception as e:  # an AT-SPI call that failed outright is a failure, not a crash
        failures.append(repr(e))
        print("FAIL:", repr(e))
    print(f"a11y: {passed} passed, {len(failures)} failed")
    sys.exit(1 if failures else 0)
