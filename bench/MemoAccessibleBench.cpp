// What the edit box's accessibility costs while no assistive technology listens: the hooks an
// edit calls, and a whole-text write reported through them, beside the write alone and beside
// the copy a hook would make of its text if it sent the event. And what a screen reader's
// request for the word at an offset costs in 3 MB of hex text, beside a boundary finder run over
// the whole text as Qt's default does, and Chinese words by the dictionary around the caret in
// 10 MB of Chinese. Runs on Qt's offscreen platform.

#include "editor/TextRules.h"
#include "qt/MemoAccessibilityEvents.h"
#include "qt/MemoAccessibleText.h"
#include "qt/MemoBox.h"
#include "qt/MemoText.h"

#include <QAccessible>
#include <QApplication>
#include <QTextBoundaryFinder>
#include <benchmark/benchmark.h>

namespace {

const QString& HexText() {
    static const QString text = QStringLiteral("E4 B8 AD E6 96 87 ").repeated(3'000'000 / 18);
    return text;
}

MemoBox& Box() {
    static QWidget window;
    static MemoBox* box = [] {
        auto* created = new MemoBox(&window);
        created->setGeometry(32, 64, 169, 193);
        return created;
    }();
    return *box;
}

void HooksOfAnEdit(benchmark::State& state) {
    const QStringView text = HexText();
    for (auto _ : state) {
        MemoAccessibilityEvents::TextChanged(
            Box(), 0, text.size(), text,
            QAccessible::isActive()
                ? Box().TextCopy(0, MemoAccessibilityEvents::EventTextSize(text.size()))
                : QString(),
            text.size());
        MemoAccessibilityEvents::CaretMoved(Box(), Box().CaretPosition());
        MemoAccessibilityEvents::SelectionChanged(Box(), Box().SelectionStart(),
                                                  Box().SelectionEnd(), Box().CaretPosition());
    }
}
BENCHMARK(HooksOfAnEdit);

void CopyAnEventWouldMake(benchmark::State& state) {
    const QStringView text = HexText();
    for (auto _ : state) {
        benchmark::DoNotOptimize(text.toString());
    }
}
BENCHMARK(CopyAnEventWouldMake)->Unit(benchmark::kMillisecond);

void WriteText(benchmark::State& state) {
    for (auto _ : state) {
        Box().SetText(state.iterations() % 2 == 0 ? HexText() : QString());
    }
}
BENCHMARK(WriteText)->Unit(benchmark::kMillisecond);

void WordInTheMiddle(benchmark::State& state) {
    const TTextView text(MemoText::View(HexText()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            TextRules::SegmentAt(text, text.size() / 2, TextRules::TSegmentKind::Word));
    }
}
BENCHMARK(WordInTheMiddle);

void WordInTheMiddleFromTheWholeText(benchmark::State& state) {
    const QString& text = HexText();
    for (auto _ : state) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
        finder.setPosition(text.size() / 2);
        benchmark::DoNotOptimize(finder.toNextBoundary());
    }
}
BENCHMARK(WordInTheMiddleFromTheWholeText)->Unit(benchmark::kMillisecond);

// 10 MB of Chinese (five million characters) in one paragraph: the word a screen reader reads at
// the caret, and where Ctrl+Right and Ctrl+Left go from it, each by the dictionary.
const QString& ChineseText() {
    static const QString text =
        QStringLiteral("转换为十六进制和文本。再见，你好世界！").repeated(5'000'000 / 19);
    return text;
}

void ChineseWordAroundTheCaret(benchmark::State& state) {
    const TTextView text(MemoText::View(ChineseText()));
    const std::size_t caret = text.size() / 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextRules::SegmentAt(text, caret, TextRules::TSegmentKind::Word));
        benchmark::DoNotOptimize(TextRules::NextWordStart(text, caret));
        benchmark::DoNotOptimize(TextRules::PreviousWordStart(text, caret));
    }
}
BENCHMARK(ChineseWordAroundTheCaret)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    MemoAccessibleText::Install();
    if (QAccessible::isActive()) {
        fprintf(stderr, "assistive technology is listening: these figures would not apply\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
