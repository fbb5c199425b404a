#pragma once

// A MemoBox and a QPlainTextEdit of the same size and font, driven by the same actions, and
// what each shows after every one: the means of holding the box to Qt's own box.

#include "qt/MemoBox.h"

#include <QPlainTextEdit>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace SideBySide {

// One thing a user (or a screen reader) does to a box.
struct TAction {
    enum class TKind {
        Key,         // key with modifiers
        Type,        // text typed
        Click,       // at a position's caret (or below the text when position < 0)
        ClickAt,     // at a point in the box
        DoubleClick, // at a position's character, or a point when position < 0
        TripleClick, // at a position's character
        Drag,        // from a point to another with the left button held
        DragText,    // the selection dragged from a position's caret and dropped at another's,
                     // or let go outside the box where that position is negative
        Drop,        // text dragged from another program and dropped at a position's caret
        Wheel,       // notches away from the user (negative: towards)
        Paste,       // text put on the clipboard, then Ctrl+V
        Compose,     // an input method's composition
        Commit,      // an input method's commit
        AccessibleInsert,
        AccessibleDelete,
    };
    TKind Kind = TKind::Key;
    Qt::Key KeyCode = Qt::Key_unknown;
    Qt::KeyboardModifiers Modifiers;
    QString Text;
    qsizetype Position = 0;
    qsizetype Position2 = 0;
    QPoint Point;
    QPoint Point2;
    int Notches = 0;

    std::string Describe() const;
};

TAction Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
TAction Type(const QString& text);
TAction Click(qsizetype position, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
TAction ClickBelow();
TAction ClickAt(QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
TAction DoubleClick(qsizetype position);
TAction DoubleClickAt(QPoint point);
TAction TripleClick(qsizetype position);
TAction Drag(QPoint from, QPoint to);
// With Ctrl held, the drag copies the text; without, it moves it. A negative to lets it go
// outside the box, where nothing takes it.
TAction DragText(qsizetype from, qsizetype to, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
TAction Drop(qsizetype at, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
TAction Wheel(int notches, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
TAction Paste(const QString& text);
TAction Compose(const QString& preedit);
TAction Commit(const QString& text);
TAction AccessibleInsert(qsizetype offset, const QString& text);
TAction AccessibleDelete(qsizetype from, qsizetype to);

// A difference between the boxes kept on purpose, and why.
struct TDeliberateDifference {
    const char* Name;
    const char* Reason;
};
extern const std::vector<TDeliberateDifference> kDeliberateDifferences;
// Differences not yet mended, which random scripts leave out until they are.
extern const std::vector<TDeliberateDifference> kNotYetAlike;

// What a box shows: its text (a paragraph separator counts as a line break, which is what Qt's
// document makes of it), caret, anchor, first line in view, and its accessible text
// interface's caret, selection, segments and attributes at the caret.
struct TState {
    QString Text;
    qsizetype Caret = 0;
    qsizetype Anchor = 0;
    qsizetype TopLine = 0;
    int AccessibleCaret = 0;
    int AccessibleSelection[2] = {0, 0};
    // Character, word, sentence and line segments at the caret: start and end.
    int Segments[4][2] = {};
    // The text attributes at the caret, and the run they hold for.
    QString Attributes;
    int AttributeRun[2] = {0, 0};
    // What an input method is composing at the caret (Qt's box only; not compared).
    QString Composing;
    // Where the lines on screen start, while nothing is composed.
    std::vector<qsizetype> Lines;
    // Whether every line is as high as the font (see "line height").
    bool EvenLines = true;

    std::string Describe() const;
};

// A script: a text to start from and the actions to play on it.
struct TScript {
    std::string Name;
    QString Start;
    std::vector<TAction> Actions;
};

// How a script went: whether both boxes agreed after every step, how many steps were played,
// and when they did not agree, the script, the step and both states.
struct TOutcome {
    bool Agreed = true;
    std::size_t Played = 0;
    std::string Report;
};

class TBoxes {
public:
    TBoxes();
    ~TBoxes();

    // Plays script on both boxes from its start, comparing after every step.
    TOutcome Play(const TScript& script);
    // Plays a script of next(step, Qt's state) on both boxes until next gives nothing.
    TOutcome Play(const std::string& name, const QString& start,
                  const std::function<std::optional<TAction>(std::size_t, const TState&)>& next);
    // Plays a random script: as Play, without the clicks while composing that only written
    // cases play.
    TOutcome
    PlayRandom(const std::string& name, const QString& start,
               const std::function<std::optional<TAction>(std::size_t, const TState&)>& next);
    // How many lines our box and Qt's (in that order) scroll from the start of text while a
    // drag is held still at point, past the box's edge, for milliseconds, the pointer there.
    std::pair<qsizetype, qsizetype> ScrolledWhileHeld(const QString& text, QPoint point,
                                                      int milliseconds);
    // Plays script on our box alone, for where it differs from Qt's on purpose.
    void PlayOnOursOnly(const TScript& script);

    // What our box shows now.
    TState OurState() const;

    // The name of the deliberate difference that action would play on a box in state, if any.
    const char* DeliberateDifferenceIn(const TAction& action, const TState& state) const;

    int Width() const;
    int Height() const;

private:
    void Reset(const QString& text);
    // The name of the difference action would play, as the lists name it, if any.
    const char* UnlistedDifferenceIn(const TAction& action, const TState& state) const;
    // Whether every line of Qt's box is as high as the font, as every line of ours is.
    bool UniformLines() const;
    // action with a position to click at turned into the point Qt's layout puts it at.
    TAction Resolved(const TAction& action) const;
    void Apply(const TAction& action);
    void ApplyToOurs(const TAction& action);
    void ApplyToQts(const TAction& action);
    TState QtsState() const;
    // Where a click at position lands, in the boxes' coordinates, from Qt's layout of it.
    QPoint PointOf(qsizetype position, int into) const;

    bool doubleClicked_ = false; // since the boxes were last reset
    bool movedBack_ = false;     // whether text was dragged back or onto itself since then
    // Qt's text and selection right after the last double-click, while no plain click followed.
    std::optional<TState> doubleClickedWord_;
    bool randomScript_ = false;
    std::unique_ptr<MemoBox> ours_;
    std::unique_ptr<QPlainTextEdit> qts_;
};

// A random script over mixed texts; the same seed gives the same script.
std::function<std::optional<TAction>(std::size_t, const TState&)>
RandomActions(quint32 seed, const TBoxes& boxes);
QString RandomText(quint32 seed);

} // namespace SideBySide
