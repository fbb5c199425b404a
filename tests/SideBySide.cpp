#include "SideBySide.h"

#include "editor/TextRules.h"
#include "qt/MemoAccessibleText.h"
#include "qt/MemoText.h"
#include "qt/Peers.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDrag>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QThread>
#include <QTimer>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace SideBySide {

const std::vector<TDeliberateDifference> kDeliberateDifferences = {
    {"Tab", "moves the focus to the next control in the form's tab order; no tab is typed"},
    {"scroll bars", "the boxes have none; the view follows the caret, the wheel and Page keys"},
    {"hidden selection", "a selection shows only while the box has the focus"},
    {"same text written", "a button that writes the text a box already holds changes nothing"},
    {"tab stops", "a tab reaches the next multiple of eight digit widths, as the system's box"},
    {"emoji sequences", "an emoji sequence, flag, keycap or character with its variation "
                        "selector or skin tone is one character: Backspace, Delete and the "
                        "arrows take or pass it whole and a screen reader reads it as one, where "
                        "Qt's box leaves or reads a part of it"},
    {"Chinese words", "words in Han text come from a dictionary (转换 / 为 / 十六 / 进制), where "
                      "Qt's box takes a run of Han characters, a sentence, for one word"},
    {"accessible segments", "they follow AT-SPI: a line or sentence ends after its line break, and "
                            "the runs between words are segments of their own, where Qt's box "
                            "leaves the break out, gives the word before a space and runs a word "
                            "over CJK punctuation (6。pasted) and over emoji beside it "
                            "(🇨🇳éHello) but cuts one at ASCII punctuation (a4.5), and ICU's rules "
                            "keep a run of Hangul a word of its own beside Latin letters, and a "
                            "sentence going on past 。 and the comma after it, or past a full stop "
                            "with a letter right after it, where Qt 6.4's finder ends it; they are "
                            "compared where both rules give the same"},
    {"keys while composing", "an input method takes the keys while it composes, and a screen "
                             "reader's edits wait for it: scripts send neither while one "
                             "composes"},
    {"click while composing",
     "a click off the composition asks the input method to commit, as Qt's box asks it: one "
     "that does (ibus) puts what it composed where it stood and the click goes on as any other; "
     "one that goes on composing (fcitx5, and none at all here) has its composition move with "
     "the caret, where Qt's box drops what it shows until the input method shows it again; Qt's "
     "box takes a click landing within the composition's length of the caret in offsets, even "
     "on a later paragraph, for a click on the composition and ignores it: clicks while "
     "composing are compared in the written cases only, double-clicks, drags and Shift+clicks "
     "not at all"},
    {"Ctrl+Y", "redoes as well as Ctrl+Shift+Z, as in the program's Windows box; Qt's box "
               "under the X11 key scheme takes only Ctrl+Shift+Z"},
    {"segments while composing", "a screen reader's characters, words, sentences and lines "
                                 "while an input method composes are the text's own; Qt's box "
                                 "counts the composition into them, so they are not compared"},
    {"undo at the start", "undoing or redoing an edit at the text's very start, or one that "
                          "could lie at several places (a line break of two), leaves the caret "
                          "after what it brings back, as any other; Qt's box leaves its caret "
                          "wherever it happens to be, and keeps steps that change nothing, "
                          "whose undo moves its caret alone; it is set to ours after such a "
                          "step, and a random script ends where ours undoes the step before "
                          "it"},
    {"words longer than a line", "a word too long for any line starts a line of its own and is "
                                 "cut there, so that no line breaks where the rules forbid "
                                 "(before 。 or ，), and so does a word that fits a line but not "
                                 "after the spaces a paragraph starts with; Qt's box cuts it "
                                 "where the line it starts on is full; random texts hold no "
                                 "such word, and a random script ends where edits make one"},
    {"line height", "every line is as high as the box's font, so that the view holds a fixed "
                    "number of lines however long the text; Qt's box makes a line with emoji or "
                    "characters from another font taller, so clicks, drags, the Page keys and the "
                    "first line in view are compared only where all lines are of the font's "
                    "height"},
    {"caret inside a character", "the caret never stops inside a character as the user sees "
                                 "it: where Qt's box puts it inside a Devanagari conjunct (by "
                                 "Up, Down or a click) or an emoji sequence or flag (by an undo "
                                 "that brings a piece of one back), ours is at the character's "
                                 "start, and Qt's is set to ours; and Delete takes a whole "
                                 "conjunct where Qt's box may take its first letter alone and "
                                 "leave a virama first: a random script ends there"},
    {"Shift+Return", "breaks the line with a line break, as Return does and as the system's box "
                     "does, where Qt's box puts a line separator (U+2028) in"},
    {"offsets inside a character", "a screen reader's or input method's offset inside a "
                                   "character by Unicode's rules (between the halves of a "
                                   "surrogate pair, within a flag or an emoji sequence, which "
                                   "Qt 6.4's finder cuts into pieces) goes to its edge, and a "
                                   "range that cuts one takes it whole; Qt's box cuts the "
                                   "character"},
    {"undo after a drag back", "a move of text to an earlier place, or onto itself, is undone "
                               "and redone as one edit over what it changed, the caret after "
                               "it, and one onto itself leaves nothing to undo; Qt's box puts "
                               "the caret at the drop, joins typing after the moved text to the "
                               "move, and keeps an empty step for a move onto itself: undo and "
                               "redo after such a move are compared by the text alone, in a "
                               "written case"},
    {"line separators dragged", "text dragged within the box moves or is copied as it is, a "
                                "line separator (U+2028) too, where Qt's box makes it a line "
                                "break"},
    {"punctuation after a space", "a line never starts with 。 ， . or ) which stay with the "
                                  "text before them, a space too, by the Unicode rules, as "
                                  "Chinese is set; Qt's box starts a line with one after a "
                                  "space: a random script ends where that makes the lines "
                                  "differ"},
    {"Backspace runs", "a run of Backspaces, or of Deletes, is one step to undo wherever the "
                       "text it takes came from, and a run starts anew after an undo or a "
                       "removal the other way; Qt's box splits or joins removals by where the "
                       "text they take lies in its document's store, which keeps text typed "
                       "apart from text there before and may join a removal after an undo to "
                       "the step then last: a random script ends where undoing such a run "
                       "differs"},
    {"scroll after a drop", "a drop, from another program or dragged within the box, scrolls "
                            "as little as shows the caret, as a paste of the "
                            "same text does; Qt's box makes its caret visible while it still "
                            "lays out the paragraph the drop split as it was, and may scroll a "
                            "line further: a random script ends there"},
    {"punctuation before a number", "a line never breaks between punctuation and a digit after it "
                                    "(.1, ,5, -5), which ICU's rules keep together as part of a "
                                    "number, a tailoring Unicode's rules allow; Qt's box breaks "
                                    "before the digit: a random script ends where that makes the "
                                    "lines differ"},
    {"Korean words", "words of Hangul are ICU's, which keeps a run of Hangul a word of its own "
                     "beside Latin letters or digits (1월 is 1 / 월), a tailoring ICU makes for "
                     "Korean; Qt's box takes them as one word by the plain rules: double-clicks "
                     "in a paragraph with Hangul are left out"},
    {"double-click words", "a double-click selects a word by the rule the word moves, deletes "
                           "and a screen reader's words follow, the Unicode rules (4.5 whole, 。 "
                           "as punctuation), where Qt's box cuts words at ASCII punctuation and "
                           "takes CJK punctuation into the word beside it: double-clicks on a "
                           "run with punctuation are left out"},
    {"columns beside Devanagari", "Up and Down keep aiming at the column the caret had across "
                                  "a line of Devanagari, as across any other; Qt's box, once "
                                  "one lands on such a line, may aim anew from where it landed: "
                                  "a random script ends there"},
    {"drags below the text", "a drag below the last line is taken on the last line, where the "
                             "pointer's column is; Qt's box takes it now for that line and now "
                             "for nothing, so such drags are left out"},
    {"Shift+click by words", "a Shift+click extends by words while the double-clicked "
                             "selection is still there; once the text or the selection "
                             "changed it extends by characters, as any other Shift+click, where "
                             "Qt's box still extends from the word double-clicked before, moved "
                             "along with the edits"},
    {"columns beside emoji", "an emoji is as wide as its font draws it alone, so that a line is "
                             "measured without laying out its whole paragraph however long; Qt's "
                             "box, laying it out within its paragraph, may make it a pixel wider "
                             "or narrower, so that Up, Down, the Page keys and clicks from or "
                             "onto a paragraph with emoji land a character apart: a random "
                             "script ends there"},
    {"paragraphs dropped", "text dropped from another program that ends with a line break "
                           "leaves the caret after it, as a paste does, where Qt's box, taking "
                           "it in as paragraphs of its own, may leave its caret, or the anchor a "
                           "Shift+click extends from, a character further"},
    {"lines beside shaped text",
     "lines break where the Unicode rules allow, also between a space and a flag, which Qt's "
     "layout keeps together, and a font shapes a word of Devanagari, Hangul or emoji within a "
     "bounded reach, so that no line is measured by laying out its whole paragraph: such a "
     "paragraph can wrap a word apart from Qt's, also where other text is put into or joined to "
     "it; random texts hold jamo, emoji, flags and Devanagari in paragraphs of their own, leave "
     "Han text out of theirs, and end where an edit makes such a paragraph's lines differ"},
    {"right-to-left wraps",
     "on the lines of a paragraph with right-to-left letters that takes more than one line, Up, "
     "Down, the Page keys and clicks find places as the line is drawn; Qt's box finds them by "
     "other reckonings than it draws by: it draws the space a wrapped line ends with inside the "
     "right-to-left run, or in a right-to-left paragraph hanging past the left edge, yet finds "
     "places as if that space stood at the line's end and took room; at the start of a line "
     "where the direction changes it puts the caret past the line's end; and from the left end "
     "of a line that a line separator ends it lands after the separator, at the far end of the "
     "next line: its caret lands a character or more aside, and a random script ends there"},
    {"ink past the edge",
     "a word whose last letter draws ink past its advance (a joined Arabic letter) must fit on "
     "its line with that ink, as Qt's layout holds it; Qt's layout skips that test where the "
     "first font's least bearing says no glyph reaches that far, and then keeps such a word on "
     "a line that ours wraps: a random script ends where lines part so"},
    {"speed", "long texts stay quick: only the lines in view are laid out"},
};

// What is not yet alike, and what the random scripts therefore leave out until it is.
const std::vector<TDeliberateDifference> kNotYetAlike = {};

namespace {

// The box's size and font: the program's Memo1, 宋体 12 pixels high as Linux shows it.
constexpr int kWidth = 169;
constexpr int kHeight = 193;
constexpr int kMargin = 2; // between a box's frame and its text
// How wide a line of text can be in Qt's box, within its frame and margins.
constexpr int kTextWidth = kWidth - 2 - 2 * kMargin;

std::string Printable(const QString& text) {
    std::string out;
    for (const char32_t c : text.toUcs4()) {
        if (c == U'\n') {
            out += "\\n";
        } else if (c < 0x20 || (c >= 0x2000 && c <= 0x206F) || c == 0xFEFF ||
                   (c >= 0xFE00 && c <= 0xFE0F)) {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
            out += buffer;
        } else {
            out += QString::fromUcs4(&c, 1).toStdString();
        }
    }
    return out;
}

const char* KeyName(Qt::Key key) {
    switch (key) {
    case Qt::Key_Left:
        return "Left";
    case Qt::Key_Right:
        return "Right";
    case Qt::Key_Up:
        return "Up";
    case Qt::Key_Down:
        return "Down";
    case Qt::Key_Home:
        return "Home";
    case Qt::Key_End:
        return "End";
    case Qt::Key_PageUp:
        return "PageUp";
    case Qt::Key_PageDown:
        return "PageDown";
    case Qt::Key_Backspace:
        return "Backspace";
    case Qt::Key_Delete:
        return "Delete";
    case Qt::Key_Return:
        return "Return";
    case Qt::Key_Z:
        return "Z";
    case Qt::Key_Y:
        return "Y";
    case Qt::Key_A:
        return "A";
    case Qt::Key_X:
        return "X";
    case Qt::Key_C:
        return "C";
    case Qt::Key_V:
        return "V";
    case Qt::Key_Tab:
        return "Tab";
    default:
        return "key";
    }
}

std::string ModifierNames(Qt::KeyboardModifiers modifiers) {
    std::string out;
    if (modifiers.testFlag(Qt::ControlModifier)) {
        out += "Ctrl+";
    }
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        out += "Shift+";
    }
    return out;
}

QString Normalised(QString text) {
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

bool IsHan(char32_t c) {
    return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

// Whether text holds CJK punctuation (。，！), which Qt's text cursor takes into the words
// around it.
bool HasCjkPunctuation(QStringView text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return (c.unicode() >= 0x3000 && c.unicode() < 0x3040) ||
               (c.unicode() >= 0xFF00 && c.unicode() < 0xFF66);
    });
}

bool HasHan(QStringView text) {
    const QList<uint> characters = text.toUcs4();
    return std::any_of(characters.begin(), characters.end(),
                       [](uint c) { return IsHan(static_cast<char32_t>(c)); });
}

bool HasHangul(QStringView text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return (c.unicode() >= 0x1100 && c.unicode() < 0x1200) ||
               (c.unicode() >= 0xAC00 && c.unicode() < 0xD7B0);
    });
}

// Whether text holds Devanagari or Hangul, letters a font shapes into syllables.
bool HasShapedLetters(QStringView text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x0900 && u < 0x0980) || (u >= 0x1100 && u < 0x1200) ||
               (u >= 0x3130 && u < 0x3190) || (u >= 0xAC00 && u < 0xD7B0);
    });
}

// Whether text holds part of an emoji sequence, a flag, a keycap or a character with a
// variation selector.
bool HasEmojiSequence(QStringView text) {
    const QList<uint> characters = text.toUcs4();
    return std::any_of(characters.begin(), characters.end(), [](uint c) {
        return c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || c == 0x20E3 ||
               (c >= 0x1F1E6 && c <= 0x1F1FF) || (c >= 0x1F3FB && c <= 0x1F3FF) ||
               (c >= 0xE0020 && c <= 0xE007F);
    });
}

// Whether the run of characters between spaces at position (or ending there) holds
// punctuation, where a double-click's word goes by other rules in the two boxes.
bool PunctuationInWordAt(const QString& text, qsizetype position) {
    qsizetype start = std::min(position, text.size());
    // On spaces, the word before them within the paragraph.
    const auto inParagraphSpace = [&](qsizetype at) {
        return text[at].isSpace() && text[at] != u'\n' && text[at] != QChar::ParagraphSeparator;
    };
    if (start < text.size() && inParagraphSpace(start)) {
        while (start > 0 && inParagraphSpace(start - 1)) {
            --start;
        }
    }
    qsizetype end = start;
    while (start > 0 && !text[start - 1].isSpace()) {
        --start;
    }
    while (end < text.size() && !text[end].isSpace()) {
        ++end;
    }
    const QStringView run = QStringView(text).mid(start, end - start);
    return HasCjkPunctuation(run) ||
           std::any_of(run.begin(), run.end(),
                       [](QChar c) { return c.unicode() < 0x80 && c.isPunct() && c != u'_'; }) ||
           std::any_of(run.begin(), run.end(),
                       [](QChar c) { return c.unicode() < 0x80 && c.isSymbol(); });
}

// The paragraph around position.
QStringView ParagraphAt(const QString& text, qsizetype position) {
    const qsizetype start = text.lastIndexOf(u'\n', std::max<qsizetype>(0, position - 1)) + 1;
    qsizetype end = text.indexOf(u'\n', position);
    if (end < 0) {
        end = text.size();
    }
    if (start > position) {
        return QStringView(text).mid(position, end - position);
    }
    return QStringView(text).mid(start, end - start);
}

// Whether the paragraph around position in state holds right-to-left letters and takes more
// than one of state's lines (see "right-to-left wraps").
bool WrapsRightToLeft(const TState& state, qsizetype position) {
    const QStringView paragraph = ParagraphAt(state.Text, position);
    const QList<uint> characters = paragraph.toUcs4();
    const bool rightToLeft = std::any_of(characters.begin(), characters.end(), [](uint c) {
        return QChar::direction(c) == QChar::DirR || QChar::direction(c) == QChar::DirAL;
    });
    const qsizetype start = paragraph.data() - state.Text.data();
    return rightToLeft && std::any_of(state.Lines.begin(), state.Lines.end(), [&](qsizetype line) {
               return line > start && line <= start + paragraph.size() &&
                      state.Text[line - 1] != u'\n' &&
                      state.Text[line - 1] != QChar::ParagraphSeparator;
           });
}

// The start of the character (as the user sees it) at offset: where a screen reader's offsets
// fall, since one inside a character is snapped to its edge in ours and cuts it in Qt's.
qsizetype GraphemeStart(const QString& text, qsizetype offset) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(offset);
    return finder.isAtBoundary() ? offset : std::max<qsizetype>(0, finder.toPreviousBoundary());
}

// The start of the character at offset as Qt's box finds it, within its paragraph, which its
// layout segments alone: Qt's finder (6.4), shown more, cuts whatever follows a run of Devanagari
// into code units, the emoji of later paragraphs too.
qsizetype CharacterStart(const QString& text, qsizetype offset) {
    const QStringView paragraph = ParagraphAt(text, offset);
    const qsizetype start = paragraph.data() - text.data();
    return start + GraphemeStart(paragraph.toString(), offset - start);
}

// The time a mouse event of type at point carries for target, as a platform would stamp it: the
// clock's, except that a press near the last one comes a double-click's time after it, as the
// platform sends no press but a double-click's second one so soon and near (a press after a
// double-click comes at once: the double-click's time tells a triple-click of it or not).
ulong MouseTime(QWidget* target, QEvent::Type type, QPoint point) {
    struct TClock {
        qint64 Apart = 0;
        std::optional<QPoint> LastPress;
        bool AfterDoubleClick = false;
    };
    static QElapsedTimer clock;
    static std::map<QWidget*, TClock> clocks;
    if (!clock.isValid()) {
        clock.start();
    }
    TClock& own = clocks[target];
    const int near = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    if (type == QEvent::MouseButtonPress && !own.AfterDoubleClick && own.LastPress &&
        std::abs(own.LastPress->x() - point.x()) <= near &&
        std::abs(own.LastPress->y() - point.y()) <= near) {
        own.Apart += QApplication::doubleClickInterval();
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        own.AfterDoubleClick = type == QEvent::MouseButtonDblClick;
        own.LastPress = point;
    }
    return static_cast<ulong>(clock.elapsed() + own.Apart);
}

void SendMouse(QWidget* target, QEvent::Type type, QPoint point, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    QMouseEvent event(type, QPointF(point), target->mapToGlobal(QPointF(point)), button, buttons,
                      modifiers);
    event.setTimestamp(MouseTime(target, type, point));
    QApplication::sendEvent(target, &event);
}

// Whether a drag of text runs: in its own event loop, on a platform with drag and drop.
bool Dragging() {
    return QThread::currentThread()->loopLevel() > 0;
}

// Ends a drag as Escape does, the text dropped nowhere.
void EndDrag(QWidget* target) {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &escape);
}

// Text dragged over target and dropped at point, as a platform's drag delivers it.
void SendDrop(QWidget* target, QPoint point, const QMimeData* data,
              Qt::KeyboardModifiers modifiers) {
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(point, actions, data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(point, actions, data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(point), actions, data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(target, &drop);
}

// A move of the mouse with the left button held; a drag of text it starts ends at once.
void DragMouse(QWidget* target, QPoint point, Qt::KeyboardModifiers modifiers) {
    QTimer::singleShot(0, target, [target] {
        if (Dragging()) {
            EndDrag(target);
        }
    });
    SendMouse(target, QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton, modifiers);
    QCoreApplication::processEvents();
}

// Plays a mouse action on target (a box, or the viewport of Qt's box) at points given in the
// box's coordinates, which offset turns into target's.
void PlayMouse(QWidget* target, QPoint offset, const TAction& action, QPoint point, QPoint point2) {
    const QPoint at = point - offset;
    const auto click = [&](QPoint p) {
        SendMouse(target, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton,
                  action.Modifiers);
        SendMouse(target, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton,
                  action.Modifiers);
    };
    const auto doubleClick = [&](QPoint p) {
        click(p);
        SendMouse(target, QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton,
                  action.Modifiers);
        SendMouse(target, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton,
                  action.Modifiers);
    };
    switch (action.Kind) {
    case TAction::TKind::Click:
    case TAction::TKind::ClickAt:
        click(at);
        break;
    case TAction::TKind::DoubleClick:
        doubleClick(at);
        break;
    case TAction::TKind::TripleClick:
        doubleClick(at);
        click(at);
        break;
    case TAction::TKind::Drag: {
        const QPoint to = point2 - offset;
        SendMouse(target, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton,
                  action.Modifiers);
        for (int step = 1; step <= 4; ++step) {
            DragMouse(target, at + (to - at) * step / 4, action.Modifiers);
        }
        SendMouse(target, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton,
                  action.Modifiers);
        break;
    }
    case TAction::TKind::DragText: {
        // The drag runs in an event loop of its own; in it the text is dropped (unless it is let
        // go outside the box) and the drag ends, and the button is let go within the drag.
        // Where the platform ends a drag at once, nothing is dropped.
        const QPoint to = point2 - offset;
        const bool outside = action.Position2 < 0;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTimer::singleShot(0, target, [target, to, outside, modifiers = action.Modifiers] {
            if (!Dragging()) {
                return;
            }
            const QList<QDrag*> drags = target->window()->findChildren<QDrag*>();
            if (!drags.isEmpty() && !outside) {
                SendDrop(target, to, drags.last()->mimeData(), modifiers);
            }
            EndDrag(target);
        });
        SendMouse(target, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
        SendMouse(target, QEvent::MouseMove, at + QPoint(0, QApplication::startDragDistance() + 1),
                  Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::processEvents();
        break;
    }
    case TAction::TKind::Drop: {
        QMimeData data;
        data.setText(action.Text);
        SendDrop(target, at, &data, action.Modifiers);
        break;
    }
    case TAction::TKind::Wheel: {
        QWheelEvent wheel(QPointF(at), target->mapToGlobal(QPointF(at)), {},
                          {0, 120 * action.Notches}, Qt::NoButton, action.Modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
        break;
    }
    default:
        break;
    }
}

void PlayKeyboard(QWidget* target, const TAction& action) {
    switch (action.Kind) {
    case TAction::TKind::Key:
        QTest::keyClick(target, action.KeyCode, action.Modifiers);
        break;
    case TAction::TKind::Type: {
        QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, action.Text);
        QApplication::sendEvent(target, &event);
        break;
    }
    case TAction::TKind::Paste:
        QApplication::clipboard()->setText(action.Text);
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        break;
    case TAction::TKind::Compose: {
        QTextCharFormat underlined;
        underlined.setFontUnderline(true);
        const auto length = static_cast<int>(action.Text.size());
        QInputMethodEvent event(action.Text,
                                {{QInputMethodEvent::TextFormat, 0, length, underlined},
                                 {QInputMethodEvent::Cursor, length, 1, {}}});
        QApplication::sendEvent(target, &event);
        break;
    }
    case TAction::TKind::Commit: {
        QInputMethodEvent event;
        event.setCommitString(action.Text);
        QApplication::sendEvent(target, &event);
        break;
    }
    default:
        break;
    }
}

void PlayAccessible(QWidget* target, const TAction& action) {
    QAccessibleEditableTextInterface* editable =
        QAccessible::queryAccessibleInterface(target)->editableTextInterface();
    if (action.Kind == TAction::TKind::AccessibleInsert) {
        editable->insertText(static_cast<int>(action.Position), action.Text);
    } else {
        editable->deleteText(static_cast<int>(action.Position), static_cast<int>(action.Position2));
    }
}

// Up, Down, Page Up or Page Down, with any modifiers.
bool IsVerticalKey(const TAction& action) {
    return action.Kind == TAction::TKind::Key &&
           (action.KeyCode == Qt::Key_Up || action.KeyCode == Qt::Key_Down ||
            action.KeyCode == Qt::Key_PageUp || action.KeyCode == Qt::Key_PageDown);
}

bool IsHistoryStep(const TAction& action) {
    return action.Kind == TAction::TKind::Key && action.KeyCode == Qt::Key_Z &&
           action.Modifiers.testFlag(Qt::ControlModifier);
}

qsizetype CommonPrefix(const QString& a, const QString& b) {
    qsizetype n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) {
        ++n;
    }
    return n;
}

// Whether the change from before to after can lie at the text's start: where they differ from
// the first character on, or where after is before with its start taken off, or with a start
// put in front of it (as undoing "a" put in before "abc" is).
bool ChangesTheStart(const QString& before, const QString& after) {
    return CommonPrefix(before, after) == 0 ||
           (after.size() < before.size() && before.endsWith(after)) ||
           (before.size() < after.size() && after.endsWith(before));
}

// What after puts into before and nothing else: the text put in, or nothing where after is not
// before with text put in.
std::optional<QString> PutIn(const QString& before, const QString& after) {
    const qsizetype at = CommonPrefix(before, after);
    const qsizetype added = after.size() - before.size();
    if (added <= 0 || !after.endsWith(QStringView(before).mid(at))) {
        return std::nullopt;
    }
    return after.mid(at, added);
}

// Whether an undone or redone change of one kind of character (a line break of two) could lie
// anywhere from caret a to caret b, the text between them all that character.
bool LiesAnywhereBetween(const QString& before, const QString& after, qsizetype a, qsizetype b) {
    const qsizetype from = std::min(a, b);
    const qsizetype to = std::max(a, b);
    const QString& longer = before.size() > after.size() ? before : after;
    const QString& shorter = before.size() > after.size() ? after : before;
    if (from == to || to > after.size() || longer.size() == shorter.size()) {
        return false;
    }
    const QStringView changed =
        QStringView(longer).mid(CommonPrefix(longer, shorter), longer.size() - shorter.size());
    const QChar c = changed.front();
    const auto allOf = [&](QStringView units) {
        return std::all_of(units.begin(), units.end(), [&](QChar unit) { return unit == c; });
    };
    return allOf(changed) && allOf(QStringView(after).mid(from, to - from));
}

bool IsMouse(TAction::TKind kind) {
    switch (kind) {
    case TAction::TKind::Click:
    case TAction::TKind::ClickAt:
    case TAction::TKind::DoubleClick:
    case TAction::TKind::TripleClick:
    case TAction::TKind::Drag:
    case TAction::TKind::DragText:
    case TAction::TKind::Drop:
    case TAction::TKind::Wheel:
        return true;
    default:
        return false;
    }
}

TState AccessibleState(QWidget* widget, TState state) {
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(widget)->textInterface();
    if (text == nullptr) {
        throw std::runtime_error("a box without an accessible text interface");
    }
    state.AccessibleCaret = text->cursorPosition();
    if (text->selectionCount() > 0) {
        text->selection(0, &state.AccessibleSelection[0], &state.AccessibleSelection[1]);
    }
    const QAccessible::TextBoundaryType types[] = {
        QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
        QAccessible::LineBoundary};
    for (int i = 0; i < 4; ++i) {
        text->textAtOffset(static_cast<int>(state.Caret), types[i], &state.Segments[i][0],
                           &state.Segments[i][1]);
    }
    state.Attributes = text->attributes(static_cast<int>(state.Caret), &state.AttributeRun[0],
                                        &state.AttributeRun[1]);
    return state;
}

bool IsLineBreak(QChar c) {
    return c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Whether the character at position is one a word is made of.
bool InWord(const QString& text, qsizetype position) {
    if (position >= text.size()) {
        return false;
    }
    const char32_t c = QStringView(text).mid(position).toUcs4().value(0);
    return QChar::isLetterOrNumber(c) && !IsHan(c);
}

// Whether the segments of kind at the caret agree, as far as the deliberate difference in how
// they are cut leaves them comparable.
bool SegmentsAgree(const TState& ours, const TState& qts, int kind) {
    const int* a = ours.Segments[kind];
    const int* b = qts.Segments[kind];
    if (a[0] == b[0] && a[1] == b[1]) {
        return true;
    }
    const QString& text = qts.Text;
    const qsizetype caret = qts.Caret;
    switch (kind) {
    case 0: // characters, but for emoji sequences and Devanagari, whose clusters Qt's box may
            // not find anew after an edit inside one
        return HasEmojiSequence(QStringView(ours.Text).mid(a[0], a[1] - a[0])) ||
               HasEmojiSequence(QStringView(qts.Text).mid(b[0], b[1] - b[0])) ||
               HasShapedLetters(QStringView(ours.Text).mid(a[0], a[1] - a[0]));
    case 1: { // words, where the caret is inside one, and not in Han text or beside emoji
        const auto span = [](const TState& state, const int* segment) {
            return QStringView(state.Text).mid(segment[0], segment[1] - segment[0]);
        };
        return !InWord(text, caret) || (caret > 0 && !InWord(text, caret - 1)) ||
               HasHan(span(ours, a)) || HasHan(span(qts, b)) || HasCjkPunctuation(span(qts, b)) ||
               HasEmojiSequence(span(ours, a)) || HasEmojiSequence(span(qts, b)) ||
               HasHangul(span(ours, a)) || HasHangul(span(qts, b)) ||
               span(ours, a).contains(u'.') || span(ours, a).contains(u',');
    }
    case 2: // sentences and lines, ending after their line break
    case 3: {
        if (caret >= text.size() || IsLineBreak(text[caret])) {
            return true;
        }
        // Qt 6.4's finder ends a sentence at a CJK full stop that punctuation follows, and at a
        // full stop with a letter right after it (a.B), where the rules go on.
        const auto afterAFullStop = [&](qsizetype at) {
            return at > 0 && at < text.size() && text[at - 1] == u'.' && text[at].isLetter();
        };
        if (kind == 2 && (HasCjkPunctuation(QStringView(text).mid(b[0], b[1] - b[0] + 1)) ||
                          afterAFullStop(b[0]) || afterAFullStop(b[1]))) {
            return true;
        }
        // Ours reaches on to the next line's start, over the spaces a soft wrap leaves at the
        // line's end, or the line break.
        return a[0] == b[0] && a[1] > b[1] && a[1] <= text.size() &&
               std::all_of(text.begin() + b[1], text.begin() + a[1],
                           [](QChar c) { return c.isSpace() || IsLineBreak(c); });
    }
    default:
        return false;
    }
}

// Whether the states agree, but for what the deliberate differences leave free.
bool Agree(const TState& ours, const TState& qts) {
    // Where Qt's box makes some lines taller, its view holds fewer of them.
    const bool sameView = ours.TopLine == qts.TopLine || !qts.EvenLines;
    if (ours.Text != qts.Text || ours.Caret != qts.Caret || ours.Anchor != qts.Anchor ||
        !sameView || ours.AccessibleCaret != qts.AccessibleCaret ||
        ours.AccessibleSelection[0] != qts.AccessibleSelection[0] ||
        ours.AccessibleSelection[1] != qts.AccessibleSelection[1]) {
        return false;
    }
    // While composing, Qt's box counts the composition into its segments, lines and runs.
    const int kinds = qts.Composing.isEmpty() ? 4 : 0;
    if (qts.Composing.isEmpty() && (ours.Lines != qts.Lines || ours.Attributes != qts.Attributes ||
                                    ours.AttributeRun[0] != qts.AttributeRun[0] ||
                                    ours.AttributeRun[1] != qts.AttributeRun[1])) {
        return false;
    }
    for (int kind = 0; kind < kinds; ++kind) {
        if (!SegmentsAgree(ours, qts, kind)) {
            return false;
        }
    }
    return true;
}

// Every difference left out has its reason in one of the lists: name, or nothing.
const char* Listed(const char* name) {
    const auto in = [&](const std::vector<TDeliberateDifference>& list) {
        return std::any_of(list.begin(), list.end(), [&](const TDeliberateDifference& d) {
            return std::string_view(d.Name) == name;
        });
    };
    if (name != nullptr && !in(kDeliberateDifferences) && !in(kNotYetAlike)) {
        throw std::logic_error(std::string("a difference without its reason: ") + name);
    }
    return name;
}

// Where the boxes agree on the text, caret and selection but not on where lines start, what is
// listed for it: a paragraph of Devanagari, Hangul or emoji with other text put in or joined to
// it ("lines beside shaped text"), or Qt's box starting a line with 。 or ， after a space
// ("punctuation after a space"); else nothing.
// The line of state that starts at start, without its line break.
QStringView LineAt(const TState& state, qsizetype start) {
    const auto next = std::upper_bound(state.Lines.begin(), state.Lines.end(), start);
    qsizetype end = next != state.Lines.end() ? *next : state.Text.size();
    if (end > start && state.Text[end - 1] == u'\n') {
        --end;
    }
    return QStringView(state.Text).mid(start, end - start);
}

// Whether text[start, end), a line without the spaces it ends with, fits in Qt's box but for the
// ink its last letter draws past its advance (see "ink past the edge").
bool InkPastTheEdge(const QString& text, qsizetype start, qsizetype end) {
    while (end > start && text[end - 1] == u' ') {
        --end;
    }
    QTextLayout layout(text.mid(start, end - start), QtFont({"宋体", -12}));
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.horizontalAdvance() <= kTextWidth && line.naturalTextWidth() > kTextWidth;
}

const char* LinesApart(const TState& ours, const TState& qts) {
    if (ours.Text != qts.Text || ours.Caret != qts.Caret || ours.Anchor != qts.Anchor ||
        ours.Lines == qts.Lines) {
        return nullptr;
    }
    const auto [ourLine, qtsLine] =
        std::mismatch(ours.Lines.begin(), ours.Lines.end(), qts.Lines.begin(), qts.Lines.end());
    const qsizetype ourEnd = ourLine != ours.Lines.end() ? *ourLine : ours.Text.size();
    const qsizetype qtsEnd = qtsLine != qts.Lines.end() ? *qtsLine : qts.Text.size();
    const qsizetype apart = std::min(ourEnd, qtsEnd);
    const QStringView paragraph = ParagraphAt(ours.Text, std::max<qsizetype>(apart - 1, 0));
    if (HasShapedLetters(paragraph) || HasEmojiSequence(paragraph)) {
        return "lines beside shaped text";
    }
    if (InkPastTheEdge(ours.Text, ourLine != ours.Lines.begin() ? *(ourLine - 1) : 0,
                       std::max(ourEnd, qtsEnd))) {
        return "ink past the edge";
    }
    // A line of ours that holds only the spaces a paragraph starts with, the word after them on
    // the next.
    const bool spacesAlone =
        std::any_of(ours.Lines.begin(), ours.Lines.end(), [&](qsizetype start) {
            const QStringView line = LineAt(ours, start);
            return (start == 0 || ours.Text[start - 1] == u'\n') && !line.isEmpty() &&
                   start + line.size() < ours.Text.size() &&
                   ours.Text[start + line.size()] != u'\n' &&
                   std::all_of(line.begin(), line.end(), [](QChar c) { return c == u' '; });
        });
    if (spacesAlone) {
        return "words longer than a line";
    }
    const QString& text = qts.Text;
    const bool punctuationFirst =
        std::any_of(qts.Lines.begin(), qts.Lines.end(), [&](qsizetype start) {
            return start > 0 && start < text.size() && text[start - 1] == u' ' &&
                   (HasCjkPunctuation(QStringView(text).mid(start, 1)) ||
                    QStringView(u".,;:!?)]}/").contains(text[start]));
        });
    if (punctuationFirst) {
        return "punctuation after a space";
    }
    // A line of Qt's that starts with a digit after punctuation that ICU keeps with it.
    const bool numberCut = std::any_of(qts.Lines.begin(), qts.Lines.end(), [&](qsizetype start) {
        return start > 0 && start < text.size() && text[start].isDigit() &&
               QStringView(u".,-:;/").contains(text[start - 1]);
    });
    return numberCut ? "punctuation before a number" : nullptr;
}

// Where the boxes differ after action, what is listed for it that a random script ends at:
// lines apart as above; a drop after which Qt's box shows a line further down ("scroll after a
// drop"); Up, Down, a Page key or a click from or onto a paragraph with emoji
// ("columns beside emoji"); or an undo of a run of Backspaces or Deletes that Qt's box splits
// or joins otherwise ("Backspace runs"), runStart the text before the run, if one was last.
const char* EndingListed(const TAction& action, const TState& previous, const TState& ours,
                         const TState& qts, const std::optional<QString>& runStart,
                         const TState* goalTaken) {
    if (const char* lines = LinesApart(ours, qts)) {
        return lines;
    }
    const bool dropped =
        action.Kind == TAction::TKind::Drop || action.Kind == TAction::TKind::DragText;
    if (dropped && ours.Text == qts.Text && ours.Caret == qts.Caret && ours.Anchor == qts.Anchor &&
        ours.Lines == qts.Lines && qts.TopLine == ours.TopLine + 1) {
        return "scroll after a drop";
    }
    const bool vertical = IsVerticalKey(action) || action.Kind == TAction::TKind::ClickAt ||
                          action.Kind == TAction::TKind::Click;
    const auto emojiAt = [](const TState& state, qsizetype at) {
        return HasEmojiSequence(ParagraphAt(state.Text, at));
    };
    if (vertical && ours.Text == qts.Text &&
        (emojiAt(previous, previous.Caret) || emojiAt(qts, qts.Caret) ||
         emojiAt(ours, ours.Caret))) {
        return "columns beside emoji";
    }
    const auto devanagariAt = [](const TState& state, qsizetype at) {
        const QStringView paragraph = ParagraphAt(state.Text, at);
        return std::any_of(paragraph.begin(), paragraph.end(),
                           [](QChar c) { return c.unicode() >= 0x0900 && c.unicode() < 0x0980; });
    };
    if (vertical && action.Kind == TAction::TKind::Key && ours.Text == qts.Text &&
        devanagariAt(previous, previous.Caret)) {
        return "columns beside Devanagari";
    }
    if (vertical && ours.Text == qts.Text &&
        (WrapsRightToLeft(previous, previous.Caret) || WrapsRightToLeft(qts, qts.Caret) ||
         WrapsRightToLeft(ours, ours.Caret) ||
         (goalTaken != nullptr && WrapsRightToLeft(*goalTaken, goalTaken->Caret)))) {
        return "right-to-left wraps";
    }
    if (IsHistoryStep(action) && runStart && ours.Text == *runStart && qts.Text != ours.Text) {
        return "Backspace runs";
    }
    // A Delete that takes a whole conjunct in ours, where Qt's box takes its first letter and
    // leaves the rest starting with a mark.
    const bool deleteKey = action.Kind == TAction::TKind::Key && action.KeyCode == Qt::Key_Delete &&
                           !action.Modifiers.testFlag(Qt::ControlModifier);
    const std::optional<QString> oursTook = PutIn(ours.Text, previous.Text);
    const std::optional<QString> qtsTook = PutIn(qts.Text, previous.Text);
    if (deleteKey && oursTook && qtsTook && oursTook->size() > qtsTook->size() &&
        oursTook->startsWith(*qtsTook) &&
        oursTook->at(qtsTook->size()).category() == QChar::Mark_NonSpacing) {
        return "caret inside a character";
    }
    // An undo of a run of removals from further back that ours gives back whole and Qt's box
    // in part, or of a removal after an undo that Qt's box gives back with the one before.
    const std::optional<QString> oursPutBack = PutIn(previous.Text, ours.Text);
    const std::optional<QString> qtsPutBack = PutIn(previous.Text, qts.Text);
    if (IsHistoryStep(action) && oursPutBack && qtsPutBack &&
        ((qtsPutBack->size() < oursPutBack->size() && oursPutBack->contains(*qtsPutBack)) ||
         (oursPutBack->size() < qtsPutBack->size() && qtsPutBack->contains(*oursPutBack)))) {
        return "Backspace runs";
    }
    // A step Qt's box keeps though it changes nothing, whose undo or redo changes nothing there,
    // where ours, keeping no such step, takes the one before it.
    if (IsHistoryStep(action) && qts.Text == previous.Text && ours.Text != previous.Text) {
        return "undo at the start";
    }
    return nullptr;
}

} // namespace

std::string TAction::Describe() const {
    std::ostringstream out;
    switch (Kind) {
    case TKind::Key:
        out << ModifierNames(Modifiers) << KeyName(KeyCode);
        break;
    case TKind::Type:
        out << "type \"" << Printable(Text) << '"';
        break;
    case TKind::Click:
        out << ModifierNames(Modifiers) << "click at ";
        if (Position < 0) {
            out << "below the text";
        } else {
            out << Position;
        }
        break;
    case TKind::ClickAt:
        out << ModifierNames(Modifiers) << "click at (" << Point.x() << ", " << Point.y() << ")";
        break;
    case TKind::DoubleClick:
        if (Position < 0) {
            out << "double-click at (" << Point.x() << ", " << Point.y() << ")";
        } else {
            out << "double-click at " << Position;
        }
        break;
    case TKind::TripleClick:
        out << "triple-click at " << Position;
        break;
    case TKind::Drag:
        out << "drag from (" << Point.x() << ", " << Point.y() << ") to (" << Point2.x() << ", "
            << Point2.y() << ")";
        break;
    case TKind::DragText:
        out << ModifierNames(Modifiers) << "drag the selection from ";
        if (Position2 < 0) {
            out << Position << " out of the box";
        } else if (Position < 0) {
            out << "(" << Point.x() << ", " << Point.y() << ") to (" << Point2.x() << ", "
                << Point2.y() << ")";
        } else {
            out << Position << " to " << Position2;
        }
        break;
    case TKind::Drop:
        out << ModifierNames(Modifiers) << "drop \"" << Printable(Text) << "\" at ";
        if (Position < 0) {
            out << "(" << Point.x() << ", " << Point.y() << ")";
        } else {
            out << Position;
        }
        break;
    case TKind::Wheel:
        out << ModifierNames(Modifiers) << "wheel " << Notches;
        break;
    case TKind::Paste:
        out << "paste \"" << Printable(Text) << '"';
        break;
    case TKind::Compose:
        out << "compose \"" << Printable(Text) << '"';
        break;
    case TKind::Commit:
        out << "commit \"" << Printable(Text) << '"';
        break;
    case TKind::AccessibleInsert:
        out << "screen reader inserts \"" << Printable(Text) << "\" at " << Position;
        break;
    case TKind::AccessibleDelete:
        out << "screen reader deletes " << Position << " to " << Position2;
        break;
    }
    return out.str();
}

std::string TState::Describe() const {
    std::ostringstream out;
    out << "text \"" << Printable(Text) << "\"\n      caret " << Caret << ", anchor " << Anchor
        << ", top line " << TopLine << "; accessible caret " << AccessibleCaret << ", selection "
        << AccessibleSelection[0] << "-" << AccessibleSelection[1]
        << "\n      segments at the caret: character " << Segments[0][0] << "-" << Segments[0][1]
        << ", word " << Segments[1][0] << "-" << Segments[1][1] << ", sentence " << Segments[2][0]
        << "-" << Segments[2][1] << ", line " << Segments[3][0] << "-" << Segments[3][1];
    out << "\n      attributes " << AttributeRun[0] << "-" << AttributeRun[1] << " "
        << Attributes.toStdString();
    if (!Composing.isEmpty()) {
        out << "; composing \"" << Printable(Composing) << '"';
    }
    out << "\n      lines start at";
    for (const qsizetype line : Lines) {
        out << ' ' << line;
    }
    return out.str();
}

TAction Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    TAction action;
    action.KeyCode = key;
    action.Modifiers = modifiers;
    return action;
}

TAction Type(const QString& text) {
    TAction action;
    action.Kind = TAction::TKind::Type;
    action.Text = text;
    return action;
}

TAction Click(qsizetype position, Qt::KeyboardModifiers modifiers) {
    TAction action;
    action.Kind = TAction::TKind::Click;
    action.Position = position;
    action.Modifiers = modifiers;
    return action;
}

TAction ClickBelow() {
    return Click(-1);
}

TAction ClickAt(QPoint point, Qt::KeyboardModifiers modifiers) {
    TAction action;
    action.Kind = TAction::TKind::ClickAt;
    action.Point = point;
    action.Modifiers = modifiers;
    return action;
}

TAction DoubleClick(qsizetype position) {
    TAction action;
    action.Kind = TAction::TKind::DoubleClick;
    action.Position = position;
    return action;
}

TAction DoubleClickAt(QPoint point) {
    TAction action = DoubleClick(-1);
    action.Point = point;
    return action;
}

TAction TripleClick(qsizetype position) {
    TAction action;
    action.Kind = TAction::TKind::TripleClick;
    action.Position = position;
    return action;
}

TAction Drag(QPoint from, QPoint to) {
    TAction action;
    action.Kind = TAction::TKind::Drag;
    action.Point = from;
    action.Point2 = to;
    return action;
}

TAction DragText(qsizetype from, qsizetype to, Qt::KeyboardModifiers modifiers) {
    TAction action;
    action.Kind = TAction::TKind::DragText;
    action.Position = from;
    action.Position2 = to;
    action.Modifiers = modifiers;
    return action;
}

TAction Drop(qsizetype at, const QString& text, Qt::KeyboardModifiers modifiers) {
    TAction action;
    action.Kind = TAction::TKind::Drop;
    action.Position = at;
    action.Text = text;
    action.Modifiers = modifiers;
    return action;
}

TAction Wheel(int notches, Qt::KeyboardModifiers modifiers) {
    TAction action;
    action.Kind = TAction::TKind::Wheel;
    action.Notches = notches;
    action.Modifiers = modifiers;
    action.Point = {kWidth / 2, kHeight / 2};
    return action;
}

TAction Paste(const QString& text) {
    TAction action;
    action.Kind = TAction::TKind::Paste;
    action.Text = text;
    return action;
}

TAction Compose(const QString& preedit) {
    TAction action;
    action.Kind = TAction::TKind::Compose;
    action.Text = preedit;
    return action;
}

TAction Commit(const QString& text) {
    TAction action;
    action.Kind = TAction::TKind::Commit;
    action.Text = text;
    return action;
}

TAction AccessibleInsert(qsizetype offset, const QString& text) {
    TAction action;
    action.Kind = TAction::TKind::AccessibleInsert;
    action.Position = offset;
    action.Text = text;
    return action;
}

TAction AccessibleDelete(qsizetype from, qsizetype to) {
    TAction action;
    action.Kind = TAction::TKind::AccessibleDelete;
    action.Position = from;
    action.Position2 = to;
    return action;
}

TBoxes::TBoxes() {
    const QFont font = QtFont({"宋体", -12});
    MemoAccessibleText::Install();
    ours_ = std::make_unique<MemoBox>(nullptr);
    qts_ = std::make_unique<QPlainTextEdit>();
    qts_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    qts_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    qts_->document()->setDocumentMargin(kMargin);
    for (QWidget* box : {static_cast<QWidget*>(ours_.get()), static_cast<QWidget*>(qts_.get())}) {
        box->setFont(font);
        box->resize(kWidth, kHeight);
        box->show();
    }
    qts_->setTabStopDistance(8 * QFontMetrics(font).horizontalAdvance(u'0'));
    ours_->move(0, 0);
    qts_->move(kWidth + 40, 0);
    if (!QTest::qWaitForWindowExposed(ours_.get()) || !QTest::qWaitForWindowExposed(qts_.get())) {
        throw std::runtime_error("the boxes' windows were never shown");
    }
}

TBoxes::~TBoxes() = default;

int TBoxes::Width() const {
    return kWidth;
}

int TBoxes::Height() const {
    return kHeight;
}

void TBoxes::Reset(const QString& text) {
    movedBack_ = false;
    doubleClickedWord_.reset();
    ours_->SetText(text);
    qts_->setPlainText(text);
    qts_->moveCursor(QTextCursor::Start);
    if (doubleClicked_) {
        // The next click must not make a triple-click of the last double-click.
        QTest::qWait(QApplication::doubleClickInterval() + 20);
        doubleClicked_ = false;
    }
}

TState TBoxes::OurState() const {
    TState state;
    state.Text = Normalised(ours_->Text());
    state.Caret = ours_->CaretPosition();
    state.Anchor =
        ours_->SelectionStart() == state.Caret ? ours_->SelectionEnd() : ours_->SelectionStart();
    state.TopLine = ours_->TopLine();
    for (qsizetype at = 0;;) {
        state.Lines.push_back(at);
        const qsizetype next = ours_->ScreenLineAt(at).End;
        if (next <= at || next >= state.Text.size()) {
            // A text that ends with a line break has an empty last line.
            if (next > at && next == state.Text.size() && IsLineBreak(state.Text[next - 1])) {
                state.Lines.push_back(next);
            }
            break;
        }
        at = next;
    }
    return AccessibleState(ours_.get(), state);
}

TState TBoxes::QtsState() const {
    TState state;
    state.Text = Normalised(qts_->document()->toRawText());
    state.Caret = qts_->textCursor().position();
    state.Anchor = qts_->textCursor().anchor();
    state.TopLine = qts_->verticalScrollBar()->value();
    // A composition stays in the paragraph it began in, wherever the caret goes.
    for (QTextBlock block = qts_->document()->firstBlock(); block.isValid(); block = block.next()) {
        state.Composing += block.layout()->preeditAreaText();
    }
    // Qt's box lays out a block anew only when it is shown: every block is laid out afresh.
    qts_->document()->markContentsDirty(0, qts_->document()->characterCount());
    for (QTextBlock block = qts_->document()->firstBlock(); block.isValid(); block = block.next()) {
        qts_->document()->documentLayout()->blockBoundingRect(block);
        const QTextLayout* layout = block.layout();
        for (int line = 0; line < std::max(1, layout->lineCount()); ++line) {
            state.Lines.push_back(block.position() + (line < layout->lineCount()
                                                          ? layout->lineAt(line).textStart()
                                                          : 0));
        }
    }
    state.EvenLines = UniformLines();
    return AccessibleState(qts_.get(), state);
}

QPoint TBoxes::PointOf(qsizetype position, int into) const {
    const QPoint viewport = qts_->viewport()->mapTo(qts_.get(), QPoint(0, 0));
    if (position < 0) {
        return {kWidth / 2, kHeight - 4};
    }
    QTextCursor cursor(qts_->document());
    cursor.setPosition(
        static_cast<int>(std::min<qsizetype>(position, qts_->document()->characterCount() - 1)));
    const QRect rect = qts_->cursorRect(cursor);
    return viewport + QPoint(rect.left() + into, rect.center().y());
}

const char* TBoxes::DeliberateDifferenceIn(const TAction& action, const TState& state) const {
    return Listed(UnlistedDifferenceIn(Resolved(action), state));
}

const char* TBoxes::UnlistedDifferenceIn(const TAction& action, const TState& state) const {
    const bool inputMethods = action.Kind == TAction::TKind::Compose ||
                              action.Kind == TAction::TKind::Commit ||
                              action.Kind == TAction::TKind::Wheel;
    if ((!state.Composing.isEmpty() || ours_->Composing()) && !inputMethods &&
        !IsMouse(action.Kind)) {
        return "keys while composing";
    }
    if ((!state.Composing.isEmpty() || ours_->Composing()) && IsMouse(action.Kind) &&
        action.Kind != TAction::TKind::Wheel) {
        if (action.Kind != TAction::TKind::ClickAt || action.Modifiers != Qt::NoModifier ||
            randomScript_) {
            return "click while composing";
        }
        // Qt's box takes a click landing within the composition's length of the caret in
        // offsets (on a later paragraph too) for one on the composition.
        const QPoint viewport = qts_->viewport()->mapTo(qts_.get(), QPoint(0, 0));
        const QTextCursor hit = qts_->cursorForPosition(action.Point - viewport);
        const qsizetype past = hit.position() - state.Caret;
        if (past >= 0 && past <= state.Composing.size()) {
            return "click while composing";
        }
    }
    // Kept: a Shift+click after a double-click once the text or the selection changed
    // since, which Qt's box extends from the word then clicked, moved along with the edits, and
    // only where the click lands on a word; ours extends only a selection still there.
    if (IsMouse(action.Kind) && action.Modifiers.testFlag(Qt::ShiftModifier) &&
        doubleClickedWord_ &&
        (doubleClickedWord_->Text != state.Text || doubleClickedWord_->Caret != state.Caret ||
         doubleClickedWord_->Anchor != state.Anchor)) {
        return "Shift+click by words";
    }
    if (movedBack_ && IsHistoryStep(action)) {
        return "undo after a drag back";
    }
    const qsizetype selectionStart = std::min(state.Caret, state.Anchor);
    if (action.Kind == TAction::TKind::DragText &&
        QStringView(state.Text)
            .mid(selectionStart, std::max(state.Caret, state.Anchor) - selectionStart)
            .contains(QChar::LineSeparator)) {
        return "line separators dragged";
    }
    if (action.Kind == TAction::TKind::Key && action.KeyCode == Qt::Key_Tab) {
        return "Tab";
    }
    if (action.Kind == TAction::TKind::Key && action.KeyCode == Qt::Key_Return &&
        action.Modifiers == Qt::ShiftModifier) {
        return "Shift+Return";
    }
    if (action.Kind == TAction::TKind::Key && action.KeyCode == Qt::Key_Y &&
        action.Modifiers == Qt::ControlModifier) {
        return "Ctrl+Y";
    }
    // A screen reader's offset inside a character by Unicode's rules (where Qt's finder may say
    // one starts: between the halves of a pair, within an emoji sequence): ours goes to the
    // character's edge, Qt's cuts it.
    const auto inside = [&](qsizetype at) {
        const TTextView text(MemoText::View(state.Text));
        return at > 0 && at < state.Text.size() &&
               !TextRules::IsGraphemeBoundary(text, static_cast<std::size_t>(at));
    };
    if ((action.Kind == TAction::TKind::AccessibleInsert ||
         action.Kind == TAction::TKind::AccessibleDelete) &&
        (inside(action.Position) ||
         (action.Kind == TAction::TKind::AccessibleDelete && inside(action.Position2)))) {
        return "offsets inside a character";
    }
    const bool characterKey =
        action.Kind == TAction::TKind::Key && !action.Modifiers.testFlag(Qt::ControlModifier) &&
        (action.KeyCode == Qt::Key_Backspace || action.KeyCode == Qt::Key_Delete ||
         action.KeyCode == Qt::Key_Left || action.KeyCode == Qt::Key_Right);
    const qsizetype near = std::max<qsizetype>(0, state.Caret - 12);
    if (characterKey && HasEmojiSequence(QStringView(state.Text).mid(near, 24))) {
        return "emoji sequences";
    }
    const bool pointed = IsMouse(action.Kind) && action.Kind != TAction::TKind::Wheel;
    // Page Up and Down go a page of pixels in Qt's box, of lines in ours.
    const bool paged = action.Kind == TAction::TKind::Key &&
                       (action.KeyCode == Qt::Key_PageUp || action.KeyCode == Qt::Key_PageDown);
    if ((pointed || paged) && !UniformLines()) {
        return "line height";
    }
    if (action.Kind == TAction::TKind::Drag || action.Kind == TAction::TKind::DragText) {
        // Kept: a drag that starts or ends below the last line, which Qt's box takes
        // now for the last line and now for nothing.
        QTextCursor end(qts_->document());
        end.movePosition(QTextCursor::End);
        const int bottom =
            qts_->viewport()->mapTo(qts_.get(), qts_->cursorRect(end).bottomLeft()).y();
        if (action.Point.y() > bottom || action.Point2.y() > bottom) {
            return "drags below the text";
        }
    }
    if (action.Text.contains(u'\t')) {
        return "tab stops";
    }
    // Kept: text from another program that ends with a line break, which Qt's box takes
    // in as paragraphs of its document, leaving its caret or anchor a character further.
    if (action.Kind == TAction::TKind::Drop && action.Text.endsWith(u'\n')) {
        return "paragraphs dropped";
    }
    // Kept: Han text put into a paragraph of Devanagari or Hangul, whose lines then
    // break apart from Qt's.
    const bool insertsHan =
        (action.Kind == TAction::TKind::AccessibleInsert || action.Kind == TAction::TKind::Type ||
         action.Kind == TAction::TKind::Commit || action.Kind == TAction::TKind::Paste) &&
        HasHan(action.Text);
    const qsizetype target =
        action.Kind == TAction::TKind::AccessibleInsert ? action.Position : state.Caret;
    if (insertsHan && HasShapedLetters(ParagraphAt(state.Text, target))) {
        return "lines beside shaped text";
    }
    const bool wordKey = action.Kind == TAction::TKind::Key &&
                         action.Modifiers.testFlag(Qt::ControlModifier) &&
                         (action.KeyCode == Qt::Key_Left || action.KeyCode == Qt::Key_Right ||
                          action.KeyCode == Qt::Key_Backspace || action.KeyCode == Qt::Key_Delete);
    const bool wordClick = action.Kind == TAction::TKind::DoubleClick ||
                           (IsMouse(action.Kind) && action.Modifiers.testFlag(Qt::ShiftModifier));
    if (wordKey && HasHan(ParagraphAt(state.Text, state.Caret))) {
        return "Chinese words";
    }
    if (wordClick) {
        // The paragraph clicked, and the caret's, which a Shift+click extends from.
        const QPoint viewport = qts_->viewport()->mapTo(qts_.get(), QPoint(0, 0));
        const qsizetype clicked = qts_->cursorForPosition(action.Point - viewport).position();
        if (HasHan(ParagraphAt(state.Text, clicked)) ||
            HasHan(ParagraphAt(state.Text, state.Caret))) {
            return "Chinese words";
        }
        if (PunctuationInWordAt(state.Text, clicked)) {
            return "double-click words";
        }
        if (HasHangul(ParagraphAt(state.Text, clicked)) ||
            HasHangul(ParagraphAt(state.Text, state.Caret))) {
            return "Korean words";
        }
    }
    return nullptr;
}

void TBoxes::ApplyToOurs(const TAction& action) {
    if (action.Kind == TAction::TKind::AccessibleInsert ||
        action.Kind == TAction::TKind::AccessibleDelete) {
        PlayAccessible(ours_.get(), action);
    } else if (IsMouse(action.Kind)) {
        PlayMouse(ours_.get(), {}, action, action.Point, action.Point2);
    } else {
        PlayKeyboard(ours_.get(), action);
    }
}

void TBoxes::ApplyToQts(const TAction& action) {
    if (action.Kind == TAction::TKind::AccessibleInsert ||
        action.Kind == TAction::TKind::AccessibleDelete) {
        PlayAccessible(qts_.get(), action);
    } else if (IsMouse(action.Kind)) {
        const QPoint viewport = qts_->viewport()->mapTo(qts_.get(), QPoint(0, 0));
        PlayMouse(qts_->viewport(), viewport, action, action.Point, action.Point2);
    } else {
        PlayKeyboard(qts_.get(), action);
    }
}

bool TBoxes::UniformLines() const {
    const int height = QFontMetrics(qts_->font()).height();
    for (QTextBlock block = qts_->document()->firstBlock(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int line = 0; line < layout->lineCount(); ++line) {
            if (qRound(layout->lineAt(line).height()) != height) {
                return false;
            }
        }
    }
    return true;
}

TAction TBoxes::Resolved(const TAction& action) const {
    TAction fixed = action;
    if (action.Kind == TAction::TKind::DragText && action.Position >= 0) {
        fixed.Point = PointOf(action.Position, 1);
        if (action.Position2 >= 0) {
            fixed.Point2 = PointOf(action.Position2, 1);
        }
        fixed.Position = -1;
        return fixed;
    }
    if (action.Kind == TAction::TKind::Drop && action.Position >= 0) {
        fixed.Point = PointOf(action.Position, 1);
        fixed.Position = -1;
        return fixed;
    }
    if (IsMouse(action.Kind) && action.Kind != TAction::TKind::ClickAt &&
        action.Kind != TAction::TKind::Drag && action.Kind != TAction::TKind::Wheel &&
        (action.Position >= 0 || action.Kind == TAction::TKind::Click)) {
        fixed.Point = PointOf(action.Position, action.Kind == TAction::TKind::Click ? 1 : 2);
        fixed.Kind = action.Kind == TAction::TKind::Click ? TAction::TKind::ClickAt : action.Kind;
        fixed.Position = -1;
    }
    return fixed;
}

void TBoxes::Apply(const TAction& action) {
    doubleClicked_ = doubleClicked_ || action.Kind == TAction::TKind::DoubleClick ||
                     action.Kind == TAction::TKind::TripleClick;
    // Where a click lands comes from Qt's layout before either box has moved.
    const TAction fixed = Resolved(action);
    if (fixed.Kind == TAction::TKind::DragText && fixed.Position2 >= 0 &&
        !fixed.Modifiers.testFlag(Qt::ControlModifier)) {
        const QPoint viewport = qts_->viewport()->mapTo(qts_.get(), QPoint(0, 0));
        const int at = qts_->cursorForPosition(fixed.Point2 - viewport).position();
        movedBack_ = movedBack_ || at <= qts_->textCursor().selectionEnd();
    }
    // A press in the selection, which might start a drag, keeps the double-clicked word in
    // Qt's box even when it comes to nothing but a click; so does a drop, which sets its caret
    // without a click.
    const bool inSelection = [&] {
        const QTextCursor cursor = qts_->textCursor();
        const QPoint viewport = qts_->viewport()->mapTo(qts_.get(), QPoint(0, 0));
        const int at = qts_->cursorForPosition(fixed.Point - viewport).position();
        return cursor.hasSelection() && at >= cursor.selectionStart() &&
               at <= cursor.selectionEnd();
    }();
    ApplyToOurs(fixed);
    ApplyToQts(fixed);
    QCoreApplication::processEvents();
    if (action.Kind == TAction::TKind::DoubleClick) {
        doubleClickedWord_ = QtsState();
    } else if (IsMouse(action.Kind) && action.Kind != TAction::TKind::Wheel &&
               action.Kind != TAction::TKind::DragText && action.Kind != TAction::TKind::Drop &&
               !action.Modifiers.testFlag(Qt::ShiftModifier) && !inSelection) {
        doubleClickedWord_.reset();
    }
}

std::pair<qsizetype, qsizetype> TBoxes::ScrolledWhileHeld(const QString& text, QPoint point,
                                                          int milliseconds) {
    Reset(text);
    // Qt's box reads where the pointer is as it scrolls: the pointer goes there too.
    const auto hold = [&](QWidget* target, QPoint offset) {
        SendMouse(target, QEvent::MouseButtonPress, QPoint(5, 5) - offset, Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
        QCursor::setPos(target->mapToGlobal(point - offset));
        SendMouse(target, QEvent::MouseMove, point - offset, Qt::NoButton, Qt::LeftButton,
                  Qt::NoModifier);
        QTest::qWait(milliseconds);
        SendMouse(target, QEvent::MouseButtonRelease, point - offset, Qt::LeftButton, Qt::NoButton,
                  Qt::NoModifier);
    };
    hold(ours_.get(), {});
    const qsizetype ours = OurState().TopLine;
    hold(qts_->viewport(), qts_->viewport()->mapTo(qts_.get(), QPoint(0, 0)));
    return {ours, QtsState().TopLine};
}

TOutcome TBoxes::Play(const TScript& script) {
    return Play(script.Name, script.Start,
                [&](std::size_t step, const TState&) -> std::optional<TAction> {
                    if (step < script.Actions.size()) {
                        return script.Actions[step];
                    }
                    return std::nullopt;
                });
}

TOutcome
TBoxes::PlayRandom(const std::string& name, const QString& start,
                   const std::function<std::optional<TAction>(std::size_t, const TState&)>& next) {
    randomScript_ = true;
    TOutcome outcome = Play(name, start, next);
    randomScript_ = false;
    return outcome;
}

TOutcome
TBoxes::Play(const std::string& name, const QString& start,
             const std::function<std::optional<TAction>(std::size_t, const TState&)>& next) {
    Reset(start);
    TOutcome outcome;
    std::ostringstream played;
    played << "script \"" << name << "\" from \"" << Printable(start) << "\":\n";
    TState qts = QtsState();
    TState ours = OurState();
    // Every step's states in the report, for following a difference back to where it began.
    static const bool verbose = std::getenv("ZORVANE_SIDE_BY_SIDE_VERBOSE") != nullptr;
    // The text before the last run of Backspaces, or of Deletes, while that run was the last
    // change, and its key.
    std::optional<QString> runStart;
    int runKey = 0;
    std::optional<TState> goalTaken;
    for (std::size_t step = 0;; ++step) {
        const std::optional<TAction> action = next(step, qts);
        if (!action) {
            break;
        }
        played << "  " << step + 1 << ". " << action->Describe() << "\n";
        if (const char* deliberate = DeliberateDifferenceIn(Resolved(*action), qts)) {
            outcome.Agreed = false;
            outcome.Report = played.str() + "  plays a deliberate difference: " + deliberate;
            return outcome;
        }
        const TState previous = qts;
        const QString& before = previous.Text;
        // Where a run of Up, Down and Page keys began, which both boxes aim from.
        if (!IsVerticalKey(*action)) {
            goalTaken.reset();
        } else if (!goalTaken) {
            goalTaken = previous;
        }
        Apply(*action);
        ++outcome.Played;
        ours = OurState();
        qts = QtsState();
        const bool insideCharacter =
            ours.Text == qts.Text && ours.Caret != qts.Caret &&
            ours.Caret == CharacterStart(qts.Text, qts.Caret) &&
            (ours.Anchor == qts.Anchor || ours.Anchor == CharacterStart(qts.Text, qts.Anchor));
        const bool placedEither = IsHistoryStep(*action) && ours.Text == qts.Text &&
                                  (before == qts.Text || ChangesTheStart(before, qts.Text) ||
                                   LiesAnywhereBetween(before, qts.Text, ours.Caret, qts.Caret));
        if (insideCharacter || placedEither) {
            // An undone or redone edit at the text's start, or one that could lie at several
            // places: Qt's box leaves its caret where it happens to be; ours leaves it after the
            // text brought back. Or a step Qt's box keeps though it changes nothing, which ours
            // does not keep, and whose undo moves Qt's caret alone. Qt's follows ours.
            QTextCursor cursor = qts_->textCursor();
            cursor.setPosition(static_cast<int>(ours.Anchor));
            cursor.setPosition(static_cast<int>(ours.Caret), QTextCursor::KeepAnchor);
            qts_->setTextCursor(cursor);
            qts = QtsState();
        }
        if (verbose) {
            played << "     ours: " << ours.Describe() << "\n     Qt's: " << qts.Describe() << "\n";
        }
        if (randomScript_ && !Agree(ours, qts) &&
            Listed(EndingListed(*action, previous, ours, qts, runStart,
                                goalTaken ? &*goalTaken : nullptr)) != nullptr) {
            break; // listed, and all that follows depends on it
        }
        // Backspaces and Deletes in a row, as far as they changed the text.
        const bool removal =
            action->Kind == TAction::TKind::Key &&
            (action->KeyCode == Qt::Key_Backspace || action->KeyCode == Qt::Key_Delete) &&
            !action->Modifiers.testFlag(Qt::ControlModifier);
        if (qts.Text != before && !removal) {
            runStart.reset();
        } else if (qts.Text != before && (!runStart || runKey != action->KeyCode)) {
            runStart = before;
            runKey = action->KeyCode;
        }
        if (!Agree(ours, qts)) {
            outcome.Agreed = false;
            outcome.Report = played.str() + "  differ after step " + std::to_string(step + 1) +
                             ":\n    ours: " + ours.Describe() + "\n    Qt's: " + qts.Describe();
            return outcome;
        }
    }
    return outcome;
}

void TBoxes::PlayOnOursOnly(const TScript& script) {
    Reset(script.Start);
    doubleClicked_ =
        std::any_of(script.Actions.begin(), script.Actions.end(), [](const TAction& a) {
            return a.Kind == TAction::TKind::DoubleClick || a.Kind == TAction::TKind::TripleClick;
        });
    for (const TAction& action : script.Actions) {
        ApplyToOurs(Resolved(action));
    }
}

QString RandomText(quint32 seed) {
    static const QString pieces[] = {
        u"Hello world. "_qs,
        u"abc def "_qs,
        u"convert 123, 4.5 "_qs,
        u"中文，你好。"_qs,
        u"转换为十六进制 "_qs,
        u"再见！"_qs,
        u"e\u0301t\u00e9 "_qs,
        u"한국어 입력 "_qs,
        u"שלום עולם "_qs,
        u"مرحبا بالعالم "_qs,
        // Jamo, flags, emoji and Devanagari in paragraphs of their own (see "lines beside
        // shaped text").
        u"\n\u1100\u1161\u11A8\n"_qs,
        u"\nनमस्ते दुनिया\n"_qs,
        u"\n👨‍👩‍👧‍👦👨‍👩‍👧‍👦\n"_qs,
        u"\n🇨🇳🇺🇸\n"_qs,
        u"\n👍🏽1\uFE0F\u20E3\n"_qs,
        u"\n"_qs,
        u"\n\n"_qs,
        u"\u2028"_qs,
        u"\u2029"_qs,
        u"  "_qs,
        u"longwordwithoutspaces "_qs, // ends with a space: no word longer than a line
        u"48 65 6C 6C 6F "_qs,
    };
    QRandomGenerator random(seed);
    QString text;
    const int count = random.bounded(0, 14);
    for (int i = 0; i < count; ++i) {
        text += pieces[random.bounded(static_cast<int>(std::size(pieces)))];
    }
    return text;
}

std::function<std::optional<TAction>(std::size_t, const TState&)>
RandomActions(quint32 seed, const TBoxes& boxes) {
    const TBoxes* played = &boxes;
    auto random = std::make_shared<QRandomGenerator>(seed ^ 0x9E3779B9u);
    const int length = random->bounded(5, 40);
    const int width = boxes.Width();
    const int height = boxes.Height();
    return [random, length, width, height, played](std::size_t step,
                                                   const TState& state) -> std::optional<TAction> {
        if (step >= static_cast<std::size_t>(length)) {
            return std::nullopt;
        }
        static const Qt::Key keys[] = {Qt::Key_Left,   Qt::Key_Right,    Qt::Key_Up,
                                       Qt::Key_Down,   Qt::Key_Home,     Qt::Key_End,
                                       Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Backspace,
                                       Qt::Key_Delete, Qt::Key_Return};
        static const QString typed[] = {u"a"_qs,  u"Z"_qs, u" "_qs, u"中"_qs,
                                        u"。"_qs, u"é"_qs, u"1"_qs};
        static const QString pasted[] = {u"pasted"_qs, u"两行\n文本"_qs, u"a\u2028b"_qs,
                                         u"\n👍🏽\n"_qs, u"x y z "_qs};
        const auto point = [&] { return QPoint(random->bounded(width), random->bounded(height)); };
        for (;;) {
            TAction action;
            switch (random->bounded(20)) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
            case 5: {
                Qt::KeyboardModifiers modifiers;
                if (random->bounded(3) == 0) {
                    modifiers |= Qt::ShiftModifier;
                }
                if (random->bounded(4) == 0) {
                    modifiers |= Qt::ControlModifier;
                }
                action = Key(keys[random->bounded(static_cast<int>(std::size(keys)))], modifiers);
                break;
            }
            case 6:
            case 7:
                action = Type(typed[random->bounded(static_cast<int>(std::size(typed)))]);
                break;
            case 8:
                action =
                    ClickAt(point(), random->bounded(4) == 0 ? Qt::ShiftModifier : Qt::NoModifier);
                break;
            case 9:
                action = DoubleClickAt(point());
                break;
            case 10:
                if (state.Caret != state.Anchor && random->bounded(2) == 0) {
                    // From somewhere on the selection to anywhere, moving it or copying it.
                    const auto start = static_cast<int>(std::min(state.Caret, state.Anchor));
                    const auto end = static_cast<int>(std::max(state.Caret, state.Anchor));
                    action =
                        DragText(random->bounded(start, end + 1),
                                 random->bounded(static_cast<int>(state.Text.size()) + 1),
                                 random->bounded(3) == 0 ? Qt::ControlModifier : Qt::NoModifier);
                    break;
                }
                action = Drag(point(), point());
                break;
            case 11:
                action = Wheel(random->bounded(2) == 0 ? 1 : -1);
                break;
            case 12: {
                const QString& text = pasted[random->bounded(static_cast<int>(std::size(pasted)))];
                // Or dropped from another program.
                action = random->bounded(4) != 0
                             ? Paste(text)
                             : Drop(random->bounded(static_cast<int>(state.Text.size()) + 1), text,
                                    random->bounded(2) == 0 ? Qt::ControlModifier : Qt::NoModifier);
                break;
            }
            case 13:
                action = Key(Qt::Key_Z, Qt::ControlModifier);
                break;
            case 14:
                action = random->bounded(2) == 0
                             ? Key(Qt::Key_Y, Qt::ControlModifier)
                             : Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
                break;
            case 15: {
                static const QString preedits[] = {u"zhong"_qs, u"ni"_qs, QString()};
                action = Compose(preedits[random->bounded(3)]);
                break;
            }
            case 16:
                action = Commit(random->bounded(2) == 0 ? u"中文"_qs : u"你好"_qs);
                break;
            case 17:
                action = Key(Qt::Key_A, Qt::ControlModifier);
                break;
            case 18: {
                const auto size = static_cast<int>(state.Text.size());
                // Between words, where a screen reader's user puts text.
                qsizetype at = random->bounded(size + 1);
                while (at > 0 && !state.Text[at - 1].isSpace() &&
                       !IsLineBreak(state.Text[at - 1])) {
                    --at;
                }
                action = AccessibleInsert(at, u"读"_qs);
                break;
            }
            default: {
                const auto size = static_cast<int>(state.Text.size());
                const int from = random->bounded(size + 1);
                action = AccessibleDelete(
                    GraphemeStart(state.Text, from),
                    GraphemeStart(state.Text, std::min(size, from + random->bounded(1, 4))));
                break;
            }
            }
            if (played->DeliberateDifferenceIn(action, state) == nullptr) {
                return action;
            }
        }
    };
}

} // namespace SideBySide
