// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The board on its own, painted on an image from a plain array of cells, with no window, engine or
// transposition table: what it paints where, where a press falls, what each key does.
#include <cstring>

#include <QPainter>
#include <QtTest>

#include "Board.h"
#include "BoardKeys.h"

namespace {

// A pixel still of this colour after a paint counts as untouched, so it must differ from the
// colours the board paints. It is opaque, so the premultiplied format keeps it exactly.
const QColor MARKER(1, 2, 3);
const QColor BACKGROUND(132, 116, 243);
const QColor RED_STONE(255, 0, 0);
const QColor YELLOW_STONE(255, 255, 0);

// Larger than the board on purpose: stray paint can only be counted where there are pixels outside
// Area().
QImage Canvas()
{
    QImage image(489, 403, QImage::Format_ARGB32_Premultiplied);
    image.fill(MARKER);
    return image;
}

QFont DigitFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    // A size in pixels, not points, keeps the digits independent of the screen's resolution.
    font.setPixelSize(11);
    return font;
}

}  // namespace

// Qt Test runs the private slots as tests, except init(), which it calls before each test and each
// data row, and keys_data(), which supplies the rows of keys().
class BoardTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void paintsOnlyItsArea();
    void paintsTheArrayItIsGiven();
    void pressesFallInTheCellsColumn();
    void keys_data();
    void keys();

private:
    // Cells are numbered from 1 to CELLS, hence the extra element; index 0 stands for no cell.
    std::uint8_t cells[CELLS + 1];
};

// Empties the array so that no stone passes from one test to the next. The elements are single
// bytes, so memset sets each one to EMPTY.
void BoardTest::init() { std::memset(cells, EMPTY, sizeof cells); }

// A repaint covers Area() only: anything painted beyond it would stay on the screen.
void BoardTest::paintsOnlyItsArea()
{
    // Fills the board, odd cells red and even ones yellow, so that a stone overflowing from any
    // cell would be seen.
    for (int n = 1; n <= CELLS; ++n) {
        cells[n] = n % 2 ? RED : YELLOW;
    }
    TBoard board(cells);
    QImage image = Canvas();
    {
        // The block ends the painter before the image's pixels are read.
        QPainter painter(&image);
        board.Paint(painter, DigitFont(), Qt::black);
    }
    int outside = 0;
    int inside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool painted = image.pixelColor(x, y) != MARKER;
            (TBoard::Area().contains(x, y) ? inside : outside) += painted;
        }
    }
    QCOMPARE(outside, 0);
    // Guards against an empty success: a Paint() that drew nothing would also leave `outside` at
    // 0. 350 by 300 is seven columns by six rows of 50-pixel cells.
    QVERIFY(inside > 350 * 300);
}

// The board reads the array at each paint: a stone written into it shows at the next one.
void BoardTest::paintsTheArrayItIsGiven()
{
    // Built once, before the stones are written: the later colours can only come from reading the
    // array again.
    TBoard board(cells);
    // Each call starts from a fresh canvas, so a colour cannot be left over from the paint before.
    auto paint = [&] {
        QImage image = Canvas();
        QPainter painter(&image);
        board.Paint(painter, DigitFont(), Qt::black);
        // Locals are destroyed only after the return value is made, so without this the painter
        // would still be active on the image being returned.
        painter.end();
        return image;
    };
    const QPoint cell8 = TBoard::CellRect(8).center();  // column 1, second row from the bottom
    QCOMPARE(paint().pixelColor(cell8), BACKGROUND);
    cells[8] = YELLOW;
    QCOMPARE(paint().pixelColor(cell8), YELLOW_STONE);
    cells[8] = RED;
    QCOMPARE(paint().pixelColor(cell8), RED_STONE);
    // Cells 1 to 7 fill the bottom row, so 8 starts the next one up, covering x 20 to 69 and y 240
    // to 289.
    QCOMPARE(TBoard::CellRect(8), QRect(20, 240, 50, 50));
}

// Hit-testing and the cells' rectangles agree everywhere on the board.
void BoardTest::pressesFallInTheCellsColumn()
{
    for (int n = 1; n <= CELLS; ++n) {
        const QRect cell = TBoard::CellRect(n);
        // QRect's bottomRight() is the last pixel inside, so the corners test both edges of a
        // column: for cell 8, x 20 and x 69 both give column 0.
        for (const QPoint &at : {cell.topLeft(), cell.bottomRight(), cell.center()}) {
            QCOMPARE(TBoard::ColumnAt(at), (n - 1) % COLUMNS);
        }
    }
    // Above the cells, though within the columns' width; the next point is right of the last
    // column, which ends at x 369.
    QCOMPARE(TBoard::ColumnAt(QPoint(200, 10)), -1);
    QCOMPARE(TBoard::ColumnAt(QPoint(400, 200)), -1);
}

// Each row feeds one run of keys(), its values in the order of the columns added here. Enums
// travel as int, the type QFETCH asks for.
void BoardTest::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("column");  // the column played, for PlayColumn
    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    const int keypad = Qt::KeypadModifier;
    const int nothing = TBoardKey::None;
    const int play = TBoardKey::PlayColumn;
    QTest::newRow("Left") << int(Qt::Key_Left) << none << int(TBoardKey::Left) << -1;
    QTest::newRow("Right") << int(Qt::Key_Right) << none << int(TBoardKey::Right) << -1;
    QTest::newRow("keypad Left") << int(Qt::Key_Left) << keypad << int(TBoardKey::Left) << -1;
    QTest::newRow("Return") << int(Qt::Key_Return) << none << int(TBoardKey::PlayChosen) << -1;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << keypad << int(TBoardKey::PlayChosen) << -1;
    QTest::newRow("Space") << int(Qt::Key_Space) << none << int(TBoardKey::PlayChosen) << -1;
    // A digit plays the column numbered from 0: key 4 gives 3.
    QTest::newRow("1") << int(Qt::Key_1) << none << play << 0;
    QTest::newRow("4") << int(Qt::Key_4) << none << play << 3;
    QTest::newRow("7") << int(Qt::Key_7) << none << play << 6;
    QTest::newRow("Shift+1, a French keyboard's digit") << int(Qt::Key_1) << shift << play << 0;
    QTest::newRow("keypad 5") << int(Qt::Key_5) << keypad << play << 4;
    // The unshifted top row of a French keyboard, from & to è, stands for 1 to 7 and gives columns
    // 0 to 6.
    QTest::newRow("&") << int(Qt::Key_Ampersand) << none << play << 0;
    QTest::newRow("é") << int(Qt::Key_Eacute) << none << play << 1;
    QTest::newRow("\"") << int(Qt::Key_QuoteDbl) << none << play << 2;
    QTest::newRow("'") << int(Qt::Key_Apostrophe) << none << play << 3;
    QTest::newRow("(") << int(Qt::Key_ParenLeft) << none << play << 4;
    QTest::newRow("-") << int(Qt::Key_Minus) << none << play << 5;
    QTest::newRow("è") << int(Qt::Key_Egrave) << none << play << 6;
    QTest::newRow("8") << int(Qt::Key_8) << none << nothing << -1;
    QTest::newRow("0") << int(Qt::Key_0) << none << nothing << -1;
    QTest::newRow("Shift+Left") << int(Qt::Key_Left) << shift << nothing << -1;
    // Here & comes from the 7 key, so taking it for the French 1 would play the wrong column.
    QTest::newRow("Shift+& (Shift+7 of a US keyboard)") << int(Qt::Key_Ampersand) << shift << nothing << -1;
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << nothing << -1;
    QTest::newRow("Ctrl+1") << int(Qt::Key_1) << int(Qt::ControlModifier) << nothing << -1;
    QTest::newRow("Alt+Right") << int(Qt::Key_Right) << int(Qt::AltModifier) << nothing << -1;
    QTest::newRow("Alt+3") << int(Qt::Key_3) << int(Qt::AltModifier) << nothing << -1;
    QTest::newRow("Meta+Space") << int(Qt::Key_Space) << int(Qt::MetaModifier) << nothing << -1;
    QTest::newRow("Up") << int(Qt::Key_Up) << none << int(TBoardKey::Up) << -1;
    QTest::newRow("keypad Down") << int(Qt::Key_Down) << keypad << int(TBoardKey::Down) << -1;
    QTest::newRow("R, the machine's thinking") << int(Qt::Key_R) << none << int(TBoardKey::ReadThinking) << -1;
    QTest::newRow("Ctrl+R") << int(Qt::Key_R) << int(Qt::ControlModifier) << nothing << -1;
    QTest::newRow("Shift+Up") << int(Qt::Key_Up) << shift << nothing << -1;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << none << nothing << -1;
    QTest::newRow("F10, the window's") << int(Qt::Key_F10) << none << nothing << -1;
}

void BoardTest::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, action);
    QFETCH(int, column);
    const TBoardKey got = BoardKeyOf(key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(int(got.action), action);
    // The column has a meaning only for PlayColumn; the -1 of the other rows is never compared.
    if (action == TBoardKey::PlayColumn) {
        QCOMPARE(got.column, column);
    }
}

// Defines main(), which creates the application object before the tests run. The moc file is
// included below because Q_OBJECT stands in a source file, not a header.
QTEST_MAIN(BoardTest)

#include "board_test.moc"
