// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
#include "Board.h"

#include "Colours.h"
#include "Contrast.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Board geometry, in client pixels.
constexpr int BOARD_LEFT = 20;
constexpr int BOARD_TOP = 40;
constexpr int BOARD_RIGHT = 370;   // excluded
constexpr int BOARD_BOTTOM = 340;  // the click area includes it
constexpr int CELL = 50;
constexpr int DIGITS_LEFT = 45;
constexpr int DIGIT_HEIGHT = 16;
constexpr int GRID_PEN = 2;

// The board's background.
const QRect BOARD_RECT(QPoint(BOARD_LEFT, BOARD_TOP), QPoint(BOARD_RIGHT - 1, BOARD_BOTTOM - 1));

const QColor BOARD_COLOUR(132, 116, 243);

constexpr int STONE = 44;       // a stone's width and height, outline included
constexpr int STONE_INSET = 3;  // from its cell's top-left grid lines

void DrawStone(QPainter &painter, const QPoint &at, const QColor &fill)
{
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(fill);
    // With its 1-pixel outline the circle is 44 pixels across.
    painter.drawEllipse(QRect(at, QSize(STONE - 1, STONE - 1)));
}

// Around the stone in its image: at a device pixel ratio above 1 the outline's outer half falls
// outside the stone's box.
constexpr int STONE_MARGIN = 1;

// One stone, drawn once at the screen's own resolution: copying it is many times faster than
// drawing 42 ellipses at each repaint, and as sharp as drawing them.
QImage StoneImage(const QColor &fill, qreal ratio)
{
    const int side = int(std::lround((STONE + 2 * STONE_MARGIN) * ratio));
    QImage stone(side, side, QImage::Format_ARGB32_Premultiplied);
    stone.setDevicePixelRatio(ratio);
    stone.fill(Qt::transparent);
    QPainter painter(&stone);
    DrawStone(painter, QPoint(STONE_MARGIN, STONE_MARGIN), fill);
    return stone;
}

// The column numbers, in the order they stand below the board.
const QString DIGITS = QStringLiteral("1234567");

// Around the chosen column's number, drawn as selected: its colours swapped on a patch this much
// larger than its text.
constexpr int MARK_MARGIN = 2;

void PaintChosenColumnMark(QPainter &painter, const QFont &font, const QColor &digitColour, int column)
{
    const QFontMetrics metrics(font, painter.device());
    const QString digit = DIGITS.at(column);
    const QPoint topLeft(DIGITS_LEFT + CELL * column, TBoard::DIGITS_TOP);
    const QRect text(topLeft, QSize(metrics.horizontalAdvance(digit), metrics.height()));
    painter.fillRect(text.adjusted(-MARK_MARGIN, -MARK_MARGIN, MARK_MARGIN, MARK_MARGIN), digitColour);
    painter.setPen(SILVER);
    painter.drawText(topLeft + QPoint(0, metrics.ascent()), digit);
}

// The contrast that the digits painted in `ink` on `ground`, where the board paints them, reach on
// the pixels: each digit's is that of its strokes' pixel that stands out most from the ground, and
// the least of the seven is returned.
double PaintedContrast(const QFont &font, qreal ratio, const QColor &ink, const QColor &ground)
{
    const QFontMetrics metrics(font);
    // The band of the client area's device pixels that the digits cover, so that each glyph falls
    // on the same fraction of a pixel as on the board.
    const int firstRow = int(std::floor(TBoard::DIGITS_TOP * ratio));
    const QSize band(int(std::ceil((DIGITS_LEFT + CELL * COLUMNS) * ratio)),
                     int(std::ceil(metrics.height() * ratio)) + 1);
    QImage sample(band, QImage::Format_RGB32);
    sample.setDevicePixelRatio(ratio);
    sample.fill(ground);
    QPainter painter(&sample);
    painter.translate(0, -firstRow / ratio);
    painter.setFont(font);
    painter.setPen(ink);
    for (int i = 0; i < COLUMNS; ++i) {
        painter.drawText(QPoint(DIGITS_LEFT + CELL * i, TBoard::DIGITS_TOP + metrics.ascent()), DIGITS.at(i));
    }
    painter.end();
    std::array<double, COLUMNS> most{};
    most.fill(1);
    for (int y = 0; y < sample.height(); ++y) {
        for (int x = 0; x < sample.width(); ++x) {
            const QRgb pixel = sample.pixel(x, y);
            if (pixel != ground.rgb()) {
                // Each digit stands alone in the middle of its column's 50 pixels.
                const int column = std::clamp(int(x / ratio - BOARD_LEFT) / CELL, 0, COLUMNS - 1);
                most[column] = std::max(most[column], ContrastRatio(QColor(pixel), ground));
            }
        }
    }
    return *std::min_element(most.begin(), most.end());
}

// The pen of the digits on their silver boxes, for the window's text colour `wanted`. A small font's
// antialiased strokes never reach their pen, and by how much they fall short depends on the font's
// rendering: a pen chosen at 7 to 1 by its colour painted its digits at 4.1 to 1 in one set-up. So
// the pen is judged by the pixels it paints, in both the boxes and the chosen column's swapped mark.
QColor DigitPenFor(const QColor &wanted, const QFont &font, qreal ratio)
{
    const auto painted = [&font, ratio](const QColor &pen, double wantedContrast) {
        return PaintedContrast(font, ratio, pen, SILVER) >= wantedContrast &&
               PaintedContrast(font, ratio, SILVER, pen) >= wantedContrast;
    };
    if (painted(wanted, READABLE_CONTRAST)) {
        return wanted;
    }
    return BlendedUntil(wanted, SILVER, [&painted](const QColor &pen) { return painted(pen, CHOSEN_CONTRAST); });
}

// A copied image stays on whole device pixels; drawn in place, the stones match at any ratio.
bool CopiesExactly(qreal ratio) { return ratio == std::floor(ratio); }

// Cells are numbered from the bottom-left corner, screen rows from the top.
int ScreenRowOf(int cell) { return ROWS - 1 - RowOfCell(cell); }

}  // namespace

void TBoard::Paint(QPainter &painter, const QFont &font, const QColor &digitColour)
{
    painter.fillRect(BOARD_RECT, BOARD_COLOUR);

    painter.setPen(QPen(Qt::black, GRID_PEN));
    for (int i = 0; i <= COLUMNS; ++i) {
        painter.drawLine(BOARD_LEFT + CELL * i, BOARD_TOP, BOARD_LEFT + CELL * i, BOARD_BOTTOM);
    }
    for (int i = 0; i <= ROWS; ++i) {
        painter.drawLine(BOARD_LEFT, BOARD_TOP + CELL * i, BOARD_RIGHT, BOARD_TOP + CELL * i);
    }

    // Each column number stands in a silver box as large as its text.
    painter.setFont(font);
    const qreal ratio = painter.device()->devicePixelRatioF();
    // The window's text may be light, the box stays silver.
    if (digitPen.wanted != digitColour || digitPen.font != font || digitPen.ratio != ratio) {
        digitPen = {digitColour, font, ratio, DigitPenFor(digitColour, font, ratio)};
    }
    painter.setPen(digitPen.pen);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(SILVER);
    const int ascent = QFontMetrics(font, painter.device()).ascent();
    for (int i = 0; i < COLUMNS; ++i) {
        painter.drawText(QPoint(DIGITS_LEFT + CELL * i, DIGITS_TOP + ascent), DIGITS.at(i));
    }
    painter.setBackgroundMode(Qt::TransparentMode);
    if (chosenColumnMarked) {
        PaintChosenColumnMark(painter, font, digitPen.pen, chosenColumn);
    }

    const bool copy = CopiesExactly(ratio);
    if (copy && ratio != stoneRatio) {
        redStone = StoneImage(RED_STONE, ratio);
        yellowStone = StoneImage(YELLOW_STONE, ratio);
        stoneRatio = ratio;
    }
    // The search never writes the board: while it runs, this is still the position it started from.
    for (int n = 1; n <= CELLS; ++n) {
        if (cells[n] == EMPTY) {
            continue;
        }
        // The stone's box goes from (3, 3) to (47, 47) of its cell.
        const QPoint at = CellRect(n).topLeft() + QPoint(STONE_INSET, STONE_INSET);
        if (copy) {
            painter.drawImage(at - QPoint(STONE_MARGIN, STONE_MARGIN), cells[n] == RED ? redStone : yellowStone);
        } else {
            DrawStone(painter, at, cells[n] == RED ? RED_STONE : YELLOW_STONE);
        }
    }
}

QRect TBoard::Area()
{
    // The board with a margin as wide as the grid's pen, down to below the column numbers.
    return QRect(QPoint(BOARD_LEFT - GRID_PEN, BOARD_TOP - GRID_PEN),
                 QPoint(BOARD_RIGHT + GRID_PEN, DIGITS_TOP + DIGIT_HEIGHT));
}

int TBoard::ColumnAt(const QPoint &at)
{
    if (at.x() < BOARD_LEFT || at.x() >= BOARD_RIGHT || at.y() < BOARD_TOP || at.y() > BOARD_BOTTOM) {
        return -1;
    }
    return (at.x() - BOARD_LEFT) / CELL;
}

QRect TBoard::CellRect(int cell)
{
    return QRect(BOARD_LEFT + CELL * ColumnOfCell(cell), BOARD_TOP + CELL * ScreenRowOf(cell), CELL, CELL);
}
