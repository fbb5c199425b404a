#!/usr/bin/python3
"""A screen reader's view of the window over AT-SPI: both boxes found by the names their labels
give them, text put into the left box through EditableText, the buttons pressed through their
actions, the result read back with its caret, and the text, caret and selection events that
tell of it.
Then changes longer than an event carries, a screen reader's own edits with the events they
send, and a megabyte of text, read back in pieces and whole."""

import time

import pyatspi

from zorvane_atspi import (BUTTON1_NAME, BUTTON2_NAME, MEMO1_NAME, MEMO2_NAME, EventLog, Failure,
                           activate_window, expect_equal, find_named, find_window, press, pump,
                           run, start_program, text_of, wait_for_focus, wait_until)


def check_description(memo, label_name):
    states = memo.getState()
    for state in (pyatspi.STATE_EDITABLE, pyatspi.STATE_MULTI_LINE, pyatspi.STATE_FOCUSABLE):
        if not states.contains(state):
            raise Failure(f"box \"{label_name}\" lacks the state {pyatspi.StateType(state)}")
    labels = [target.name for relation in memo.getRelationSet()
              if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
              for target in (relation.getTarget(i) for i in range(relation.getNTargets()))]
    expect_equal(labels, [label_name], f"labels of box \"{label_name}\"")


def wait_for_text(memo, expected, what):
    wait_until(lambda: text_of(memo) == expected, f"{what} to read {expected!r}")


def test_commands(memo1, memo2, button1, button2, log):
    # Until a caret event arrives, moving the caret again is harmless.
    wait_until(lambda: memo1.queryText().setCaretOffset(0) and
               log.of("object:text-caret-moved", memo1), "a first caret event from the left box")
    log.clear()

    if not memo1.queryEditableText().insertText(0, "Hello", 5):
        raise Failure("inserting into the left box was refused")
    wait_for_text(memo1, "Hello", "the left box")
    log.wait_for("object:text-changed:insert", memo1,
                 lambda e: (e[2], e[3], e[4]) == (0, 5, "Hello"), "the left box")
    log.wait_for("object:text-caret-moved", memo1, lambda e: e[2] == 5, "the left box")
    expect_equal(memo1.queryText().caretOffset, 5, "caret in the left box after inserting")

    press(button1)
    wait_for_text(memo2, "48 65 6C 6C 6F ", "the right box")
    log.wait_for("object:text-changed:insert", memo2,
                 lambda e: e[4] == "48 65 6C 6C 6F ", "the right box")
    # Told once: events of the edit cannot still be on their way after those of Button1.
    expect_equal(len(log.of("object:text-changed:insert", memo1)), 1,
                 "text-changed:insert events of the left box for one edit")
    expect_equal(text_of(memo1), "Hello", "the left box after Button1")

    # A word and a line of the hex text, as a reader moving through it asks for them.
    text2 = memo2.queryText()
    expect_equal(text2.getTextAtOffset(4, pyatspi.TEXT_BOUNDARY_WORD_START)[0], "65",
                 "word at offset 4 of the right box")
    expect_equal(text2.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_LINE_START)[0],
                 "48 65 6C 6C 6F ", "line at offset 0 of the right box")

    # The way back, with a line break: CR LF in hex text is a line of its own in the box.
    log.clear()
    editable2 = memo2.queryEditableText()
    if not editable2.setTextContents("48 69 0D 0A 21 "):
        raise Failure("replacing the right box's text was refused")
    wait_for_text(memo2, "48 69 0D 0A 21 ", "the right box")
    press(button2)
    wait_for_text(memo1, "Hi\n!", "the left box")
    log.wait_for("object:text-changed:delete", memo1, lambda e: e[4] == "Hello", "the left box")
    log.wait_for("object:text-changed:insert", memo1, lambda e: e[4] == "Hi\n!", "the left box")
    expect_equal(memo1.queryText().caretOffset, 0, "caret in the left box after Button2")
    expect_equal(memo1.queryText().getTextAtOffset(3, pyatspi.TEXT_BOUNDARY_LINE_START)[0], "!",
                 "second line of the left box")

    # Every change of the selection is told: made by the reader, and gone with the text it held.
    log.clear()
    if not memo1.queryText().setSelection(0, 0, 2):
        raise Failure("selecting in the left box was refused")
    log.wait_for("object:text-selection-changed", memo1, lambda e: True, "the left box selecting")
    log.clear()
    memo1.queryEditableText().deleteText(0, 2)
    wait_for_text(memo1, "\n!", "the left box")
    log.wait_for("object:text-selection-changed", memo1, lambda e: True,
                 "the left box losing its selection")
    expect_equal(memo1.queryText().getNSelections(), 0, "selections after deleting the selection")


def test_long_changes(memo1, log):
    # An event says where and how much changed however long the text; the text it carries is
    # its first 4096 UTF-16 units at most, never half a character beyond the first plane.
    unit_size = lambda text: len(text.encode("utf-16-le")) // 2
    cases = [("words " * 2000, "words " * 682 + "word"),
             ("a" + "\U0001F600" * 3000, "a" + "\U0001F600" * 2047)]
    editable1 = memo1.queryEditableText()
    for text, carried in cases:
        log.clear()
        if not editable1.setTextContents(text):
            raise Failure("replacing the left box's text was refused")
        log.wait_for("object:text-changed:insert", memo1,
                     lambda e: (e[2], e[3]) == (0, unit_size(text)), "the left box filled")
        inserted = log.of("object:text-changed:insert", memo1)[-1]
        expect_equal(inserted[4], carried, "the text an insertion event carries")
        log.clear()
        editable1.deleteText(0, unit_size(text))
        log.wait_for("object:text-changed:delete", memo1,
                     lambda e: (e[2], e[3]) == (0, unit_size(text)), "the left box emptied")
        deleted = log.of("object:text-changed:delete", memo1)[-1]
        expect_equal(deleted[4], carried, "the text a deletion event carries")


def test_reader_edits(memo1, log):
    # Replacing the whole text leaves the caret after the new text, wherever it was.
    text1 = memo1.queryText()
    editable1 = memo1.queryEditableText()
    for contents in ("abc", "defgh"):
        text1.setCaretOffset(0)
        editable1.setTextContents(contents)
        wait_for_text(memo1, contents, "the left box")
        expect_equal(text1.caretOffset, len(contents), f"caret after setting {contents!r}")

    # Each edit tells of the caret once, where the edit left it; the selection's end, of the
    # selection alone.
    def settled(kind):
        log.wait_for(kind, memo1, lambda e: True, "the left box")
        time.sleep(0.3)
        pump()

    # The caret starts after "defgh"; it moves along with the text as each edit changes it.
    edits = [("insertText", lambda: editable1.insertText(1, "XY", 2), "dXYefgh", 7),
             ("deleteText", lambda: editable1.deleteText(0, 2), "Yefgh", 5),
             ("cutText", lambda: editable1.cutText(1, 3), "Ygh", 3),
             ("pasteText", lambda: editable1.pasteText(3), "Yghef", 5)]
    for name, edit, after, caret in edits:
        log.clear()
        edit()
        wait_for_text(memo1, after, f"the left box after {name}")
        settled("object:text-caret-moved")
        moves = [e[2] for e in log.of("object:text-caret-moved", memo1)]
        expect_equal(moves, [caret], f"caret events of {name}")
    text1.setSelection(0, 1, 3)
    log.wait_for("object:text-selection-changed", memo1, lambda e: True, "the left box")
    log.clear()
    text1.removeSelection(0)
    settled("object:text-selection-changed")
    expect_equal(log.of("object:text-caret-moved", memo1), [], "caret events of removeSelection")


def test_megabyte(memo1, memo2, button1):
    # 1 MiB of words and line breaks, put in at once and read back whole and in pieces.
    line = "The quick brown fox jumps over the lazy dog. " * 20 + "\n"
    big = line * (2**20 // len(line))
    editable1 = memo1.queryEditableText()
    editable1.setTextContents(big)
    wait_until(lambda: memo1.queryText().characterCount == len(big), "a megabyte in the left box")
    text1 = memo1.queryText()
    expect_equal(text1.getText(0, -1), big, "the megabyte read back whole")
    middle = len(big) // 2 + 3
    start = middle - middle % len(line)
    expect_equal(text1.getText(middle, middle + 9), big[middle:middle + 9], "a piece of it")
    word, word_start, word_end = text1.getTextAtOffset(start + 5, pyatspi.TEXT_BOUNDARY_WORD_START)
    expect_equal((word, word_start, word_end), ("quick", start + 4, start + 9), "a word in it")
    sentence = text1.getTextAtOffset(start + 50, pyatspi.TEXT_BOUNDARY_SENTENCE_START)
    expect_equal(sentence[1:], (start + 45, start + 90), "a sentence in it")

    press(button1)
    # Each line break reaches the conversion as CR LF.
    hex_size = 3 * (len(big.encode()) + big.count("\n"))
    wait_until(lambda: memo2.queryText().characterCount == hex_size, "its hex text on the right")
    text2 = memo2.queryText()
    expect_equal(text2.getText(hex_size - 12, -1), "2E 20 0D 0A ", "the end of the hex text")
    expect_equal(text2.getText(0, 12), "54 68 65 20 ", "the start of the hex text")
    expect_equal(len(text2.getText(0, -1)), hex_size, "the hex text read back whole")


def test(program):
    # Listening before the program starts, the program learns of it as it starts.
    log = EventLog()
    process = start_program(program)
    try:
        window = find_window(process)
        memo1 = find_named(window, MEMO1_NAME, pyatspi.ROLE_TEXT)
        memo2 = find_named(window, MEMO2_NAME, pyatspi.ROLE_TEXT)
        button1 = find_named(window, BUTTON1_NAME, pyatspi.ROLE_PUSH_BUTTON)
        button2 = find_named(window, BUTTON2_NAME, pyatspi.ROLE_PUSH_BUTTON)
        check_description(memo1, MEMO1_NAME)
        check_description(memo2, MEMO2_NAME)
        activate_window(process)
        wait_for_focus(memo1, "the left box")
        test_commands(memo1, memo2, button1, button2, log)
        test_long_changes(memo1, log)
        test_reader_edits(memo1, log)
        test_megabyte(memo1, memo2, button1)
    finally:
        process.terminate()
        process.wait(10)


run(test)
