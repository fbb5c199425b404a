// The Linux edit box driven at random, as a user, an input method and a screen reader drive it,
// over random text and with allocations failing at random: after every step the text is what the
// step asked for and nothing else, a step that fails shows the error box and leaves text, caret,
// selection and history as they were, every position the box hands out lies between graphemes,
// and what an input method composes shows inside the text at the caret.

#include "AllocationFailures.h"
#include "Application.h"
#include "MouseClicks.h"
#include "RandomText.h"
#include "TextBoundariesOracle.h"
#include "editor/TextRules.h"
#include "qt/MemoAccessibleText.h"
#include "qt/MemoBox.h"
#include "qt/MemoText.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QSet>
#include <QTest>
#include <QTextCharFormat>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sstream>

namespace {

using TextBoundariesOracle::TBoundaries;

QString Qt(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Text as the box takes it from outside: its own line breaks, and a replacement mark for each
// lone surrogate.
QString FromOutside(const QString& outside) {
    QString text = outside;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        } else if (text[i].isSurrogate()) {
            text[i] = QChar(0xFFFD);
        }
    }
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

// The code units around offset at, in hex, "|" at at.
std::string Units(const QString& text, qsizetype at) {
    std::ostringstream out;
    out << std::hex;
    for (qsizetype i = std::max<qsizetype>(0, at - 6); i < std::min(text.size(), at + 6); ++i) {
        out << (i == at ? "| " : "") << text[i].unicode() + 0 << ' ';
    }
    return out.str();
}

bool InsidePair(const QString& text, qsizetype at) {
    return at > 0 && at < text.size() && text[at - 1].isHighSurrogate() &&
           text[at].isLowSurrogate();
}

// Where after differs from before: the part of after between what both start and end with.
struct EditedRange {
    qsizetype Start = 0;
    qsizetype End = 0;

    EditedRange(const QString& before, const QString& after) {
        const qsizetype most = std::min(before.size(), after.size());
        while (Start < most && before[Start] == after[Start]) {
            ++Start;
        }
        qsizetype same = 0;
        while (same < most - Start &&
               before[before.size() - 1 - same] == after[after.size() - 1 - same]) {
            ++same;
        }
        End = after.size() - same;
    }
};

// What can be seen of the box: its text, caret and the other end of its selection.
struct TState {
    QString Text;
    qsizetype Caret = 0;
    qsizetype Anchor = 0;

    explicit TState(const MemoBox& box)
        : Text(box.Text()), Caret(box.CaretPosition()),
          Anchor(box.CaretPosition() == box.SelectionStart() ? box.SelectionEnd()
                                                             : box.SelectionStart()) {}
    bool operator==(const TState&) const = default;
    qsizetype Start() const { return std::min(Caret, Anchor); }
    qsizetype End() const { return std::max(Caret, Anchor); }
};

// Error boxes, answered as soon as they show, and counted.
class TErrorBoxes {
public:
    TErrorBoxes() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++count_;
                box->accept();
            }
        });
        timer_.start(0);
    }
    int Count() const { return count_; }

private:
    QTimer timer_;
    int count_ = 0;
};

class RandomBox : public testing::Test {
protected:
    static void SetUpTestSuite() { Application->Initialize(); }
    static void TearDownTestSuite() { Application->Shutdown(); }

    void SetUp() override {
        window = std::make_unique<QWidget>();
        window->resize(640, 200);
        MemoAccessibleText::Install();
        box = new MemoBox(window.get());
        box->setGeometry(10, 10, 300, 150);
        // A box like it, for what a composition should look like.
        reference = new MemoBox(window.get());
        reference->setGeometry(320, 10, 300, 150);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(box);
        ASSERT_NE(access, nullptr);
        text = access->textInterface();
        editable = access->editableTextInterface();
        ASSERT_NE(text, nullptr);
        ASSERT_NE(editable, nullptr);
    }

    void TearDown() override { window.reset(); }

    // Runs steps random steps from seed; what went wrong, or nothing.
    std::string Run(std::uint32_t seed, int steps);

    std::unique_ptr<QWidget> window;
    MemoBox* box = nullptr;
    MemoBox* reference = nullptr;
    QAccessibleTextInterface* text = nullptr;
    QAccessibleEditableTextInterface* editable = nullptr;
};

// One run: the steps, what each asks for, and the checks after it.
class TRun {
public:
    TRun(std::uint32_t seed, MemoBox& box, MemoBox& reference, QAccessibleTextInterface& text,
         QAccessibleEditableTextInterface& editable)
        : choices_(seed, 1u << 30), box_(box), reference_(reference), text_(text),
          editable_(editable) {}

    std::string Go(int steps);

private:
    // What a step asks of the text.
    struct TAsk {
        enum {
            Nothing,
            Exactly,
            Replace,
            Backward,
            Forward,
            FromHistory,
            Composing
        } What = Nothing;
        QString Text; // Exactly: the text it gives, edited at Joins
        std::vector<qsizetype> Joins;
        qsizetype From = 0, To = 0; // Replace: the range, as asked from outside
        QString With;               // Replace: what goes there
        // Where the step puts the anchor and the caret, where both lie between graphemes.
        std::optional<std::pair<qsizetype, qsizetype>> Selects;
    };
    static TAsk Asking(decltype(TAsk::What) what) {
        TAsk ask;
        ask.What = what;
        return ask;
    }

    TAsk Step(bool failing);
    // The last steps taken, for a failure's report.
    std::string Steps() const {
        const std::string steps = log_.str();
        return steps.size() > 1200 ? "... " + steps.substr(steps.size() - 1200) : steps;
    }
    TAsk Key(const TState& before);
    TAsk InputMethod(const TState& before);
    TAsk Accessible(const TState& before);
    void Click();
    // Reads a segment of the text as a screen reader does; what is wrong with it, or nothing.
    std::string Read();

    // Does what the box is asked, with an allocation failing if the step is to fail.
    template <class Action> void Act(Action&& action) {
        std::optional<AllocationFailures::TFailingOnceAbove> failure;
        if (failAbove_) {
            failure.emplace(*failAbove_);
        }
        action();
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Act([&] { QTest::keyClick(&box_, key, modifiers); });
    }
    void Send(QEvent& event) {
        Act([&] { QApplication::sendEvent(&box_, &event); });
    }

    // The checks after a step; the first failure, or nothing.
    std::string Check(const TState& before, const TAsk& ask, bool failed);
    // Whether after is what ask asks of before, noting in joins_ where the edit's ends are.
    bool Asked(const TState& before, const TAsk& ask, const QString& after);
    std::string CheckComposition();
    // What one undo gives, with the box put back as it was.
    TState UndoOnce();

    TChoices choices_;
    MemoBox& box_;
    MemoBox& reference_;
    QAccessibleTextInterface& text_;
    QAccessibleEditableTextInterface& editable_;
    TErrorBoxes errors_;
    QSet<QString> seen_; // every text so far, which undo and redo may bring back
    QString preedit_;    // what the box composes, as far as is known, and how
    QList<QInputMethodEvent::Attribute> preeditAttributes_;
    bool composing_ = false;
    std::optional<std::size_t> failAbove_; // the size over which an allocation fails
    std::string readProblem_;              // what a read found wrong
    std::vector<qsizetype> joins_;         // where the last step's edit begins and ends
    std::ostringstream log_;
};

std::string TRun::Go(int steps) {
    const QString first = Qt(RandomText::Text(choices_, 300 + choices_.Below(2500)));
    box_.SetText(first);
    seen_.insert(first);
    for (int step = 0; step < steps; ++step) {
        const bool failing = choices_.OneIn(4);
        const std::optional<TState> undone = failing ? std::optional(UndoOnce()) : std::nullopt;
        const TState start(box_);
        const int errors = errors_.Count();
        const long failures = AllocationFailures::failures;
        log_ << step << ": ";
        if (failing) {
            failAbove_ = 2048 + choices_.Below(8 * static_cast<std::size_t>(start.Text.size()) + 1);
            log_ << "(allocations over " << *failAbove_ << " fail) ";
        }
        TAsk ask;
        try {
            ask = Step(failing);
        } catch (const std::exception& error) {
            return std::string("an exception escaped the box: ") + error.what() + ", at " + Steps();
        }
        failAbove_.reset();
        log_ << "; ";
        const bool errorShown = errors_.Count() > errors;
        if (errorShown && AllocationFailures::failures == failures) {
            return "an error box with no allocation failing, at " + Steps();
        }
        const bool failed = AllocationFailures::failures > failures;
        std::string problem = Check(start, ask, errorShown);
        if (problem.empty() && errorShown && undone && UndoOnce() != *undone) {
            problem = "a failed step changed what undo brings back";
        }
        if (!problem.empty()) {
            std::ostringstream out;
            out << problem << (failed ? " (an allocation failed)" : "") << "; text of "
                << box_.Text().size() << " units, caret " << box_.CaretPosition() << ", after "
                << Steps();
            return out.str();
        }
        seen_.insert(box_.Text());
    }
    // Undoing everything gives the first text back, and redoing everything the last.
    QInputMethodEvent end;
    Send(end);
    // A step may change nothing that shows (a character typed over itself): the history has
    // run out once a few presses running change nothing.
    const auto all = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        for (int unchanged = 0, i = 0; unchanged < 4 && i < 10000; ++i) {
            const TState was(box_);
            Press(key, modifiers);
            unchanged = TState(box_) == was ? unchanged + 1 : 0;
        }
    };
    all(Qt::Key_Y, Qt::ControlModifier);
    const QString last = box_.Text();
    all(Qt::Key_Z, Qt::ControlModifier);
    if (box_.Text() != first) {
        return "undoing everything does not give the first text, after " + Steps();
    }
    all(Qt::Key_Y, Qt::ControlModifier);
    if (box_.Text() != last) {
        return "redoing everything does not give the last text, after " + Steps();
    }
    return {};
}

TState TRun::UndoOnce() {
    const TState was(box_);
    if (!box_.CanUndo()) {
        return was;
    }
    // Redone whatever it shows: a step can bring back just what the text holds (a commit that
    // replaced text by the same), and still be gone from the history once undone.
    Press(Qt::Key_Z, Qt::ControlModifier);
    const TState undone(box_);
    Press(Qt::Key_Y, Qt::ControlModifier);
    box_.SetSelection(was.Anchor, was.Caret);
    composing_ = false; // undo ends a composition
    return undone;
}

TRun::TAsk TRun::Step(bool failing) {
    const TState before(box_);
    const std::size_t kind = choices_.Below(failing ? 3 : 5);
    switch (kind) {
    case 0:
        return Key(before);
    case 1:
        return InputMethod(before);
    case 2:
        return Accessible(before);
    case 3:
        if (choices_.OneIn(2)) {
            Click();
        } else {
            readProblem_ = Read();
        }
        return {};
    default:
        log_ << "idle";
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
        }
        return {};
    }
}

TRun::TAsk TRun::Key(const TState& before) {
    const auto ctrl = Qt::ControlModifier;
    const auto shift = Qt::ShiftModifier;
    struct TKey {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        const char* Name;
    };
    static const TKey moves[] = {
        {Qt::Key_Left, {}, "Left"},
        {Qt::Key_Right, {}, "Right"},
        {Qt::Key_Up, {}, "Up"},
        {Qt::Key_Down, {}, "Down"},
        {Qt::Key_Home, {}, "Home"},
        {Qt::Key_End, {}, "End"},
        {Qt::Key_Left, ctrl, "Ctrl+Left"},
        {Qt::Key_Right, ctrl, "Ctrl+Right"},
        {Qt::Key_Left, shift, "Shift+Left"},
        {Qt::Key_Right, shift, "Shift+Right"},
        {Qt::Key_Home, shift, "Shift+Home"},
        {Qt::Key_End, shift, "Shift+End"},
        {Qt::Key_Down, shift, "Shift+Down"},
        {Qt::Key_PageUp, {}, "PageUp"},
        {Qt::Key_PageDown, shift, "Shift+PageDown"},
        {Qt::Key_Left, ctrl | shift, "Ctrl+Shift+Left"},
        {Qt::Key_Right, ctrl | shift, "Ctrl+Shift+Right"},
        {Qt::Key_A, ctrl, "Ctrl+A"},
        {Qt::Key_C, ctrl, "Ctrl+C"},
    };
    const bool selection = before.Start() < before.End();
    const QString& text = before.Text;
    const auto removing = [&](qsizetype from, qsizetype to) {
        TAsk ask = Asking(TAsk::Exactly);
        ask.Text = QString(text).remove(from, to - from);
        ask.Joins = {from};
        return ask;
    };
    const auto replacing = [&](const QString& with) {
        TAsk ask = Asking(TAsk::Exactly);
        ask.Text = QString(text).replace(before.Start(), before.End() - before.Start(), with);
        ask.Joins = {before.Start(), before.Start() + with.size()};
        return ask;
    };
    switch (choices_.Below(14)) {
    case 0:
    case 1:
    case 2:
    case 3: {
        const TKey& key = choices_.Pick(moves);
        log_ << key.Name;
        Press(key.Key, key.Modifiers);
        return {};
    }
    case 4:
    case 5:
    case 6: {
        const QString typed = Qt(RandomText::Piece(choices_));
        log_ << "type " << typed.size() << " units";
        QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, typed);
        Send(event);
        const bool insertable = std::none_of(typed.begin(), typed.end(), [](QChar c) {
            return c.category() == QChar::Other_Control;
        });
        return insertable ? replacing(FromOutside(typed)) : TAsk{};
    }
    case 7: {
        log_ << "Return";
        Press(Qt::Key_Return);
        return replacing(QStringLiteral("\n"));
    }
    case 8: {
        log_ << "Backspace";
        // Where Backspace starts (a whole character as the user sees it, or the last code point
        // of a combining sequence) is held to a standard box by the side-by-side test; here,
        // that it takes that and nothing else.
        const qsizetype caret = before.Caret;
        Press(Qt::Key_Backspace);
        return selection ? removing(before.Start(), before.End())
                         : removing(static_cast<qsizetype>(TextRules::BackspaceStart(
                                        MemoText::View(text), static_cast<std::size_t>(caret))),
                                    caret);
    }
    case 9: {
        log_ << "Delete";
        const TBoundaries graphemes(MemoText::View(text), UBRK_CHARACTER);
        const qsizetype caret = before.Caret;
        Press(Qt::Key_Delete);
        return selection
                   ? removing(before.Start(), before.End())
                   : removing(caret, caret == text.size() ? caret : graphemes.Around(caret).End);
    }
    case 10: {
        const bool back = choices_.OneIn(2);
        log_ << (back ? "Ctrl+Backspace" : "Ctrl+Delete");
        Press(back ? Qt::Key_Backspace : Qt::Key_Delete, ctrl);
        if (selection) {
            return removing(before.Start(), before.End());
        }
        return Asking(back ? TAsk::Backward : TAsk::Forward);
    }
    case 11: {
        static const TKey history[] = {{Qt::Key_Z, ctrl, "Ctrl+Z"},
                                       {Qt::Key_Y, ctrl, "Ctrl+Y"},
                                       {Qt::Key_Z, ctrl | shift, "Ctrl+Shift+Z"}};
        const TKey& key = choices_.Pick(history);
        log_ << key.Name;
        Press(key.Key, key.Modifiers);
        composing_ = false;
        return Asking(TAsk::FromHistory);
    }
    case 12: {
        const QString pasted = Qt(RandomText::Piece(choices_));
        QApplication::clipboard()->setText(pasted);
        const QString taken = FromOutside(QApplication::clipboard()->text());
        log_ << "Ctrl+V " << taken.size() << " units";
        Press(Qt::Key_V, ctrl);
        return taken.isEmpty() && !selection ? TAsk{} : replacing(taken);
    }
    default:
        log_ << "Ctrl+X";
        Press(Qt::Key_X, ctrl);
        return selection ? removing(before.Start(), before.End()) : TAsk{};
    }
}

TRun::TAsk TRun::InputMethod(const TState& before) {
    const auto piece = [&] {
        QString text = Qt(RandomText::Piece(choices_));
        return text.isEmpty() ? QStringLiteral("n") : text;
    };
    switch (choices_.Below(4)) {
    case 0:
    case 1: {
        const QString preedit = piece();
        QList<QInputMethodEvent::Attribute> attributes;
        const auto within = [&] {
            return static_cast<int>(choices_.Below(static_cast<std::size_t>(preedit.size()) + 1));
        };
        QTextCharFormat format;
        format.setFontUnderline(true);
        // A format within the composition, as input methods give them.
        const int from = within();
        const int length =
            static_cast<int>(choices_.Below(static_cast<std::size_t>(preedit.size() - from) + 1));
        attributes.append({QInputMethodEvent::TextFormat, from, length, format});
        attributes.append(
            {QInputMethodEvent::Cursor, within(), static_cast<int>(choices_.Below(2)), {}});
        log_ << "compose " << preedit.size() << " units";
        QInputMethodEvent event(preedit, attributes);
        const int errors = errors_.Count();
        Send(event);
        // A composition that fails for lack of memory leaves what was composed before.
        if (errors_.Count() == errors) {
            preedit_ = preedit;
            preeditAttributes_ = attributes;
            composing_ = true;
        }
        TAsk ask = Asking(TAsk::Composing);
        // A new composition replaces the selection.
        ask.Text = QString(before.Text).remove(before.Start(), before.End() - before.Start());
        ask.Joins = {before.Start()};
        return ask;
    }
    case 2: {
        const QString commit = piece();
        const int start = static_cast<int>(choices_.Below(9)) - 4;
        const int length = static_cast<int>(choices_.Below(5));
        log_ << "commit " << commit.size() << " units replacing " << length << " at caret "
             << (start < 0 ? "" : "+") << start;
        QInputMethodEvent event;
        event.setCommitString(commit, start, length);
        Send(event);
        composing_ = false;
        TAsk ask = Asking(TAsk::Replace);
        if (length != 0 || start != 0) {
            // The range around the caret, as much of it as lies in the text.
            ask.From = std::clamp<qsizetype>(before.Caret + start, 0, before.Text.size());
            ask.To =
                std::clamp<qsizetype>(before.Caret + start + length, ask.From, before.Text.size());
        } else {
            ask.From = before.Start();
            ask.To = before.End();
        }
        ask.With = FromOutside(commit);
        return ask;
    }
    default: {
        // A selection, counted from the start of the text the input method was shown.
        const int shownStart = static_cast<int>(
            before.Caret -
            static_cast<QWidget&>(box_).inputMethodQuery(Qt::ImCursorPosition).toInt());
        const int start = static_cast<int>(choices_.Below(400));
        const int length = static_cast<int>(choices_.Below(20)) - 10;
        log_ << "input method selects " << start << "+" << length << " from " << shownStart;
        QInputMethodEvent event(QString(), {{QInputMethodEvent::Selection, start, length, {}}});
        Send(event);
        composing_ = false;
        const auto clamped = [&](qsizetype at) {
            return std::clamp<qsizetype>(at, 0, before.Text.size());
        };
        TAsk ask;
        ask.Selects = {clamped(shownStart + start), clamped(shownStart + start + length)};
        return ask;
    }
    }
}

TRun::TAsk TRun::Accessible(const TState& before) {
    const qsizetype size = before.Text.size();
    const auto offset = [&] {
        return choices_.OneIn(10)
                   ? -1
                   : static_cast<int>(choices_.Below(static_cast<std::size_t>(size) + 3));
    };
    const auto resolve = [&](int at) { return at < 0 ? size : std::min<qsizetype>(at, size); };
    const int from = offset();
    const int to = offset();
    TAsk ask = Asking(TAsk::Replace);
    ask.From = resolve(std::max(from, 0));
    ask.To = std::max(ask.From, resolve(to));
    switch (choices_.Below(6)) {
    case 0: {
        const QString inserted = Qt(RandomText::Piece(choices_));
        log_ << "insertText(" << from << ", " << inserted.size() << " units)";
        Act([&] { editable_.insertText(from, inserted); });
        ask.From = ask.To = resolve(from);
        ask.With = FromOutside(inserted);
        composing_ = false;
        return ask;
    }
    case 1:
        log_ << "deleteText(" << from << ", " << to << ")";
        Act([&] { editable_.deleteText(from, to); });
        composing_ = false;
        return ask;
    case 2: {
        const QString with = Qt(RandomText::Piece(choices_));
        log_ << "replaceText(" << from << ", " << to << ", " << with.size() << " units)";
        Act([&] { editable_.replaceText(from, to, with); });
        ask.With = FromOutside(with);
        composing_ = false;
        return ask;
    }
    case 3: {
        log_ << "setSelection(" << from << ", " << to << ")";
        Act([&] { text_.setSelection(0, std::max(from, 0), std::max(to, 0)); });
        TAsk selects;
        selects.Selects = {resolve(std::max(from, 0)), resolve(std::max(to, 0))};
        return selects;
    }
    case 4: {
        log_ << "setCursorPosition(" << from << ")";
        Act([&] { text_.setCursorPosition(from); });
        TAsk selects;
        selects.Selects = {resolve(from), resolve(from)};
        return selects;
    }
    default:
        log_ << "removeSelection";
        Act([&] { text_.removeSelection(0); });
        return {};
    }
}

void TRun::Click() {
    const QPoint point(static_cast<int>(choices_.Below(static_cast<std::size_t>(box_.width()))),
                       static_cast<int>(choices_.Below(static_cast<std::size_t>(box_.height()))));
    switch (choices_.Below(4)) {
    case 0:
        log_ << "double-click";
        DoubleClick(&box_, point);
        break;
    case 1:
        log_ << "triple-click";
        DoubleClick(&box_, point);
        QTest::mouseClick(&box_, Qt::LeftButton, Qt::NoModifier, point);
        break;
    default: {
        const bool shift = choices_.OneIn(3);
        log_ << (shift ? "shift-click" : "click");
        QTest::mouseClick(&box_, Qt::LeftButton, shift ? Qt::ShiftModifier : Qt::NoModifier, point);
        break;
    }
    }
    composing_ = false; // a click ends a composition
}

std::string TRun::Read() {
    const QString text = box_.Text();
    const qsizetype size = text.size();
    static const QAccessible::TextBoundaryType types[] = {
        QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
        QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};
    const QAccessible::TextBoundaryType type = choices_.Pick(types);
    const int offset = choices_.OneIn(10)
                           ? -1
                           : static_cast<int>(choices_.Below(static_cast<std::size_t>(size) + 1));
    log_ << "read segments of type " << type << " at " << offset;
    const TBoundaries graphemes(MemoText::View(text), UBRK_CHARACTER);
    // A segment lies between graphemes and is the text between its ends.
    // Words and sentences are Unicode's, of whole graphemes: where Unicode's would end inside
    // one (🇳⃣🇦🇨 is the word 🇳⃣🇦 and the flag 🇦🇨), the two segments are one.
    // Lines on screen are the lines of what is shown, with a composition in it (a flag's half
    // composed before a run of flags pairs them anew).
    const bool byGraphemes = !(type == QAccessible::LineBoundary && composing_);
    const auto wrong = [&](int start, int end, const QString& read) {
        if (start == -1 && end == -1) {
            return false;
        }
        return start < 0 || start > end || end > size ||
               (byGraphemes && (!graphemes.Contains(start) || !graphemes.Contains(end))) ||
               read != text.mid(start, end - start);
    };
    int start = 0;
    int end = 0;
    const QString at = text_.textAtOffset(offset, type, &start, &end);
    if (wrong(start, end, at)) {
        return "the segment at the offset is " + std::to_string(start) + "-" + std::to_string(end) +
               " (" + Units(text, start) + ", " + Units(text, end) + ")";
    }
    // Graphemes, words and sentences are the whole text's.
    const qsizetype resolved = offset < 0 ? size : std::min<qsizetype>(offset, size);
    std::optional<TextBoundariesOracle::TRange> whole;
    if (type == QAccessible::CharBoundary) {
        whole = resolved == size ? TextBoundariesOracle::TRange{size, size}
                                 : graphemes.Around(resolved);
    } else if (type == QAccessible::WordBoundary || type == QAccessible::SentenceBoundary) {
        whole = TBoundaries(MemoText::View(text),
                            type == QAccessible::WordBoundary ? UBRK_WORD : UBRK_SENTENCE)
                    .KeepOnly(graphemes)
                    .Around(resolved);
    }
    if (whole && (whole->Start != start || whole->End != end)) {
        return "the segment at the offset is " + std::to_string(start) + "-" + std::to_string(end) +
               ", not the whole text's " + std::to_string(whole->Start) + "-" +
               std::to_string(whole->End);
    }
    const QString before = text_.textBeforeOffset(offset, type, &start, &end);
    if (wrong(start, end, before)) {
        return "the segment before the offset is " + std::to_string(start) + "-" +
               std::to_string(end);
    }
    const QString after = text_.textAfterOffset(offset, type, &start, &end);
    if (wrong(start, end, after)) {
        return "the segment after the offset is " + std::to_string(start) + "-" +
               std::to_string(end);
    }
    return {};
}

bool TRun::Asked(const TState& before, const TAsk& ask, const QString& after) {
    const QString& text = before.Text;
    joins_ = ask.Joins;
    switch (ask.What) {
    case TAsk::Nothing:
        return after == text;
    case TAsk::Exactly:
        return after == ask.Text;
    case TAsk::Composing:
        return after == text || after == ask.Text;
    case TAsk::FromHistory:
        return seen_.contains(after);
    case TAsk::Backward:
    case TAsk::Forward: {
        // A word's worth or more before or after the caret, from a grapheme's boundary, and no
        // word start after a space or a line break passed over.
        const qsizetype removed = text.size() - after.size();
        const qsizetype caret = before.Caret;
        const qsizetype from = ask.What == TAsk::Backward ? caret - removed : caret;
        if (removed < 0 || from < 0 || from + removed > text.size() ||
            after != QString(text).remove(from, removed)) {
            return false;
        }
        joins_ = {from};
        const qsizetype stop = ask.What == TAsk::Backward ? from : from + removed;
        const bool atEnd = ask.What == TAsk::Backward ? caret == 0 : caret == text.size();
        const TBoundaries graphemes(MemoText::View(text), UBRK_CHARACTER);
        const TBoundaries words(MemoText::View(text), UBRK_WORD);
        if (!graphemes.Contains(stop) || (removed == 0 && !atEnd)) {
            return false;
        }
        for (std::size_t i = 0; i < words.At.size(); ++i) {
            const qsizetype at = words.At[i];
            if (at > from && at < from + removed &&
                ((words.StartsItem[i] && text[at - 1].isSpace()) || text[at - 1] == u'\n')) {
                return false;
            }
        }
        return true;
    }
    case TAsk::Replace: {
        // The range asked for, or moved off the middle of a character to either side of it.
        const TBoundaries graphemes(MemoText::View(text), UBRK_CHARACTER);
        const auto near = [&](qsizetype at) {
            const TextBoundariesOracle::TRange around = graphemes.Around(at);
            return std::vector<qsizetype>{at, at - 1, at + 1, around.Start,
                                          at == text.size() ? at : around.End};
        };
        for (const qsizetype from : near(ask.From)) {
            for (const qsizetype to : near(ask.To)) {
                if (from >= 0 && from <= to && to <= text.size() && !InsidePair(text, from) &&
                    !InsidePair(text, to) && after == text.left(from) + ask.With + text.mid(to)) {
                    joins_ = {from, from + ask.With.size()};
                    return true;
                }
            }
        }
        return false;
    }
    }
    return false;
}

std::string TRun::Check(const TState& before, const TAsk& ask, bool failed) {
    const TState after(box_);
    if (failed) {
        return after == before ? std::string()
                               : "a failed step changed the text, caret or selection";
    }
    if (!readProblem_.empty()) {
        return std::exchange(readProblem_, {});
    }
    if (!Asked(before, ask, after.Text)) {
        const EditedRange edited(before.Text, after.Text);
        return "the text is not what the step asked for: " + std::to_string(before.Text.size()) +
               " units became " + std::to_string(after.Text.size()) + ", from " +
               std::to_string(edited.Start) + " (" + Units(before.Text, edited.Start) + "to " +
               Units(after.Text, edited.Start) + ")";
    }
    const TBoundaries graphemes(MemoText::View(after.Text), UBRK_CHARACTER);
    // Where an edit joins the characters on either side of it into one (a mark after a letter,
    // two halves of a flag), the caret stays at the join, as in any edit box; never inside a pair.
    const EditedRange edited(before.Text, after.Text);
    joins_.push_back(edited.Start);
    joins_.push_back(edited.End);
    // Undo and redo select or stand after what they change, where the text around it may repeat.
    const qsizetype start = after.Start();
    const qsizetype end = after.End();
    if (ask.What == TAsk::FromHistory && start + (after.Text.size() - end) <= before.Text.size() &&
        before.Text.startsWith(after.Text.left(start)) &&
        before.Text.endsWith(after.Text.mid(end))) {
        joins_.push_back(start);
        joins_.push_back(end);
    }
    // It stays there until moved.
    const bool still = after.Text == before.Text;
    const auto between = [&](qsizetype at) {
        const bool joined = std::find(joins_.begin(), joins_.end(), at) != joins_.end() ||
                            (still && (at == before.Caret || at == before.Anchor));
        return graphemes.Contains(at) || (joined && !InsidePair(after.Text, at));
    };
    if (!between(after.Caret) || !between(after.Anchor)) {
        return "the selection " + std::to_string(after.Anchor) + "-" + std::to_string(after.Caret) +
               " ends inside a grapheme (" + Units(after.Text, after.Caret) + ", " +
               Units(after.Text, after.Anchor) + ")";
    }
    if (ask.Selects && graphemes.Contains(ask.Selects->first) &&
        graphemes.Contains(ask.Selects->second) &&
        std::pair(after.Anchor, after.Caret) != *ask.Selects) {
        return "the selection is " + std::to_string(after.Anchor) + "-" +
               std::to_string(after.Caret) + ", not " + std::to_string(ask.Selects->first) + "-" +
               std::to_string(ask.Selects->second);
    }
    // A box given the text puts its caret between graphemes: one at a join has no reference.
    return composing_ && graphemes.Contains(after.Caret) ? CheckComposition() : std::string();
}

std::string TRun::CheckComposition() {
    // While composing, the box shows the text with the composition at the caret, each character
    // where a box given the same text and caret and then the same composition shows it. A move
    // may have ended the composition; then the box shows its text alone.
    const QString text = box_.Text();
    const qsizetype caret = box_.CaretPosition();
    const auto place = [](const MemoBox& memo, qsizetype at) {
        const QRect rect = memo.CharacterRect(at);
        return std::tuple(rect.left(), rect.top() - memo.CharacterRect(0).top(), rect.width());
    };
    std::ostringstream elsewhere;
    const auto shows = [&](const QString& composition) {
        reference_.SetText(text);
        reference_.SetCaretPosition(caret);
        QInputMethodEvent composing(composition, preeditAttributes_);
        QApplication::sendEvent(&reference_, &composing);
        const qsizetype last = std::min(text.size(), caret + 40);
        for (qsizetype at = std::max<qsizetype>(0, caret - 40); at <= last; ++at) {
            const auto shown = place(box_, at);
            const auto expected = place(reference_, at);
            if (shown != expected) {
                elsewhere << "; character " << at << " shows at " << std::get<0>(shown) << ", "
                          << std::get<1>(shown) << " instead of " << std::get<0>(expected) << ", "
                          << std::get<1>(expected);
                return false;
            }
        }
        return true;
    };
    if (shows(preedit_)) {
        return {};
    }
    if (shows({})) {
        composing_ = false;
        return {};
    }
    return "the composition of " + Units(preedit_, 0) + "is not shown at the caret (" +
           Units(text, caret) + ")" + elsewhere.str();
}

TEST_F(RandomBox, ChangesTheTextOnlyAsAskedAndKeepsPositionsBetweenGraphemes) {
    for (const std::uint32_t seed : Seeds(6)) {
        TRun run(seed, *box, *reference, *text, *editable);
        ASSERT_EQ(run.Go(150), "") << "seed " << seed;
    }
}

} // namespace
