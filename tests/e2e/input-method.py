#!/usr/bin/python3
"""A Chinese input method typing into the window: fcitx5 with pinyin as the active input method
of a fresh profile, "zhongwen" and a space typed on the keyboard into the left box, which must
then hold 中文; "ceshi" composed and a click at the box's start move the composition there; and
Button1 must turn 中文 into its UTF-8 bytes in the right box. The results
are read as a screen reader reads them, over AT-SPI."""

import os
import subprocess
import tempfile

import pyatspi

from zorvane_atspi import (BUTTON1_NAME, MEMO1_NAME, MEMO2_NAME, Failure, activate_window,
                           expect_equal, find_named, find_window, press, run, start_program,
                           text_of, wait_for_focus, wait_until)

PROFILE = """\
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=pinyin

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=pinyin
Layout=

[GroupOrder]
0=Default
"""

# Every input context starts with the group's input method, pinyin, switched on.
CONFIG = """\
[Behavior]
ActiveByDefault=True
ShareInputState=No
"""


def write_profile(home):
    config = os.path.join(home, ".config", "fcitx5")
    os.makedirs(config)
    with open(os.path.join(config, "profile"), "w", encoding="utf-8") as profile:
        profile.write(PROFILE)
    with open(os.path.join(config, "config"), "w", encoding="utf-8") as settings:
        settings.write(CONFIG)


def remote(*arguments):
    result = subprocess.run(["fcitx5-remote", *arguments], capture_output=True, text=True,
                            check=False)
    return result.stdout.strip()


def start_input_method(home):
    env = dict(os.environ)
    env.update({"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
                "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
                "XDG_CACHE_HOME": os.path.join(home, ".cache")})
    process = subprocess.Popen(["fcitx5", "--disable=notificationitem,kimpanel,clipboard"],
                               env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def ready():
        if process.poll() is not None:
            raise Failure(f"fcitx5 ended with status {process.returncode}")
        # Asked before this fcitx5 holds its name, fcitx5-remote would have the bus start
        # another one, with the profile of the real home.
        owner = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
             "string:org.fcitx.Fcitx5"], capture_output=True, text=True, check=False)
        return "boolean true" in owner.stdout

    wait_until(ready, "fcitx5 to hold its name on the session bus")
    return process


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


def test(program):
    with tempfile.TemporaryDirectory(prefix="zorvane-fcitx5-") as home:
        write_profile(home)
        input_method = start_input_method(home)
        process = start_program(program, {"QT_IM_MODULE": "fcitx", "XMODIFIERS": "@im=fcitx"})
        try:
            window = find_window(process)
            memo1 = find_named(window, MEMO1_NAME, pyatspi.ROLE_TEXT)
            memo2 = find_named(window, MEMO2_NAME, pyatspi.ROLE_TEXT)
            button1 = find_named(window, BUTTON1_NAME, pyatspi.ROLE_PUSH_BUTTON)
            activate_window(process)
            wait_for_focus(memo1, "the left box")
            # The box's input context has the focus, with pinyin switched on.
            wait_until(lambda: remote() == "2" and remote("-n") == "pinyin",
                       "fcitx5 to have pinyin active in the focused box "
                       f"(state {remote()}, input method {remote('-n')!r})")
            xdotool("type", "--delay", "30", "zhongwen")
            xdotool("key", "space")
            wait_until(lambda: text_of(memo1) == "中文",
                       f"the left box to hold 中文 (it holds {text_of(memo1)!r})")
            expect_equal(memo1.queryText().caretOffset, 2, "caret after the committed text")
            # A click at the start while composing: fcitx5 goes on composing when asked to
            # commit, as in Qt's own box, and what it composes lands where the caret went.
            xdotool("type", "--delay", "30", "ceshi")
            x, y, _width, _height = memo1.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            xdotool("mousemove", str(x + 3), str(y + 8), "click", "1")
            xdotool("key", "space")
            wait_until(lambda: text_of(memo1) == "测试中文",
                       f"the left box to hold 测试中文 (it holds {text_of(memo1)!r})")
            memo1.queryEditableText().setTextContents("中文")
            press(button1)
            wait_until(lambda: text_of(memo2) == "E4 B8 AD E6 96 87 ",
                       f"the right box to hold the UTF-8 bytes of 中文 (it holds "
                       f"{text_of(memo2)!r})")
        finally:
            process.terminate()
            process.wait(10)
            input_method.terminate()
            input_method.wait(10)


run(test)
