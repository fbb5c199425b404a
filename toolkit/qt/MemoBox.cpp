#include "MemoBox.h"

#include "FontWidths.h"
#include "UnicodeLineBreaks.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <algorithm>

namespace {

constexpr int kMargin = 2; // between the frame and the text

std::u16string_view View(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// A code unit that is no character: a byte kept by the narrow text, or half a surrogate pair.
bool IsLoneSurrogate(char32_t c) {
    return c >= 0xD800 && c < 0xE000;
}

// What is drawn for character c: a replacement mark for a lone surrogate.
QString Glyph(char32_t c) {
    if (IsLoneSurrogate(c)) {
        return QString(QChar(0xFFFD));
    }
    const char32_t one[] = {c};
    return QString::fromUcs4(one, 1);
}

bool IsWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// Text from the clipboard or an input method, with its line breaks as the box's own.
QString WithBoxLineBreaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace

MemoBox::MemoBox(QWidget* parent) : QFrame(parent), widths_(WidthsInFont()) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setCursor(Qt::IBeamCursor);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void MemoBox::SetText(const QString& text) {
    text_ = text;
    caret_ = anchor_ = 0;
    caretAtLineEnd_ = false;
    goalX_ = -1;
    topLine_ = 0;
    canUndo_ = typingRun_ = false;
    undoText_.clear();
    Relayout();
    update();
}

void MemoBox::SetCaretPosition(int position) {
    MoveCaret(std::clamp(position, 0, static_cast<int>(text_.size())), false);
}

void MemoBox::SetTopLine(int line) {
    const int top = std::clamp(line, 0, LastTopLine());
    if (top != topLine_) {
        topLine_ = top;
        update();
    }
}

int MemoBox::LastTopLine() const {
    return std::max(0, LineCount() - VisibleLines());
}

// --- Layout -------------------------------------------------------------------------------------

TCharacterWidths MemoBox::WidthsInFont() const {
    return CharacterWidths(font());
}

void MemoBox::Relayout() {
    lineStarts_ = WrapLines(View(text_), TextArea().width(), widths_, TUnicodeLineBreaks());
    topLine_ = std::clamp(topLine_, 0, LastTopLine());
}

QRect MemoBox::TextArea() const {
    return contentsRect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
}

int MemoBox::LineHeight() const {
    return std::max(1, fontMetrics().height());
}

int MemoBox::VisibleLines() const {
    return std::max(1, TextArea().height() / LineHeight());
}

int MemoBox::LineStart(int line) const {
    return static_cast<int>(lineStarts_[static_cast<std::size_t>(line)]);
}

int MemoBox::LineEnd(int line) const {
    if (line + 1 >= LineCount()) {
        return static_cast<int>(text_.size());
    }
    const int next = LineStart(line + 1);
    return text_[next - 1] == u'\n' ? next - 1 : next;
}

int MemoBox::LineOf(int position, bool atLineEnd) const {
    const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(),
                                        static_cast<std::size_t>(position));
    int line = static_cast<int>(after - lineStarts_.begin()) - 1;
    // At a soft wrap, the caret may belong to the end of the upper line.
    if (atLineEnd && line > 0 && position == LineStart(line) && text_[position - 1] != u'\n') {
        --line;
    }
    return line;
}

int MemoBox::XOf(int line, int position) const {
    const std::u16string_view text = View(text_);
    int x = 0;
    for (auto i = static_cast<std::size_t>(LineStart(line));
         i < static_cast<std::size_t>(position);) {
        std::size_t length = 1;
        x += widths_.Advance(CharacterAt(text, i, length), x);
        i += length;
    }
    return x;
}

int MemoBox::PositionAtX(int line, int x) const {
    const std::u16string_view text = View(text_);
    const auto end = static_cast<std::size_t>(LineEnd(line));
    auto i = static_cast<std::size_t>(LineStart(line));
    int left = 0;
    while (i < end) {
        std::size_t length = 1;
        const int advance = widths_.Advance(CharacterAt(text, i, length), left);
        if (x < left + advance / 2) {
            break;
        }
        left += advance;
        i += length;
    }
    return static_cast<int>(i);
}

int MemoBox::PositionAt(QPoint point) const {
    const QRect area = TextArea();
    const int below = point.y() - area.top();
    // Rows above the text area count as lines above the top one.
    const int row = below >= 0 ? below / LineHeight() : (below + 1) / LineHeight() - 1;
    const int line = std::clamp(topLine_ + row, 0, LineCount() - 1);
    return PositionAtX(line, point.x() - area.left());
}

QRect MemoBox::CaretRect() const {
    const QRect area = TextArea();
    const int line = CaretLine();
    const int x = area.left() + XOf(line, caret_);
    return {x, area.top() + (line - topLine_) * LineHeight(), 1, LineHeight()};
}

int MemoBox::NextCharacter(int position) const {
    std::size_t length = 1;
    CharacterAt(View(text_), static_cast<std::size_t>(position), length);
    return position + static_cast<int>(length);
}

int MemoBox::PreviousCharacter(int position) const {
    if (position >= 2 && text_[position - 1].isLowSurrogate() &&
        text_[position - 2].isHighSurrogate()) {
        return position - 2;
    }
    return position - 1;
}

std::pair<int, int> MemoBox::WordAround(int position) const {
    const int size = static_cast<int>(text_.size());
    if (size == 0) {
        return {0, 0};
    }
    const int at = std::min(position, size - 1);
    const bool word = IsWordCharacter(text_[at]);
    int start = at;
    int end = at;
    while (start > 0 && text_[start - 1] != u'\n' && IsWordCharacter(text_[start - 1]) == word) {
        --start;
    }
    while (end < size && text_[end] != u'\n' && IsWordCharacter(text_[end]) == word) {
        ++end;
    }
    return {start, std::max(end, at + 1)};
}

// --- Editing ------------------------------------------------------------------------------------

void MemoBox::Replace(int from, int to, const QString& with, Edit kind) {
    if (kind != Edit::Typing || !typingRun_) {
        undoText_ = text_;
        undoCaret_ = caret_;
        canUndo_ = true;
    }
    typingRun_ = kind == Edit::Typing;
    text_.replace(from, to - from, with);
    RewrapLines(View(text_), TextArea().width(), widths_, TUnicodeLineBreaks(), lineStarts_,
                static_cast<std::size_t>(from), static_cast<std::size_t>(to - from),
                static_cast<std::size_t>(with.size()));
    topLine_ = std::clamp(topLine_, 0, LastTopLine());
    caret_ = anchor_ = from + static_cast<int>(with.size());
    caretAtLineEnd_ = false;
    goalX_ = -1;
    ScrollToCaret();
    RestartBlinking();
    update();
}

void MemoBox::InsertTyped(const QString& typed) {
    Replace(SelectionStart(), SelectionEnd(), typed, Edit::Typing);
}

void MemoBox::DeleteSelectionOr(int from, int to) {
    if (HasSelection()) {
        Replace(SelectionStart(), SelectionEnd(), {}, Edit::Other);
    } else if (from < to) {
        Replace(from, to, {}, Edit::Other);
    }
}

void MemoBox::Undo() {
    if (!canUndo_) {
        return;
    }
    std::swap(text_, undoText_);
    std::swap(caret_, undoCaret_);
    anchor_ = caret_;
    caretAtLineEnd_ = false;
    goalX_ = -1;
    typingRun_ = false;
    Relayout();
    ScrollToCaret();
    update();
}

void MemoBox::Copy() const {
    if (!HasSelection()) {
        return;
    }
    QString selected = text_.mid(SelectionStart(), SelectionEnd() - SelectionStart());
    // A kept byte means nothing to other programs: they get a replacement mark for it.
    for (qsizetype i = 0; i < selected.size(); ++i) {
        if (selected[i].isHighSurrogate() && i + 1 < selected.size() &&
            selected[i + 1].isLowSurrogate()) {
            ++i;
        } else if (selected[i].isSurrogate()) {
            selected[i] = QChar(0xFFFD);
        }
    }
    QApplication::clipboard()->setText(selected);
}

void MemoBox::Paste() {
    const QString pasted = WithBoxLineBreaks(QApplication::clipboard()->text());
    if (!pasted.isEmpty() || HasSelection()) {
        Replace(SelectionStart(), SelectionEnd(), pasted, Edit::Other);
    }
}

void MemoBox::SelectAll() {
    anchor_ = 0;
    caret_ = static_cast<int>(text_.size());
    caretAtLineEnd_ = false;
    ScrollToCaret();
    update();
}

void MemoBox::MoveCaret(int position, bool extend, bool atLineEnd) {
    caret_ = position;
    if (!extend) {
        anchor_ = position;
    }
    caretAtLineEnd_ = atLineEnd;
    typingRun_ = false;
    ScrollToCaret();
    RestartBlinking();
    update();
}

void MemoBox::MoveVertically(int lines, bool extend) {
    const int line = CaretLine();
    if (goalX_ < 0) {
        goalX_ = XOf(line, caret_);
    }
    const int target = std::clamp(line + lines, 0, LineCount() - 1);
    const int goal = goalX_;
    if (target == line) {
        MoveCaret(lines < 0 ? 0 : static_cast<int>(text_.size()), extend);
    } else {
        const int position = PositionAtX(target, goal);
        MoveCaret(position, extend, position == LineEnd(target) && target + 1 < LineCount());
    }
    goalX_ = goal;
}

void MemoBox::ScrollToCaret() {
    const int line = CaretLine();
    if (line < topLine_) {
        topLine_ = line;
    } else if (line >= topLine_ + VisibleLines()) {
        topLine_ = line - VisibleLines() + 1;
    }
    topLine_ = std::clamp(topLine_, 0, LastTopLine());
}

void MemoBox::RestartBlinking() {
    caretShown_ = true;
    if (hasFocus() && QApplication::cursorFlashTime() > 0) {
        blink_.start(QApplication::cursorFlashTime() / 2, this);
    }
}

// --- Events -------------------------------------------------------------------------------------

void MemoBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = TextArea();
    painter.setClipRect(area);
    const QPalette& colours = palette();
    const bool showSelection = hasFocus() && HasSelection();
    const int ascent = fontMetrics().ascent();
    const std::u16string_view text = View(text_);
    const int lastLine = std::min(LineCount(), topLine_ + VisibleLines() + 1);
    for (int line = topLine_; line < lastLine; ++line) {
        const int top = area.top() + (line - topLine_) * LineHeight();
        const auto end = static_cast<std::size_t>(LineEnd(line));
        int x = 0;
        for (auto i = static_cast<std::size_t>(LineStart(line)); i < end;) {
            std::size_t length = 1;
            const char32_t c = CharacterAt(text, i, length);
            const int advance = widths_.Advance(c, x);
            const bool selected = showSelection && static_cast<int>(i) >= SelectionStart() &&
                                  static_cast<int>(i) < SelectionEnd();
            if (selected) {
                painter.fillRect(area.left() + x, top, advance, LineHeight(),
                                 colours.brush(QPalette::Highlight));
            }
            if (c != U'\t' && c != U' ') {
                painter.setPen(
                    colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
                painter.drawText(area.left() + x, top + ascent, Glyph(c));
            }
            x += advance;
            i += length;
        }
    }
    if (!preedit_.isEmpty()) {
        const QRect caret = CaretRect();
        const int width = fontMetrics().horizontalAdvance(preedit_);
        painter.fillRect(caret.left(), caret.top(), width, caret.height(), colours.base());
        painter.setPen(colours.color(QPalette::Text));
        painter.drawText(caret.left(), caret.top() + ascent, preedit_);
        painter.drawLine(caret.left(), caret.bottom(), caret.left() + width, caret.bottom());
    } else if (hasFocus() && caretShown_) {
        painter.fillRect(CaretRect(), colours.color(QPalette::Text));
    }
}

void MemoBox::keyPressEvent(QKeyEvent* event) {
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    const int size = static_cast<int>(text_.size());
    if (event == QKeySequence::Copy) {
        Copy();
    } else if (event == QKeySequence::Cut) {
        Copy();
        DeleteSelectionOr(0, 0);
    } else if (event == QKeySequence::Paste) {
        Paste();
    } else if (event == QKeySequence::Undo) {
        Undo();
    } else if (event == QKeySequence::SelectAll) {
        SelectAll();
    } else {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            InsertTyped(QStringLiteral("\n"));
            break;
        case Qt::Key_Backspace:
            DeleteSelectionOr(caret_ > 0 ? PreviousCharacter(caret_) : 0, caret_);
            break;
        case Qt::Key_Delete:
            DeleteSelectionOr(caret_, caret_ < size ? NextCharacter(caret_) : size);
            break;
        case Qt::Key_Left:
            if (HasSelection() && !shift) {
                MoveCaret(SelectionStart(), false);
            } else {
                MoveCaret(caret_ > 0 ? PreviousCharacter(caret_) : 0, shift);
            }
            break;
        case Qt::Key_Right:
            if (HasSelection() && !shift) {
                MoveCaret(SelectionEnd(), false);
            } else {
                MoveCaret(caret_ < size ? NextCharacter(caret_) : size, shift);
            }
            break;
        case Qt::Key_Up:
            MoveVertically(-1, shift);
            break;
        case Qt::Key_Down:
            MoveVertically(1, shift);
            break;
        case Qt::Key_PageUp:
            MoveVertically(-VisibleLines(), shift);
            break;
        case Qt::Key_PageDown:
            MoveVertically(VisibleLines(), shift);
            break;
        case Qt::Key_Home:
            MoveCaret(control ? 0 : LineStart(CaretLine()), shift);
            break;
        case Qt::Key_End:
            if (control) {
                MoveCaret(size, shift);
            } else {
                const int line = CaretLine();
                MoveCaret(LineEnd(line), shift, line + 1 < LineCount());
            }
            break;
        default: {
            const QString typed = event->text();
            if (!typed.isEmpty() && !control && typed.front().isPrint()) {
                InsertTyped(typed);
            } else {
                QFrame::keyPressEvent(event);
            }
            return;
        }
        }
    }
    event->accept();
}

void MemoBox::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty()) {
        InsertTyped(WithBoxLineBreaks(event->commitString()));
    }
    preedit_ = event->preeditString();
    update();
    event->accept();
}

QVariant MemoBox::inputMethodQuery(Qt::InputMethodQuery query) const {
    const int line = CaretLine();
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return CaretRect();
    case Qt::ImFont:
        return font();
    case Qt::ImHints:
        return static_cast<int>(Qt::ImhMultiLine);
    case Qt::ImCursorPosition:
        return caret_ - LineStart(line);
    case Qt::ImAnchorPosition:
        return std::clamp(anchor_, LineStart(line), LineEnd(line)) - LineStart(line);
    case Qt::ImSurroundingText:
        return text_.mid(LineStart(line), LineEnd(line) - LineStart(line));
    case Qt::ImCurrentSelection:
        return text_.mid(SelectionStart(), SelectionEnd() - SelectionStart());
    default:
        return QFrame::inputMethodQuery(query);
    }
}

void MemoBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const int position = PositionAt(event->position().toPoint());
        MoveCaret(position, event->modifiers().testFlag(Qt::ShiftModifier));
    }
    event->accept(); // so that the moves of a drag come here
}

void MemoBox::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons().testFlag(Qt::LeftButton)) {
        const QPoint point = event->position().toPoint();
        // Dragging past the top or bottom scrolls a line at a time.
        if (point.y() < TextArea().top()) {
            SetTopLine(topLine_ - 1);
        } else if (point.y() > TextArea().bottom()) {
            SetTopLine(topLine_ + 1);
        }
        MoveCaret(PositionAt(point), true);
    }
}

void MemoBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !text_.isEmpty()) {
        const auto [start, end] = WordAround(PositionAt(event->position().toPoint()));
        anchor_ = start;
        MoveCaret(end, true);
    }
}

void MemoBox::wheelEvent(QWheelEvent* event) {
    const int notches = event->angleDelta().y() / 120;
    SetTopLine(topLine_ - notches * QApplication::wheelScrollLines());
    event->accept();
}

void MemoBox::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(QStringLiteral("撤消(&U)"), this, [this] { Undo(); })->setEnabled(canUndo_);
    menu.addSeparator();
    menu.addAction(QStringLiteral("剪切(&T)"), this,
                   [this] {
                       Copy();
                       DeleteSelectionOr(0, 0);
                   })
        ->setEnabled(HasSelection());
    menu.addAction(QStringLiteral("复制(&C)"), this, [this] { Copy(); })
        ->setEnabled(HasSelection());
    menu.addAction(QStringLiteral("粘贴(&P)"), this, [this] { Paste(); })
        ->setEnabled(!QApplication::clipboard()->text().isEmpty());
    menu.addAction(QStringLiteral("删除(&D)"), this, [this] { DeleteSelectionOr(0, 0); })
        ->setEnabled(HasSelection());
    menu.addSeparator();
    menu.addAction(QStringLiteral("全选(&A)"), this, [this] { SelectAll(); })
        ->setEnabled(!text_.isEmpty());
    menu.exec(event->globalPos());
}

void MemoBox::focusInEvent(QFocusEvent* event) {
    RestartBlinking();
    QFrame::focusInEvent(event);
    update();
}

void MemoBox::focusOutEvent(QFocusEvent* event) {
    blink_.stop();
    QFrame::focusOutEvent(event);
    update();
}

void MemoBox::timerEvent(QTimerEvent* event) {
    if (event->timerId() == blink_.timerId()) {
        caretShown_ = !caretShown_;
        update(CaretRect());
        return;
    }
    QFrame::timerEvent(event);
}

void MemoBox::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    Relayout();
}

void MemoBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        widths_ = WidthsInFont();
        Relayout();
    }
    QFrame::changeEvent(event);
}
