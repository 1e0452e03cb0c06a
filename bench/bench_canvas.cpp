// One live display frame as the logging run draws it once per scan: a memory frame the size of
// the log picture, its background, grid, curves, texts and the copy onto the picture.

#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/Canvas.h"

using namespace platform;

namespace {

void drawFrame(Canvas& picture, int curveWidth) {
    const int W = picture.width(), H = picture.height();
    auto frame = Canvas::CreateCompatible(picture, W, int(std::lround(H * 1.1)));
    frame->SetBkMode(TRANSPARENT);
    LOGFONT lf;
    lf.lfHeight = -11;
    lf.lfWeight = 400;
    lf.lfFaceName = "Arial";
    const Font oldFont = frame->SelectObject(CreateFontIndirect(lf));
    frame->FillRect(0, 0, W, H, CreateSolidBrush(QBColor(15)));
    Pen old = frame->SelectObject(CreatePen(PS_SOLID, 1, QBColor(7)));
    for (int y = 29; y < H; y += 10) {
        frame->MoveToEx(0, y);
        frame->LineTo(W, y);
    }
    for (int x = 0; x < W; x += 50) {
        frame->MoveToEx(x, 29);
        frame->LineTo(x, H);
    }
    frame->SelectObject(old);
    for (int curve = 0; curve < 6; ++curve) {
        old = frame->SelectObject(CreatePen(PS_SOLID, curveWidth, QBColor(9 + curve % 6)));
        const int left = curve * W / 6;
        frame->MoveToEx(left, 29);
        for (int y = 30; y < H; ++y)
            frame->LineTo(left + int(40 + 35 * std::sin(y * 0.05 + curve)), y);
        frame->SelectObject(old);
    }
    for (int y = 29; y < H; y += 50) frame->TextOut(3, y - 6, "1234.5");
    for (int curve = 0; curve < 6; ++curve) frame->TextOut(curve * W / 6 + 4, 4, "Gamma CPS");
    frame->SelectObject(oldFont);
    picture.BitBlt(0, 0, W, H, *frame, 0, 0, SRCCOPY);
}

void BM_LiveFrame(benchmark::State& state) {
    Canvas picture(1000, 700);
    for (auto _ : state) drawFrame(picture, int(state.range(0)));
}
BENCHMARK(BM_LiveFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
