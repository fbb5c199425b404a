"""The running program as an assistive technology sees it over AT-SPI: its window, controls found
by their accessible names, events as they arrive, and waits on conditions with a deadline."""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

MEMO1_NAME = "—————常规字符—————"
MEMO2_NAME = "—————Askii字符—————"
BUTTON1_NAME = "翻译-->"
BUTTON2_NAME = "<--翻译"
WINDOW_TITLE = "Zorvane字符翻译器"


class Failure(Exception):
    pass


def pump():
    """Lets pending AT-SPI events reach their listeners."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_until(condition, what, timeout=20.0):
    """Polls condition, delivering events meanwhile, until it holds; fails naming what."""
    deadline = time.monotonic() + timeout
    while True:
        pump()
        try:
            value = condition()
        except GLib.Error:
            value = None  # the object is not ready to answer yet
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(0.02)


def start_program(program, extra_env=None):
    env = dict(os.environ)
    env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    env["QT_ACCESSIBILITY"] = "1"
    env.update(extra_env or {})
    return subprocess.Popen([program], env=env)


def find_window(process):
    """The program's main window, once the program has registered with the accessibility bus."""

    def window():
        if process.poll() is not None:
            raise Failure(f"the program ended with status {process.returncode}")
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None or app.get_process_id() != process.pid:
                continue
            for child in app:
                if child is not None and child.name == WINDOW_TITLE:
                    return child
        return None

    return wait_until(window, f"the window \"{WINDOW_TITLE}\" on the accessibility bus")


def find_named(root, name, role):
    def found():
        matches = pyatspi.findAllDescendants(
            root, lambda node: node is not None and node.name == name and node.getRole() == role)
        return matches[0] if len(matches) == 1 else None

    return wait_until(found, f"exactly one {pyatspi.Role(role)} named \"{name}\"")


def activate_window(process):
    """Has the window manager activate the program's window, as a click on its taskbar entry
    would: a window manager that is still starting may leave a new window without the focus, or
    not yet take requests to activate one."""
    said = []

    def activated():
        try:
            result = subprocess.run(
                ["xdotool", "search", "--all", "--sync", "--onlyvisible", "--pid",
                 str(process.pid), "--name", ".", "windowactivate", "--sync"],
                timeout=5, capture_output=True, text=True, check=False)
        except subprocess.TimeoutExpired:
            said[:] = ["xdotool gave no answer within 5 s"]
            return False
        said[:] = [result.stderr.strip()]
        return result.returncode == 0

    try:
        wait_until(activated, "the window manager to activate the window")
    except Failure as failure:
        root = subprocess.run(["xprop", "-root", "_NET_ACTIVE_WINDOW", "_NET_SUPPORTING_WM_CHECK"],
                              capture_output=True, text=True, check=False).stdout
        raise Failure(f"{failure}; xdotool said: {said}; the root window: {root}") from failure


def wait_for_focus(node, what):
    """Waits until node has the keyboard focus, its state asked afresh each time: the cached one
    can miss a change the program made before anyone listened for it."""

    def focused():
        node.clear_cache()
        return node.getState().contains(pyatspi.STATE_FOCUSED)

    wait_until(focused, f"{what} to have the focus")


def text_of(node):
    return node.queryText().getText(0, -1)


def expect_equal(actual, expected, what):
    if actual != expected:
        raise Failure(f"{what}: expected {expected!r}, got {actual!r}")


class EventLog:
    """Records the text, caret and selection events of the given objects."""

    KINDS = ("object:text-changed:insert", "object:text-changed:delete",
             "object:text-caret-moved", "object:text-selection-changed")

    def __init__(self):
        self.events = []
        for kind in self.KINDS:
            pyatspi.Registry.registerEventListener(self._record, kind)

    def _record(self, event):
        self.events.append((event.type, event.source, event.detail1, event.detail2,
                            event.any_data))

    def clear(self):
        pump()
        self.events.clear()

    def of(self, kind, source):
        return [e for e in self.events if e[0] == kind and e[1] == source]

    def wait_for(self, kind, source, predicate, what):
        return wait_until(lambda: [e for e in self.of(kind, source) if predicate(e)],
                          f"{kind} from {what}")


def press(button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "press" not in names and "Press" not in names:
        raise Failure(f"the button \"{button.name}\" has no press action, only {names}")
    action.doAction(names.index("press") if "press" in names else names.index("Press"))


def run(test):
    """Runs test(program), reporting a Failure in plain words and ending the program."""
    if len(sys.argv) != 2:
        sys.exit(f"usage: {sys.argv[0]} PROGRAM")
    try:
        test(sys.argv[1])
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        sys.exit(1)
    print("passed")
